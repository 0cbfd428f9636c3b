// ccflatbx.cpp - the cell grid: layout in columns, cell texts centred and framed, wrapping
// arrow keys, hover choosing.
#include "ccflatbx.h"
#include "ccfntman.h"
#include "ccimgprt.h"
#include "ccscrbar.h"
#include "ccsprlst.h"
#include "ccutils.h"

namespace {

// Keys, hovering and clicks all end in SetCurIndex, which moves the selection, repaints the two
// cells concerned and informs the listeners. Layout must run first, as it does on creation and on
// each size change: it sets the cell size and the item count that drawing and hit testing rely on,
// and puts the selection back on item 0. GetCellRect alone turns an index into pixels, and HitTest
// searches the same rectangles, so painting and mouse agree. The item list stays the caller's,
// while a scroll bar is made here only when none is passed in.
const UINT kOwnBarId = 6000;
const int kMaxItemText = 1000;

} // namespace

BEGIN_MESSAGE_MAP(CCFlatBox, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(CCM_SCROLL, OnScrollMsg)
END_MESSAGE_MAP()

CCFlatBox::CCFlatBox(CCSuperList* pList, short nFont, short nRowCount, short nColCount, BOOL bRtl,
                     CCSuperScrollBar* pBar, CCImagePart* pBack, int nLang)
    : bOwnBar(FALSE), bRightToLeft(bRtl), clrSelText(clrRed), clrBack(clrWhite), clrFrameBottomRight(clrGray),
      clrText(clrBlack), clrFrameTopLeft(clrWhite), pImgBack(pBack), nDisplayLang(nLang), pSource(pList),
      pScrollBar(pBar), nCount(0), nCurIndex(0), nCols(max(nColCount, (short)1)), nCurCol(0), nCurRow(0),
      nFirst(0), nInformCount(0), nCellHeight(0), nCellWidth(0), nRows(max(nRowCount, (short)1))
{
    // Zeroed first so that pFont stays null without a font manager; the painting code then keeps
    // the device context's own font.
    memset(&fiFont, 0, sizeof(fiFont));
    if (g_pFontManager)
        g_pFontManager->GetFont(nFont, &fiFont, TRUE, nDisplayLang);
    // bOwnBar records who owns the bar: only a bar made here gets its window from OnCreate and is
    // deleted by the destructor.
    if (!pScrollBar) {
        pScrollBar = new CCScrollBar(0, 100, 10);
        bOwnBar = TRUE;
    }
}

CCFlatBox::~CCFlatBox()
{
    // The window must go before the bar, because OnDestroy still uses pScrollBar when the grid
    // owns it.
    DestroyWindow();
    if (bOwnBar)
        delete (CCScrollBar*)pScrollBar;
}

BOOL CCFlatBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CWnd::Create(NULL, "CCFlatBox", dwStyle | 0x50010000, rect, pParent, nID);
}

int CCFlatBox::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The bar is a sibling of the grid, not its child, so Windows does not destroy it along with
    // the grid; OnDestroy does that. A bar passed in must already have its window, since Layout
    // works on it below.
    if (bOwnBar)
        pScrollBar->Create(0, CRect(-20, -20, 10, 10), GetParent(), kOwnBarId);
    pScrollBar->AddInformWnd(this);
    Layout();
    return 0;
}

void CCFlatBox::OnDestroy()
{
    if (bOwnBar && pScrollBar->GetWnd())
        pScrollBar->GetWnd()->DestroyWindow();
    CWnd::OnDestroy();
}

void CCFlatBox::SetColors(COLORREF clrBackNew, COLORREF clrTextNew, COLORREF clrSelTextNew, COLORREF clrTopLeft,
                          COLORREF clrBottomRight)
{
    // Nothing is repainted here, so a visible grid shows the new colours only at its next paint.
    clrBack = CCColor(clrBackNew);
    clrText = CCColor(clrTextNew);
    clrSelText = CCColor(clrSelTextNew);
    clrFrameTopLeft = CCColor(clrTopLeft);
    clrFrameBottomRight = CCColor(clrBottomRight);
}

void CCFlatBox::AddInformWnd(CWnd* pTarget, WORD nMask)
{
    AddListener(arInformData, nInformCount, pTarget, nMask);
}

