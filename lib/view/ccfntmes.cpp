// ccfntmes.cpp - the font manager's text measuring, which reads format codes with the text
// view's tokenizer and so sits in the view's library, above the manager.
#include "ccfntman.h"
#include "ccfsm.h"

int CCFontManager::GetTextWidth(LPCSTR lpszText, int nFont, int nLang)
{
    CCFontInfo info;
    if (!GetFont(nFont, &info, false, nLang))
        return -1;
    CCFSM fsm;
    fsm.SetCurPtr(lpszText);
    CCFSMToken token;
    int nWidth = 0;
    for (;;) {
        fsm.NextToken(&token);
        if (token.nId != 0)
            continue;
        if (token.nArg1 == 0)
            break;
        BYTE by = (BYTE)token.nArg1;
        if (!IsNonSpacingCode(by, nFont, nLang))
            nWidth += info.pCharWidths[by] - info.nOverhangA - info.nOverhangB;
    }
    return nWidth;
}

CRect CCFontManager::GetTextExtent(LPCSTR lpszText, int nFont, int nLang)
{
    CCFontInfo info;
    int nHeight = GetFontMetrics(nFont, &info, nLang) ? info.nHeight : 0;
    return CRect(0, 0, GetTextWidth(lpszText, nFont, nLang), nHeight);
}
