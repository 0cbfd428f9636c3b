// ccchtsls.cpp - the list kind's rows, built on request from the group tree in the list box's
// format codes.
#include "ccchtsls.h"
#include "ccchart.h"
#include "ccconvrt.h"

#include <crtdbg.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

CCChartSuperList::CCChartSuperList(CCChart* pOwner)
    : pChart(pOwner), pTree(NULL), lpstrRow(NULL), nRowSize(0)
{
    Refill();
    CCChartSuperData* pData = pChart->GetData();
    int nAttribs = pData && pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 0;
    nRowSize = nAttribs * 255 + 255;
    lpstrRow = new char[nRowSize];
    lpstrRow[0] = 0;
}

CCChartSuperList::~CCChartSuperList()
{
    delete[] lpstrRow;
}

int CCChartSuperList::Refill()
{
    CCGroup* pGroup = pChart->GetGroup();
    pTree = pGroup ? pGroup->GetTree() : NULL;
    nCount = pChart->GetData() ? pChart->GetData()->GetRecordCount() : 0;
    return nCount;
}

// Rows are cut at the end of the buffer rather than written past it.
void CCChartSuperList::AppendRow(LPCSTR lpsz)
{
    size_t n = strlen(lpstrRow);
    if (n + 1 < (size_t)nRowSize)
        strncat(lpstrRow, lpsz, nRowSize - 1 - n);
}

LPCSTR CCChartSuperList::GetRow(int i)
{
    ASSERT(pTree != NULL);
    ASSERT(i < nCount);
    lpstrRow[0] = 0;
    CCRecordNode* pNode = CCGroup::FindRecord(pTree, i);
    CCChartSuperData* pData = pChart->GetData();
    if (!pNode || !pData)
        return lpstrRow;
    std::vector<int> anAttribs(pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 1);
    DWORD dwColor;
    double dValue = pData->GetRecord(pNode->nRecord, &dwColor, anAttribs.data());

    // Bytes 0 and 92 (the escape itself) go as three-digit escapes, so the list reads the
    // colour it was given.
    char achColor[16] = "\\f";
    const BYTE aby[3] = {GetRValue(pNode->dwColor), GetGValue(pNode->dwColor),
                         GetBValue(pNode->dwColor)};
    for (BYTE by : aby) {
        char ach[8];
        if (by == 0 || by == '\\')
            sprintf(ach, "\\%03d", by);
        else
            sprintf(ach, "%c", by);
        strcat(achColor, ach);
    }

    // The list lays a right-to-left cell from its right end: it takes reading order. Numbers
    // are reversed for it; a text (display order, as every chart text) takes the glyphs of its
    // group label and is reversed into reading order. A figure with letters stays as it is, in
    // the column's Latin face ("\G\002"), from the cell's left end on ("\j" to 0): the glyph
    // faces would show its letters as Persian ones.
    int nLang = pChart->GetLanguage();
    auto NumberForm = [&](char* psz, int nSize) {
        if (nLang != 2 && IsLatinFigure(psz)) {
            std::string str = std::string("\\G\\002\\j\\000\\000") + psz;
            strncpy(psz, str.c_str(), nSize - 1);
            psz[nSize - 1] = 0;
            return;
        }
        if (nLang == 0) {
            char achConv[260];
            g_Convert.Convert(psz, achConv, 52, 0, 0, 0, nSize < 260 ? nSize : 260);
            strcpy(psz, achConv);
        }
        if (nLang == 0 || nLang == 1)
            CCConvert::ReverseString(psz);
    };
    for (int p = 0; p < pData->GetAttribCount(); p++) {
        AppendRow(achColor);
        char achCell[260];
        if (pData->IsTextAttrib(p)) {
            const char* psz = pData->GetAttribText(pNode->nRecord, p);
            if (nLang == 2) {
                strncpy(achCell, psz ? psz : "", sizeof(achCell) - 1);
                achCell[sizeof(achCell) - 1] = 0;
            } else {
                CCGroup::ShapeDisplayText(psz, achCell, sizeof(achCell), 52, 1);
                CCConvert::ReverseString(achCell);
            }
        } else {
            sprintf(achCell, "%d", anAttribs[p]);
            NumberForm(achCell, sizeof(achCell));
        }
        AppendRow(achCell);
        AppendRow("\\C");
    }
    AppendRow(achColor);
    char achValue[64];
    FormatChartValue(dValue, achValue, sizeof(achValue));
    NumberForm(achValue, sizeof(achValue));
    AppendRow(achValue);
    return lpstrRow;
}
