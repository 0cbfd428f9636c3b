// ccmaptab.cpp - the table sets of the byte-map converters: each code's generated tables, the
// converters of the code table over them, and one entry that runs any of them over other tables.
#include "ccmaptab.h"
#include "zelk_tables.h"
#include <array>

namespace {

// Keeps one set of tables for each byte-map code and connects it with the routine that reads it.
// CodeTables builds all the sets through this function at its first call and hands out references
// to them. ConvertByteMap picks a routine by code number and runs it over the tables its caller
// passes, while the ConvertChar functions run one fixed routine over that code's own set. Adding a
// code takes a case here, a case in ConvertByteMap and a ConvertChar function, all with the same
// number.
BYTEMAPTABLES MakeTables(int nCode)
{
    // Starts with every slot empty, and a code without a case returns the set that way.
    // IsByteMapCode relies on this.
    BYTEMAPTABLES t = {};
// Each ZELK_TABLES macro is handed SLOT to apply to its tables. The slot is found by the table's
// name, so a table can be filled in only if BYTEMAPTABLES has a member of that name.
#define SLOT(ns, name, count) t.name = CCTAB{ ns::name, count, TRUE };
    // The cases must match those of ConvertByteMap. A code listed only here would pass
    // IsByteMapCode and then convert nothing; one listed only there would run over empty tables.
    switch (nCode) {
    case 5:
        ZELK_TABLES_Code05(SLOT)
        break;
    case 6:
        ZELK_TABLES_Code06(SLOT)
        break;
    case 7:
        ZELK_TABLES_Code07(SLOT)
        break;
    case 8:
        ZELK_TABLES_Code08(SLOT)
        break;
    case 9:
        ZELK_TABLES_Code09(SLOT)
        break;
    case 12:
        ZELK_TABLES_Code12(SLOT)
        break;
    case 13:
        ZELK_TABLES_Code13(SLOT)
        break;
    case 14:
        ZELK_TABLES_Code14(SLOT)
        break;
    case 15:
        ZELK_TABLES_Code15(SLOT)
        break;
    case 16:
        ZELK_TABLES_Code16(SLOT)
        break;
    case 17:
        ZELK_TABLES_Code17(SLOT)
        break;
    case 18:
        ZELK_TABLES_Code18(SLOT)
        break;
    case 19:
        ZELK_TABLES_Code19(SLOT)
        break;
    case 20:
        ZELK_TABLES_Code20(SLOT)
        break;
    case 21:
        ZELK_TABLES_Code21(SLOT)
        break;
    case 22:
        ZELK_TABLES_Code22(SLOT)
        break;
    case 23:
        ZELK_TABLES_Code23(SLOT)
        break;
    case 24:
        ZELK_TABLES_Code24(SLOT)
        break;
    case 25:
        ZELK_TABLES_Code25(SLOT)
        break;
    case 26:
        ZELK_TABLES_Code26(SLOT)
        break;
    case 27:
        ZELK_TABLES_Code27(SLOT)
        break;
    case 29:
        ZELK_TABLES_Code29(SLOT)
        break;
    case 30:
        ZELK_TABLES_Code30(SLOT)
        break;
    case 31:
        ZELK_TABLES_Code31(SLOT)
        break;
    case 32:
        ZELK_TABLES_Code32(SLOT)
        break;
    case 33:
        ZELK_TABLES_Code33(SLOT)
        break;
    case 34:
        ZELK_TABLES_Code34(SLOT)
        break;
    case 35:
        ZELK_TABLES_Code35(SLOT)
        break;
    case 39:
        ZELK_TABLES_Code39(SLOT)
        break;
    case 40:
        ZELK_TABLES_Code40(SLOT)
        break;
    case 41:
        ZELK_TABLES_Code41(SLOT)
        break;
    case 42:
        ZELK_TABLES_Code42(SLOT)
        break;
    case 43:
        ZELK_TABLES_Code43(SLOT)
        break;
    case 45:
        ZELK_TABLES_Code45(SLOT)
        break;
    case 51:
        ZELK_TABLES_Code51(SLOT)
        break;
    case 57:
        ZELK_TABLES_Code57(SLOT)
        break;
    case 58:
        ZELK_TABLES_Code58(SLOT)
        break;
    case 59:
        ZELK_TABLES_Code59(SLOT)
        break;
    case 60:
        ZELK_TABLES_Code60(SLOT)
        break;
    case 62:
        ZELK_TABLES_Code62(SLOT)
        break;
    case 63:
        ZELK_TABLES_Code63(SLOT)
        break;
    case 65:
        ZELK_TABLES_Code65(SLOT)
        break;
    case 66:
        ZELK_TABLES_Code66(SLOT)
        break;
    case 67:
        ZELK_TABLES_Code67(SLOT)
        break;
    case 68:
        ZELK_TABLES_Code68(SLOT)
        break;
    case 69:
        ZELK_TABLES_Code69(SLOT)
        break;
    case 70:
        ZELK_TABLES_Code70(SLOT)
        break;
    case 71:
        ZELK_TABLES_Code71(SLOT)
        break;
    case 74:
        ZELK_TABLES_Code74(SLOT)
        break;
    case 75:
        ZELK_TABLES_Code75(SLOT)
        break;
    case 80:
        ZELK_TABLES_Code80(SLOT)
        break;
    }
#undef SLOT
    return t;
}

} // namespace

