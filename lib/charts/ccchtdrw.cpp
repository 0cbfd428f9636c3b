// ccchtdrw.cpp - the chart window's drawing services for its renderers: composition over the
// cached background, the border, fitting labels, plotted values and the chart's texts.
#include "ccchart.h"
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccmemdc.h"

#include <stdio.h>
#include <cmath>
#include <string.h>

namespace {

// Three of the encoding's ellipsis dot for the right-to-left fonts; full stops in English.
const char kEllipsisRtl[] = "\xB8\xB8\xB8";
const char kEllipsisEng[] = "...";
// The face of the figures with letters right to left.
const char kLatinScreenFace[] = "Zelk Arial";

} // namespace

// Lays the picture in rcSrc over the background, treating pixels of colour clrBack as transparent.
// It works with a mask and its inverse in memory and copies the finished composition to pDC in one
// step, so no half-drawn state reaches the target.
void CCChart::DrawOver(CDC* pDC, CCRect rcDest, CDC* pSrcDC, CCRect rcSrc, int nCutBottom)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    BITMAP bm;
    memset(&bm, 0, sizeof(bm));
    // The scratch pictures take the size of the cached background when there is one, else that of
    // the client area. With neither there is nothing to compose.
    BOOL bHaveBack = bmpBack.m_hObject && bmpBack.GetObject(sizeof(bm), &bm);
    int W = bHaveBack ? bm.bmWidth : rcClient.Width();
    int H = bHaveBack ? bm.bmHeight : rcClient.Height();
    if (W <= 0 || H <= 0)
        return;

    CDC dcBack, dcMask, dcInverse, dcComp, dcSource;
    dcBack.CreateCompatibleDC(pDC);
    dcMask.CreateCompatibleDC(pDC);
    dcInverse.CreateCompatibleDC(pDC);
    dcComp.CreateCompatibleDC(pDC);
    dcSource.CreateCompatibleDC(pDC);
    // Every pixel of the mask, its inverse and the composition is written below, and only the
    // source's pixels inside rcSrc reach the window: kept pictures need no clearing.
    if (!FitBitmap(&bmOverMask, NULL, W, H) || !FitBitmap(&bmOverInverse, NULL, W, H)
        || !FitBitmap(&bmOverComp, pDC, W, H) || !FitBitmap(&bmOverSource, pDC, W, H))
        return;
    CBitmap* pOldBack = bHaveBack ? dcBack.SelectObject(&bmpBack) : NULL;
    CBitmap* pOldMask = dcMask.SelectObject(&bmOverMask);
    CBitmap* pOldInverse = dcInverse.SelectObject(&bmOverInverse);
    CBitmap* pOldComp = dcComp.SelectObject(&bmOverComp);
    CBitmap* pOldSource = dcSource.SelectObject(&bmOverSource);

    // The source part is moved to the origin first, so that it, the mask and the composition share
    // the same coordinates.
    dcSource.BitBlt(0, 0, rcSrc.Width(), rcSrc.Height(), pSrcDC, rcSrc.left, rcSrc.top, SRCCOPY);
    // The mask is white where the source has the background colour.
    COLORREF clrOldBk = dcSource.SetBkColor(clrBack);
    // GDI takes the background colour of the source DC when it turns colour into black and white,
    // which is why clrBack was set on dcSource and not on dcMask.
    dcMask.BitBlt(0, 0, W, H, &dcSource, 0, 0, SRCCOPY);
    dcSource.SetBkColor(clrOldBk);
    dcInverse.BitBlt(0, 0, W, H, &dcMask, 0, 0, NOTSRCCOPY);

    // The composition starts as the background behind rcDest.
    if (bHaveBack)
        dcComp.BitBlt(0, 0, W, H, &dcBack, rcDest.left - rcClient.left, rcDest.top - rcClient.top,
                      SRCCOPY);
    else
        dcComp.FillSolidRect(0, 0, W, H, clrBack);
    // Three steps merge the pictures. The composition goes black where the drawing has its own
    // pixels, the source goes black where it is transparent, and the OR joins them: a drawn pixel
    // becomes 0 OR source, a transparent one background OR 0. Both ANDs must come before the OR,
    // or colours would mix.
    dcComp.BitBlt(0, 0, W, H, &dcMask, 0, 0, SRCAND);
    dcSource.BitBlt(0, 0, W, H, &dcInverse, 0, 0, SRCAND);
    dcComp.BitBlt(0, 0, W, H, &dcSource, 0, 0, SRCPAINT);

    // nCutBottom only shortens the copy: that many rows at the bottom of the target stay as they
    // were.
    pDC->BitBlt(rcDest.left, rcDest.top, rcSrc.Width(), rcSrc.Height() - nCutBottom, &dcComp, 0, 0,
                SRCCOPY);

    if (pOldBack)
        dcBack.SelectObject(pOldBack);
    // The scratch pictures outlive these DCs and are selected again at the next call. A bitmap can
    // be in only one DC at a time, so each is taken out here.
    dcMask.SelectObject(pOldMask);
    dcInverse.SelectObject(pOldInverse);
    dcComp.SelectObject(pOldComp);
    dcSource.SelectObject(pOldSource);
}

