// cclbdraw.cpp - the list window's drawing: the column layout with the check cell, each row
// composed in a memory bitmap, cell texts fitted with the ellipsis and drawn glyph by glyph with
// their format codes, check boxes, grid lines and the focus frame.
// The system bitmaps of the check boxes.
#define OEMRESOURCE
#include "cclstbox.h"
#include "ccfntman.h"
#include "ccfsm.h"
#include "ccimage.h"
#include "ccimgprt.h"
#include "ccmemdc.h"
#include "ccrgn.h"
#include "ccstack.h"
#include <crtdbg.h>
#include <string.h>

namespace {

const char kEllipsisEng[] = " ... ";
const char kEllipsisRtl[] = "\x20\xB8\xB8\xB8\x20";

// Codes of the formats a fit or a draw has opened and not yet closed.
enum { kOpenHotkey = 220, kOpenText = 250, kOpenErab = 260, kOpenFont = 320 };

// Language 2 is the one drawn left to right; any other value counts as right to left and gets the
// second ellipsis.
LPCSTR Ellipsis(int nLang)
{
    return nLang == 2 ? kEllipsisEng : kEllipsisRtl;
}

// The font manager is asked with 2 or 0 only, so every language other than 2 is folded into 0.
int FontLang(int nLang)
{
    return nLang == 2 ? 2 : 0;
}

// The pen step of a character is its table width less both overhangs. A font without a width table
// gives 0, so its text measures as nothing and is not cut for its characters.
int Advance(const CCFontInfo& fi, BYTE by)
{
    return fi.pCharWidths ? fi.pCharWidths[by] - fi.nOverhangA - fi.nOverhangB : 0;
}

int TextAdvance(const CCFontInfo& fi, LPCSTR lpsz)
{
    int w = 0;
    // Bytes are read as unsigned, since codes above 127 would otherwise be negative table indexes.
    // Format codes and non-spacing marks get no special treatment here, which suits the ellipsis
    // strings it is used for.
    for (const BYTE* p = (const BYTE*)lpsz; *p; p++)
        w += Advance(fi, *p);
    return w;
}

// A character of the output text, a backslash written twice so that it reads back as itself.
void AppendChar(CString& s, BYTE by)
{
    if (by == '\\')
        s += '\\';
    s += (char)by;
}

} // namespace

// ---- layout ---------------------------------------------------------------------------------

CCImage* CCListBox::CheckImage(BOOL bChecked) const
{
    // An image set in lyCheck wins over the default one. The result is NULL when neither exists,
    // and callers test for that.
    if (bChecked)
        return lyCheck.pCheckedImg ? lyCheck.pCheckedImg : pDefChecked;
    return lyCheck.pUncheckedImg ? lyCheck.pUncheckedImg : pDefUnchecked;
}

// Columns are laid side by side from 0, and the last one stretches or shrinks to the client edge.
// With widths 100, 80, 50 in a 300 wide client the columns start at 0, 100 and 180, and the last
// ends at 300. Tops and bottoms stay 0 because each row supplies its own.
void CCListBox::LayoutColumns()
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    if (bCheckBoxes) {
        // A check column out of range falls back to the last column: 5 with three columns becomes
        // 2. With no columns it becomes 0.
        if (lyCheck.nCheckColumn >= (WORD)max((int)nColumns, 1))
            lyCheck.nCheckColumn = (WORD)max(nColumns - 1, 0);
        CCImage* pImg = CheckImage(TRUE);
        // The checked image alone sets the cell size, and DrawCheckBox draws the unchecked image
        // at that size too.
        szCheck = pImg ? CSize(pImg->GetWidth(), pImg->GetHeight()) : CSize(0, 0);
    }
    int x = 0;
    for (int i = 0; i < nColumns; i++) {
        int nRight = i == nColumns - 1 ? rc.right : x + arColumns[i].nWidth;
        rcColumns[i] = CCRect(x, 0, nRight, 0);
        if (bCheckBoxes && i == lyCheck.nCheckColumn) {
            // The check cell is cut out of its column, so the text never shares it. In a column
            // from 0 to 100 with a 13 wide image, margin 2 and side 1, the check cell is 0 to 17
            // and the text starts at 17.
            int nCheckWidth = szCheck.cx + 2 * lyCheck.nCheckMargin;
            if (lyCheck.nCheckSide == 1) {
                rcCheck = CCRect(x, 0, x + nCheckWidth, 0);
                rcColumns[i].left = x + nCheckWidth;
            } else {
                rcCheck = CCRect(nRight - nCheckWidth, 0, nRight, 0);
                rcColumns[i].right = nRight - nCheckWidth;
            }
        }
        // The next column starts at the uncut edge; taking rcColumns[i].right would move it
        // whenever the check cell lies on the right.
        x = nRight;
    }
}

