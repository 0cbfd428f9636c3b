// edtest.h - shared by the editor tests: a temporary machine with a profile, the generated fonts,
// a temporary-file list, and helpers to make and drive editors.
#pragma once
#include "../controls/ctltest.h"
#include "../../support/window.h"
#include "cceditor.h"
#include "ccedtext.h"
#include "cctmpfil.h"
#include "ccmsg.h"
#include "ccscrbar.h"
#include "ccconvrt.h"
#include "../../support/typing.h"

#include <host.h>

#include <string>
#include <vector>

// The tests' machine: a fresh root with its own temporary folder, the application's profile,
// the fonts and a temporary-file list set as the library's.
class EditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        host::UseVirtualClock(true);
        pTemps = new CCTempFileList("Ed");
        g_pTempFileList = pTemps;
    }
    void TearDown() override
    {
        g_pTempFileList = nullptr;
        delete pTemps;
    }
    // A path on the test's C: drive.
    static std::string Path(const char* pszName) { return std::string("C:\\") + pszName; }
    static std::string ReadFile(const std::string& strPath)
    {
        int n = 0;
        char* p = CCEdReadFile(strPath.c_str(), &n, nullptr);
        std::string s = p ? std::string(p, n) : std::string("<none>");
        delete[] p;
        return s;
    }
    static void WriteFile(const std::string& strPath, const std::string& s)
    {
        ASSERT_TRUE(CCEdWriteFile(strPath.c_str(), s.data(), (int)s.size()));
    }

    host::TemporaryRoot root;
    CWinApp app{"ZelkEditorTest"};
    CCTempFileList* pTemps = nullptr;
};

// The editor's text as a string.
inline std::string Text(CCEditor& e)
{
    if (!e.lpBuffer)
        return std::string();
    std::string s(e.nBufLen, '\0');
    e.GetText(&s[0], e.nBufLen);
    EXPECT_EQ('\0', s.back()) << "the text has lost its NUL";
    s.pop_back();
    return s;
}

// A stand-alone editor in a hidden parent, every code as wide as nWidth (control codes 0),
// lines nLine pixels high, the client cx by cy.
class TestEditor {
public:
    // bBars: the editor has scroll bars of its own, beside it in the parent.
    TestEditor(BOOL bLeftToRight, BOOL bWrap, int cx = 100, int cy = 50, BOOL bSingleLine = FALSE,
               BOOL bBars = FALSE)
        : editor(bBars ? MakeBar(SBS_VERT, cx, cy) : nullptr, bBars ? MakeBar(SBS_HORZ, cx, cy) : nullptr,
                 bSingleLine, bLeftToRight, nullptr)
    {
        editor.Create(CRect(0, 0, cx, cy), &parent, 100);
        SetWidths(10);
        editor.nLineHeight = 10;
        editor.OnSize(0, cx, cy);
        if (!bWrap)
            editor.SetWordWrap(FALSE);
    }
    void SetWidths(int n)
    {
        for (int i = 0; i < 256; i++)
            editor.anCharWidth[i] = n;
    }
    // Replaces the text and puts the caret at the start.
    void SetText(const std::string& s)
    {
        editor.NewText();
        if (!s.empty())
            editor.InsertText(s.c_str(), FALSE);
        editor.osCaret.nBufPtr = 0;
        editor.LocateCaret();
        editor.ComputeCaretX();
        editor.nStartLine = 0;
        editor.bChanged = 0;
    }
    void Key(UINT vk) { editor.OnKeyDown(vk, 1, 0); }
    void Char(UINT ch) { editor.OnChar(ch, 1, 0); }
    CCEditor& operator*() { return editor; }
    CCEditor* operator->() { return &editor; }

    ~TestEditor()
    {
        editor.DestroyWindow();
        for (CCScrollBar* p : bars)
            delete p;
    }

    HostWindow parent{400, 300};
    std::vector<CCScrollBar*> bars;
    CCEditor editor;

private:
    CCSuperScrollBar* MakeBar(DWORD dwStyle, int cx, int cy)
    {
        CCScrollBar* p = new CCScrollBar(0, 0, 10);
        p->Create(dwStyle, dwStyle == SBS_VERT ? CRect(cx, 0, cx + 16, cy) : CRect(0, cy, cx, cy + 16),
                  &parent, dwStyle == SBS_VERT ? 443 : 440);
        if (dwStyle == SBS_HORZ) {
            p->SetRange(0, 500, TRUE);
            p->SetPos(500, FALSE, FALSE);
        }
        bars.push_back(p);
        return p;
    }
};

// A window that counts editor events in order.
class EventLog : public CWnd {
public:
    EventLog() { CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
    ~EventLog() override { DestroyWindow(); }
    std::vector<WPARAM> events;
    std::vector<LPARAM> senders;
    std::vector<std::string>* pShared = nullptr;
    std::string strName;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CCM_EDITOREVENT) {
            events.push_back(wParam);
            senders.push_back(lParam);
            if (pShared)
                pShared->push_back(strName);
            return 0;
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

// Words of Debian's Persian word list in the library's text encoding (the converter's reading of
// their code page 1256 spelling), every nStep-th from nFirst.
inline std::vector<std::string> PersianWords(size_t nCount, size_t nFirst = 0, size_t nStep = 7919)
{
    const chart::Chart& chart = typing::Chart();
    std::vector<std::string> out;
    for (const typing::Word& w : typing::TypableWordsAround(false, nCount, nFirst, nStep)) {
        std::string cp;
        for (int r : w.rows)
            cp += (char)chart.Rows()[r].cp1256;
        char achWord[256];
        g_Convert.Convert(cp.c_str(), achWord, 1, 0, 0, 0, sizeof(achWord));
        out.push_back(achWord);
    }
    return out;
}

// The window as it stands on the screen, children and all, against golden/<name>.png.
inline void ExpectScreenGolden(CWnd* pWnd, const char* pszName)
{
    host::Pixels screen, now;
    ASSERT_TRUE(host::ReadScreen(&screen));
    CRect rc;
    pWnd->GetWindowRect(&rc);
    now.cx = rc.Width();
    now.cy = rc.Height();
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            now.aPixels.push_back(screen.aPixels[y * screen.cx + x]);
    ExpectGoldenPixels(now, pszName);
}