void CCChart::DrawFrame()
{
    // Style 1 draws the outer edge and style 2 the outer and the inner one; other values draw no
    // border.
    if (nBorder != 1 && nBorder != 2)
        return;
    CRect rc;
    GetClientRect(&rc);
    int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    CClientDC dc(this);
    struct Line { COLORREF clr; int x1, y1, x2, y2; };
    // Dark lines at the left and top with light ones at the right and bottom make the chart look
    // sunken. LineTo leaves out its end point, so the light lines, drawn later, settle the corners
    // they share.
    const Line aOuter[] = {
        {0x7F7F7F, L, T, L, B}, {0x7F7F7F, L, T, R, T},
        {0xFFFFFF, R - 1, B - 1, R - 1, T}, {0xFFFFFF, L, B - 1, R - 1, B - 1},
    };
    const Line aInner[] = {
        {0x000000, L + 1, T + 1, L + 1, B - 2}, {0x000000, L + 1, T + 1, R - 2, T + 1},
        {0xDFDFDF, R - 2, B - 2, R - 2, T + 1}, {0xDFDFDF, L + 1, B - 2, R - 1, B - 2},
    };
    CPen* pOld = NULL;
    auto DrawLines = [&](const Line* p, int n) {
        for (int i = 0; i < n; i++) {
            CPen pen(PS_SOLID, 1, p[i].clr);
            CPen* pPrev = dc.SelectObject(&pen);
            // Only the first selection returns the DC's own pen, so it is kept for all later
            // lines.
            if (!pOld)
                pOld = pPrev;
            dc.MoveTo(p[i].x1, p[i].y1);
            dc.LineTo(p[i].x2, p[i].y2);
            // The pen is destroyed at the end of this pass and must not be selected then.
            dc.SelectObject(pOld);
        }
    };
    DrawLines(aOuter, 4);
    if (nBorder == 2)
        DrawLines(aInner, 4);
}

// Shortens the text from its start until it fits beside the ellipsis; measure(text) gives a
// width. Returns the offset that centres what is left.
template <class MEASURE>
static int FitWith(char* pszText, int nWidth, const char* pszEllipsis, MEASURE Measure)
{
    int w = Measure(pszText);
    if (w > nWidth) {
        // Reversing lets the loop cut at the end of the buffer, which removes characters from the
        // start of the original text. With a width of 50 and an ellipsis of 6, it cuts until the
        // rest takes at most 44.
        CCConvert::ReverseString(pszText);
        int nEllipsis = Measure(pszEllipsis);
        size_t n = strlen(pszText);
        while (n > 0 && Measure(pszText) > nWidth - nEllipsis)
            pszText[--n] = 0;
        // When nothing fits beside the ellipsis, the text is left empty without one and the offset
        // becomes half the width.
        if (n > 0) {
            // The reversed text gets the reversed ellipsis, which reads the same.
            strcat(pszText, pszEllipsis);
            CCConvert::ReverseString(pszText);
        }
        w = Measure(pszText);
    }
    return (nWidth - w) / 2;
}

