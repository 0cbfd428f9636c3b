// cclstcht.cpp - the list kind: a list box over the chart's rows, one column per attribute
// and one for the value.
#include "cclstcht.h"
#include "ccchart.h"
#include "ccchtsls.h"
#include "ccfntman.h"
#include "cclstbox.h"

#include <string.h>

namespace {

// Free pixels above and below a row's text. A row only as tall as the font lets the text
// touch the grid lines above and below it, and marks and tails run over them.
const int kRowSpacing = 3;

} // namespace

CCListChart::CCListChart(CCChart* pOwner)
    : pChart(pOwner), pList(NULL), rList(0, 0, 0, 0), pListBox(NULL)
{
}

CCListChart::~CCListChart()
{
    delete pListBox;
    delete pList;
}

int CCListChart::Create(CCChart* pOwner, const CCRect& rect)
{
    pChart = pOwner;
    delete pList;
    pList = new CCChartSuperList(pChart);
    pChart->SetBarRange(TRUE, pList->GetCount() - 1, FALSE);

    delete pListBox;
    pListBox = new CCListBox(pList, (WORD)pChart->nFont, NULL, 0, pChart->nLang, pChart->nHelpId, 0);
    pListBox->AddInformWnd(pChart, 0xFFFF);
    pListBox->SetStyle(1, 0, 0, 1, 1, 0, 0);

    CRect rcClient;
    pChart->GetClientRect(&rcClient);
    CCChartSuperData* pData = pChart->GetData();
    int nColumns = (pData ? pData->GetAttribCount() : 0) + 1;
    const CCListColors csNormal(pChart->clrBack, pChart->clrText, clrBlack);
    const CCListColors acs[4] = {csNormal, csNormal, csNormal,
                                 CCListColors(CCColor(15, 95, 15), clrWhite, clrWhite)};
    // The list box refuses columns past its ninth. Right to left, a column's other face is the
    // Latin one the chart writes its figures with letters in.
    const int nLatin = LatinFigureFont(pChart->nFont, pChart->nLang);
    for (int i = 0; i < nColumns; i++)
        pListBox->AddColumn(0, (short)(rcClient.Width() / nColumns), (short)pChart->nFont,
                            pChart->nLang, acs, (short)(nLatin >= 0 ? nLatin : -1));
    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    if (g_pFontManager && g_pFontManager->GetFontMetrics(pChart->nFont, &fi, pChart->nLang))
        pListBox->SetItemHeight((short)(fi.nHeight + 2 * kRowSpacing));
    if (pChart->pBackImage)
        pListBox->SetBackImage(pChart->pBackImage);
    rList.SetRect(0, 0, rect.Width(), rect.Height());
    pListBox->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rList, pChart, 200);
    return pListBox->m_hWnd ? 0 : -1;
}

int CCListChart::OnScrollBar(UINT nCode, LPARAM lBar)
{
    if (!pChart->IsOwnBar(TRUE, lBar) || !pListBox)
        return -1;
    int nPos = pChart->GetBarPos(TRUE);
    switch (nCode) {
    case SB_PAGEUP: pListBox->SendMessage(WM_KEYDOWN, VK_PRIOR, 0); break;
    case SB_PAGEDOWN: pListBox->SendMessage(WM_KEYDOWN, VK_NEXT, 0); break;
    case SB_LINEUP: case SB_LINEDOWN: case SB_THUMBTRACK: case SB_TOP: case SB_BOTTOM:
        pListBox->SelectItem(nPos, 1, 0);
        break;
    default: break;
    }
    return 0;
}
