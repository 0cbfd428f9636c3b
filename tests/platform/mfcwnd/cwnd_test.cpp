// CWnd: message maps, input from a scripted run, painting, reflection, the pre-translate walk,
// handle maps and the framework's loops.
#include <afxwin.h>
#include <commctrl.h>

#include <gtest/gtest.h>
#include <host.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Two distinct colours, so that one display pixel tells background from mark.
const COLORREF kPaper = RGB(250, 240, 200);
const COLORREF kInk = RGB(20, 40, 160);

// Paints its background, and a 10x10 ink mark at every click.
class CMarkWnd : public CWnd {
public:
    std::vector<CPoint> m_clicks;
    std::vector<UINT_PTR> m_timers;
    std::vector<std::string> m_log;
    int m_nPaints = 0;

    // Creates a visible popup without border or caption, so client coordinates are screen
    // coordinates minus (x, y). The tests rely on this when they compare clicks with display
    // pixels.
    BOOL CreateAt(int x, int y, int cx, int cy)
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Marks", WS_POPUP | WS_VISIBLE, x, y, cx, cy, NULL, NULL);
    }

protected:
    // Redraws everything from m_clicks instead of drawing at the moment of the click, so the marks
    // survive any repaint. Handlers only record a point and invalidate.
    afx_msg void OnPaint()
    {
        // Must be constructed even if nothing were drawn: it validates the update region, and
        // without that WM_PAINT would keep coming.
        CPaintDC dc(this);
        m_nPaints++;
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, kPaper);
        for (const CPoint& pt : m_clicks)
            dc.FillSolidRect(pt.x, pt.y, 10, 10, kInk);
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        m_log.push_back("down");
        m_clicks.push_back(point);
        // No background erase is needed because OnPaint fills the whole client area itself.
        Invalidate(FALSE);
        (void)nFlags;
    }
    // Adds a mark at client position (wParam, lParam) without any mouse input. The return value 42
    // lets the sender check that a handler's result comes back through SendMessage.
    afx_msg LRESULT OnMark(WPARAM wParam, LPARAM lParam)
    {
        m_clicks.push_back(CPoint((int)wParam, (int)lParam));
        Invalidate(FALSE);
        return 42;
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { m_timers.push_back(nIDEvent); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMarkWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_USER + 2, OnMark)
    ON_WM_TIMER()
END_MESSAGE_MAP()

struct MfcWindows : testing::Test {
    // Runs before each test of this fixture, so timer counts can be exact instead of depending on
    // the speed of the machine.
    void SetUp() override { host::UseVirtualClock(); }
};

TEST_F(MfcWindows, MessageMapHandlesScriptedInputAndPaints)
{
    CMarkWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(100, 100, 200, 150));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    // With a period of 100, the scripted wait of 250 covers the ticks at 100 and 200 but not the
    // one at 300, hence the two entries expected in m_timers.
    wnd.SetTimer(5, 100, NULL);
    host::Script s;
    // The click is in screen coordinates. With the window at (100, 100) it reaches the handler as
    // (30, 20).
    s.Click(130, 120)
        .Do([&] { EXPECT_EQ(42, wnd.SendMessage(WM_USER + 2, 150, 100)); })
        .Wait(250)
        .Do([&] {
            // The click's mark covers screen x 130 to 139 and y 120 to 129. The message's mark at
            // client (150, 100) covers 250 to 259 and 200 to 209, so both probes fall near the
            // middle of a mark.
            EXPECT_EQ(kInk, host::DisplayPixel(135, 125));     // the click's mark
            EXPECT_EQ(kInk, host::DisplayPixel(255, 205));     // the message's mark
            EXPECT_EQ(kPaper, host::DisplayPixel(110, 110));
            // One pixel left of the window's edge at x 100, so paper colour here would mean
            // painting outside the window.
            EXPECT_NE(kPaper, host::DisplayPixel(99, 110));
        })
        .End();
    host::StartScript(s);
    // AfxPumpMessage handles one message per call and returns FALSE once it has fetched WM_QUIT,
    // so the body can stay empty.
    while (AfxPumpMessage()) {
    }
    ASSERT_EQ(2u, wnd.m_clicks.size());
    EXPECT_EQ(CPoint(30, 20), wnd.m_clicks[0]);
    EXPECT_EQ(2u, wnd.m_timers.size());
    EXPECT_EQ(5u, wnd.m_timers[0]);
    EXPECT_GE(wnd.m_nPaints, 2);
    wnd.DestroyWindow();
    // The C++ object outlives its window, and its handle is cleared so that it cannot refer to a
    // dead window.
    EXPECT_EQ(NULL, wnd.m_hWnd);
}

