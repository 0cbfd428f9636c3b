// The windows demonstration: an MFC program (no main of its own) whose main window paints
// coloured tiles and marks where it is clicked. It shows in an SDL2 window when a display is
// present and runs headless otherwise. ZELK_DEMO_SECONDS ends it after that many seconds.
#include <afxwin.h>
#include <host.h>

#include <stdio.h>
#include <stdlib.h>

#include <vector>

namespace {

const COLORREF kTiles[] = {RGB(250, 120, 30), RGB(30, 160, 90), RGB(40, 90, 220), RGB(230, 200, 40)};
const UINT_PTR kEndTimer = 1;

class CDemoWnd : public CWnd {
public:
    CDemoWnd() : m_bAnnounced(FALSE) {}

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        int cx = rc.Width() / 2, cy = rc.Height() / 2;
        for (int i = 0; i < 4; i++)
            dc.FillSolidRect((i % 2) * cx + 10, (i / 2) * cy + 10, cx - 20, cy - 20, kTiles[i]);
        for (const CPoint& pt : m_marks)
            dc.FillSolidRect(pt.x - 4, pt.y - 4, 8, 8, RGB(0, 0, 0));
        CRect rcText(10, rc.Height() / 2 - 10, rc.Width() - 10, rc.Height() / 2 + 10);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        CFont* pOld = dc.SelectObject(CFont::FromHandle((HFONT)GetStockObject(DEFAULT_GUI_FONT)));
        dc.DrawText("Click to leave a mark", -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(pOld);
        if (!m_bAnnounced) {
            m_bAnnounced = TRUE;
            printf("windows-demo: painted\n");
            fflush(stdout);
        }
    }
    afx_msg void OnLButtonDown(UINT, CPoint point)
    {
        m_marks.push_back(point);
        Invalidate(FALSE);
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == kEndTimer)
            DestroyWindow();
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CPoint> m_marks;
    BOOL m_bAnnounced;
};

BEGIN_MESSAGE_MAP(CDemoWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("Zelk windows demo") {}

    BOOL InitInstance() override
    {
        // A launcher's choice, not the program's: show on the host's display when there is one.
        bool bShown = getenv("DISPLAY") && host::OpenDisplay(host::DisplayKind::Sdl);
        CDemoWnd* pWnd = new CDemoWnd;
        if (!pWnd->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW)), "Zelk windows demo",
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20, 480, 340, NULL, NULL)) {
            delete pWnd;
            return FALSE;
        }
        m_pMainWnd = pWnd;
        const char* pszSeconds = getenv("ZELK_DEMO_SECONDS");
        int nSeconds = pszSeconds ? atoi(pszSeconds) : (bShown ? 0 : 1);
        if (nSeconds > 0)
            pWnd->SetTimer(kEndTimer, (UINT)nSeconds * 1000, NULL);
        printf("windows-demo: %s\n", bShown ? "on the display" : "headless");
        fflush(stdout);
        return TRUE;
    }
};

CDemoApp theApp;

} // namespace