// The system bitmap is a grid of four by three boxes, of which the first two in the top row are
// used. Corners are inclusive: a 52 by 39 bitmap gives columns 0 to 12 for unchecked and 13 to 25
// for checked, both with rows 0 to 12.
void CCListBox::MakeDefaultCheckImages()
{
    HBITMAP hBitmap = ::LoadBitmap(NULL, MAKEINTRESOURCE(OBM_CHECKBOXES));
    if (!hBitmap)
        return;
    BITMAP bm;
    ::GetObject(hBitmap, sizeof(bm), &bm);
    delete pDefImage;
    pDefImage = new CCImage;
    pDefImage->CreateFromBitmapHandle(hBitmap);
    ::DeleteObject(hBitmap);
    int W = bm.bmWidth, H = bm.bmHeight;
    if (!lyCheck.pUncheckedImg && !pDefUnchecked)
        pDefUnchecked = new CCImagePart(pDefImage, 0, 0, W / 4 - 1, H / 3 - 1, 0, 0);
    if (!lyCheck.pCheckedImg && !pDefChecked)
        pDefChecked = new CCImagePart(pDefImage, W / 4, 0, 2 * W / 4 - 1, H / 3 - 1, 0, 0);
}

// The horizontal extent comes from LayoutColumns, already without the check cell, and the vertical
// one from the row.
CRect CCListBox::GetCellRect(int nCol, const CRect& rcRow) const
{
    CRect rc(rcColumns[nCol].left, rcRow.top, rcColumns[nCol].right, rcRow.bottom);
    if (pShape) {
        // The span that every pixel row of the row shares.
        for (int y = rcRow.top; y < rcRow.bottom; y++) {
            int l = 0, r = 0;
            if (pShape->GetRowSpan(y, &l, &r) < 0)
                continue;
            // The span's right end is inclusive, hence the added 1. A column from 0 to 100 with
            // spans 5 to 90 and 8 to 95 ends as 8 to 91. If the shape misses the column, left can
            // pass right and the rectangle is empty.
            rc.left = max(rc.left, l);
            rc.right = min(rc.right, r + 1);
        }
    }
    return rc;
}

const CCListColors& CCListBox::GetColumnColors(int nCol, BOOL bSelected) const
{
    const CCListColumn& c = arColumns[nCol];
    if (!bSelected)
        return c.csNormal;
    // The alternative selection colours take precedence over focus, so with them a selected row
    // looks the same whether or not the window has the focus.
    if (bAltSelColors)
        return c.csSelAlt;
    return bFocus ? c.csSelFocus : c.csSelNoFocus;
}

// ---- rows -----------------------------------------------------------------------------------

void CCListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMis)
{
    // The lower limit of 1 matches the one in DrawItem and OnEraseBkgnd; the three must agree or
    // rows and the area below them would not meet.
    lpMis->itemHeight = (UINT)max((int)nItemHeight, 1);
}