// The handler runs a modal loop of its own; a posted message ends it.
class CModalWnd : public CWnd {
public:
    std::vector<std::string> m_log;

protected:
    // Does not return until the nested loop ends, so the log line after RunModalLoop shows both
    // the order of events and the loop's result.
    afx_msg LRESULT OnRunModal(WPARAM, LPARAM)
    {
        m_log.push_back("enter");
        int n = RunModalLoop();
        m_log.push_back("leave " + std::to_string(n));
        return n;
    }
    // Runs inside the nested loop started by OnRunModal. EndModalLoop only marks the loop as
    // finished and hands over the result; "leave" is logged after this handler has returned.
    afx_msg LRESULT OnEnd(WPARAM wParam, LPARAM)
    {
        m_log.push_back("end");
        EndModalLoop((int)wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
    ON_MESSAGE(WM_USER + 10, OnRunModal)
    ON_MESSAGE(WM_USER + 11, OnEnd)
END_MESSAGE_MAP()

TEST_F(MfcWindows, NestedModalLoopEndsByAPostedMessage)
{
    CModalWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // Posted and not sent: a SendMessage would enter the modal loop right here, before the script
    // that ends it has been started.
    wnd.PostMessage(WM_USER + 10);
    // The outer pump dispatches the first message and logs "enter". The nested loop then
    // dispatches WM_USER + 11, which logs "end" and passes on 7, so RunModalLoop returns 7.
    host::StartScript(host::Script().Do([&] { wnd.PostMessage(WM_USER + 11, 7); }).Advance(10).End());
    while (AfxPumpMessage()) {
    }
    std::vector<std::string> want = {"enter", "end", "leave 7"};
    EXPECT_EQ(want, wnd.m_log);
    wnd.DestroyWindow();
}

TEST_F(MfcWindows, QuitPostedInsideTheNestedLoopReachesTheOuterLoop)
{
    CModalWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    wnd.PostMessage(WM_USER + 10);
    // The quit is fetched by the nested loop, which gives up with -1 and never logs "end". It has
    // to be passed on with its exit code, or the outer loop below would wait for ever.
    host::StartScript(host::Script().Do([] { PostQuitMessage(9); }));
    int nOuter = 0;
    while (AfxPumpMessage())
        nOuter++;
    std::vector<std::string> want = {"enter", "leave -1"};
    EXPECT_EQ(want, wnd.m_log);
    // The current message is the last one the pump fetched, so after the loop it still holds
    // WM_QUIT with the exit code 9 in wParam.
    EXPECT_EQ((UINT)WM_QUIT, AfxGetCurrentMessage()->message);
    EXPECT_EQ(9u, AfxGetCurrentMessage()->wParam);
    wnd.DestroyWindow();
}

// The pre-translate walk: the message's window, then each parent, until one takes it.
class CFilterWnd : public CWnd {
public:
    // Shared by the windows of one test and not owned. It must be set before the first WM_CHAR
    // arrives, because neither method checks it for null.
    std::vector<std::string>* m_pLog = nullptr;
    std::string m_name;
    bool m_bEat = false;
    // Returning TRUE ends the walk and also keeps the message from being dispatched. Messages
    // other than WM_CHAR are let through, since the key-down message has to be translated before
    // there is a character to filter.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_CHAR) {
            m_pLog->push_back(m_name);
            if (pMsg->wParam == '/')
                pMsg->wParam = '\\';   // changed in place for the ones after
            return m_bEat;
        }
        return FALSE;
    }
    afx_msg void OnChar(UINT nChar, UINT, UINT) { m_pLog->push_back(m_name + " got " + std::string(1, (char)nChar)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFilterWnd, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(MfcWindows, PreTranslateWalksFromTheTargetUpToTheTop)
{
    std::vector<std::string> log;
    CFilterWnd top, mid, leaf;
    top.m_pLog = mid.m_pLog = leaf.m_pLog = &log;
    top.m_name = "top";
    mid.m_name = "mid";
    leaf.m_name = "leaf";
    ASSERT_TRUE(top.CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, NULL, NULL));
    ASSERT_TRUE(mid.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(leaf.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 20, 20), &mid, 2));
    // Keyboard messages go to the window with the focus, which makes leaf the start of the walk.
    leaf.SetFocus();
    // The first key yields '/', which leaf turns into a backslash; mid and top let it pass and
    // leaf's OnChar logs the changed character. Before the second key mid starts to eat, so 'A' is
    // logged by leaf and mid only and reaches neither top nor OnChar.
    host::StartScript(host::Script().Key(VK_OEM_2).Do([&] { mid.m_bEat = true; }).Key('A').End());
    while (AfxPumpMessage()) {
    }
    std::vector<std::string> want = {"leaf", "mid", "top", "leaf got \\", "leaf", "mid"};
    EXPECT_EQ(want, log);
    // Destroying the top window takes its children with it, and their objects lose their handles
    // too.
    top.DestroyWindow();
    EXPECT_EQ(NULL, leaf.m_hWnd);
}

// A control that answers its own notifications and colours.
class CReflectCtl : public CWnd {
public:
    int m_nClicked = 0;
    HBRUSH m_hbr = NULL;

protected:
    afx_msg void OnClicked() { m_nClicked++; }
    // Reached by reflection from the parent. A NULL result means the control gives no answer for
    // that colour type and leaves it to the parent.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        (void)pDC;
        return nCtlColor == CTLCOLOR_STATIC ? m_hbr : NULL;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectCtl, CWnd)
    ON_CONTROL_REFLECT(0, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
public:
    int m_nCommands = 0;

protected:
    afx_msg void OnButton() { m_nCommands++; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_COMMAND(100, OnButton)
END_MESSAGE_MAP()

TEST_F(MfcWindows, ControlNotificationsAreReflectedToTheControl)
{
    CParentWnd parent;
    CReflectCtl ctl;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    ASSERT_TRUE(ctl.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 77));
    // A stock brush belongs to the system, so nobody has to delete it.
    ctl.m_hbr = (HBRUSH)GetStockObject(BLACK_BRUSH);
    // The low word is the control's id 77, the high word notification code 0, and lParam names the
    // sending control. That window handle is what makes reflection possible; the parent has no
    // entry for 77, so its counter stays at 0.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(77, 0), (LPARAM)ctl.m_hWnd);
    EXPECT_EQ(1, ctl.m_nClicked);
    EXPECT_EQ(0, parent.m_nCommands);
    // With lParam zero there is no sending control to reflect to, so the command goes through the
    // parent's own map.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0);   // a menu command
    EXPECT_EQ(1, parent.m_nCommands);
    HDC hdc = ::GetDC(parent.m_hWnd);
    EXPECT_EQ((LRESULT)ctl.m_hbr, parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)ctl.m_hWnd));
    ::ReleaseDC(parent.m_hWnd, hdc);
    parent.DestroyWindow();
}

// The message map entry refers to this variable and not to a constant, because the number of a
// registered message is known only at run time. It has to be set before the message is sent.
UINT g_nRegistered = 0;

class CRegisteredWnd : public CWnd {
public:
    LPARAM m_lSeen = 0;

protected:
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM lParam)
    {
        m_lSeen = lParam;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRegisteredWnd, CWnd)
    ON_REGISTERED_MESSAGE(g_nRegistered, OnRegistered)
END_MESSAGE_MAP()

TEST_F(MfcWindows, RegisteredMessagesAreMatchedByTheirRuntimeId)
{
    g_nRegistered = RegisterWindowMessage("RWM_OnDestroyWindowScroller{3B89C798-5382-4b00-8668-5EB1649C6294}");
    CRegisteredWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    EXPECT_EQ(1, wnd.SendMessage(g_nRegistered, 0, 33));
    EXPECT_EQ(33, wnd.m_lSeen);
    wnd.DestroyWindow();
}

UINT g_nLateRegistered = 0;

// Notifications told apart by code and by sender, and a registered message whose number is
// known only after the window has already been asked for it.
class CRoutingWnd : public CWnd {
public:
    std::vector<int> seen;

protected:
    // Each handler logs its own number n and answers 10 + n, so the test can check separately
    // which handler ran and whether its result reached the sender.
    afx_msg void OnFirstClick(NMHDR*, LRESULT* pResult) { seen.push_back(1); *pResult = 11; }
    afx_msg void OnFirstDblClk(NMHDR*, LRESULT* pResult) { seen.push_back(2); *pResult = 12; }
    afx_msg void OnSecondClick(NMHDR*, LRESULT* pResult) { seen.push_back(3); *pResult = 13; }
    afx_msg LRESULT OnLate(WPARAM, LPARAM) { seen.push_back(4); return 14; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingWnd, CWnd)
    ON_NOTIFY(NM_CLICK, 1, OnFirstClick)
    ON_NOTIFY(NM_DBLCLK, 1, OnFirstDblClk)
    ON_NOTIFY(NM_CLICK, 2, OnSecondClick)
    ON_REGISTERED_MESSAGE(g_nLateRegistered, OnLate)
END_MESSAGE_MAP()

TEST_F(MfcWindows, EachMessageFindsItsHandlerEveryTime)
{
    CRoutingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // Entries share a code or an id with one another, so matching on only one of the two would
    // pick a wrong handler. The last two pairs have no map entry and must give an empty log and
    // the result 0.
    const struct {
        UINT code;
        UINT_PTR id;
        int nHandler;   // 0: none
    } kNotes[] = {{NM_CLICK, 1, 1}, {NM_DBLCLK, 1, 2}, {NM_CLICK, 2, 3}, {NM_DBLCLK, 2, 0}, {NM_CLICK, 3, 0}};
    // Repeating the whole table shows that a lookup, found or not, does not disturb the ones that
    // follow it.
    for (int nRound = 0; nRound < 3; nRound++)
        for (const auto& n : kNotes) {
            wnd.seen.clear();
            NMHDR hdr = {wnd.m_hWnd, n.id, n.code};
            LRESULT r = wnd.SendMessage(WM_NOTIFY, n.id, (LPARAM)&hdr);
            EXPECT_EQ(n.nHandler ? std::vector<int>{n.nHandler} : std::vector<int>{}, wnd.seen)
                << "round " << nRound << ", code " << (int)n.code << ", id " << n.id;
            EXPECT_EQ(n.nHandler ? 10 + n.nHandler : 0, r);
        }
    UINT nLate = RegisterWindowMessage("MfcWindows.EachMessageFindsItsHandlerEveryTime");
    wnd.seen.clear();
    // The map entry still holds 0, so nothing matches. The same message is sent again after the
    // variable is set, and the earlier miss must not be remembered.
    EXPECT_EQ(0, wnd.SendMessage(nLate, 0, 0));
    g_nLateRegistered = nLate;
    EXPECT_EQ(14, wnd.SendMessage(nLate, 0, 0)) << "the entry's number is read when it is asked";
    EXPECT_EQ(std::vector<int>{4}, wnd.seen);
    // The message map is static and outlives this window, so the variable goes back to its
    // starting value.
    g_nLateRegistered = 0;
    wnd.DestroyWindow();
}

// A window object that deletes itself when its window goes.
class CSelfDeleting : public CWnd {
public:
    static int s_nDeleted;
    ~CSelfDeleting() override { s_nDeleted++; }
    // Called as the last step of the window's destruction, so nothing may touch the object
    // afterwards. Objects of this class must come from new and must not be deleted by their
    // creator as well.
    void PostNcDestroy() override { delete this; }
};
int CSelfDeleting::s_nDeleted = 0;

TEST_F(MfcWindows, HandleMapsAttachDetachAndSelfDeletion)
{
    // Made through the plain API, so no permanent CWnd belongs to the window yet and only a
    // temporary one can be handed out.
    HWND hWnd = ::CreateWindowEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hWnd));
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hWnd, pTemp->m_hWnd);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWnd));       // the same temporary until idle time
    CSelfDeleting* pWnd = new CSelfDeleting;
    // Puts a permanent object on the existing window. From here on FromHandle returns it in place
    // of the temporary, while the window keeps its text.
    ASSERT_TRUE(pWnd->SubclassWindow(hWnd));
    EXPECT_EQ(pWnd, CWnd::FromHandle(hWnd));
    char sz[16];
    pWnd->GetWindowText(sz, sizeof(sz));
    EXPECT_STREQ("plain", sz);
    // Reset just before the window goes, so the count of 1 belongs to this destruction. pWnd is
    // dangling after the next call.
    CSelfDeleting::s_nDeleted = 0;
    ::DestroyWindow(hWnd);
    EXPECT_EQ(1, CSelfDeleting::s_nDeleted);
    // Frees the temporary objects, so pTemp must not be used past this point.
    CWnd::DeleteTempMap();
    CWnd wnd;
    HWND h2 = ::CreateWindowEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    EXPECT_TRUE(wnd.Attach(h2));
    EXPECT_FALSE(CWnd().Attach(h2));                // one permanent object per window
    // Detach gives the handle back and removes the map entry but leaves the window alive, which is
    // why the test destroys h2 itself.
    EXPECT_EQ(h2, wnd.Detach());
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(h2));
    ::DestroyWindow(h2);
}