// Edits pszText in place, so the buffer needs room for the ellipsis. The width comes from the font
// manager for the chart font; without a manager it counts as 0 and nothing is cut.
int CCChart::FitText(char* pszText, int nWidth)
{
    auto Measure = [&](const char* psz) {
        return g_pFontManager ? g_pFontManager->GetTextExtent(psz, nFont, nLang).Width() : 0;
    };
    return FitWith(pszText, nWidth, nLang == 2 ? kEllipsisEng : kEllipsisRtl, Measure);
}

// Measures in whatever font pDC holds, so the caller selects it first, and uses full stops in
// every language.
int CCChart::FitTextDC(CDC* pDC, char* pszText, int nWidth)
{
    auto Measure = [&](const char* psz) {
        return (int)pDC->GetTextExtent(psz, (int)strlen(psz)).cx;
    };
    return FitWith(pszText, nWidth, kEllipsisEng, Measure);
}

// The logarithm is taken of the value as the data holds it: values past the float range have
// one (1e300 plots at 300).
float CCChart::GetPlotValue(double dValue) const
{
    return (float)(bLogScale ? CCChartSuperData::PlotLog(dValue) : dValue);
}

int CCChart::GetNumberWidth(CCFontInfo fi, int n)
{
    int nDigits = 1;
    // Negating as unsigned also works for the smallest int. The sign is not counted: -1234 gives 4
    // digits.
    for (unsigned int u = n < 0 ? 0u - (unsigned int)n : (unsigned int)n; u >= 10; u /= 10)
        nDigits++;
    int nWidest = 0;
    // The widest of all 256 characters stands for each digit, so the result does not depend on
    // which digits occur. Without a width table it is 0.
    for (int i = 0; fi.pCharWidths && i < 256; i++)
        if (fi.pCharWidths[i] > nWidest)
            nWidest = fi.pCharWidths[i];
    return nDigits * nWidest;
}

void FormatChartValue(double dValue, char* pszOut, int nSize)
{
    // In fixed form 1e15 would take 18 characters; here it becomes "1e+15". Infinities and NaN go
    // to the other branch, which prints them as words.
    if (std::isfinite(dValue) && std::fabs(dValue) >= 1e15)
        snprintf(pszOut, nSize, "%.6g", dValue);
    else
        snprintf(pszOut, nSize, "%5.1f", dValue);
}

bool IsLatinFigure(const char* pszFigure)
{
    for (const char* p = pszFigure; *p; p++)
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))
            return true;
    return false;
}

void CCChart::GetDisplayText(const char* pszText, char* pszOut, int nSize, int nArg) const
{
    if (nLang == 2 || IsLatinFigure(pszText)) {
        // strncpy writes no terminator when the text fills the buffer, hence the explicit zero.
        strncpy(pszOut, pszText, nSize - 1);
        pszOut[nSize - 1] = 0;
    } else {
        g_Convert.Convert(pszText, pszOut, 52, nArg, 0, 0, nSize);
    }
}

