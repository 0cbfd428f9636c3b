// ccfarsi.cpp - letter forms while typing.
#include "ccfarsi.h"
#include "zelk_tables.h"
#include <string.h>

CCFarsi g_Farsi;

using namespace CCFarsiTables;

namespace {

// The C library's search: the terminator makes 0 a member of every list.
bool In(BYTE c, const BYTE* pList)
{
    return strchr((const char*)pList, c) != NULL;
}

BYTE Map(BYTE c, const BYTE* pFrom, const BYTE* pTo)
{
    const char* p = strchr((const char*)pFrom, c);
    return p ? pTo[p - (const char*)pFrom] : c;
}

// Forms of a four-form letter are base, +1, +2, +3, with 248 standing for the format escape 92.
BYTE MedialToFinal(BYTE c) { return c == 248 ? 91 : c - 1; }
BYTE FinalToMedial(BYTE c) { return c == 91 ? 248 : c + 1; }
BYTE InitialToMedial(BYTE c) { return c == 93 ? 248 : c - 1; }
BYTE MedialToInitial(BYTE c) { return c == 248 ? 93 : c + 1; }
BYTE IsolatedToMedial(BYTE c) { return c == 90 ? 248 : c + 2; }

// A letter that connected to the next one stops connecting: medial to final, initial to
// isolated.
BYTE Unconnect(BYTE c) { return In(c, lpstrK) ? MedialToFinal(c) : c - 3; }

} // namespace

CCFarsi::CCFarsi()
    : bInsertSpace(0), nKeyState(0), lpstrA(NULL), lpstrB(NULL), lpstrKeyMap(NULL),
      lpstrE(NULL), lpstrC(NULL), lpstrD(NULL), lpstrF(NULL)
{
}

CCFarsi::~CCFarsi()
{
}

void CCFarsi::SetKeyState(int nState)
{
    if (nState >= 0 && nState <= 6)
        nKeyState = nState;
}

int CCFarsi::IsJoiningCode(BYTE by)
{
    return (by >= 129 && by <= 137) || (by >= 142 && by <= 175) || (by >= 180 && by <= 185)
        || by == 189 || (by >= 224 && by <= 254) || (by >= '0' && by <= '9');
}

BYTE CCFarsi::ShapeOnKey(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext)
{
    ShapeText(byPrev2, pPrev, pKey, pNext, false);
    return 0;
}

BYTE CCFarsi::ShapeOnKey2(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext)
{
    ShapeText(byPrev2, pPrev, pKey, pNext, true);
    return 0;
}

void CCFarsi::ShapeText(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext, bool bLanguage2)
{
    lpstrA = CCFarsiTables::lpstrA;
    lpstrB = CCFarsiTables::lpstrB;
    lpstrKeyMap = CCFarsiTables::lpstrKeyMap;
    lpstrE = CCFarsiTables::lpstrE;
    lpstrC = CCFarsiTables::lpstrC;
    lpstrD = CCFarsiTables::lpstrD;
    if (bLanguage2)
        lpstrF = CCFarsiTables::lpstrF;
    if (*pKey >= 32) {
        // The key map covers keys 32-126; any other key inserts nothing and changes nothing.
        if (*pKey > 126) {
            *pKey = 0;
            return;
        }
        *pKey = lpstrKeyMap[*pKey - 32];
    }
    ShapeMapped(byPrev2, pPrev, pKey, pNext, bLanguage2, true);
}

void CCFarsi::ShapeCode(BYTE byPrev2, BYTE* pPrev, BYTE* pCode, BYTE* pNext)
{
    lpstrA = CCFarsiTables::lpstrA;
    lpstrB = CCFarsiTables::lpstrB;
    lpstrE = CCFarsiTables::lpstrE;
    lpstrC = CCFarsiTables::lpstrC;
    lpstrD = CCFarsiTables::lpstrD;
    ShapeMapped(byPrev2, pPrev, pCode, pNext, false, false);
}