// The reference stays valid after the call, since both the array and the empty set are static. A
// number outside 0 to 93 gets the empty set, so callers need no range check of their own.
const BYTEMAPTABLES& CodeTables(int nCode)
{
    // The initializer runs once, at the first call, and C++ makes other threads wait for it. Later
    // calls only index the array.
    static const std::array<BYTEMAPTABLES, 94> aTables = [] {
        std::array<BYTEMAPTABLES, 94> a;
        // This nCode is the loop's own and hides the parameter, so the sets do not depend on which
        // code was asked for first. The limit 94 also stands in the array type and in the range
        // test below; a code of 94 or more needs all of them raised.
        for (int nCode = 0; nCode < 94; nCode++)
            a[(size_t)nCode] = MakeTables(nCode);
        return a;
    }();
    static const BYTEMAPTABLES none = {};
    // The range is tested before the cast, because a negative number would become a huge index.
    return nCode >= 0 && nCode < 94 ? aTables[(size_t)nCode] : none;
}

BOOL IsByteMapCode(int nCode)
{
    // Code 11 has no case in MakeTables, so its lpstrChSet is empty and the answer is FALSE; the
    // same holds for -1 or 200, which get the empty set.
    return CodeTables(nCode).lpstrChSet.p != NULL;
}

// nCode chooses only the routine; the bytes written depend on t. A caller with its own tables must
// fill the ones that the routine for nCode reads, as nothing here checks them. prev1 and next1 are
// the nearest neighbours, and higher numbers lie further away.
int ConvertByteMap(const BYTEMAPTABLES& t, int nCode, BYTE prev3, BYTE prev2, BYTE prev1,
                   const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int nArg)
{
    switch (nCode) {
    case 5:
        return ByteMap05(t, *p, out);
    case 6:
        return ByteMap06(t, *p, out);
    case 7:
        return ByteMap07(t, *p, out);
    case 8:
        return ByteMap08(t, *p, out, next1);
    case 9:
        return ByteMap09(t, p, next1, out);
    case 12:
        return ByteMap12(t, *p, out);
    case 13:
        // The previous byte comes before the byte to convert. Both are BYTE, so the compiler would
        // not notice if they were exchanged.
        return ByteMap13(t, prev1, *p, out);
    case 14:
        return ByteMap14(t, *p, out);
    case 15:
        return ByteMap15(t, p, next1, next2, out);
    case 16:
        return ByteMap16(t, *p, next1, out);
    case 17:
        return ByteMap17(t, prev1, *p, out);
    case 18:
        return ByteMap18(t, prev1, *p, out);
    case 19:
        return ByteMap19(t, prev1, *p, out);
    case 20:
        return ByteMap20(t, prev1, p, out);
    case 21:
        return ByteMap21(t, prev1, *p, next1, out);
    case 22:
        return ByteMap22(t, *p, next1, out);
    case 23:
        return ByteMap23(t, *p, out);
    case 24:
        return ByteMap24(t, *p, next1, out);
    case 25:
        return ByteMap25(t, *p, next1, out);
    case 26:
        return ByteMap26(t, p, next1, out);
    case 27:
        return ByteMap27(t, prev1, *p, next1, out);
    case 29:
        return ByteMap29(t, prev1, *p, next1, out);
    case 30:
        return ByteMap30(t, *p, next1, out);
    case 31:
        return ByteMap31(t, *p, next1, out);
    case 32:
        return ByteMap32(t, prev1, *p, next1, out);
    case 33:
        return ByteMap33(t, prev1, *p, next1, out);
    case 34:
        return ByteMap34(t, p, next1, out);
    case 35:
        return ByteMap35(t, prev1, *p, next1, out);
    case 39:
        // The one routine here that is given nArg; for the other codes its value has no effect.
        return ByteMap39(t, p, next1, next2, out, nArg);
    case 40:
        // Two neighbours on each side are passed in text order, with the byte to convert in the
        // middle.
        return ByteMap40(t, prev2, prev1, *p, next1, next2, out);
    case 41:
        return ByteMap41(t, prev2, prev1, *p, next1, next2, out);
    case 42:
        // The one routine that looks three bytes back, and the reason why prev3 is a parameter at
        // all.
        return ByteMap42(t, prev3, prev2, prev1, *p, out);
    case 43:
        return ByteMap43(t, prev2, prev1, *p, out);
    case 45:
        return ByteMap45(t, prev2, prev1, *p, next1, out);
    case 51:
        return ByteMap51(t, prev2, prev1, p, next1, out);
    case 57:
        return ByteMap57(t, *p, next1, out);
    case 58:
        return ByteMap58(t, *p, next1, out);
    case 59:
        return ByteMap59(t, *p, next1, out);
    case 60:
        // next2 is needed because a mark may stand between a big letter and the byte that decides
        // its form.
        return ByteMap60(t, p, next1, next2, out);
    case 62:
        return ByteMap62(t, *p, out);
    case 63:
        return ByteMap63(t, *p, next1, out);
    case 65:
        return ByteMap65(t, p, next1, out);
    case 66:
        return ByteMap66(t, prev1, p, next1, out);
    case 67:
        return ByteMap67(t, p, next1, out);
    case 68:
        return ByteMap68(t, p, next1, out);
    case 69:
        return ByteMap69(t, p, next1, out);
    case 70:
        return ByteMap70(t, p, next1, out);
    case 71:
        return ByteMap71(t, prev1, p, next1, out);
    case 74:
        return ByteMap74(t, *p, out);
    case 75:
        return ByteMap75(t, *p, out);
    case 80:
        return ByteMap80(t, prev2, prev1, p, next1, next2, out);
    }
    // 0 means that no byte was used and out was not touched. A caller that moves on by the result
    // would stay on the same byte, so the code should be tested with IsByteMapCode beforehand.
    return 0;
}

