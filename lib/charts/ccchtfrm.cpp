// ccchtfrm.cpp - the frame of a chart print: page, margins, title, printer font, footers, page
// breaks and the label pages.
#include "ccchtfrm.h"
#include "ccchart.h"
#include "ccconvrt.h"
#include "ccrndscr.h"

#include <stdio.h>
#include <algorithm>
#include <string.h>

namespace {

// The bold face of the printer font "ZelkBadr" (its file holds the bold design). Its bytes are
// the glyph encoding, so an English chart's Latin texts print in a Latin face.
const char kPrinterFace[] = "ZelkBadr";
const char kLatinPrinterFace[] = "Arial";
// "page" in the glyph encoding, as drawn from left to right: heh, hah, feh, sad.
const char kPageWord[] = "\xA1\x53\x7C\x65";
// The font search stops here: a face that no longer grows would otherwise never end it.
const int kLargestPointSize = 200;

} // namespace

CCChartPrintFrame::CCChartPrintFrame(CCChart* pOwner, CDC* pPrinterDC)
    : pChart(pOwner), pDC(pPrinterDC), nPageWidth(0), nPageHeight(0), nLeft(0), nTop(0),
      nRight(0), nBottom(0), rcHeader(0, 0, 0, 0), rcPage(0, 0, 0, 0), nTextHeight(0), nHalf(0),
      nFooterGap(0), nLengthX(0), nLengthY(0), nScaledGap(0), nPages(1), nPage(1),
      lpstrTitle(NULL), lpstrMiddle(NULL), pFont(NULL), pLatinFont(NULL), pOldFont(NULL),
      pPen(NULL), pOldPen(NULL)
{
}

CCChartPrintFrame::~CCChartPrintFrame()
{
    delete pFont;
    delete pLatinFont;
    delete pPen;
}

void CCChartPrintFrame::Begin(int nLength, int nLeftMargin, int nTopMargin, int nRightMargin,
                              int nBottomMargin, char* lpstrNewTitle, char* lpstrNewMiddle,
                              int nScreenFontHeight, int nScreenExtent, int nScreenWidth,
                              BOOL bByWidth, BOOL bReserveLine)
{
    lpstrTitle = lpstrNewTitle;
    lpstrMiddle = lpstrNewMiddle;
    pDC->StartPage();
    GetDeviceSize(pDC, &nPageWidth, &nPageHeight);
    int nDpiX = pDC->GetDeviceCaps(LOGPIXELSX), nDpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    nLeft = nDpiX * nLeftMargin / 2540;
    nRight = nDpiX * nRightMargin / 2540;
    nTop = nDpiY * nTopMargin / 2540;
    nBottom = nDpiY * nBottomMargin / 2540;
    nLengthX = (int)(nDpiX * nLength * 10 / 25.4);
    nLengthY = (int)(nDpiY * nLength * 10 / 25.4);

    pChart->DrawMarkupText(pDC, lpstrTitle, CCRect(nLeft, nTop, nRight, nBottom), nPageWidth,
                           nPageHeight);
    rcHeader = pChart->GetMarkupRect();

    rcPage.SetRect(nLeft, nTop + rcHeader.Height(), nPageWidth - nRight, nPageHeight - nBottom);
    int nWanted = nScreenExtent > 0
                      ? (bByWidth ? rcPage.Width() : rcPage.Height()) * nScreenFontHeight / nScreenExtent
                      : 0;
    TEXTMETRIC tm;
    memset(&tm, 0, sizeof(tm));
    auto MakeFont = [&](int nSize, const char* pszFace) {
        CFont* pMade = new CFont;
        LOGFONT lf;
        memset(&lf, 0, sizeof(lf));
        lf.lfHeight = nSize * 10;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = DEFAULT_CHARSET;
        strcpy(lf.lfFaceName, pszFace);
        pMade->CreatePointFontIndirect(&lf, pDC);
        return pMade;
    };
    const char* pszFace = pChart->nLang == 2 ? kLatinPrinterFace : kPrinterFace;
    for (int nSize = 10;; nSize++) {
        CFont* pTry = MakeFont(nSize, pszFace);
        CFont* pPrev = pDC->SelectObject(pTry);
        if (!pOldFont)
            pOldFont = pPrev;
        pDC->GetTextMetrics(&tm);
        if (2 * tm.tmHeight >= nWanted || nSize >= kLargestPointSize) {
            pFont = pTry;
            if (pChart->nLang != 2)
                pLatinFont = MakeFont(nSize, kLatinPrinterFace);
            break;
        }
        pDC->SelectObject(pOldFont);
        delete pTry;
    }
    nTextHeight = tm.tmHeight;
    nHalf = nTextHeight / 2;
    rcPage.top += nTextHeight;
    if (bReserveLine)
        rcPage.bottom -= nTextHeight;
    // The last line of the chart (group or scale labels) kept off the footer, which it touched.
    nFooterGap = nHalf;
    rcPage.bottom -= nFooterGap;
    // The page holds at least one screen's width: the whole quotient of the widths is 0 for
    // a screen bitmap wider than the page, and the groups printed without a gap.
    nScaledGap = nScreenWidth > 0 ? std::max(1, nPageWidth / nScreenWidth) * pChart->nGroupGap : 0;
}

CPen* CCChartPrintFrame::StartDrawing(int nPenWidth)
{
    pPen = new CPen(PS_SOLID, nPenWidth, pChart->clrLine);
    pOldPen = pDC->SelectObject(pPen);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pChart->clrText);
    nPage = 1;
    WriteFooter();
    return pDC->GetCurrentPen();
}

