// ccgenlgy.cpp - the family chart: construction, the item's attach and detach, the placement of
// the nodes, drawing into the chart bitmap, scrolling and sizing.
#include "ccgenlgy.h"
#include <string.h>
#include "ccfntman.h"
#include "ccimage.h"
#include "ccimgarr.h"
#include "ccmemdc.h"
#include "ccmsg.h"
#include "ccsprscr.h"
#include "cctabgen.h"
#include "ccutils.h"

namespace {
const char s_szEllipsis[] = "...";
const char s_szRtlEllipsis[] = "\xB8\xB8\xB8";

int Clamp(int n, int nMin, int nMax) { return n < nMin ? nMin : n > nMax ? nMax : n; }
} // namespace

CCGenealogy::CCGenealogy()
    : CCTreeWnd("CCGenealogy", 30), m_pChartBitmap(NULL), m_pImage(NULL), m_pItem(NULL),
      m_nPlaced(0), m_nRowPitch(20), m_nRowHeight(0), m_nVertMargin(kMargin), m_nImageHeight(0),
      m_nImageWidth(0), m_nColumnWidth(kColumnWidth), m_nLevelCount(0), m_nExtra(0),
      m_nContentWidth(0), m_nContentHeight(0), m_nCountedShape(-1)
{
    m_bScrollAccepted = TRUE;
}

CCGenealogy::CCGenealogy(CCTreeSource* pSource, CCImage* pImage, CCSuperScrollBar* pHorzBar,
                         CCSuperScrollBar* pVertBar, short nFontNumber, int nLanguage, short nExtra)
    : CCGenealogy()
{
    UseBars(pHorzBar, pVertBar);
    m_nExtra = nExtra;
    m_nLanguage = nLanguage;
    m_pImage = pImage;
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNumber, &m_fiFont, true, nLanguage);
    MeasureRow();
    m_nStart = 1;
    if (pSource)
        CCTreeModel::SetSource(pSource);
}

CCGenealogy::~CCGenealogy()
{
    if (m_hWnd)
        DestroyWindow();
    delete m_pChartBitmap;
}

// Icon size from the image, the taller of a text line and an icon, and the pitch of the levels.
void CCGenealogy::MeasureRow()
{
    m_nImageHeight = m_pImage ? (short)m_pImage->GetHeight() : 0;
    m_nImageWidth = m_pImage ? (short)m_pImage->GetWidth() : 0;
    m_nVertMargin = kMargin;
    m_nRowHeight = max((int)m_nImageHeight, m_fiFont.nHeight);
    m_nRowPitch = m_nRowHeight + 2 * m_nVertMargin;
}

// ---- Settings ----

void CCGenealogy::SetColumnWidth(short nWidth)
{
    m_nColumnWidth = nWidth;
}

void CCGenealogy::SetShowTree(BOOL bShow)
{
    m_bShowTree = bShow;
    RecalcLayout();
    PaintNow();
}

// ---- Attach and detach ----

LRESULT CCGenealogy::OnAttach(WPARAM, LPARAM lParam)
{
    CCTabGenealogy* pItem = (CCTabGenealogy*)lParam;
    if (!pItem)
        return 0;
    m_pItem = pItem;
    TakeItemSettings(pItem);
    m_pImage = pItem->pImageStrip;
    m_nColumnWidth = pItem->nColumnWidth;
    m_clrSelBack = m_clrSelBackUnfocused;
    m_clrSelText = m_clrSelTextUnfocused;
    MeasureRow();

    m_nItem = CountVisibleRows();
    m_nCountedShape = m_nShapeChanges;
    MoveWindow(&pItem->GetRect(), TRUE);
    RecalcLayout();
    m_bHoverCapture = m_bHintShown = m_bHintPending = FALSE;
    // Every node starts closed: the path to the kept current record opens again. The kept
    // offsets belong to the chart with that path open, not to its top level alone or to the
    // window's first size, so they are taken after it.
    SetCurRecord(pItem->nCurRec);
    if (m_nRbn > m_nItem)
        m_nRbn = max(1, m_nItem);
    m_nDeltaV = max(0, pItem->nDeltaV);
    m_nDeltaH = (short)max(0, (int)pItem->nDeltaH);
    RecalcLayout();
    return 0;
}