// The row is composed on a canvas the size of the client area, at its own client coordinates, then
// copied to the window in one step to avoid flicker. Focus-only requests are skipped because
// DrawRow paints the frame itself from nCurIndex.
void CCListBox::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    if (nCount == 0 || lpDis->itemAction == ODA_FOCUS || (int)lpDis->itemID < 0)
        return;
    // The item number is taken from the entry's data, not its position, and the row is placed
    // relative to nTopIndex. With top index 10 and height 18, item 12 covers 36 to 54.
    int nItem = (int)lpDis->itemData;
    int h = max((int)nItemHeight, 1);
    CRect rcRow(lpDis->rcItem.left, (nItem - nTopIndex) * h, lpDis->rcItem.right, (nItem - nTopIndex + 1) * h);
    // Drawing the texts adds this row's hot-key areas again, so the old ones go first; they are
    // recognised by their top. The loop runs backwards so that RemoveAt does not shift entries
    // still to be visited.
    if (bHotkeys)
        for (INT_PTR k = arHotkeys.GetSize() - 1; k >= 0; k--)
            if (arHotkeys[k].rcArea.top == rcRow.top)
                arHotkeys.RemoveAt(k);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    CClientDC dc(this);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    int nFit = FitBitmap(&bmCanvas, &dc, rcClient.Width(), rcClient.Height());
    if (nFit == 0)
        return;
    CBitmap* pOldBmp = mem.SelectObject(&bmCanvas);
    // The row starts black, as on a new canvas, wherever the row's drawing leaves it bare.
    if (nFit == 2)
        mem.PatBlt(rcRow.left, rcRow.top, rcRow.Width(), rcRow.Height(), BLACKNESS);
    DrawRow(&mem, nItem, rcRow, IsSelected(nItem));
    dc.BitBlt(rcRow.left, rcRow.top, rcRow.Width(), rcRow.Height(), &mem, rcRow.left, rcRow.top, SRCCOPY);
    // The canvas is a member that outlives this DC, and a bitmap can be selected into only one DC
    // at a time, so it must be released here.
    mem.SelectObject(pOldBmp);
}

// Later steps paint over earlier ones: background, then each column's fill, text and lines, then
// the focus frame, and the check box on top.
void CCListBox::DrawRow(CDC* pDC, int nItem, const CRect& rcRow, BOOL bSelected)
{
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    CPen* pOldPen = pDC->SelectObject(&pen);
    // Glyphs are drawn one at a time and may overlap, as marks do with their letters, so they must
    // not paint a background of their own.
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // The loop below indexes this array by column, so nColumns must not exceed 10.
    CString astr[10];
    SplitColumns(nItem, astr);
    if (pBackImage && (!bSelected || !bTopTextSel))
        pBackImage->DrawRect(pDC->GetSafeHdc(), CCRect(rcRow.left, rcRow.top, rcRow.right - 1, rcRow.bottom - 1),
                             (short)rcRow.left, (short)rcRow.top, SRCCOPY, 0);
    // This is the exact opposite of the condition for the image above. A selected row over an
    // image without bTopTextSel therefore keeps the image and shows its selection through the text
    // colours.
    BOOL bFill = !pBackImage || (bSelected && bTopTextSel);
    for (int i = 0; i < nColumns; i++) {
        const CCListColors& cs = GetColumnColors(i, bSelected);
        CRect rcCell = GetCellRect(i, rcRow);
        if (bFill) {
            pDC->FillSolidRect(&rcCell, cs.clrBack);
            // The check cell is no part of rcCell and needs its own fill.
            if (bCheckBoxes && i == lyCheck.nCheckColumn)
                pDC->FillSolidRect(CRect(rcCheck.left, rcRow.top, rcCheck.right, rcRow.bottom), cs.clrBack);
        }
        CCListColumn& c = arColumns[i];
        CCTruncText tt = {NULL, 0, FALSE};
        // The 6 pixels are the 3 that DrawCellText leaves at either side: a 100 wide cell offers
        // 94 to the text. The pointer in tt starts as NULL because FitCellText leaves the result
        // untouched when it cannot work.
        FitCellText(astr[i], rcCell.Width() - 6, 0, 0, c.nLang, c.fiRtl.nFont, c.fiEng.nFont, &tt);
        if (tt.lpszText) {
            DrawCellText(tt, pDC, rcCell, c.nAlign, c.nLang, &c.fiRtl, &c.fiEng, cs.clrText, cs.clrErab, 0);
            // FitCellText allocates the text with new[] and hands it over, also when it is empty.
            delete[] tt.lpszText;
        }
        if (bHLines) {
            // On plain fills each row draws its top line, except a selected one. Over an image
            // every row gets both its top and its bottom line.
            if (!bSelected || pBackImage) {
                pDC->MoveTo(rcCell.left, rcCell.top);
                pDC->LineTo(rcCell.right, rcCell.top);
            }
            if (pBackImage) {
                pDC->MoveTo(rcCell.left, rcCell.bottom - 1);
                pDC->LineTo(rcCell.right, rcCell.bottom - 1);
            }
        }
        if (bVLines) {
            // The line stands at the text part's left edge, so with the check cell on the left it
            // runs between the box and the text.
            pDC->MoveTo(rcColumns[i].left, rcCell.top);
            pDC->LineTo(rcColumns[i].left, rcCell.bottom);
        }
    }
    // With nSelectStyle 0 the current row is framed only while it is selected; with other styles
    // it is framed either way.
    if (nItem == nCurIndex && (bSelected || nSelectStyle != 0))
        DrawFocusFrame(pDC, rcRow);
    if (bCheckBoxes)
        DrawCheckBox(pDC, nItem, rcRow);
    pDC->SetBkMode(nOldMode);
    // The local pen must leave the DC before its destructor deletes it.
    pDC->SelectObject(pOldPen);
}