// The pattern of the functions from here on: fetch the code's own set, run its routine and pass
// the count back unchanged. The number stands in the function name, the CodeTables argument and
// the routine name; if they differ the code still compiles, but converts with another code's
// tables.
int ConvertChar05(BYTE cur, LPSTR out)
{
    return ByteMap05(CodeTables(5), cur, out);
}

int ConvertChar06(BYTE cur, LPSTR out)
{
    return ByteMap06(CodeTables(6), cur, out);
}

int ConvertChar07(BYTE cur, LPSTR out)
{
    return ByteMap07(CodeTables(7), cur, out);
}

// next1 comes after out here, unlike in the functions that take it right behind the byte.
int ConvertChar08(BYTE cur, LPSTR out, BYTE next1)
{
    return ByteMap08(CodeTables(8), cur, out, next1);
}

int ConvertChar09(const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap09(CodeTables(9), p, next1, out);
}

int ConvertChar12(BYTE cur, LPSTR out)
{
    return ByteMap12(CodeTables(12), cur, out);
}

int ConvertChar13(BYTE prev1, BYTE cur, LPSTR out)
{
    return ByteMap13(CodeTables(13), prev1, cur, out);
}

int ConvertChar14(BYTE cur, LPSTR out)
{
    return ByteMap14(CodeTables(14), cur, out);
}

int ConvertChar15(const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    return ByteMap15(CodeTables(15), p, next1, next2, out);
}

int ConvertChar16(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap16(CodeTables(16), cur, next1, out);
}

int ConvertChar17(BYTE prev1, BYTE cur, LPSTR out)
{
    return ByteMap17(CodeTables(17), prev1, cur, out);
}

int ConvertChar18(BYTE prev1, BYTE cur, LPSTR out)
{
    return ByteMap18(CodeTables(18), prev1, cur, out);
}

int ConvertChar19(BYTE prev1, BYTE cur, LPSTR out)
{
    return ByteMap19(CodeTables(19), prev1, cur, out);
}

int ConvertChar20(BYTE prev1, const BYTE* p, LPSTR out)
{
    return ByteMap20(CodeTables(20), prev1, p, out);
}

// The byte stands between its two neighbours, all three of type BYTE, so their order has to be
// checked by eye.
int ConvertChar21(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap21(CodeTables(21), prev1, cur, next1, out);
}

int ConvertChar22(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap22(CodeTables(22), cur, next1, out);
}

int ConvertChar23(BYTE cur, LPSTR out)
{
    return ByteMap23(CodeTables(23), cur, out);
}