void CCFlatBox::Inform(WORD nEvent)
{
    // The codes sent are 8 for a changed selection, 16 for a button press and 32 for a release;
    // lParam carries the grid itself.
    SendToMasked(arInformData, nInformCount, CCM_FLATBOXEVENT, nEvent, (LPARAM)this);
}

void CCFlatBox::Layout()
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    // Whole-number division leaves a remainder at the edge: 100 pixels over 3 columns give cells
    // of 33 and one unused pixel. The constructor keeps both divisors at 1 or more.
    nCellWidth = (short)(rc.Width() / nCols);
    nCellHeight = (short)(rc.Height() / nRows);
    // Items beyond the last cell are left out: 15 items in 3 columns of 4 rows give a count of 12.
    // A null list gives 0.
    nCount = min(pSource ? pSource->GetCount() : 0, nCols * nRows);
    // The grid shows only its first columns-by-rows items: its bar stays hidden.
    pScrollBar->SetRange(0, 0, TRUE);
    pScrollBar->ShowWindow(SW_HIDE);
    nCurCol = nCurRow = nFirst = 0;
    nCurIndex = 0;
    pScrollBar->SetPos(0, TRUE, TRUE);
}

void CCFlatBox::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout();
    Invalidate(TRUE);
}

CRect CCFlatBox::GetCellRect(int i)
{
    if (i < 0 || i >= nCols * nRows)
        return CRect(0, 0, 0, 0);
    // With 3 columns of 4 rows and cells of 50 by 20, item 9 is in column 2, row 1, so its corner
    // is at 100, 20. Right to left, x becomes 2 * 50 - 100 = 0, which puts column 0 at the right
    // edge.
    int j = i - nFirst;
    int x = (j / nRows) * nCellWidth;
    if (bRightToLeft)
        x = (nCols - 1) * nCellWidth - x;
    int y = (j % nRows) * nCellHeight;
    // Inclusive right and bottom, as the frames are drawn.
    return CRect(x, y, x + nCellWidth - 1, y + nCellHeight - 1);
}

int CCFlatBox::HitTest(CPoint pt)
{
    for (int i = 0; i < min(nCount, nCols * nRows); i++) {
        CRect rc = GetCellRect(i);
        // The edges are compared by hand because the rectangle includes its right and bottom
        // pixels, which PtInRect would leave out.
        if (pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom)
            return i;
    }
    return -1;
}

LPCSTR CCFlatBox::GetCurText()
{
    // One buffer serves all grids, so the text lasts only until the next call; it is cut after
    // 1000 characters.
    static char achText[kMaxItemText + 1];
    LPCSTR p = pSource ? pSource->GetItemText(GetCurIndex()) : NULL;
    lstrcpyn(achText, p ? p : "", sizeof(achText));
    return achText;
}

void CCFlatBox::DrawCell(CDC* pDC, int i, BOOL bCurrent)
{
    CRect rc = GetCellRect(i);
    CString s = pSource ? pSource->GetItemText(i) : "";
    // The characters are drawn in reverse order, "abc" as "cba", while GetCurText returns the item
    // as stored. Reversing comes before measuring, so the extent belongs to the text drawn.
    s.MakeReverse();
    CCRect rcText = g_pFontManager ? CCRect(g_pFontManager->GetTextExtent(s, fiFont.nFont, nDisplayLang))
                                   : CCRect(0, 0, 0, 0);
    // The cell rectangle is inclusive, so 1 is added to right and bottom to centre the text over
    // its full size.
    CCRect rcAt = CenterRectInRect(CCRect(rc.left, rc.top, rc.right + 1, rc.bottom + 1), rcText);
    pDC->SetTextColor(bCurrent ? clrSelText : clrText);
    pDC->TextOut(rcAt.left, rcAt.top, s);
    Draw3dFrame(pDC, CCRect(rc), clrFrameTopLeft, clrFrameBottomRight);
}