// The colours alternate with the parity of the window coordinate, which gives a dotted frame
// without a pen. Right and bottom are exclusive, hence the 1 taken off. The second loop decides
// the corner pixels.
void CCListBox::DrawFocusFrame(CDC* pDC, const CRect& rc)
{
    COLORREF clrOdd = bFocus ? RGB(20, 230, 240) : RGB(80, 80, 80);
    COLORREF clrEven = bFocus ? RGB(220, 30, 240) : RGB(250, 250, 250);
    for (int x = rc.left; x < rc.right; x++) {
        COLORREF clr = (x & 1) ? clrOdd : clrEven;
        pDC->SetPixel(x, rc.top, clr);
        pDC->SetPixel(x, rc.bottom - 1, clr);
    }
    for (int y = rc.top; y < rc.bottom; y++) {
        COLORREF clr = (y & 1) ? clrOdd : clrEven;
        pDC->SetPixel(rc.left, y, clr);
        pDC->SetPixel(rc.right - 1, y, clr);
    }
}

void CCListBox::DrawCheckBox(CDC* pDC, int nItem, const CRect& rcRow)
{
    CCImage* pImg = CheckImage(IsChecked(nItem));
    if (!pImg)
        return;
    // The box is centred in the row: height 20 and image height 13 put it 3 pixels below the top.
    int y = rcRow.top + (nItemHeight - szCheck.cy) / 2;
    pImg->Draw(pDC->GetSafeHdc(), (short)(rcCheck.left + lyCheck.nCheckMargin), (short)y, (short)szCheck.cx,
               (short)szCheck.cy, 0, 0, SRCCOPY, 0);
}

// Fills from yFrom to the bottom of the client area as if unselected rows went on, with the same
// column colours, image alignment and vertical lines. It also paints the whole window when the
// list is empty.
void CCListBox::PaintBelowRows(CDC* pDC, int yFrom)
{
    CRect rc;
    GetClientRect(&rc);
    if (yFrom >= rc.bottom)
        return;
    CRect rcBelow(rc.left, yFrom, rc.right, rc.bottom);
    if (pBackImage) {
        pBackImage->DrawRect(pDC->GetSafeHdc(), CCRect(rcBelow.left, rcBelow.top, rcBelow.right - 1, rcBelow.bottom - 1),
                             (short)rcBelow.left, (short)rcBelow.top, SRCCOPY, 0);
    } else if (nColumns == 0) {
        pDC->FillSolidRect(&rcBelow, clrBack);
    } else {
        for (int i = 0; i < nColumns; i++)
            pDC->FillSolidRect(CRect(rcColumns[i].left, yFrom, rcColumns[i].right, rc.bottom),
                               arColumns[i].csNormal.clrBack);
        // LayoutColumns took the check cell out of its column, so the loop above leaves it
        // unpainted.
        if (bCheckBoxes)
            pDC->FillSolidRect(CRect(rcCheck.left, yFrom, rcCheck.right, rc.bottom),
                               arColumns[lyCheck.nCheckColumn].csNormal.clrBack);
    }
    if (bVLines) {
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
        CPen* pOld = pDC->SelectObject(&pen);
        for (int i = 0; i < nColumns; i++) {
            pDC->MoveTo(rcColumns[i].left, yFrom);
            pDC->LineTo(rcColumns[i].left, rc.bottom);
        }
        pDC->SelectObject(pOld);
    }
}

