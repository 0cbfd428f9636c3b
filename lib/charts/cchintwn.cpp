// cchintwn.cpp - the chart's hint box: placed beside the mouse inside the chart's hint area,
// drawn straight onto its client area.
#include "cchintwn.h"
#include "ccchart.h"
#include "ccgroup.h"
#include "ccfntman.h"

#include <string.h>
#include <algorithm>

// Shapes, measures, places and paints a hint text within one call to Show; the message map has no
// paint handler to draw it again. CreateHint must have made the window before that. Measuring
// gives a size and a position for the runs, and painting reuses both, so box and text agree. Mouse
// moves over the box go on to the parent, which would otherwise lose them.
BEGIN_MESSAGE_MAP(CCHintWnd, CWnd)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CCHintWnd::CCHintWnd(int nNewFont, COLORREF clrNewText, COLORREF clrNewBack, int nLanguage,
                     HCURSOR hNewCursor)
    : nLang(nLanguage), clrText(clrNewText), clrBack(clrNewBack), hCursor(hNewCursor),
      nFont(nNewFont)
{
    memset(&fiFont, 0, sizeof(fiFont));
    if (g_pFontManager)
        g_pFontManager->GetFont(nFont, &fiFont, true, nLang);
}

CCHintWnd::~CCHintWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCHintWnd::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCHintWnd::CreateHint(DWORD dwStyle, const CCRect& rect, CWnd* pParent, UINT nID)
{
    return CWnd::Create(NULL, "ChartHintWnd", (dwStyle & ~WS_TABSTOP) | WS_CHILD | WS_VISIBLE,
                        rect, pParent, nID);
}

void CCHintWnd::Show(int x, int y, const char* pszText, CCRect rcArea, BYTE nMargin)
{
    if (hCursor)
        ::SetCursor(hCursor);
    char achText[260];
    // strncpy leaves no terminator when the text fills its count, so the last byte is set by hand;
    // longer texts are cut to 259 bytes.
    strncpy(achText, pszText ? pszText : "", sizeof(achText) - 1);
    achText[sizeof(achText) - 1] = 0;
    // Hint texts are record labels, kept in display order as the group labels are; right to
    // left their figures with letters stand as they are in the Latin face, beside the text's
    // glyphs, on one baseline.
    std::vector<CCLabelRun> runs;
    if (nLang == 2)
        runs.push_back({achText, false});
    else
        runs = CCGroup::ShapeLabel(achText, 52, 1);
    CCFontInfo fiLatin;
    memset(&fiLatin, 0, sizeof(fiLatin));
    int nLatin = LatinFigureFont(nFont, nLang);
    if (nLatin >= 0)
        g_pFontManager->GetFont(nLatin, &fiLatin, false, 2);
    std::vector<CPoint> at;
    CSize size;
    {
        CWindowDC dcMeasure(NULL);
        CCSelectedFont font(&dcMeasure, fiFont.pFont);
        size = PlaceLabelRuns(&dcMeasure, runs, fiLatin.pFont, &at, [&](const std::string& str) {
            CRect rc = g_pFontManager ? g_pFontManager->GetTextExtent(str.c_str(), nFont, nLang)
                                      : CRect(0, 0, 0, 0);
            return CSize(rc.Width(), rc.Height());
        });
    }
    int w = size.cx, h = size.cy;
    // The box opens right of the mouse, or ends at it when the margin would be reached: with right
    // edge 400, margin 10 and w 120, x 300 gives 180.
    int nLeft = x + w < rcArea.right - nMargin ? x : x - w;
    int nTop;
    // Above the mouse if it fits, else held at the top margin: with top 0, margin 10 and h 20, y
    // 50 gives 30 but y 15 gives 10.
    if (y > rcArea.bottom - nMargin || y - h >= rcArea.top + nMargin)
        nTop = y - h;
    else
        nTop = rcArea.top + nMargin;
    SetWindowPos(NULL, nLeft, nTop, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

    CClientDC dc(this);
    CPen pen(PS_SOLID, 1, clrText);
    CBrush brush(clrBack);
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.Rectangle(0, 0, w, h);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    {
        CCSelectedFont font(&dc, fiFont.pFont);
        LabelRunsOut(&dc, 0, 0, runs, fiLatin.pFont, at);
    }
    // The old pen and brush go back first, since GDI objects must not be deleted while selected.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

void CCHintWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd* pParent = GetParent();
    if (!pParent)
        return;
    CRect rcHint, rcParent;
    GetWindowRect(&rcHint);
    pParent->GetWindowRect(&rcParent);
    // Goes through screen coordinates: a hint at 250 in a parent at 200 turns point 5 into 55.
    int x = rcHint.left + point.x - rcParent.left;
    int y = rcHint.top + point.y - rcParent.top;
    pParent->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(x, y));
}