int ConvertChar24(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap24(CodeTables(24), cur, next1, out);
}

int ConvertChar25(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap25(CodeTables(25), cur, next1, out);
}

int ConvertChar26(const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap26(CodeTables(26), p, next1, out);
}

int ConvertChar27(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap27(CodeTables(27), prev1, cur, next1, out);
}

int ConvertChar29(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap29(CodeTables(29), prev1, cur, next1, out);
}

int ConvertChar30(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap30(CodeTables(30), cur, next1, out);
}

int ConvertChar31(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap31(CodeTables(31), cur, next1, out);
}

int ConvertChar32(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap32(CodeTables(32), prev1, cur, next1, out);
}

int ConvertChar33(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap33(CodeTables(33), prev1, cur, next1, out);
}

int ConvertChar34(const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap34(CodeTables(34), p, next1, out);
}

int ConvertChar35(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap35(CodeTables(35), prev1, cur, next1, out);
}

// nArg goes through unchanged; this is the only function of the group with such an argument.
int ConvertChar39(const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int nArg)
{
    return ByteMap39(CodeTables(39), p, next1, next2, out, nArg);
}

int ConvertChar40(BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out)
{
    return ByteMap40(CodeTables(40), prev2, prev1, cur, next1, next2, out);
}

int ConvertChar41(BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out)
{
    return ByteMap41(CodeTables(41), prev2, prev1, cur, next1, next2, out);
}

// Looks backwards only, so the bytes that follow have no influence on the result.
int ConvertChar42(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, LPSTR out)
{
    return ByteMap42(CodeTables(42), prev3, prev2, prev1, cur, out);
}

int ConvertChar43(BYTE prev2, BYTE prev1, BYTE cur, LPSTR out)
{
    return ByteMap43(CodeTables(43), prev2, prev1, cur, out);
}

int ConvertChar45(BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap45(CodeTables(45), prev2, prev1, cur, next1, out);
}

int ConvertChar51(BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap51(CodeTables(51), prev2, prev1, p, next1, out);
}

int ConvertChar57(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap57(CodeTables(57), cur, next1, out);
}

// out needs room for four bytes, because the single byte 242 is written as a sequence of four.
int ConvertChar58(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap58(CodeTables(58), cur, next1, out);
}

// Compared with code 57, the set also supplies lpstrAlamat, whose bytes are dropped. A 65 in
// lpstrLa with 241 after it gives 38 here and 73 there.
int ConvertChar59(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap59(CodeTables(59), cur, next1, out);
}

// One call can write three bytes and use two, so the input and output positions must be moved
// separately.
int ConvertChar60(const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    return ByteMap60(CodeTables(60), p, next1, next2, out);
}

// Takes no neighbours: what a byte becomes is the same wherever it stands in the text.
int ConvertChar62(BYTE cur, LPSTR out)
{
    return ByteMap62(CodeTables(62), cur, out);
}

int ConvertChar63(BYTE cur, BYTE next1, LPSTR out)
{
    return ByteMap63(CodeTables(63), cur, next1, out);
}

// Codes 65 and 68 use the same steps, except that 65 also writes 138 as two bytes.
int ConvertChar65(const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap65(CodeTables(65), p, next1, out);
}

// prev1 matters even though it was converted before: it selects the joined forms, so the caller
// has to keep it.
int ConvertChar66(BYTE prev1, const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap66(CodeTables(66), prev1, p, next1, out);
}

int ConvertChar67(const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap67(CodeTables(67), p, next1, out);
}

int ConvertChar68(const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap68(CodeTables(68), p, next1, out);
}

int ConvertChar69(const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap69(CodeTables(69), p, next1, out);
}

// Some bytes give no output at all, so the result can be shorter than the input.
int ConvertChar70(const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap70(CodeTables(70), p, next1, out);
}

// Takes the same arguments as code 66, but reads the marker the other way round, so the two cannot
// stand in for each other.
int ConvertChar71(BYTE prev1, const BYTE* p, BYTE next1, LPSTR out)
{
    return ByteMap71(CodeTables(71), prev1, p, next1, out);
}

int ConvertChar74(BYTE cur, LPSTR out)
{
    return ByteMap74(CodeTables(74), cur, out);
}

int ConvertChar75(BYTE cur, LPSTR out)
{
    return ByteMap75(CodeTables(75), cur, out);
}

// Two bytes are needed on each side because one mark may stand between a letter and the neighbour
// it joins.
int ConvertChar80(BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    return ByteMap80(CodeTables(80), prev2, prev1, p, next1, next2, out);
}