// A window class that is also an interface, found again by a run-time cast.
struct IScroller {
    virtual ~IScroller() = default;
    virtual int Position() const = 0;
};
class CScrollerWnd : public CWnd, public IScroller {
public:
    int Position() const override { return 12; }
};

TEST_F(MfcWindows, RunTimeCastsWorkAcrossMultipleInheritance)
{
    CScrollerWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // The handle map returns the very object created above, not a wrapper around its handle. Only
    // then can the cast go sideways from CWnd to the unrelated IScroller base.
    CWnd* pWnd = CWnd::FromHandle(wnd.m_hWnd);
    IScroller* p = dynamic_cast<IScroller*>(pWnd);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(12, p->Position());
    // The desktop's object is not a CScrollerWnd, so the cast must yield null and not a wrong
    // pointer.
    EXPECT_EQ(nullptr, dynamic_cast<IScroller*>(CWnd::GetDesktopWindow()));
    EXPECT_TRUE(pWnd->IsKindOf(RUNTIME_CLASS(CWnd)));
    wnd.DestroyWindow();
}

TEST_F(MfcWindows, ModifyStyleAndTheDefaultClass)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "", WS_POPUP | WS_CAPTION, 0, 0, 50, 50, NULL, NULL));
    char sz[32];
    ::GetClassName(wnd.m_hWnd, sz, sizeof(sz));
    EXPECT_STREQ(AFX_WND, sz);
    EXPECT_TRUE(::GetClassLong(wnd.m_hWnd, GCL_STYLE) & CS_DBLCLKS);
    // Without SWP_FRAMECHANGED the style bit would change but the client area would not be
    // recalculated. With the caption gone, the client height equals the full window height of 50.
    EXPECT_TRUE(wnd.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED));
    EXPECT_FALSE(wnd.GetStyle() & WS_CAPTION);
    CRect rc;
    wnd.GetClientRect(&rc);
    EXPECT_EQ(50, rc.Height());            // the frame is recomputed
    EXPECT_FALSE(wnd.ModifyStyle(WS_CAPTION, 0));   // nothing to change
    wnd.ModifyStyle(0, WS_DISABLED);
    EXPECT_FALSE(wnd.IsWindowEnabled());
    wnd.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOPMOST);
    wnd.DestroyWindow();
}