void CCChart::PaintBackground(CDC* pDC, const CRect& rc)
{
    if (pBackImage)
        pBackImage->Draw(pDC->m_hDC, 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    else
        pDC->FillSolidRect(&rc, clrBack);
}

// The glyph faces hold no Latin letters.
int LatinFigureFont(int nFont, int nLang)
{
    if (nLang == 2 || !g_pFontManager)
        return -1;
    // A font without a row leaves the loop unentered, and the result is -1.
    const CCFontRow* pOwnRow = g_pFontManager->GetRow(nFont, nLang);
    int nBest = -1, nBestGap = 0;
    for (int i = 0; pOwnRow && i < CCFontManager::kEnglishFonts; i++) {
        const CCFontRow* pRow = g_pFontManager->GetRow(i, 2);
        if (!pRow || strcmp(pRow->achFace, kLatinScreenFace) != 0)
            continue;
        int nGap = abs(pRow->nHeight - pOwnRow->nHeight);
        // Only a strictly smaller gap replaces the choice, so the first of equals wins: for height
        // 20, a 16 found before a 24 is kept.
        if (nBest < 0 || nGap < nBestGap) {
            nBest = i;
            nBestGap = nGap;
        }
    }
    return nBest;
}

// The first pass sets the runs side by side and finds the greatest ascent; the second lowers each
// run to that baseline. Ascents of 12 and 15 give tops at 3 and 0.
CSize PlaceLabelRuns(CDC* pDC, const std::vector<CCLabelRun>& runs, CFont* pLatin,
                     std::vector<CPoint>* pAt,
                     const std::function<CSize(const std::string&)>& measureText)
{
    std::vector<CSize> sizes;
    std::vector<int> ascents;
    int w = 0, nBaseline = 0;
    for (const CCLabelRun& r : runs) {
        CCSelectedFont font(pDC, r.bLatin ? pLatin : NULL);
        TEXTMETRIC tm;
        pDC->GetTextMetrics(&tm);
        // measureText knows only the text's font, so a figure in pLatin is measured in the DC
        // instead.
        CSize sz = measureText && !(r.bLatin && pLatin)
                       ? measureText(r.strText)
                       : pDC->GetTextExtent(r.strText.c_str(), (int)r.strText.size());
        // Positions are appended but read back from index 0, so pAt must come in empty.
        pAt->push_back(CPoint(w, 0));
        sizes.push_back(sz);
        ascents.push_back(tm.tmAscent);
        w += sz.cx;
        nBaseline = std::max(nBaseline, (int)tm.tmAscent);
    }
    int h = 0;
    for (size_t i = 0; i < sizes.size(); i++) {
        (*pAt)[i].y = nBaseline - ascents[i];
        h = std::max(h, (int)((*pAt)[i].y + sizes[i].cy));
    }
    return CSize(w, h);
}

// pLatin must be the font the runs were placed with, or they would overlap or leave the baseline.
void LabelRunsOut(CDC* pDC, int x, int y, const std::vector<CCLabelRun>& runs, CFont* pLatin,
                  const std::vector<CPoint>& at)
{
    for (size_t i = 0; i < runs.size() && i < at.size(); i++) {
        CCSelectedFont font(pDC, runs[i].bLatin ? pLatin : NULL);
        pDC->TextOut(x + at[i].x, y + at[i].y, runs[i].strText.c_str(), (int)runs[i].strText.size());
    }
}

CFont* CCChart::GetNumberFont(const char* pszView) const
{
    return IsLatinFigure(pszView) ? GetLatinFont() : NULL;
}

CFont* CCChart::GetLatinFont() const
{
    if (nLang == 2)
        return NULL;
    int nLatin = LatinFigureFont(nFont, nLang);
    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    // The test for a negative index comes first because it also covers a missing font manager,
    // which the second test would dereference.
    if (nLatin < 0 || !g_pFontManager->GetFont(nLatin, &fi, false, 2))
        return NULL;
    return fi.pFont;
}

// Outside English pRuns is filled even when the result is false; the label is then meant to be
// written whole.
bool CCChart::GroupLabelRuns(const char* pszLabel, std::vector<CCLabelRun>* pRuns) const
{
    if (nLang == 2)
        return false;
    *pRuns = CCGroup::SplitLabel(pszLabel);
    for (const CCLabelRun& r : *pRuns)
        if (r.bLatin)
            return true;
    return false;
}

CSize CCChart::PlaceGroupLabel(CDC* pDC, const std::vector<CCLabelRun>& runs,
                               std::vector<CPoint>* pAt) const
{
    // Measured as TextOut draws them (see DrawnWidth): the runs stand side by side.
    pAt->clear();
    return PlaceLabelRuns(pDC, runs, GetLatinFont(), pAt);
}

int CCChart::FitLabelRuns(CDC* pDC, std::vector<CCLabelRun>* pRuns, int nWidth, CFont* pLatin,
                          BOOL bScreen, std::vector<CPoint>* pAt) const
{
    auto Width = [&](const std::vector<CCLabelRun>& runs) {
        // Each measurement refills pAt, so the last one made must be of the final runs.
        pAt->clear();
        return (int)PlaceLabelRuns(pDC, runs, pLatin, pAt).cx;
    };
    int w = Width(*pRuns);
    if (w > nWidth) {
        const CCLabelRun ellipsis{bScreen && nLang != 2 ? kEllipsisRtl : kEllipsisEng, false};
        int nEllipsis = Width({ellipsis});
        while (!pRuns->empty() && Width(*pRuns) > nWidth - nEllipsis) {
            // Characters go one at a time from the first run, and a run left empty is dropped so
            // that the next one is cut.
            pRuns->front().strText.erase(0, 1);
            if (pRuns->front().strText.empty())
                pRuns->erase(pRuns->begin());
        }
        if (!pRuns->empty())
            pRuns->insert(pRuns->begin(), ellipsis);
        // Measured again because pAt still describes the runs before the ellipsis was added.
        w = Width(*pRuns);
    }
    return (nWidth - w) / 2;
}

void CCChart::GroupLabelOut(CDC* pDC, int x, int y, const char* pszLabel, int nWidth) const
{
    std::vector<CCLabelRun> runs;
    if (GroupLabelRuns(pszLabel, &runs)) {
        std::vector<CPoint> at;
        int nOffset = FitLabelRuns(pDC, &runs, nWidth, GetLatinFont(), TRUE, &at);
        LabelRunsOut(pDC, x + nOffset, y, runs, GetLatinFont(), at);
        return;
    }
    // FitText changes its text, so it works on a copy, which holds at most 259 characters of the
    // label.
    char achLabel[260];
    strncpy(achLabel, pszLabel, sizeof(achLabel) - 1);
    achLabel[sizeof(achLabel) - 1] = 0;
    int nOffset = const_cast<CCChart*>(this)->FitText(achLabel, nWidth);
    pDC->TextOut(x + nOffset, y, achLabel, (int)strlen(achLabel));
}

// Selects the font the same way as NumberOut, so a position worked out from this width matches
// what is drawn.
int CCChart::NumberWidth(CDC* pDC, const char* pszView) const
{
    CCSelectedFont font(pDC, GetNumberFont(pszView));
    return (int)pDC->GetTextExtent(pszView, (int)strlen(pszView)).cx;
}

void CCChart::NumberOut(CDC* pDC, int x, int y, const char* pszView) const
{
    CCSelectedFont font(pDC, GetNumberFont(pszView));
    pDC->TextOut(x, y, pszView, (int)strlen(pszView));
}

CSize CCChart::MeasureText(const char* pszText) const
{
    if (!g_pFontManager)
        return CSize(0, 0);
    CRect rc = g_pFontManager->GetTextExtent(pszText, nFont, nLang);
    return CSize(rc.Width(), rc.Height());
}

CFont* CCChart::SelectChartFont(CDC* pDC, CCFontInfo* pInfo) const
{
    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    if (!pInfo)
        pInfo = &fi;
    CFont* pOld = NULL;
    // When no font is found the DC keeps its own and NULL is returned, so the caller has nothing
    // to restore; mode and colour are set either way.
    if (g_pFontManager && g_pFontManager->GetFont(nFont, pInfo, false, nLang) && pInfo->pFont)
        pOld = pDC->SelectObject(pInfo->pFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    return pOld;
}