LRESULT CCGenealogy::OnDetach(WPARAM, LPARAM)
{
    if (!m_pItem)
        return 0;
    GiveItemState(m_pItem);
    m_pItem = NULL;
    m_pImage = NULL;
    m_nImageHeight = m_nImageWidth = 0;
    m_nPlaced = 0;
    return 0;
}

CCTabGenealogy* CCGenealogy::AttachedItem()
{
    return m_pItem;
}

// Something to scroll: a bar with room to move.
BOOL CCGenealogy::CanDrag()
{
    int nMin = 0, nHMax = 0, nVMax = 0;
    if (CCSuperScrollBar* pH = GetHorzBar())
        pH->GetRange(&nMin, &nHMax);
    if (CCSuperScrollBar* pV = GetVertBar())
        pV->GetRange(&nMin, &nVMax);
    return !(nHMax < 1 && nVMax == 0);
}

// ---- Placement and layout ----

// Leaves and closed nodes take the next column; a parent stands halfway between its first and
// last child. Only the first kMaxRows rows are placed; a parent whose children all lie past
// them takes a column of its own.
int CCGenealogy::PlaceNodes(short* pnMaxDepth)
{
    int nColumns = 0;
    *pnMaxDepth = 0;
    m_nPlaced = 0;
    if (!m_pSource || m_nStart < 1)
        return 0;
    int anStack[kMaxDepth], anRowStack[kMaxDepth];
    int anFirstX[kMaxDepth + 1], anLastX[kMaxDepth + 1];
    BOOL abAny[kMaxDepth + 1];
    memset(abAny, 0, sizeof(abAny));
    auto Note = [&](int nDepth, int x) {
        if (!abAny[nDepth])
            anFirstX[nDepth] = x;
        abAny[nDepth] = TRUE;
        anLastX[nDepth] = x;
    };
    auto PlaceParent = [&](int nDepth) {   // the ancestor on stack index nDepth
        int x;
        if (abAny[nDepth + 1])
            x = (anFirstX[nDepth + 1] + anLastX[nDepth + 1]) / 2;
        else
            x = nColumns++ * m_nColumnWidth;
        m_anNodeX[anRowStack[nDepth] - 1] = x;
        Note(nDepth, x);
    };
    int nRecord = m_nStart, nDepth = 0;
    for (int nRow = 1;; nRow++) {
        int i = nRow - 1;
        m_anNodeLevel[i] = nDepth;
        m_anNodeRecord[i] = nRecord;
        m_anParentRow[i] = nDepth > 0 ? anRowStack[nDepth - 1] : 0;
        m_anLabelWidth[i] = -1;
        m_nPlaced = nRow;
        *pnMaxDepth = (short)max((int)*pnMaxDepth, nDepth);
        if (IsRowOpen(nRow) && HasChildren(nRecord, nDepth)) {
            abAny[nDepth + 1] = FALSE;
        } else {
            m_anNodeX[i] = nColumns++ * m_nColumnWidth;
            Note(nDepth, m_anNodeX[i]);
        }
        int nOldDepth = nDepth;
        BOOL bMore = nRow < kMaxRows && StepRow(nRow, nRecord, anStack, nDepth, FALSE, anRowStack);
        int nNewDepth = bMore ? nDepth : 0;
        // Every ancestor left on the way is placed, the deepest first.
        for (int k = nOldDepth; k > nNewDepth; k--)
            PlaceParent(k - 1);
        if (!bMore)
            break;
    }
    return nColumns;
}