// The erased part starts below the last list box entry: 4 entries of height 18 leave everything
// from 72 down. Rows are left alone because DrawItem covers them, and TRUE keeps Windows from
// erasing them, which would flicker.
BOOL CCListBox::OnEraseBkgnd(CDC* pDC)
{
    int nEntries = m_hWnd ? CListBox::GetCount() : 0;
    PaintBelowRows(pDC, nEntries * max((int)nItemHeight, 1));
    return TRUE;
}

void CCListBox::OnPaint()
{
    // With items the list box paints itself and calls DrawItem per row. No CPaintDC may be made
    // before Default, since it would validate the update region and leave nothing to paint.
    if (nCount > 0) {
        Default();
        return;
    }
    CPaintDC dc(this);
    PaintBelowRows(&dc, 0);
}

HBRUSH CCListBox::CtlColor(CDC* pDC, UINT)
{
    pDC->SetBkColor(clrBack);
    pDC->SetTextColor(clrText);
    // The brush stays the window's own; Windows uses it after this returns, so it has to be a
    // member and not a local.
    return (HBRUSH)brBack.GetSafeHandle();
}

// ---- fitting --------------------------------------------------------------------------------

void CCListBox::FitCellText(LPCSTR lpszText, int W, int nMeasure, int nOutput, int nLang, int nFontRtl,
                            int nFontEng, CCTruncText* pResult)
{
    // The result is not touched on this exit, so callers must set its pointer to NULL beforehand.
    if (!lpszText || !pResult || !g_pFontManager)
        return;
    CCFontInfo fiR, fiE;
    memset(&fiR, 0, sizeof(fiR));
    memset(&fiE, 0, sizeof(fiE));
    g_pFontManager->GetFont(nFontRtl, &fiR, FALSE, 0);
    g_pFontManager->GetFont(nFontEng, &fiE, FALSE, 2);
    CString strOut;
    int nWidth = 0;
    BOOL bCut = FALSE;
    // Measures 0 and 1 interpret format codes; other values take the text as plain. Output 0 cuts
    // the source string and so keeps its codes as written, while output 1 writes the text anew and
    // leaves out the 'k' and 'j' codes.
    if (nMeasure == 0 || nMeasure == 1) {
        int nCurLang = nLang;
        CCFontInfo fiCur = nCurLang == 2 ? fiE : fiR;
        // The kept values record the state after the last character that still left room for the
        // ellipsis; a later cut returns to that point.
        int nKeptLang = nCurLang;
        CCFontInfo fiKept = fiCur;
        int x = 0, nKeptX = 0;
        const char* pCut = lpszText;
        // Codes and characters not yet written: they go out before the next character that fits,
        // all of them, however many there are.
        CString strPending;
        CCStack<int> stack;
        CCFSM fsm;
        fsm.SetCurPtr(lpszText);
        for (;;) {
            // Overflow is noticed before the next token is read. With W 100, a 20 wide ellipsis
            // and characters of 10, ten characters reach exactly 100 and stay whole; an eleventh
            // makes 110, and the text is cut back to eight plus the ellipsis.
            if (x > W) {
                bCut = TRUE;
                break;
            }
            CCFSMToken tk;
            memset(&tk, 0, sizeof(tk));
            fsm.NextToken(&tk);
            if (tk.nId == 0) {
                BYTE by = (BYTE)tk.nArg1;
                if (by == 0)
                    break;
                // A non-spacing mark adds no width, so it passes the same test as its base letter
                // and is not separated from it by the cut.
                if (!g_pFontManager->IsNonSpacingCode(by, fiCur.nFont, FontLang(nCurLang)))
                    x += Advance(fiCur, by);
                if (x + TextAdvance(fiCur, Ellipsis(nCurLang)) <= W) {
                    nKeptX = x;
                    nKeptLang = nCurLang;
                    fiKept = fiCur;
                    // The pointer already stands behind this character, so codes before it are
                    // inside the cut and codes after it are not, until another character fits.
                    if (nOutput == 0)
                        pCut = fsm.GetCurPtr();
                    if (nOutput == 1) {
                        strOut += strPending;
                        strPending.Empty();
                        AppendChar(strOut, by);
                    }
                } else if (nOutput == 1) {
                    AppendChar(strPending, by);
                }
                continue;
            }
            CString strCode;
            switch (tk.chSymbol) {
            case 'G':
                if (nOutput != 2) {
                    nCurLang = tk.nArg1;
                    fiCur = nCurLang == 2 ? fiE : fiR;
                }
                if (nOutput == 1) {
                    strCode.Format("\\G\\%03d", tk.nArg1);
                    strPending += strCode;
                }
                break;
            case 'T':
                // The kind of each opened format is pushed so that a later 'E', which does not say
                // what it closes, can be matched. A language change is not closed and is not
                // pushed.
                stack.Push(kOpenFont);
                if (nOutput != 2)
                    g_pFontManager->GetFont(tk.nArg1, &fiCur, FALSE, FontLang(nCurLang));
                if (nOutput == 1) {
                    strCode.Format("\\T\\%03d", tk.nArg1);
                    strPending += strCode;
                }
                break;
            case 'f':
            case 'e':
                stack.Push(tk.chSymbol == 'f' ? kOpenText : kOpenErab);
                if (nOutput == 1) {
                    strCode.Format("\\%c\\%03d\\%03d\\%03d", tk.chSymbol, tk.nArg1, tk.nArg2, tk.nArg3);
                    strPending += strCode;
                }
                break;
            case 'k':
                stack.Push(kOpenHotkey);
                break;
            case 'E':
                if (stack.IsEmpty()) {
                    _RPTF1(_CRT_WARN, "Format Error : Format is not correct\nFormat Symbol: \\%c", tk.chSymbol);
                    break;
                }
                if (nOutput != 2) {
                    int nOpen = stack.Pop();
                    // The hot-key code was not written to the output, so its closing code must not
                    // be either, or it would close an outer format.
                    if (nOutput == 1 && (nOpen == kOpenFont || nOpen == kOpenText || nOpen == kOpenErab))
                        strPending += "\\E";
                    if (nOpen == kOpenFont)
                        fiCur = nCurLang == 2 ? fiE : fiR;
                } else {
                    stack.Pop();
                }
                break;
            case 'j':
                // The jump counts from the text's starting edge, as in DrawCellText. Output 1
                // drops the code and so ignores its effect on the width.
                if (nOutput == 0)
                    x = tk.nArg1;
                break;
            default:
                break;
            }
        }
        if (bCut) {
            if (nOutput == 0) {
                // If not even the first character left room, pCut is still at the start and the
                // result is the ellipsis alone, even when that is wider than W.
                strOut = CString(lpszText, (int)(pCut - lpszText)) + Ellipsis(nKeptLang);
                nWidth = nKeptX + TextAdvance(fiKept, Ellipsis(nKeptLang));
            } else {
                strOut += Ellipsis(nCurLang);
                nWidth = nKeptX + TextAdvance(fiCur, Ellipsis(nCurLang));
            }
        } else {
            // A text that fits only without the ellipsis is whole: its width is its own.
            if (nOutput == 0)
                strOut = lpszText;
            else
                strOut += strPending;
            nWidth = x;
        }
    } else {
        CCFontInfo& fi = nLang == 2 ? fiE : fiR;
        int w = g_pFontManager->GetTextWidth(lpszText, fi.nFont, FontLang(nLang));
        if (w + 6 <= W) {
            strOut = lpszText;
            nWidth = w;
        } else {
            int nEll = TextAdvance(fi, Ellipsis(nLang));
            int n = (int)strlen(lpszText);
            // Characters are taken off the end until the rest, the ellipsis and the 6 pixel margin
            // fit. For a text of 120, W 100, an ellipsis of 20 and characters of 10, five are
            // removed and the result is 70 + 20 = 90 wide.
            while (n > 0 && w + nEll + 6 > W) {
                n--;
                if (!g_pFontManager->IsNonSpacingCode((BYTE)lpszText[n], fi.nFont, FontLang(nLang)))
                    w -= Advance(fi, (BYTE)lpszText[n]);
            }
            strOut = CString(lpszText, n) + Ellipsis(nLang);
            nWidth = w + nEll;
            bCut = TRUE;
        }
    }
    // The buffer passes to the caller, who frees it with delete[].
    char* p = new char[strOut.GetLength() + 1];
    memcpy(p, (LPCSTR)strOut, strOut.GetLength() + 1);
    pResult->lpszText = p;
    pResult->nWidth = (short)nWidth;
    pResult->bTruncated = bCut;
}

