// ccmaptab.h - the byte-map converters (codes 5-35 but 10, 11 and 28, 39-45 but 44, 51, 57-60,
// 62, 63, 65-71, 74, 75 and 80) take their tables as one set: the generated tables of their code,
// or any tables given to ConvertByteMap (the tests give small ones of their own).
#pragma once
#include "ccconvin.h"

// A table and its count of entries (its terminating 0 not counted; a map's count is the bytes it
// covers). An empty slot (null) is a table without entries.
struct CCTAB
{
    const BYTE* p;
    int n;
    BOOL bConst;  // constant for the life of the process: its searches may be indexed

    BYTE operator[](int i) const { return p && i >= 0 && i < n ? p[i] : 0; }
};

// Membership, entries and map lookups on a table of a set, as for the constant tables.
inline int IndexIn(const CCTAB& t, int b)
{
    if (b == 0 || !t.p)
        return -1;
    if (t.bConst)
        return TableIndex(t.p)[(BYTE)b];
    for (int i = 0; i < t.n && t.p[i]; i++)
        if (t.p[i] == (BYTE)b)
            return i;
    return -1;
}
inline BOOL InTable(const CCTAB& t, int b) { return IndexIn(t, b) >= 0; }
inline BYTE EntryAt(const CCTAB& t, int i) { return t[i]; }
// A map's entry; beyond the map nothing (MapAt), or the byte itself (MapOrSame: the maps of codes
// 12-15, 57-63, 74 and 75 stop short of 255, and a byte beyond them stands for itself, so that a
// code whose layout keeps those bytes, or has none, passes them on). The map's terminating 0 is
// the entry of the byte at its end, which writes nothing.
inline BYTE MapAt(const CCTAB& t, int b) { return t[b]; }
inline BYTE MapOrSame(const CCTAB& t, int b) { return b > t.n ? (BYTE)b : t[b]; }

// Every table name that the rules of the byte-map converters use; a code fills the ones it has.
struct BYTEMAPTABLES
{
    CCTAB lpstrA;
    CCTAB lpstrAa;
    CCTAB lpstrAaA;
    CCTAB lpstrAaAE;
    CCTAB lpstrAa_E;
    CCTAB lpstrAin_Gain;
    CCTAB lpstrAlamat;
    CCTAB lpstrAlef;
    CCTAB lpstrBigHarf;
    CCTAB lpstrChSet;
    CCTAB lpstrChar;
    CCTAB lpstrChasban;
    CCTAB lpstrChasbanHarf;
    CCTAB lpstrChasbanHarf_B;
    CCTAB lpstrChasbanHe;
    CCTAB lpstrChasbanTaZa;
    CCTAB lpstrChasbanTo;
    CCTAB lpstrChasbanToNext;
    CCTAB lpstrDobelState;
    CCTAB lpstrDobelState_Ch;
    CCTAB lpstrDom;
    CCTAB lpstrDomDar;
    CCTAB lpstrDoubelState;
    CCTAB lpstrDoubleState;
    CCTAB lpstrE;
    CCTAB lpstrErab;
    CCTAB lpstrErab_E;
    CCTAB lpstrErb;
    CCTAB lpstrErbDoun;
    CCTAB lpstrFarDoun;
    CCTAB lpstrFarDounErb;
    CCTAB lpstrFarUp;
    CCTAB lpstrFarUpErab;
    CCTAB lpstrFar_E;
    CCTAB lpstrFourState;
    CCTAB lpstrFourState_Ch;
    CCTAB lpstrGachPaj;
    CCTAB lpstrHamzeh;
    CCTAB lpstrHarf_B;
    CCTAB lpstrHe;
    CCTAB lpstrLA;
    CCTAB lpstrLa;
    CCTAB lpstrLaLe;
    CCTAB lpstrLa_A;
    CCTAB lpstrLa_AE;
    CCTAB lpstrLa_Aa;
    CCTAB lpstrLa_E;
    CCTAB lpstrNewAin_Gain;
    CCTAB lpstrNewAlef;
    CCTAB lpstrNewChasban;
    CCTAB lpstrNewHarf;
    CCTAB lpstrNewHarf_B;
    CCTAB lpstrNewState;
    CCTAB lpstrNext;
    CCTAB lpstrNextChasban;
    CCTAB lpstrPerChasban;
    CCTAB lpstrTaZa;
    CCTAB lpstrTabdilErab;
    CCTAB lpstrTabdilHe;
    CCTAB lpstrTabdil_Ch;
    CCTAB lpstrTashdid;
    CCTAB lpstrWithHamzeh;
    CCTAB lpstrYe;
    CCTAB lpstrYee;
    CCTAB lpstrZelkErab;
    CCTAB lpstrZelkGachPaj;
};

// The generated tables of a byte-map code (an empty set for any other code).
const BYTEMAPTABLES& CodeTables(int nCode);
BOOL IsByteMapCode(int nCode);

// One position of a byte-map code over the given tables, with the context of the dispatcher.
int ConvertByteMap(const BYTEMAPTABLES& t, int nCode, BYTE prev3, BYTE prev2, BYTE prev1,
                   const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int nArg);