void CCGenealogy::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The chart's own bars take their strips of the window, so nothing lies under them.
    if (!m_bBarsGiven && !m_pItem) {
        rc.right = max(rc.left, rc.right - m_nBarThickness);
        rc.bottom = max(rc.top, rc.bottom - m_nBarThickness);
    }
    m_rcClient = CCRect(rc);
    if (m_pSource && m_nCountedShape != m_nShapeChanges) {
        m_nItem = CountVisibleRows();
        m_nCountedShape = m_nShapeChanges;
    }
    short nMaxDepth = 0;
    int nColumns = PlaceNodes(&nMaxDepth);
    m_nLevelCount = (short)(m_nPlaced ? nMaxDepth + 1 : 0);
    m_nContentHeight = m_nLevelCount * m_nRowPitch;
    m_nContentWidth = (nColumns + 1) * m_nColumnWidth + kMargin;
    int W = rc.Width(), H = rc.Height();
    int nShift = kMargin;
    // A chart narrower than the window stands with its start record in the middle, as far as
    // its last column still fits: the start record of a forest is not in its middle.
    if (m_nPlaced && m_nContentWidth < W) {
        int nCentre = W / 2 - (m_anNodeX[0] + kMargin);
        int nRoom = W - (nColumns * m_nColumnWidth + kMargin);
        if (min(nCentre, nRoom) > 0)
            nShift += min(nCentre, nRoom);
    }
    for (int i = 0; i < m_nPlaced; i++)
        m_anNodeX[i] += nShift;
    m_rcContent = CCRect(rc.left, rc.top, rc.left + max(W, m_nContentWidth),
                         rc.top + max(H, m_nContentHeight));

    m_bScrollAccepted = FALSE;
    CCSuperScrollBar* pV = GetVertBar();
    CCSuperScrollBar* pH = GetHorzBar();
    int nVMax = max(0, m_nContentHeight - H);
    m_nDeltaV = Clamp(m_nDeltaV, 0, nVMax);
    if (pV) {
        pV->SetRange(0, nVMax, 1);
        pV->SetPos(m_nDeltaV, 1, 1);
    }
    int nHMax = max(0, m_nContentWidth - W);
    m_nDeltaH = (short)Clamp(m_nDeltaH, 0, min(nHMax, 32767));
    if (pH) {
        pH->SetRange(0, nHMax, 1);
        // The bar counts from its left end; in the right-to-left languages the offset counts
        // from the right.
        if (nHMax > 0)
            pH->SetPos(IsLtr() ? m_nDeltaH : nHMax - m_nDeltaH, 1, 1);
    }
    m_bScrollAccepted = TRUE;
}

// Content x from a client x and back: the visible part starts at the growing edge plus the
// horizontal offset.
int CCGenealogy::ContentX(int xClient) const
{
    if (IsLtr())
        return m_rcContent.left + xClient - m_rcClient.left + m_nDeltaH;
    return m_rcContent.right + xClient - m_rcClient.right - m_nDeltaH;
}

int CCGenealogy::ClientX(int xContent) const
{
    if (IsLtr())
        return xContent - m_rcContent.left + m_rcClient.left - m_nDeltaH;
    return xContent - m_rcContent.right + m_rcClient.right + m_nDeltaH;
}

CCRect CCGenealogy::GetIconRect(int nRow)
{
    if (!IsPlaced(nRow))
        return CCRect(0, 0, 0, 0);
    // The margin of a level lies above and below its row, the first level's too.
    int x = m_anNodeX[nRow - 1];
    int y = m_rcContent.top + m_anNodeLevel[nRow - 1] * m_nRowPitch + m_nVertMargin;
    if (IsLtr())
        return CCRect(m_rcContent.left + x, y, m_rcContent.left + x + m_nImageWidth, y + m_nRowHeight);
    return CCRect(m_rcContent.right - x - m_nImageWidth, y, m_rcContent.right - x, y + m_nRowHeight);
}

// The label as drawn: its first line, cut to what a column leaves beside the icon.
LPCSTR CCGenealogy::RowLabel(int nRow, int* pnWidth)
{
    LPCSTR lpsz = m_pSource ? m_pSource->GetLabel(m_anNodeRecord[nRow - 1], 0, 0, 1) : NULL;
    lstrcpynA(m_achLabel, lpsz ? lpsz : "", kLabelSize);
    m_achLabel[strcspn(m_achLabel, "\r\n")] = 0;
    CutLabel(m_achLabel, m_nColumnWidth - m_nImageWidth - kLabelGap);
    int& nWidth = m_anLabelWidth[nRow - 1];
    if (nWidth < 0)
        nWidth = g_pFontManager ? g_pFontManager->GetTextWidth(m_achLabel, m_fiFont.nFont, m_nLanguage) : 0;
    if (pnWidth)
        *pnWidth = nWidth;
    return m_achLabel;
}