// ---- drawing cell texts ---------------------------------------------------------------------

void CCListBox::DrawGlyph(CDC* pDC, int nLang, CCFontInfo* pfi, CCColor clrTextNew, CCColor clrErab, BYTE by,
                          CPoint& pen)
{
    // In language 2 the pen is the left edge of the next glyph and moves right after drawing.
    // Otherwise it is the right edge and moves left first: from 200, a letter with advance 8 is
    // drawn at 192 and the pen stays there.
    char ch = (char)by;
    if (nLang == 2) {
        pDC->SetTextColor(clrTextNew);
        pDC->TextOut(pen.x, pen.y, &ch, 1);
        pen.x += Advance(*pfi, by);
        return;
    }
    // A mark is placed against the last base letter, whose left edge the pen now marks, and does
    // not move the pen. It is centred on the anchor: pen 192, bx 4 and dx 6 give 193. Classes 1
    // and 3 are set upwards from the baseline, 2 and 4 downwards.
    if (g_pFontManager && g_pFontManager->IsNonSpacingCode(by, pfi->nFont, 0)) {
        int dx = 0, dy = 0, nClass = 0, bx = 0, byOff = 0;
        g_pFontManager->GetErabPlacement(pfi->nFont, pfi->nFont, by, chLastBase, &dx, &dy, &nClass, &bx, &byOff);
        int x = pen.x + bx - dx / 2, y = pen.y;
        if (nClass == 1 || nClass == 3)
            y = pen.y + pfi->nAscent - byOff - dy;
        else if (nClass == 2 || nClass == 4)
            y = pen.y + pfi->nAscent + byOff;
        pDC->SetTextColor(clrErab);
        pDC->TextOut(x, y, &ch, 1);
        return;
    }
    pen.x -= Advance(*pfi, by);
    pDC->SetTextColor(clrTextNew);
    pDC->TextOut(pen.x, pen.y, &ch, 1);
    // Marks that follow are placed by this letter, so it has to be kept between calls.
    chLastBase = by;
}

