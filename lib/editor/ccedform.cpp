// ccedform.cpp - the editor's letter forms while typing: its key maps and letter classes, the
// context around the caret, and the rewriting of that context. The rules are the foundation's
// typing forms (CCFarsi); what is the editor's own is the context: a diacritic between two
// letters is looked past, Enter ends a word like a blank, a line feed before a deleted letter
// counts as no letter, and a lam-alef is told as a typed 240 for the insertion to place.
#include "cceditor.h"
#include "ccedtext.h"
#include "ccfarsi.h"
#include "zelk_tables.h"

#include <string.h>

void CCEditor::LoadLetterTables()
{
    if (nKeyboardType == 0)
        memcpy(achKeyMap, EditorTables::achKeyMap0, sizeof(achKeyMap));
    else if (nKeyboardType == 1)
        memcpy(achKeyMap, EditorTables::achKeyMap1, sizeof(achKeyMap));
    memcpy(achOpenForms, EditorTables::achOpenForms, sizeof(EditorTables::achOpenForms));
    memcpy(achEndForms, EditorTables::achEndForms, sizeof(EditorTables::achEndForms));
    memcpy(achJoinedForms, EditorTables::achJoinedForms, sizeof(EditorTables::achJoinedForms));
    memcpy(achFreeForms, EditorTables::achFreeForms, sizeof(EditorTables::achFreeForms));
    memcpy(achJoiners, EditorTables::achJoiners, sizeof(EditorTables::achJoiners));
}

void CCEditor::GetLetterContext(BYTE chKey, BYTE* pPrev3, BYTE* pPrev2, BYTE* pPrev1,
                                BYTE* pKey, BYTE* pNext)
{
    int c = osCaret.nBufPtr;
    auto AtIn = [&](int i) -> BYTE { return lpBuffer && i >= 0 && i < nBufLen ? At(i) : 0; };
    auto NextLetter = [&](int i) -> BYTE {
        while (i < nBufLen && CCEdIsControlCode(AtIn(i)))
            i++;
        return AtIn(i);
    };
    if (chKey == 8) {
        *pPrev3 = AtIn(c - 4);
        *pPrev2 = AtIn(c - 3);
        *pPrev1 = AtIn(c - 2);
        *pKey = AtIn(c - 1);
        *pNext = NextLetter(c);
    } else if (chKey == 16) {
        *pPrev3 = AtIn(c - 3);
        *pPrev2 = AtIn(c - 2);
        *pPrev1 = AtIn(c - 1);
        *pKey = AtIn(c);
        *pNext = NextLetter(c + 1);
    } else if (bLeftToRight && nLanguage == 0) {
        // Right-to-left letters in left-to-right text: reading order runs towards the start.
        *pPrev3 = AtIn(c + 2);
        *pPrev2 = AtIn(c + 1);
        *pPrev1 = AtIn(c);
        *pKey = chKey;
        *pNext = AtIn(c - 1);
    } else {
        *pPrev3 = AtIn(c - 3);
        *pPrev2 = AtIn(c - 2);
        *pPrev1 = AtIn(c - 1);
        *pKey = chKey;
        *pNext = AtIn(c);
    }
}

void CCEditor::SelectLetterForms(BYTE chPrev3, BYTE* pPrev2, BYTE* pPrev1, BYTE* pKey, BYTE* pNext)
{
    BYTE key = *pKey;
    if (key >= 32) {
        // The map covers the keys 32-126; other codes pass as they are.
        if (key <= 126)
            key = achKeyMap[key - 32];
        *pKey = key;
    }
    if (key == 8 || key == 16) {
        if (*pNext == 0)
            return;
        BYTE prev = *pPrev1 == '\n' ? 0 : *pPrev1, code = 8;
        g_Farsi.ShapeCode(*pPrev2, &prev, &code, pNext);
        return;
    }
    if (CCEdIsControlCode(key))
        return;   // a diacritic joins nothing and ends no word
    // Look past one diacritic before the key.
    BYTE* pPrev = pPrev1;
    BYTE byBefore = *pPrev2;
    if (CCEdIsControlCode(*pPrev1)) {
        pPrev = pPrev2;
        byBefore = chPrev3;
    }
    if (key == 13 || key == 32) {
        BYTE code = 32;
        if (!CCEdIsControlCode(*pPrev1) && CCEdIsControlCode(*pPrev2))
            byBefore = chPrev3;
        g_Farsi.ShapeCode(byBefore, pPrev, &code, pNext);
        return;
    }
    BYTE prevWas = *pPrev, nextWas = *pNext, code = key;
    g_Farsi.ShapeCode(byBefore, pPrev, &code, pNext);
    if (code == 0) {
        // Lam and alef became one lam-alef in the neighbour: the insertion does that itself from
        // a typed 240, so the neighbour is given back.
        if (*pNext == 240 && nextWas != 240)
            *pNext = nextWas;
        if (*pPrev == 240 && prevWas != 240)
            *pPrev = prevWas;
        code = 240;
    }
    *pKey = code;
}