// An application object: InitInstance makes the main window; closing it ends Run.
class CTestApp : public CWinApp {
public:
    CMarkWnd* m_pMark = nullptr;
    int m_nExit = 0;
    std::vector<UINT> m_preTranslated;
    // Returning TRUE lets the framework go on to Run. m_pMainWnd has to be set here, because
    // closing that window is what ends the loop.
    BOOL InitInstance() override
    {
        m_pMark = new CMarkWnd;
        m_pMark->CreateAt(0, 0, 100, 100);
        m_pMainWnd = m_pMark;
        return TRUE;
    }
    // The base call has to stay: it carries on the normal pre-translation after the click has been
    // recorded.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_LBUTTONDOWN)
            m_preTranslated.push_back(pMsg->message);
        return CWinApp::PreTranslateMessage(pMsg);
    }
    // Runs after the message loop has ended, when the window is already gone and its object can be
    // deleted. The returned 5 becomes the result of AfxWinMain.
    int ExitInstance() override
    {
        m_nExit++;
        delete m_pMark;
        return 5;
    }
};

TEST_F(MfcWindows, TheFrameworkRunsTheApplicationUntilItsMainWindowCloses)
{
    // Constructing the object is enough to make it the current application, which is how
    // AfxWinMain finds it without an argument.
    CTestApp app;
    // The script has no End step: WM_CLOSE destroys the main window, and that posts the quit.
    host::StartScript(host::Script().Click(10, 10).Do([&] { app.m_pMainWnd->PostMessage(WM_CLOSE); }));
    EXPECT_EQ(5, AfxWinMain(NULL, NULL, NULL, SW_SHOW));
    EXPECT_EQ(1, app.m_nExit);
    EXPECT_EQ(1u, app.m_preTranslated.size());
    EXPECT_EQ(NULL, app.m_pMainWnd);
}