// The converters themselves; ConvertCharNN is ByteMapNN over CodeTables(NN).
int ByteMap05(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap06(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap07(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap08(const BYTEMAPTABLES& t, BYTE cur, LPSTR out, BYTE next1);
int ByteMap09(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap12(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap13(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, LPSTR out);
int ByteMap14(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap15(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, BYTE next2, LPSTR out);
int ByteMap16(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap17(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, LPSTR out);
int ByteMap18(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, LPSTR out);
int ByteMap19(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, LPSTR out);
int ByteMap20(const BYTEMAPTABLES& t, BYTE prev1, const BYTE* p, LPSTR out);
int ByteMap21(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ByteMap22(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap23(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap24(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap25(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap26(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap27(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ByteMap29(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ByteMap30(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap31(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap32(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ByteMap33(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ByteMap34(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap35(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ByteMap39(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int nArg);
int ByteMap40(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out);
int ByteMap41(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out);
int ByteMap42(const BYTEMAPTABLES& t, BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, LPSTR out);
int ByteMap43(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, BYTE cur, LPSTR out);
int ByteMap45(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ByteMap51(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap57(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap58(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap59(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap60(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, BYTE next2, LPSTR out);
int ByteMap62(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap63(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out);
int ByteMap65(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap66(const BYTEMAPTABLES& t, BYTE prev1, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap67(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap68(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap69(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap70(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap71(const BYTEMAPTABLES& t, BYTE prev1, const BYTE* p, BYTE next1, LPSTR out);
int ByteMap74(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap75(const BYTEMAPTABLES& t, BYTE cur, LPSTR out);
int ByteMap80(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out);

// Inside a converter: the tables of the set under their own names.
#define USE_TABLES(t)                 \
    [[maybe_unused]] const CCTAB      \
        &lpstrA = (t).lpstrA, \
        &lpstrAa = (t).lpstrAa, \
        &lpstrAaA = (t).lpstrAaA, \
        &lpstrAaAE = (t).lpstrAaAE, \
        &lpstrAa_E = (t).lpstrAa_E, \
        &lpstrAin_Gain = (t).lpstrAin_Gain, \
        &lpstrAlamat = (t).lpstrAlamat, \
        &lpstrAlef = (t).lpstrAlef, \
        &lpstrBigHarf = (t).lpstrBigHarf, \
        &lpstrChSet = (t).lpstrChSet, \
        &lpstrChar = (t).lpstrChar, \
        &lpstrChasban = (t).lpstrChasban, \
        &lpstrChasbanHarf = (t).lpstrChasbanHarf, \
        &lpstrChasbanHarf_B = (t).lpstrChasbanHarf_B, \
        &lpstrChasbanHe = (t).lpstrChasbanHe, \
        &lpstrChasbanTaZa = (t).lpstrChasbanTaZa, \
        &lpstrChasbanTo = (t).lpstrChasbanTo, \
        &lpstrChasbanToNext = (t).lpstrChasbanToNext, \
        &lpstrDobelState = (t).lpstrDobelState, \
        &lpstrDobelState_Ch = (t).lpstrDobelState_Ch, \
        &lpstrDom = (t).lpstrDom, \
        &lpstrDomDar = (t).lpstrDomDar, \
        &lpstrDoubelState = (t).lpstrDoubelState, \
        &lpstrDoubleState = (t).lpstrDoubleState, \
        &lpstrE = (t).lpstrE, \
        &lpstrErab = (t).lpstrErab, \
        &lpstrErab_E = (t).lpstrErab_E, \
        &lpstrErb = (t).lpstrErb, \
        &lpstrErbDoun = (t).lpstrErbDoun, \
        &lpstrFarDoun = (t).lpstrFarDoun, \
        &lpstrFarDounErb = (t).lpstrFarDounErb, \
        &lpstrFarUp = (t).lpstrFarUp, \
        &lpstrFarUpErab = (t).lpstrFarUpErab, \
        &lpstrFar_E = (t).lpstrFar_E, \
        &lpstrFourState = (t).lpstrFourState, \
        &lpstrFourState_Ch = (t).lpstrFourState_Ch, \
        &lpstrGachPaj = (t).lpstrGachPaj, \
        &lpstrHamzeh = (t).lpstrHamzeh, \
        &lpstrHarf_B = (t).lpstrHarf_B, \
        &lpstrHe = (t).lpstrHe, \
        &lpstrLA = (t).lpstrLA, \
        &lpstrLa = (t).lpstrLa, \
        &lpstrLaLe = (t).lpstrLaLe, \
        &lpstrLa_A = (t).lpstrLa_A, \
        &lpstrLa_AE = (t).lpstrLa_AE, \
        &lpstrLa_Aa = (t).lpstrLa_Aa, \
        &lpstrLa_E = (t).lpstrLa_E, \
        &lpstrNewAin_Gain = (t).lpstrNewAin_Gain, \
        &lpstrNewAlef = (t).lpstrNewAlef, \
        &lpstrNewChasban = (t).lpstrNewChasban, \
        &lpstrNewHarf = (t).lpstrNewHarf, \
        &lpstrNewHarf_B = (t).lpstrNewHarf_B, \
        &lpstrNewState = (t).lpstrNewState, \
        &lpstrNext = (t).lpstrNext, \
        &lpstrNextChasban = (t).lpstrNextChasban, \
        &lpstrPerChasban = (t).lpstrPerChasban, \
        &lpstrTaZa = (t).lpstrTaZa, \
        &lpstrTabdilErab = (t).lpstrTabdilErab, \
        &lpstrTabdilHe = (t).lpstrTabdilHe, \
        &lpstrTabdil_Ch = (t).lpstrTabdil_Ch, \
        &lpstrTashdid = (t).lpstrTashdid, \
        &lpstrWithHamzeh = (t).lpstrWithHamzeh, \
        &lpstrYe = (t).lpstrYe, \
        &lpstrYee = (t).lpstrYee, \
        &lpstrZelkErab = (t).lpstrZelkErab, \
        &lpstrZelkGachPaj = (t).lpstrZelkGachPaj;