void CCListBox::DrawCellText(const CCTruncText& tt, CDC* pDC, const CRect& rcCell, int nAlign, int nLang,
                             CCFontInfo* pfiRtl, CCFontInfo* pfiEng, CCColor clrTextNew, CCColor clrErab,
                             int nMode)
{
    int w = tt.nWidth;
    // Here x0 is the left edge of the text block in either direction. For a cell from 100 to 200
    // and a width of 60 it is 120 centred, 103 at the left and 137 at the right.
    int x0 = nAlign == 0 ? rcCell.left + (rcCell.Width() - w) / 2 : nAlign == 1 ? rcCell.left + 3
                                                                                : rcCell.right - w - 3;
    int nCurLang = nLang;
    CCFontInfo fiCur = nCurLang == 2 ? *pfiEng : *pfiRtl;
    CFont* pOldFont = fiCur.pFont ? pDC->SelectObject(fiCur.pFont) : NULL;
    // The tallest font's height is centred in the row, and y0 + nAscent is the baseline shared by
    // all fonts. A font's top is that baseline less its own ascent, so with nAscent 14 a font of
    // ascent 10 starts 4 pixels lower.
    int y0 = rcCell.top + (rcCell.Height() - nMaxFontHeight) / 2;
    CPoint pen(nCurLang == 2 ? x0 : x0 + w, y0 + nAscent - fiCur.nAscent);
    // Font and pen height must change together, or text in the new font would leave the common
    // baseline.
    auto UseFont = [&](const CCFontInfo& fi) {
        fiCur = fi;
        if (fi.pFont)
            pDC->SelectObject(fi.pFont);
        pen.y = y0 + nAscent - fiCur.nAscent;
    };
    if (nMode == 0 || nMode == 1) {
        CCColor clrT = clrTextNew, clrE = clrErab;
        CCStack<int> stack;
        CCHotkeySense area = {CCRect(0, 0, 0, 0), 0};
        CCFSM fsm;
        fsm.SetCurPtr(tt.lpszText);
        for (;;) {
            CCFSMToken tk;
            memset(&tk, 0, sizeof(tk));
            fsm.NextToken(&tk);
            if (tk.nId == 0) {
                if (tk.nArg1 == 0)
                    break;
                DrawGlyph(pDC, nCurLang, &fiCur, clrT, clrE, (BYTE)tk.nArg1, pen);
                continue;
            }
            switch (tk.chSymbol) {
            case 'G':
                // The new language changes the font and the direction of the pen's steps but not
                // its position; a 'j' code does that.
                nCurLang = tk.nArg1;
                UseFont(nCurLang == 2 ? *pfiEng : *pfiRtl);
                break;
            case 'T': {
                stack.Push(kOpenFont);
                CCFontInfo fi = fiCur;
                // The push above happens even if the font is not found, so that the closing code
                // still finds its partner.
                if (g_pFontManager && g_pFontManager->GetFont(tk.nArg1, &fi, FALSE, FontLang(nCurLang)))
                    UseFont(fi);
                break;
            }
            case 'f':
                stack.Push(kOpenText);
                clrT = CCColor(RGB(tk.nArg1, tk.nArg2, tk.nArg3));
                break;
            case 'e':
                stack.Push(kOpenErab);
                clrE = CCColor(RGB(tk.nArg1, tk.nArg2, tk.nArg3));
                break;
            case 'k':
                stack.Push(kOpenHotkey);
                // The second argument fills the upper 16 bits: arguments 5 and 2 give 131077.
                area.nId = tk.nArg2 * 65536 + tk.nArg1;
                // The area opens with no width at the pen, and the closing code moves the edge the
                // pen went towards. Its top is the row's top, by which DrawItem later finds and
                // removes it.
                area.rcArea = CCRect(pen.x, rcCell.top, pen.x, rcCell.bottom);
                break;
            case 'j':
                // The distance runs from the edge where reading starts. With x0 103, width 60 and
                // argument 20 the pen goes to 123 in language 2 and to 143 otherwise.
                pen.x = nCurLang == 2 ? x0 + tk.nArg1 : x0 + w - tk.nArg1;
                break;
            case 'E': {
                if (stack.IsEmpty())
                    break;
                int nOpen = stack.Pop();
                // An area is stored only at its closing code, so a hot key whose end was lost to
                // the ellipsis gets none.
                if (nOpen == kOpenHotkey) {
                    if (nCurLang == 2)
                        area.rcArea.right = pen.x;
                    else
                        area.rcArea.left = pen.x;
                    // Areas are kept only while hot-key areas are on, so they never pile up.
                    if (bHotkeys)
                        arHotkeys.Add(area);
                } else if (nOpen == kOpenText) {
                    // Closing a colour returns to the cell's own colour, not to that of an
                    // enclosing format; fonts likewise return to the language's base font.
                    clrT = clrTextNew;
                } else if (nOpen == kOpenErab) {
                    clrE = clrErab;
                } else if (nOpen == kOpenFont) {
                    UseFont(nCurLang == 2 ? *pfiEng : *pfiRtl);
                }
                break;
            }
            default:
                break;
            }
        }
    } else if (bStyle2) {
        // Without code reading, a backslash is drawn like any other character, but marks are still
        // placed by DrawGlyph.
        for (const BYTE* p = (const BYTE*)tt.lpszText; *p; p++)
            DrawGlyph(pDC, nCurLang, &fiCur, clrTextNew, clrErab, *p, pen);
    } else {
        CString s = tt.lpszText;
        // The string goes out in one call that advances to the right, so right-to-left text is
        // reversed to come out in visual order. This call is also clipped to the cell.
        if (nCurLang != 2)
            s.MakeReverse();
        pDC->SetTextColor(clrTextNew);
        pDC->ExtTextOut(x0, pen.y, ETO_CLIPPED, &rcCell, s, s.GetLength(), NULL);
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}
