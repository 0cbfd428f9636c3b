// ccchtprn.cpp - printing a chart: the document around the renderer's print operation, the
// pages of record labels, marked-up titles and the choice of printer.
#include "ccchart.h"
#include <afxdlgs.h>
#include "cchbchrt.h"
#include "ccparmng.h"
#include "ccpiecht.h"
#include "ccstream.h"
#include "ccvbchrt.h"

#include <string.h>
#include <string>

void CCChart::Print(CDC* pDC, int nLength, CCRect rcMargins, char* lpstrTitle, char* lpstrMiddle)
{
    if (!pDC)
        return;
    DOCINFO di;
    memset(&di, 0, sizeof(di));
    di.cbSize = 20;
    di.lpszDocName = "ChartPrn";
    pDC->StartDoc(&di);
    int l = rcMargins.left, t = rcMargins.top, r = rcMargins.right, b = rcMargins.bottom;
    switch (nKind) {
    case 0: case 4:
        if (pPieChart)
            pPieChart->Print(pDC, nLength, l, t, r, b, lpstrTitle, lpstrMiddle);
        break;
    case 1: case 5:
        if (pVBarChart)
            pVBarChart->Print(pDC, nLength, l, t, r, b, lpstrTitle, lpstrMiddle);
        break;
    case 2: case 6:
        if (pHBarChart)
            pHBarChart->Print(pDC, nLength, l, t, r, b, lpstrTitle, lpstrMiddle);
        break;
    default:
        break;
    }
    pDC->EndDoc();
    pDC->DeleteDC();
}

// A page is started only for a label that needs one, so a label that ends a page leaves no
// empty page behind it.
void CCChart::PrintLabels(CDC* pDC, CCRect rcArea, CFont* pLatinFont)
{
    pDC->StartPage();
    int y = rcArea.top;
    BOOL bPageFull = FALSE;
    CCGroupNode* pHead = pGroup ? pGroup->GetTree() : NULL;
    for (CCGroupNode* pGroupNode = pHead ? pHead->pNext : NULL; pGroupNode;
         pGroupNode = pGroupNode->pNext)
        for (CCRecordNode* pRec = CCGroup::GetFirstRecord(pGroupNode); pRec; pRec = pRec->pNext) {
            if (bPageFull) {
                pDC->EndPage();
                pDC->StartPage();
                y = rcArea.top;
                bPageFull = FALSE;
            }
            // Right to left a label's figures with letters print as they stand in pLatinFont.
            std::vector<CCLabelRun> runs;
            if (nLang == 2)
                runs.push_back({pRec->achText, false});
            else
                runs = CCGroup::ShapeLabel(pRec->achText, 46, 0);
            std::vector<CPoint> at;
            CSize sz = PlaceLabelRuns(pDC, runs, pLatinFont, &at);
            LabelRunsOut(pDC, rcArea.left + (rcArea.Width() - sz.cx) / 2, y, runs, pLatinFont, at);
            y += sz.cy;
            bPageFull = y > rcArea.bottom;
        }
    pDC->EndPage();
}

// The first paragraph of a text in the print markup, laid out between the area's left and
// right from its top; rMarkup keeps the rectangle it covered. The print operations measure in
// printer pixels while the paragraph manager lays out in tenths of a millimetre (it sets
// MM_LOMETRIC itself): the area and page go over in tenths and the rectangle comes back in
// pixels, or a title would be laid out a letter a line and push the chart off its page.
void CCChart::DrawMarkupText(CDC* pDC, char* lpstrText, CCRect rcArea, int cx, int cy)
{
    rMarkup.SetRect(0, 0, 0, 0);
    if (!lpstrText)
        return;
    int nMapMode = pDC->GetMapMode();
    UINT nAlign = pDC->GetTextAlign();
    int nDpiX = pDC->GetDeviceCaps(LOGPIXELSX), nDpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    if (nDpiX <= 0 || nDpiY <= 0)
        return;
    auto TenthsX = [&](int n) { return MulDiv(n, 254, nDpiX); };
    auto TenthsY = [&](int n) { return MulDiv(n, 254, nDpiY); };
    // Paragraphs run right to left in a face of the glyph encoding unless told otherwise: an
    // English chart's texts run left to right in the Latin face (15).
    std::string strText = std::string(nLang == 2 ? "\\LR\\FA15 " : "") + lpstrText;
    CCStream stream(strText.c_str(), (int)strText.size());
    CCParaManager manager;
    int nSaved = pDC->SaveDC();
    manager.Init(pDC, &stream, TenthsY(rcArea.bottom), TenthsX(rcArea.left), TenthsX(rcArea.right),
                 TenthsY(rcArea.top), TenthsX(cx), TenthsY(cy), NULL);
    // The text width between the margins, given as it is: before the first layout the manager's
    // paragraph format has none yet.
    int nWidth = TenthsX(cx) - TenthsX(rcArea.left) - TenthsX(rcArea.right);
    CRect* pDrawn =
        manager.DrawLines(0, 0, TenthsY(rcArea.top), nWidth, 1, CCParaManager::ALL_LINES, TRUE);
    pDC->RestoreDC(nSaved);
    if (pDrawn)
        rMarkup.SetRect(MulDiv(pDrawn->left, nDpiX, 254), MulDiv(pDrawn->top, nDpiY, 254),
                        MulDiv(pDrawn->right, nDpiX, 254), MulDiv(pDrawn->bottom, nDpiY, 254));
    pDC->SetTextAlign(nAlign);
    pDC->SetMapMode(nMapMode);
}

HDC CCChart::ChoosePrinter()
{
    CWinApp* pApp = AfxGetApp();
    PRINTDLG pd;
    memset(&pd, 0, sizeof(pd));
    pd.lStructSize = sizeof(pd);
    if (pApp && pApp->GetPrinterDeviceDefaults(&pd)) {
        CDC dc;
        if (!pApp->CreatePrinterDC(dc))
            return 0;
    }
    CPrintDialog dlg(FALSE, PD_PAGENUMS, NULL);
    dlg.m_pd.Flags |= PD_RETURNDC;
    dlg.m_pd.nFromPage = dlg.m_pd.nToPage = 1;
    dlg.m_pd.nMinPage = dlg.m_pd.nMaxPage = 1;
    if (dlg.DoModal() != IDOK)
        return 0;
    return dlg.GetPrinterDC();
}
