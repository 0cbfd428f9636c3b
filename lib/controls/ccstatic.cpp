// ccstatic.cpp - the label.
#include "ccstatic.h"
#include "ccstcitm.h"
#include "ccimgprt.h"
#include "ccfntman.h"
#include "ccutils.h"

namespace {
const char kEllipsisEnglish[] = " ... ";
const char kEllipsisRtl[] = "\x20\xB8\xB8\xB8\x20";
const int  kSideGap = 3;
}

BEGIN_MESSAGE_MAP(CCStatic, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
END_MESSAGE_MAP()

CCStatic::CCStatic()
    : clrBack(clrWhite), clrText(clrBlack), pImage(NULL), nLang(0), nAlign(kRight), pItem(NULL),
      ptOffset(0, 0), nFontRtl(1), nFontEng(13), nTextWidth(0), lpszText(NULL)
{
}

CCStatic::CCStatic(LPCSTR lpszNewText, short nFont1, int nLanguage, CCColor clrBackground,
                   CCColor clrTextColour, int nAlignment, CCImagePart* pImagePart, CPoint ptOff,
                   short nFont2)
    : CCStatic()
{
    // The copy belongs to the label, because FitText, SetText and the destructor free this buffer.
    // Fitting waits for OnCreate, since no window width exists yet.
    lpszText = lpszNewText ? DupString(lpszNewText) : NULL;
    nLang = nLanguage;
    nFontRtl = nLanguage == 0 ? nFont1 : nFont2;
    nFontEng = nLanguage == 0 ? nFont2 : nFont1;
    clrBack = clrBackground;
    clrText = clrTextColour;
    nAlign = nAlignment;
    pImage = pImagePart;
    ptOffset = ptOff;
}

CCStatic::~CCStatic()
{
    // The window is destroyed while the object is still a CCStatic, so messages sent during
    // destruction still find the label's members intact.
    if (m_hWnd)
        DestroyWindow();
    delete[] lpszText;
}

BOOL CCStatic::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCStatic::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // The style never keeps WS_TABSTOP, so tabbing through a dialog passes the label by. The
    // window class named here must already be registered or the creation fails.
    return CWnd::CreateEx(0, NULL, "CCStatic", (dwStyle & ~WS_TABSTOP) | WS_CHILD | WS_VISIBLE,
                          rect, pParent, nID);
}

int CCStatic::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (lpszText)
        FitText();
    return 0;
}

BOOL CCStatic::FetchFont(int nLanguage, CCFontInfo* pInfo) const
{
    // Callers ignore the result and rely on this zeroing: without a font manager pFont and
    // pCharWidths stay null, so Advance returns 0 and no font is selected.
    memset(pInfo, 0, sizeof(*pInfo));
    if (!g_pFontManager)
        return FALSE;
    return g_pFontManager->GetFont(nLanguage == 2 ? nFontEng : nFontRtl, pInfo, false, nLanguage);
}

LPCSTR CCStatic::Ellipsis(int nLanguage)
{
    return nLanguage == 2 ? kEllipsisEnglish : kEllipsisRtl;
}

// Sums the advances in one font and gives a backslash no special treatment, so it suits strings
// without language switches, such as the ellipses.
int CCStatic::TextAdvance(const CCFontInfo& fi, LPCSTR lpsz)
{
    int n = 0;
    for (const BYTE* p = (const BYTE*)lpsz; *p; p++)
        n += Advance(fi, *p);
    return n;
}

