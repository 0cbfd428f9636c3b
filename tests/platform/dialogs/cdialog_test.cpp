// MFC's CDialog over the dialog manager: creation order, modal runs, the pre-translate walk
// before the dialog manager, and message boxes answered by the host.
#include "resource.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <host.h>

#include <string>
#include <vector>

namespace {

// Runs MFC dialogs and message boxes under scripted host input and checks the order of what
// happened. Dialog handlers append strings to g_log, and the tests compare the whole list, so a
// missing, extra or misplaced event fails. DoModal blocks until its dialog ends, so the script has
// to be started before it, and the script's steps inspect the open dialog from inside the run.
// Message boxes work the same way: the answer is queued first, then the box is opened.
std::vector<std::string> g_log;

// The name field's own PreTranslateMessage sees each key before the dialog manager does.
class CSpyEdit : public CWnd {
public:
    int m_nTabs = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // A key press sends a key-down and a key-up; counting the first alone makes one Tab count
        // once.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB)
            m_nTabs++;
        // FALSE lets the message go on to the dialog manager; TRUE would swallow the Tab and the
        // focus would not move.
        return FALSE;
    }
};

class CTabsDlg : public CDialog {
public:
    explicit CTabsDlg(CWnd* pParent = NULL) : CDialog(IDD_TABS, pParent) {}
    // -1 is itself a tested result, so the default meaning "do not end early" has to lie below it.
    int m_nEndInInit = -2;   // >= -1: EndDialog with it from OnInitDialog
    CSpyEdit m_edit;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        // WM_CREATE arrives while the dialog window is being made, before its items, so the lookup
        // finds nothing yet.
        g_log.push_back(std::string("create, items ") + (::GetDlgItem(m_hWnd, IDC_NAME) ? "made" : "not made"));
        return CDialog::OnCreate(lpcs);
    }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus)
    {
        if (bShow)
            g_log.push_back("shown");
        CDialog::OnShowWindow(bShow, nStatus);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        g_log.push_back(std::string("init, items ") + (::GetDlgItem(m_hWnd, IDC_NAME) ? "made" : "not made"));
        // Needs the item's window, so it cannot move to OnCreate. From here on the edit's messages
        // are routed through m_edit.
        m_edit.SubclassDlgItem(IDC_NAME, this);
        if (m_nEndInInit >= -1)
            EndDialog(m_nEndInInit);
        return TRUE;
    }
    void OnOK() override
    {
        g_log.push_back("ok");
        CDialog::OnOK();
    }
    DECLARE_MESSAGE_MAP()
};

// OnOK and OnInitDialog need no entry here: they are virtual functions that CDialog calls.
BEGIN_MESSAGE_MAP(CTabsDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

class CDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
    }
};

TEST_F(CDialogs, CreateComesBeforeInitDialogAndKeysWalkUpToTheDialogManager)
{
    CTabsDlg dlg;
    // Stays -1 if the script step never runs, which differs from a count of 0.
    int nTabsSeen = -1;
    host::Script s;
    s.Key(VK_TAB)
        .Do([&] {
            nTabsSeen = dlg.m_edit.m_nTabs;
            EXPECT_EQ(IDC_REMEMBER, GetDlgCtrlID(GetFocus())) << "one Tab, one step";
        })
        .Key(VK_RETURN);
    host::StartScript(s);
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, nTabsSeen) << "the control's PreTranslateMessage saw the Tab once";
    std::vector<std::string> expected = {"create, items not made", "init, items made", "shown", "ok"};
    EXPECT_EQ(expected, g_log);
    EXPECT_EQ(NULL, dlg.m_hWnd) << "DoModal destroys the window";
}

TEST_F(CDialogs, EndDialogInOnInitDialogReturnsBeforeTheDialogShows)
{
    // With an empty script, a modal loop that waits for input fails the test instead of hanging.
    host::StartScript(host::Script());
    // DoModal also returns -1 when it cannot make the dialog; the log check below shows that this
    // one was made.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, -1}) {
        // SetUp runs once per test, not per round; without this the second round would find four
        // entries.
        g_log.clear();
        CTabsDlg dlg;
        dlg.m_nEndInInit = code;
        EXPECT_EQ(code, dlg.DoModal());
        std::vector<std::string> expected = {"create, items not made", "init, items made"};
        EXPECT_EQ(expected, g_log) << "code " << code;
    }
}