void CCFarsi::ShapeMapped(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext, bool bLanguage2,
                          bool bDelete46)
{
    BYTE prev = *pPrev, key = *pKey, next = *pNext;
    bool bPrev2Joins = byPrev2 != 0 && In(byPrev2, lpstrE);

    if (key == 8 || (bDelete46 && key == 46)) {
        if (next != 0 && In(next, lpstrC)
            && (prev == 0 || In(prev, lpstrB) || In(prev, lpstrC) || In(prev, lpstrD)))
            next = Map(next, lpstrC, lpstrD);
        if (next != 0 && In(next, lpstrD) && prev != 0 && In(prev, lpstrE))
            next = Map(next, lpstrD, lpstrC);
        key = 0;
    } else if (key == 32) {
        if (prev != 0 && In(prev, lpstrA)) {
            prev = Map(prev, lpstrA, lpstrB);
            if (next != 0 && In(next, lpstrC))
                next = Map(next, lpstrC, lpstrD);
            if (prev == 252 && !bPrev2Joins)
                prev = 250;
        }
    } else {
        if (In(key, lpstrD) && prev != 0 && In(prev, lpstrE))
            key = Map(key, lpstrD, lpstrC);
        if (next != 0) {
            if (In(next, lpstrD) && In(key, lpstrE))
                next = Map(next, lpstrD, lpstrC);
            else if (In(next, lpstrC) && !In(key, lpstrE))
                next = Map(next, lpstrC, lpstrD);
        }
        if (prev != 0 && (!IsJoiningCode(key) || key == 132)) {
            if (prev == 254 && !bPrev2Joins)
                prev = 250;
            if (In(prev, lpstrA))
                prev = Map(prev, lpstrA, lpstrB);
        }
        // Lam-alef (240) stands for both letters: the neighbour becomes the ligature and the
        // key is not inserted, so the text never holds the lam or the alef twice.
        if (key == 241 && (next == 130 || next == 131)) {
            next = 240;
            key = 0;
        }
        if (prev == 241 && (key == 130 || key == 131)) {
            prev = 240;
            key = 0;
        }
        // A letter before anything that does not join (not only a blank: also the non-joiner,
        // the hamza and the signs) ends its word, as step c above decides for the letter before.
        if (bLanguage2 && (!IsJoiningCode(next) || next == 132) && In(key, lpstrE))
            key = Map(key, lpstrE, lpstrF);
    }
    *pPrev = prev;
    *pKey = key;
    *pNext = next;
}

// Steps of a typed blank shared by both glyph-encoding variants; true when no neighbour
// changed (the blank itself is then typed).
bool CCFarsi::SpaceAfterLetter(BYTE& prev, BYTE& next)
{
    bInsertSpace = 1;
    if (prev != 0 && In(prev, lpstrJ)) {
        prev = Unconnect(prev);
        bInsertSpace = 0;
    }
    if (next != 0 && In(next, lpstrJ) && In(next, lpstrK)) {
        next = MedialToInitial(next);
        bInsertSpace = 0;
    }
    if (next != 0 && In(next, lpstrM)) {
        next = next - 1;
        bInsertSpace = 0;
    }
    return bInsertSpace != 0;
}

// A typed sign that ends a word: the letter before stops joining, the letter after starts one.
void CCFarsi::EndWord(BYTE& prev, BYTE& next)
{
    // 248 stands for the medial form 92, as in the blank's steps.
    if (prev != 0 && In(prev, lpstrJ))
        prev = Unconnect(prev);
    if (next != 0 && In(next, lpstrJ) && In(next, lpstrK))
        next = MedialToInitial(next);
    if (next != 0 && In(next, lpstrM))
        next--;
}

BYTE CCFarsi::ShapeOnKeyEx(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext)
{
    BYTE prev = *pPrev, key = *pKey, next = *pNext;
    if ((key == 251 || key < 32) && key != 8) {
        *pPrev = *pKey = *pNext = 0;
        return 0;
    }
    const BYTE* N = lpstrN1;
    auto Done = [&]() {
        *pPrev = prev;
        *pKey = key;
        *pNext = next;
        return (BYTE)0;
    };
    if (key == 8) {
        key = 0;
        if (prev != 0 && In(prev, lpstrM) && In(next, lpstrJ) && !In(next, lpstrK)
            && !In(prev - 1, N)) {
            next = InitialToMedial(next);
            prev = FinalToMedial(prev);
        }
        bool bFree = prev == 0 || prev == 32 || In(prev, N) || In(prev - 1, N);
        if (next != 0 && (bFree || In(prev, lpstrS3)) && In(next, lpstrK))
            next = MedialToInitial(next);
        if (next != 0 && bFree && In(next, lpstrM))
            next = next - 1;
        return Done();
    }
    key = abyKeyboard1[nKeyState][key - 32];
    if (key == 32) {
        key = SpaceAfterLetter(prev, next) ? 32 : 0;
        return Done();
    }
    if (In(key, lpstrS1)) {
        if (prev != 0 && In(prev, lpstrJ) && (key == 136 || key == 138 || key == 140 || key == 142))
            key++;
        return Done();
    }
    if (key == 29) {
        if (prev != 0 && In(prev, lpstrJ))
            key = 33;
        return Done();
    }
    bool bAlef = key == 30 || key == 34 || key == 36;
    if (byPrev2 != 0 && In(byPrev2, lpstrJ) && bAlef && (prev == 133 || prev == 134 || prev == 135)) {
        prev = key == 30 ? 137 : key == 34 ? 141 : 143;
        key = 0;
        if (next != 0 && In(next, lpstrK))
            next++;
        return Done();
    }
    if (bAlef && prev == 135) {
        prev = key == 30 ? 136 : key == 34 ? 140 : 142;
        key = 0;
        if (next != 0 && In(next, lpstrK))
            next++;
        return Done();
    }
    // A sign that ends a word is neither in S2 nor in N: it is taken before that test, as the
    // language-2 variant does, or the letter before it would stay joined.
    if (In(key, lpstrS3)) {
        EndWord(prev, next);
        return Done();
    }
    if (In(key, lpstrS2))
        key -= 3;
    else if (!In(key, N))
        return Done();
    if (prev != 0 && In(key, N)) {
        if (In(prev, lpstrJ))
            key++;
        if (next != 0 && In(next, lpstrK))
            next++;
        if (next != 0 && In(next, lpstrM))
            next--;
        return Done();
    }
    if (next != 0 && In(next, lpstrJ) && !In(next, lpstrK) && !In(key, N)) {
        key += 3;
        next = InitialToMedial(next);
        return Done();
    }
    if (next != 0 && In(next, lpstrQ) && !In(next, lpstrM)) {
        key += 3;
        next++;
        return Done();
    }
    if (prev != 0 && In(prev, lpstrJ) && (In(next, lpstrJ) || In(next, lpstrM))) {
        key = IsolatedToMedial(key);
        return Done();
    }
    if ((prev == 0 || prev == 32) && In(key, N))
        return Done();
    if (prev != 0 && In(prev, lpstrJ))
        key = IsolatedToMedial(key);
    else
        key += 3;
    return Done();
}