int CCChartPrintFrame::LengthAlong(BOOL bDown, int* pnBudget) const
{
    int nArea = bDown ? rcPage.Height() : rcPage.Width();
    int nWanted = bDown ? nLengthY : nLengthX;
    int W = nArea > nWanted ? nArea : nWanted;
    *pnBudget = CeilDiv(W, nArea);
    return W;
}

void CCChartPrintFrame::FormatFooter(int nPageNumber, char* pszOut, int nSize) const
{
    char achNumber[16];
    if (pChart->nLang == 2) {
        snprintf(pszOut, nSize, "Page %d", nPageNumber);
        return;
    }
    char achDigits[64];
    sprintf(achNumber, "%d", nPageNumber);
    NumberText(achNumber, achDigits, sizeof(achDigits));
    snprintf(pszOut, nSize, "%s %s", achDigits, kPageWord);
}

void CCChartPrintFrame::WriteFooter()
{
    char achFooter[96];
    FormatFooter(nPage, achFooter, sizeof(achFooter));
    CSize sz = Measure(achFooter);
    TextOut(rcPage.left + (rcPage.Width() - sz.cx) / 2, rcPage.bottom + nFooterGap, achFooter);
}

void CCChartPrintFrame::BreakPage()
{
    if (nPage == (nPages + 1) / 2)
        pChart->DrawMarkupText(pDC, lpstrMiddle, CCRect(nLeft, nTop, nRight, nBottom), nPageWidth,
                               nPageHeight);
    pDC->EndPage();
    pDC->StartPage();
    nPage++;
    WriteFooter();
}

void CCChartPrintFrame::End()
{
    pDC->EndPage();
    pChart->PrintLabels(pDC, CCRect(rcPage.left, rcPage.top - rcHeader.Height(), rcPage.right,
                                    rcPage.bottom), pLatinFont);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
}

void CCChartPrintFrame::NumberText(const char* pszText, char* pszOut, int nSize) const
{
    if (pChart->nLang == 2 || IsLatinFigure(pszText)) {
        strncpy(pszOut, pszText, nSize - 1);
        pszOut[nSize - 1] = 0;
    } else {
        g_Convert.Convert(pszText, pszOut, 46, 0, 0, 0, nSize);
    }
}

// A group label is already in display form: display-order glyphs, which the printer faces
// draw as the screen fonts do. Code 78 would make it code-page text for fonts that shape it
// themselves, which these faces are not.
void CCChartPrintFrame::LabelText(const char* pszText, char* pszOut, int nSize) const
{
    strncpy(pszOut, pszText, nSize - 1);
    pszOut[nSize - 1] = 0;
}

// The chart's fit keeps a text's end, where a right-to-left label in display order starts; an
// English label keeps its start, or three labels read "...try with a long name" alike.
int CCChartPrintFrame::FitLabel(char* pszLabel, int nWidth) const
{
    BOOL bLatin = pChart->nLang == 2;
    if (bLatin)
        CCConvert::ReverseString(pszLabel);
    int nOffset = pChart->FitTextDC(pDC, pszLabel, nWidth);
    if (bLatin)
        CCConvert::ReverseString(pszLabel);
    return nOffset;
}

CSize CCChartPrintFrame::MeasureLabel(const char* pszLabel) const
{
    std::vector<CCLabelRun> runs;
    if (pChart->GroupLabelRuns(pszLabel, &runs)) {
        std::vector<CPoint> at;
        return PlaceLabelRuns(pDC, runs, pLatinFont, &at);
    }
    char achGroup[800];
    LabelText(pszLabel, achGroup, sizeof(achGroup));
    return Measure(achGroup);
}

void CCChartPrintFrame::LabelOut(int x, int y, const char* pszLabel, int nWidth)
{
    std::vector<CCLabelRun> runs;
    if (pChart->GroupLabelRuns(pszLabel, &runs)) {
        std::vector<CPoint> at;
        int nOffset = nWidth >= 0 ? pChart->FitLabelRuns(pDC, &runs, nWidth, pLatinFont, FALSE, &at)
                                  : (PlaceLabelRuns(pDC, runs, pLatinFont, &at), 0);
        LabelRunsOut(pDC, x + nOffset, y, runs, pLatinFont, at);
        return;
    }
    char achGroup[800];
    LabelText(pszLabel, achGroup, sizeof(achGroup));
    int nOffset = nWidth >= 0 ? FitLabel(achGroup, nWidth) : 0;
    TextOut(x + nOffset, y, achGroup);
}

// Converted figures hold no letters (the digits are bytes 15 to 24), so one with a letter is
// one NumberText left as it was.
CFont* CCChartPrintFrame::NumberFont(const char* pszText) const
{
    return pLatinFont && IsLatinFigure(pszText) ? pLatinFont : NULL;
}

CSize CCChartPrintFrame::MeasureNumber(const char* pszText) const
{
    CCSelectedFont font(pDC, NumberFont(pszText));
    return Measure(pszText);
}

void CCChartPrintFrame::NumberOut(int x, int y, const char* pszText)
{
    CCSelectedFont font(pDC, NumberFont(pszText));
    TextOut(x, y, pszText);
}

CSize CCChartPrintFrame::Measure(const char* pszText) const
{
    return pDC->GetTextExtent(pszText, (int)strlen(pszText));
}

void CCChartPrintFrame::TextOut(int x, int y, const char* pszText)
{
    pDC->TextOut(x, y, pszText, (int)strlen(pszText));
}