TEST_F(CDialogs, InMemoryTemplatesRunModalAndEscapeCancels)
{
    HRSRC hrsrc = FindResourceA(NULL, MAKEINTRESOURCEA(IDD_TABS), RT_DIALOG);
    ASSERT_TRUE(hrsrc != NULL);
    const BYTE* p = (const BYTE*)LockResource(LoadResource(NULL, hrsrc));
    // The dialog reads its template from this buffer, so it has to outlive DoModal.
    std::vector<BYTE> copy(p, p + SizeofResource(NULL, hrsrc));

    CDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect((LPCDLGTEMPLATE)copy.data()));
    bool bCentred = false;
    host::Script s;
    s.Do([&] {
        CWnd* pDlg = CWnd::GetActiveWindow();
        // A failed ASSERT leaves only this lambda; Escape still ends the dialog, and bCentred
        // stays false.
        ASSERT_TRUE(pDlg != NULL);
        pDlg->CenterWindow();
        CRect rc;
        pDlg->GetWindowRect(&rc);
        // One pixel of slack covers integer halving: on a 640-pixel screen, a window from 269 to
        // 370 has its centre at 319, not 320.
        bCentred = abs(rc.CenterPoint().x - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1 &&
                   abs(rc.CenterPoint().y - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1;
    }).Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(bCentred) << "CenterWindow with no owner centres on the screen";
}

// The framework's modal loop shows the dialog when its queue first runs dry, and only then: one
// its program hides afterwards stays hidden.
TEST_F(CDialogs, DoModalShowsTheDialogAtTheFirstIdleOnly)
{
    CTabsDlg dlg;
    // Each starts as the opposite of the expected value, so a step that never ran fails the test.
    BOOL bShownAtFirstIdle = FALSE, bShownLater = TRUE;
    host::Script s;
    s.Do([&] {
         bShownAtFirstIdle = dlg.IsWindowVisible();
         dlg.ShowWindow(SW_HIDE);
         dlg.PostMessage(WM_NULL);   // once more round the loop, to its next idle
     }).Do([&] {
        bShownLater = dlg.IsWindowVisible();
        dlg.EndDialog(4);
    });
    host::StartScript(s);
    EXPECT_EQ(4, dlg.DoModal());
    EXPECT_TRUE(bShownAtFirstIdle) << "shown when the queue first ran dry";
    EXPECT_FALSE(bShownLater) << "hidden by its program, it stays hidden";
}

// The outer dialog opens the inner one from a command; the inner one ends itself at once.
class COuterDlg : public CTabsDlg {
public:
    // Kept apart from g_log, which both the outer and the inner dialog write to as CTabsDlg
    // objects.
    std::vector<std::string> m_events;

protected:
    afx_msg LRESULT OnOpenInner(WPARAM, LPARAM)
    {
        CTabsDlg inner(this);
        // Ends the inner dialog in its OnInitDialog, so it uses none of the script and the Escape
        // is left for the outer one.
        inner.m_nEndInInit = 6;
        m_events.push_back(std::string("before, outer ") + (IsWindowEnabled() ? "enabled" : "disabled"));
        INT_PTR r = inner.DoModal();
        m_events.push_back("inner " + std::to_string(r) + ", outer " + (IsWindowEnabled() ? "enabled" : "disabled"));
        return 0;
    }
    afx_msg void OnEnable(BOOL bEnable)
    {
        m_events.push_back(bEnable ? "outer enabled" : "outer disabled");
        CTabsDlg::OnEnable(bEnable);
    }
    DECLARE_MESSAGE_MAP()
};

// Naming CTabsDlg as the base keeps its create and show handlers reachable.
BEGIN_MESSAGE_MAP(COuterDlg, CTabsDlg)
    ON_MESSAGE(WM_APP, OnOpenInner)
    ON_WM_ENABLE()
END_MESSAGE_MAP()

TEST_F(CDialogs, ANestedDoModalDisablesTheOuterDialogAndEnablesItAgain)
{
    COuterDlg outer;
    host::Script s;
    // Posted, not sent, so this step returns before the nested DoModal starts.
    s.Do([&] { outer.PostMessage(WM_APP); }).Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(IDCANCEL, outer.DoModal());
    // The owner is enabled again before the inner DoModal returns, so "outer enabled" precedes the
    // "inner 6" line.
    std::vector<std::string> expected = {"before, outer enabled", "outer disabled", "outer enabled",
                                         "inner 6, outer enabled"};
    EXPECT_EQ(expected, outer.m_events);
}

TEST(MessageBoxes, TheHostAnswersEachButtonSetAsTheTestSays)
{
    host::TemporaryRoot root;
    struct Case {
        UINT uType;
        int nAnswer;
    } cases[] = {
        {MB_OK, IDOK},           {MB_OKCANCEL, IDCANCEL}, {MB_YESNO, IDNO},           {MB_YESNOCANCEL, IDYES},
        {MB_RETRYCANCEL, IDRETRY}, {MB_ABORTRETRYIGNORE, IDIGNORE}, {MB_YESNO | MB_ICONQUESTION, IDYES},
    };
    for (const Case& c : cases) {
        host::QueueMessageBoxAnswer(c.nAnswer);
        EXPECT_EQ(c.nAnswer, AfxMessageBox("Continue?", c.uType));
    }
    host::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(IDNO, MessageBoxA(NULL, "Replace the file?", "Setup", MB_YESNO));
    std::vector<host::MessageBoxRecord> r = host::MessageBoxRecords();
    // Seven cases and the direct MessageBoxA call make eight records; stopping here on a mismatch
    // keeps the indexing below in range.
    ASSERT_EQ(std::size(cases) + 1, r.size());
    // Records come in call order, with the flags as passed, icon bits included.
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(cases[i].uType, r[i].uType);
    EXPECT_EQ("Replace the file?", r.back().text);
    EXPECT_EQ("Setup", r.back().caption);
}

TEST(MessageBoxes, WithNoAnswerTheTestFailsWithTheBoxText)
{
    host::TemporaryRoot root;
    // Turns the host's report into a gtest failure, which EXPECT_NONFATAL_FAILURE catches and
    // matches against the box text.
    host::SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    EXPECT_NONFATAL_FAILURE(AfxMessageBox("Screen too small", MB_OK), "Screen too small");
    host::SetFailureHandler(nullptr);
}

} // namespace