BYTE CCFarsi::ShapeOnKeyEx2(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext)
{
    (void)byPrev2;
    BYTE prev = *pPrev, key = *pKey, next = *pNext;
    if ((key == 251 || key < 32) && key != 8) {
        *pPrev = *pKey = *pNext = 0;
        return 0;
    }
    const BYTE* N = lpstrN2;
    BYTE byResult = 0;
    auto Done = [&]() {
        *pPrev = prev;
        *pKey = key;
        *pNext = next;
        return byResult;
    };
    if (key == 8) {
        key = 0;
        if (prev != 0 && In(prev, lpstrM)) {
            if (In(next, lpstrJ) && !In(next, lpstrK) && !In(prev - 1, N)) {
                next = InitialToMedial(next);
                prev = FinalToMedial(prev);
            }
            if (In(next, lpstrQ) && !In(next, lpstrM)) {
                next++;
                prev = FinalToMedial(prev);
            }
        }
        bool bFree = prev == 0 || prev == 32 || In(prev, N) || In(prev - 1, N);
        if (next != 0 && (bFree || In(prev, lpstrS3)) && In(next, lpstrK))
            next = MedialToInitial(next);
        if (next != 0 && bFree && In(next, lpstrM))
            next = next - 1;
        if (prev != 0 && (next == 0 || next == 32) && In(prev, lpstrJ))
            prev = Unconnect(prev);
        return Done();
    }
    key = abyKeyboard2[nKeyState][key - 32];
    if (key == 32) {
        byResult = SpaceAfterLetter(prev, next) ? 32 : 0;
        key = 0;
        return Done();
    }
    if (In(key, lpstrS1)) {
        if (prev != 0 && In(prev, lpstrJ) && (key == 136 || key == 138 || key == 140 || key == 142))
            key++;
        return Done();
    }
    if (next != 0 && (next == 30 || next == 34 || next == 36 || next == 29)
        && (key == 133 || key == 134 || key == 135)) {
        next = next == 30 ? 136 : next == 34 ? 140 : next == 36 ? 142 : 138;
        key = 0;
        return Done();
    }
    if (next == 136 || next == 138 || next == 140 || next == 142) {
        // The alef never joins the letter after it, though its two forms keep it out of N; a key
        // of S3 ends a word, so the lam-alef after it stays unjoined.
        if (!In(key, N) && key != 29 && !In(key, lpstrS3))
            next++;
        return Done();
    }
    if (In(key, lpstrS3)) {
        EndWord(prev, next);
        return Done();
    }
    if (In(key, lpstrS2))
        key -= 3;
    else if (!In(key, N))
        return Done();
    if (next != 0 && In(key, N)) {
        if (prev != 0 && In(prev, lpstrJ))
            key++;
        if (prev != 0 && In(prev, lpstrM) && In(prev, lpstrQ)) {
            prev = FinalToMedial(prev);
            key++;
        }
        if (prev != 0 && In(prev, lpstrQ)) {
            prev += 3;
            key++;
        }
        if (In(next, lpstrK))
            next++;
        if (In(next, lpstrM))
            next--;
        return Done();
    }
    if (next != 0 && In(next, lpstrJ) && !In(next, lpstrK) && !In(key, N)) {
        key += 3;
        next = InitialToMedial(next);
        prev = 0;
        return Done();
    }
    if (prev != 0 && In(prev, lpstrJ) && (In(next, lpstrJ) || In(next, lpstrM))) {
        key = IsolatedToMedial(key);
        prev = 0;
        return Done();
    }
    if (next != 0 && In(key, N) && In(next, N))
        return Done();
    if (next != 0 && In(next, lpstrQ)) {
        if (!In(key, N)) {
            key += 3;
            next++;
        }
        return Done();
    }
    if (next != 0 && In(next, N)) {
        key += 3;
        next++;
        return Done();
    }
    if (next == 29) {
        key += 3;
        next = 33;
    }
    return Done();
}