int CCFlatBox::SetCurIndex(int i)
{
    // Choosing the current item again sends no event, so hovering within one cell stays quiet.
    // Otherwise the result is the previous index, or -1 for an index out of range.
    if (i == nCurIndex)
        return nCurIndex;
    if (i < 0 || i >= nCount)
        return -1;
    int nOld = nCurIndex;
    nCurIndex = i;
    // Columns fill first: with 4 rows, item 6 becomes column 1, row 2.
    nCurCol = (short)(i / nRows);
    nCurRow = (short)(i % nRows);
    if (m_hWnd) {
        CClientDC dc(this);
        CFont* pOld = fiFont.pFont ? dc.SelectObject(fiFont.pFont) : NULL;
        dc.SetBkColor(clrBack);
        DrawCell(&dc, nOld, FALSE);
        DrawCell(&dc, i, TRUE);
        if (pOld)
            dc.SelectObject(pOld);
    }
    // Sent last, so a listener that asks for the index or text gets the new one.
    Inform(8);
    return nOld;
}

void CCFlatBox::SelectCell(int nCol, int nRow)
{
    nCol = max(0, min(nCol, nCols - 1));
    nRow = max(0, min(nRow, nRows - 1));
    // A cell past the last item falls back to that item: with 10 items in 3 columns of 4 rows,
    // column 2, row 3 gives 11, cut to 9.
    SetCurIndex(min(nRows * nCol + nRow, nCount - 1));
}

void CCFlatBox::OnPaint()
{
    // The default handling validates the window; without it Windows would keep sending WM_PAINT.
    // The cells are then drawn over the erased background through a client context.
    Default();
    CClientDC dc(this);
    CFont* pOld = fiFont.pFont ? dc.SelectObject(fiFont.pFont) : NULL;
    dc.SetBkColor(clrBack);
    for (int i = 0; i < min(nCount, nCols * nRows); i++)
        DrawCell(&dc, i, i == nCurIndex);
    if (pOld)
        dc.SelectObject(pOld);
}

BOOL CCFlatBox::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (pImgBack)
        pImgBack->Draw(pDC->GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    else
        pDC->FillSolidRect(&rc, clrBack);
    return TRUE;
}

void CCFlatBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    // Columns run from the right in this mode, so the left arrow must go to the next higher
    // column.
    if (bRightToLeft && (nChar == VK_LEFT || nChar == VK_RIGHT))
        nChar = nChar == VK_LEFT ? VK_RIGHT : VK_LEFT;
    switch (nChar) {
    case VK_END:   SetCurIndex(nCount - 1); break;
    case VK_HOME:  SetCurIndex(0); break;
    case VK_LEFT:  SelectCell(nCurCol == 0 ? nCols - 1 : nCurCol - 1, nCurRow); break;
    case VK_RIGHT: SelectCell(nCurCol == nCols - 1 ? 0 : nCurCol + 1, nCurRow); break;
    case VK_UP:    SelectCell(nCurCol, nCurRow == 0 ? nRows - 1 : nCurRow - 1); break;
    case VK_DOWN:  SelectCell(nCurCol, nCurRow == nRows - 1 ? 0 : nCurRow + 1); break;
    default: break;
    }
}

void CCFlatBox::OnMouseMove(UINT nFlags, CPoint pt)
{
    int i = HitTest(pt);
    if (i >= 0)
        SetCurIndex(i);
    CWnd::OnMouseMove(nFlags, pt);
}

void CCFlatBox::OnLButtonDown(UINT nFlags, CPoint pt)
{
    int i = HitTest(pt);
    if (i >= 0)
        SetCurIndex(i);
    // The item under the pointer is chosen before the event goes out, so the listener reads the
    // pressed item.
    Inform(16);
    CWnd::OnLButtonDown(nFlags, pt);
}

void CCFlatBox::OnLButtonUp(UINT nFlags, CPoint pt)
{
    int i = HitTest(pt);
    if (i >= 0)
        SetCurIndex(i);
    // The event is sent even when the point hits no cell; the selection then stays as it was.
    Inform(32);
    CWnd::OnLButtonUp(nFlags, pt);
}

LRESULT CCFlatBox::OnScrollMsg(WPARAM, LPARAM)
{
    // The grid pages nothing: the bar's position is read and left alone.
    (void)pScrollBar->GetPos();
    return 0;
}