// Makes a child of its own from OnCreate: the creation hooks nest.
class CNestWnd : public CWnd {
public:
    CWnd m_child;
    BOOL m_bChildMade = FALSE;

protected:
    // Runs while the CreateEx of the outer window is still in progress, so a second creation hook
    // is set and released inside the first. Each hook must attach only its own window.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        m_bChildMade = m_child.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 10, 10), this, 3);
        return CWnd::OnCreate(lpcs);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNestWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(MfcWindows, CreationHooksNestAndAttachOnlyTheirOwnWindow)
{
    CNestWnd outer;
    ASSERT_TRUE(outer.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    EXPECT_TRUE(outer.m_bChildMade);
    EXPECT_EQ(&outer, CWnd::FromHandlePermanent(outer.m_hWnd));
    EXPECT_EQ(&outer.m_child, CWnd::FromHandlePermanent(outer.m_child.m_hWnd));
    EXPECT_EQ(outer.m_hWnd, ::GetParent(outer.m_child.m_hWnd));
    // With no window made in between, the unhook says so; the next window is nobody's.
    CWnd unused;
    // Announces an object for the next window to be created. As none follows, the hook must be
    // taken back, or the STATIC window made below would be attached to this object.
    AfxHookWindowCreate(&unused);
    EXPECT_FALSE(AfxUnhookWindowCreate());
    HWND hwndPlain = ::CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, outer.m_hWnd, NULL, NULL, NULL);
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hwndPlain));
    EXPECT_EQ(NULL, unused.m_hWnd);
    outer.DestroyWindow();
}