// The label ends kLabelGap pixels before its icon, on the side away from the growing edge.
CCRect CCGenealogy::LabelRectOfRow(int nRow)
{
    if (!IsPlaced(nRow))
        return CCRect(0, 0, 0, 0);
    int w = m_anLabelWidth[nRow - 1];
    if (w < 0)
        RowLabel(nRow, &w);
    CCRect rcIcon = GetIconRect(nRow);
    if (IsLtr())
        return CCRect(rcIcon.right + kLabelGap, rcIcon.top, rcIcon.right + kLabelGap + w, rcIcon.bottom);
    return CCRect(rcIcon.left - kLabelGap - w, rcIcon.top, rcIcon.left - kLabelGap, rcIcon.bottom);
}

CCRect CCGenealogy::GetLabelRect(int nRecord)
{
    for (int i = 0; i < m_nPlaced; i++)
        if (m_anNodeRecord[i] == nRecord)
            return LabelRectOfRow(i + 1);
    return CCRect(0, 0, 0, 0);
}

void CCGenealogy::CutLabel(char* pszText, int nMaxWidth)
{
    if (!g_pFontManager)
        return;
    int nFont = m_fiFont.nFont;
    _strrev(pszText);
    int nWidth = g_pFontManager->GetTextWidth(pszText, nFont, m_nLanguage);
    if (nWidth > nMaxWidth) {
        LPCSTR lpszEllipsis = IsLtr() ? s_szEllipsis : s_szRtlEllipsis;
        int nOver = nWidth - nMaxWidth + g_pFontManager->GetTextWidth(lpszEllipsis, nFont, m_nLanguage);
        int n = (int)strlen(pszText);
        while (nOver > 0 && n > 0) {
            char ach[2] = {pszText[--n], 0};
            nOver -= g_pFontManager->GetTextWidth(ach, nFont, m_nLanguage);
            pszText[n] = 0;
        }
        // Room for the ellipsis in a label buffer however little was cut.
        if (n > kLabelSize - 4)
            pszText[kLabelSize - 4] = 0;
        strcat(pszText, lpszEllipsis);
    }
    _strrev(pszText);
}

// ---- The model's hooks ----