// Walks the text once, adding up glyph advances and remembering the longest prefix that still
// leaves room for an ellipsis. That prefix is used only if the walk runs out of width before the
// terminator.
void CCStatic::FitText()
{
    if (!lpszText || !m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int W = rcClient.Width();
    int nCur = nLang;
    CCFontInfo fi;
    FetchFont(nCur, &fi);
    int nWidth = 0, nKept = 0, nKeptWidth = 0;
    BOOL bCut = FALSE;
    for (int i = 0;; i++) {
        // Two pixels are kept spare. With W 100, glyphs 10 wide and an ellipsis of 20, nine glyphs
        // pass whole (90 + 2), while a tenth makes 102 and forces a cut to seven glyphs (70 + 20 +
        // 2), giving a text width of 90.
        if (nWidth + 2 > W) {
            bCut = TRUE;
            break;
        }
        BYTE by = (BYTE)lpszText[i];
        if (!by) {
            nKept = i;
            nKeptWidth = nWidth;
            break;
        }
        // A switch takes no width and does not extend the kept prefix by itself; it is included
        // only once a glyph after it fits, so the kept part never ends on a bare backslash.
        if (by == '\\') {
            nCur = nCur == 2 ? 0 : 2;
            FetchFont(nCur, &fi);
            continue;
        }
        nWidth += Advance(fi, by);
        if (nWidth + TextAdvance(fi, Ellipsis(nCur)) + 2 <= W) {
            nKept = i + 1;
            nKeptWidth = nWidth;
        }
    }
    if (bCut) {
        // The ellipsis is the label's own language's, measured in the font met last.
        LPCSTR lpszDots = Ellipsis(nLang);
        // nKept can be 0 in a very narrow label, which then shows the ellipsis alone. The extra
        // byte is for the terminator that strcpy writes.
        char* lpszNew = new char[nKept + strlen(lpszDots) + 1];
        memcpy(lpszNew, lpszText, nKept);
        strcpy(lpszNew + nKept, lpszDots);
        nKeptWidth += TextAdvance(fi, lpszDots);
        delete[] lpszText;
        lpszText = lpszNew;
    }
    nTextWidth = (short)nKeptWidth;
}

void CCStatic::DrawLabel(CDC* pDC)
{
    if (!lpszText)
        return;
    CRect rc;
    GetClientRect(&rc);
    int x;
    // x is the left edge of the whole run and depends on the width FitText stored. In a client
    // area 100 wide, a text of 60 starts at 20 centred, 3 left and 37 right.
    switch (nAlign) {
    case kCentre: x = rc.left + (rc.Width() - nTextWidth) / 2; break;
    case kLeft:   x = rc.left + kSideGap; break;
    default:      x = rc.right - nTextWidth - kSideGap; break;
    }
    int nCur = nLang;
    CCFontInfo fiFirst, fi;
    FetchFont(nCur, &fiFirst);
    fi = fiFirst;
    int yFirst = rc.top + (rc.Height() - fiFirst.nHeight) / 2;
    int y = yFirst;
    // Right-to-left text is laid from its right end.
    int xPen = nLang != 2 ? x + nTextWidth : x;
    CFont* pOld = fi.pFont ? pDC->SelectObject(fi.pFont) : NULL;
    pDC->SetTextColor(clrText);
    for (const BYTE* p = (const BYTE*)lpszText; *p; p++) {
        if (*p == '\\') {
            nCur = nCur == 2 ? 0 : 2;
            FetchFont(nCur, &fi);
            if (fi.pFont)
                pDC->SelectObject(fi.pFont);
            // Lines up the baselines of the two fonts: a first font with ascent 12 and a second
            // with ascent 9 put the second 3 pixels lower.
            y = yFirst + (fiFirst.nAscent - fi.nAscent);
            continue;
        }
        // Every segment runs in the label's direction; a segment of the other language is
        // laid in its stored order toward that direction.
        int nAdvance = Advance(fi, *p);
        BOOL bSame = nCur == nLang;
        // With nLang 0, nCur 0 compares FALSE with TRUE and nCur 2 compares TRUE with FALSE, so
        // both move left; with nLang 2 both comparisons agree and both move right.
        BOOL bForward = (nCur == 2) == bSame;   // draw, then move right
        // TextOut takes the glyph's left edge, so a leftward pen must move before drawing and a
        // rightward one after it.
        if (!bForward)
            xPen -= nAdvance;
        pDC->TextOut(xPen, y, (LPCSTR)p, 1);
        if (bForward)
            xPen += nAdvance;
    }
    if (pOld)
        pDC->SelectObject(pOld);
}

// Draws straight to the client area, outside any paint cycle, so the setters show their change at
// once. Without a window it does nothing, which lets them be called before Create.
void CCStatic::Paint()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (pImage)
        pImage->Draw(dc.GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    else
        dc.FillSolidRect(&rc, clrBack);
    dc.SetBkMode(TRANSPARENT);
    DrawLabel(&dc);
}

void CCStatic::OnPaint()
{
    // The default handling must come first: it validates the update region, which Paint's client
    // DC does not do, and without it WM_PAINT would keep arriving.
    Default();
    Paint();
}

void CCStatic::SetAlign(int nAlignment)
{
    nAlign = nAlignment;
    Paint();
}

void CCStatic::SetColors(CCColor clrBackground, CCColor clrTextColour)
{
    clrBack = clrBackground;
    clrText = clrTextColour;
    Paint();
}

void CCStatic::SetImage(CCImagePart* pImagePart)
{
    pImage = pImagePart;
    Paint();
}

void CCStatic::SetFonts(short nFont1, int nLanguage, short nFont2)
{
    nLang = nLanguage;
    nFontRtl = nLanguage == 0 ? nFont1 : nFont2;
    nFontEng = nLanguage == 0 ? nFont2 : nFont1;
    // Other fonts have other advances, so nTextWidth must be measured again before Paint places
    // the text by it.
    if (lpszText)
        FitText();
    Paint();
}

void CCStatic::SetText(LPCSTR lpszNewText)
{
    if (!lpszText)
        return;
    delete[] lpszText;
    // A null text leaves the label empty, and the test above then ignores later calls until an
    // attach supplies a text.
    lpszText = lpszNewText ? DupString(lpszNewText) : NULL;
    if (lpszText)
        FitText();
    if (m_hWnd)
        Invalidate(TRUE);
}

LRESULT CCStatic::OnAttach(WPARAM, LPARAM lParam)
{
    pItem = (CCStaticItemData*)lParam;
    pImage = pItem->pImage;
    clrBack = pItem->clrBack;
    clrText = pItem->clrText;
    delete[] lpszText;
    lpszText = pItem->lpszText ? DupString(pItem->lpszText) : NULL;
    nLang = pItem->nLang;
    nFontRtl = pItem->nFontRtl;
    nFontEng = pItem->nFontEng;
    nAlign = pItem->nAlign;
    ptOffset = pItem->ptOffset;
    // The move comes before FitText, which measures the client width the item has just given.
    MoveWindow(&pItem->rc, TRUE);
    if (lpszText)
        FitText();
    return 0;
}

LRESULT CCStatic::OnDetach(WPARAM, LPARAM)
{
    // Only the text copy is the label's to free; the image is merely forgotten. With lpszText
    // null, SetText has no effect until the next attach.
    delete[] lpszText;
    lpszText = NULL;
    pImage = NULL;
    return 0;
}