// Run as a second process by the test below: makes windows, some of them kept by static objects,
// and leaves them to the program's exit.
TEST(ExitChild, MakesWindowsAndLeavesThemToTheExit)
{
    // In a normal run of the whole suite the variable is not set and the test skips itself; only
    // the parent test sets it.
    if (!getenv("ZELK_EXIT_CHILD"))
        GTEST_SKIP() << "runs only as the child of AProgramThatMadeWindowsExitsCleanly";
    // Static, so its destructor runs during program exit, after the test body and its checks are
    // over.
    static CMarkWnd s_wnd;
    ASSERT_TRUE(s_wnd.CreateAt(10, 10, 100, 100));
    // Uses the framework's static wndBottom, so that object takes part in the exit as well.
    s_wnd.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CNestWnd* pLeft = new CNestWnd;   // a window destroyed by nobody, its object deleted by nobody
    ASSERT_TRUE(pLeft->CreateEx(0, NULL, "", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    static CNestWnd* s_pLeft = pLeft;   // reachable: not a leak, only left
    (void)s_pLeft;
}

// Static objects are destroyed in the reverse order of their making; the framework's own static
// windows (wndBottom and the others) must still find the handle maps then.
TEST_F(MfcWindows, AProgramThatMadeWindowsExitsCleanly)
{
    char self[4096];
    // The link leads to the running test program, which is started again as the child. readlink
    // does not terminate the text, so one byte is kept free for the zero written below.
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    // The quotes keep a path with spaces in one piece, and 2>&1 brings error output, where
    // sanitizers report, into the same pipe.
    std::string cmd = std::string("ZELK_EXIT_CHILD=1 '") + self + "' --gtest_filter=ExitChild.* 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p != nullptr);
    std::string out;
    char buf[4096];
    // Reads up to the end of the output before pclose; a child blocked on a full pipe would
    // otherwise never exit.
    while (size_t got = fread(buf, 1, sizeof buf, p))
        out.append(buf, got);
    int status = pclose(p);
    EXPECT_EQ(0, status) << out;
    EXPECT_EQ(std::string::npos, out.find("Sanitizer")) << out;
    EXPECT_EQ(std::string::npos, out.find("runtime error")) << out;
    // A skipped test does not count as passed, so this line also proves that the child really made
    // its windows.
    EXPECT_NE(std::string::npos, out.find("[  PASSED  ] 1 test")) << out;
}

} // namespace