void CCGenealogy::Repaint()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCGenealogy::PaintNow()
{
    if (!m_hWnd)
        return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CCGenealogy::KeepLevelInView(int nDepth)
{
    int P = m_nRowPitch, H = m_rcClient.Height();
    if (nDepth * P <= m_nDeltaV)
        m_nDeltaV = nDepth * P;
    else if ((nDepth + 1) * P > H + m_nDeltaV)
        m_nDeltaV = (nDepth + 1) * P - H;
    if (m_nDeltaV < 0)
        m_nDeltaV = 0;
}

// A whole column in view; TRUE when the offset moved.
BOOL CCGenealogy::KeepColumnInView(int nRow)
{
    if (!IsPlaced(nRow))
        return FALSE;
    int x = m_anNodeX[nRow - 1], W = m_rcClient.Width(), nOld = m_nDeltaH;
    if (x + m_nColumnWidth - m_nDeltaH > W)
        m_nDeltaH = (short)(x + m_nColumnWidth - W);
    else if (x < m_nDeltaH)
        m_nDeltaH = (short)x;
    return m_nDeltaH != nOld;
}

void CCGenealogy::KeepRowInView(int nRow)
{
    if (!IsPlaced(nRow))
        return;
    KeepLevelInView(m_anNodeLevel[nRow - 1]);
    KeepColumnInView(nRow);
}

void CCGenealogy::ShowCurRow()
{
    KeepRowInView(m_nRbn);
}

// After a toggle or a level opened or closed: the current node stays in view.
void CCGenealogy::OnRowsChanged()
{
    m_nPaintMode = 2;
    KeepRowInView(m_nRbn);
    RecalcLayout();
}

// ---- Drawing ----

void CCGenealogy::DrawChart(CDC* pDC)
{
    CCMemDc memDC(pDC);
    CFont* pOldFont = m_fiFont.pFont ? memDC.SelectObject(m_fiFont.pFont) : NULL;
    CFont* pOldDcFont = m_fiFont.pFont ? pDC->SelectObject(m_fiFont.pFont) : NULL;
    memDC.SetBkMode(TRANSPARENT);
    int W = m_rcClient.Width(), H = m_rcClient.Height();
    // The visible part in content coordinates.
    int xVis = IsLtr() ? m_rcContent.left + m_nDeltaH : m_rcContent.right - W - m_nDeltaH;
    int yVis = m_rcContent.top + m_nDeltaV;
    BOOL bRebuild = m_nPaintMode != 0 || m_pBackImage || m_pBackImages || m_nFrameStyle != 0
                    || !m_pChartBitmap;
    CBitmap* pOldBitmap;
    if (bRebuild) {
        if (!m_pChartBitmap)
            m_pChartBitmap = new CBitmap;
        int cx = max(1, m_rcContent.Width()), cy = max(1, m_rcContent.Height());
        int nFit = FitBitmap(m_pChartBitmap, pDC, cx, cy);
        pOldBitmap = memDC.SelectObject(m_pChartBitmap);
        // A kept bitmap starts black like a new one where a background picture leaves it bare.
        if (nFit == 2 && (m_pBackImages || m_pBackImage))
            memDC.PatBlt(0, 0, cx, cy, BLACKNESS);
        // The background stays where it is in the window while the chart scrolls over it.
        if (m_pBackImages) {
            m_pBackImages->Draw(memDC.GetSafeHdc(), (short)xVis, (short)yVis);
        } else if (m_pBackImage) {
            m_pBackImage->Draw(memDC.GetSafeHdc(), (short)xVis, (short)yVis, 0, 0, 0, 0, SRCCOPY, 0);
        } else {
            CBrush brBack((COLORREF)m_clrBack);
            memDC.FillRect(&m_rcContent, &brBack);
        }
        CCRect rcFrame(xVis, yVis + 1, xVis + W, yVis + H);
        if (m_nFrameStyle == 1) {
            DrawFrame(&memDC, rcFrame, clrBlack, clrBlack);
        } else if (m_nFrameStyle == 2) {
            Draw3dFrame(&memDC, rcFrame, CCColor(128, 128, 128), CCColor(255, 255, 255));
            rcFrame.DeflateRect(1, 1);
            Draw3dFrame(&memDC, rcFrame, CCColor(0, 0, 0), CCColor(192, 192, 192));
        }
        CBrush brSel((COLORREF)m_clrSelBack);
        int nHalf = m_nImageWidth / 2;
        for (int nRow = 1; nRow <= m_nPlaced; nRow++) {
            int i = nRow - 1, nRecord = m_anNodeRecord[i], nDepth = m_anNodeLevel[i];
            int nState = !HasChildren(nRecord, nDepth) ? 1 : IsRowOpen(nRow) ? 0 : 2;
            CCRect rcIcon = GetIconRect(nRow);
            DrawNodeIcon(&memDC, rcIcon.TopLeft(), (short)nDepth, nRecord, nState);
            int w;
            LPCSTR lpszLabel = RowLabel(nRow, &w);
            CCRect L = LabelRectOfRow(nRow);
            // The joints stand half an icon from the label's end next to the icon.
            int cx = IsLtr() ? L.left - 1 - nHalf : L.right + nHalf;
            if (nDepth > 0) {
                memDC.MoveTo(cx, L.top - m_nVertMargin);
                memDC.LineTo(cx, L.top);
            }
            if (nRow == m_nRbn) {
                CRect rcSel(L.left - 2, L.top, L.right + 2, L.bottom);
                memDC.FillRect(&rcSel, &brSel);
                memDC.SetTextColor((COLORREF)m_clrSelText);
            } else {
                memDC.SetTextColor((COLORREF)m_aclrLevel[nDepth]);
            }
            memDC.TextOut(L.left, L.top, lpszLabel, (int)strlen(lpszLabel));
            int nParentRow = m_anParentRow[i];
            if (nParentRow) {
                CCRect Q = LabelRectOfRow(nParentRow);
                int qx = IsLtr() ? Q.left - 1 - nHalf : Q.right + nHalf;
                memDC.MoveTo(qx, Q.bottom);
                memDC.LineTo(qx, Q.bottom + m_nVertMargin);
                memDC.LineTo(cx, Q.bottom + m_nVertMargin);
            }
        }
    } else {
        pOldBitmap = memDC.SelectObject(m_pChartBitmap);
    }
    pDC->BitBlt(m_rcClient.left, m_rcClient.top, W, H, &memDC, max(0, xVis), yVis, SRCCOPY);
    memDC.SelectObject(pOldBitmap);
    if (pOldFont)
        memDC.SelectObject(pOldFont);
    if (pOldDcFont)
        pDC->SelectObject(pOldDcFont);
}

// The mask frames lie half the frame count after the pictures: mask first, then the picture.
void CCGenealogy::DrawNodeIcon(CDC* pDC, POINT pt, short nLevel, int nRecord, int nState)
{
    if (!m_pImage || !m_pSource)
        return;
    int nFrame = m_pSource->GetIconFrame(nLevel, nRecord, nState);
    m_pImage->SetFrame(nFrame + m_pImage->GetFrameCount() / 2);
    m_pImage->Draw(pDC->GetSafeHdc(), (short)pt.x, (short)pt.y, 0, 0, 0, 0, SRCAND, 0);
    m_pImage->SetFrame(nFrame);
    m_pImage->Draw(pDC->GetSafeHdc(), (short)pt.x, (short)pt.y, 0, 0, 0, 0, SRCPAINT, 0);
}

// ---- Scrolling ----

// A step by a line, a column or a level; the horizontal offset of the right-to-left languages
// counts from the right edge, so its steps and the thumb run the other way.
void CCGenealogy::ApplyScroll(BOOL bHorz, UINT nCode)
{
    CCSuperScrollBar* pBar = bHorz ? GetHorzBar() : GetVertBar();
    if (!pBar || nCode > SB_ENDSCROLL)
        return;
    int nMin = 0, nMax = 0;
    pBar->GetRange(&nMin, &nMax);
    BOOL bInverted = bHorz && !IsLtr();
    int nPage = bHorz ? m_nColumnWidth : m_nRowPitch;
    int nOld = bHorz ? m_nDeltaH : m_nDeltaV, n = nOld;
    switch (nCode) {
    case SB_LINEUP:   n += bInverted ? 1 : -1; break;
    case SB_LINEDOWN: n += bInverted ? -1 : 1; break;
    case SB_PAGEUP:   n += bInverted ? nPage : -nPage; break;
    case SB_PAGEDOWN: n += bInverted ? -nPage : nPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        n = bInverted ? nMax - pBar->GetPos() : pBar->GetPos();
        break;
    case SB_TOP:      n = 0; break;
    case SB_BOTTOM:   n = nMax; break;
    default:          return;
    }
    n = Clamp(n, nMin, nMax);
    if (n == nOld)
        return;
    // Scrolling changes nothing drawn: the kept chart is copied from another place.
    if (bHorz)
        m_nDeltaH = (short)n;
    else
        m_nDeltaV = n;
    m_nPaintMode = 0;
    RecalcLayout();
    Invalidate(FALSE);
}

// ---- Size ----

void CCGenealogy::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_bPooled && !m_pItem)
        return;
    m_nPaintMode = 2;
    m_nDeltaH = 0;
    if (HasOwnBars() && !m_pItem) {
        m_nBarThickness = (short)(cx / 25 > 16 ? cx / 25 : 17);
        PlaceOwnBars();
    }
    if (m_pSource) {
        m_nItem = CountVisibleRows();
        m_nCountedShape = m_nShapeChanges;
    }
    RecalcLayout();
}

