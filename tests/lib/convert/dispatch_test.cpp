// The byte search, the code table and the dispatcher: each code reaches its converter with its
// own arguments in its own order.
#include "ccconvch.h"
#include "ccdrive.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A search for 0 matches the string's own terminator: in "abc" it returns 3, the length, and not
// -1. A caller that looks up a next byte at the end of the input must therefore expect 0 to be
// found in every zero-terminated set. Of two equal bytes the first index counts, so 'a' in "aba"
// gives 0.
TEST(IndexOfChar, FindsFirstOccurrenceAndTheTerminator)
{
    EXPECT_EQ(1, IndexOfChar("abc", 'b'));
    EXPECT_EQ(-1, IndexOfChar("abc", 'z'));
    EXPECT_EQ(3, IndexOfChar("abc", 0));
    EXPECT_EQ(0, IndexOfChar("aba", 'a'));
    // Bytes above 127 must compare as unsigned values; taken as signed char on one side only, 250
    // would not match and the result would be -1.
    const BYTE high[] = {200, 250, 0};
    EXPECT_EQ(1, IndexOfChar(high, 250));
}

// Distinct values for every input, so a recorded argument tells where it came from.
const BYTE kPrev3 = 0xA3, kPrev2 = 0xA2, kPrev1 = 0xA1, kCurByte = 0xC0, kNext1 = 0xB1,
           kNext2 = 0xB2, kNext3 = 0xB3;
// These integers differ from each other, from every byte value and from the constants 0 and 1,
// which some kinds pass as arguments of their own. So code 76 records "flags" for 555, while code
// 77 records "1" for its fixed argument.
const int kFlagValue = 555, kArg = 1001, kLastIArg = 1002, kZarMode = 1003, kSymbolFont = 1004;

// The pointers that count as known. Recorded sets all three before each call, and the Name
// overloads compare addresses with them, not contents.
const BYTE* g_p;
char* g_out;
int* g_pFlags;
std::vector<std::string> g_args;

// The overload is chosen by the parameter's type in the converter's signature, so the current byte
// passed by value gives "cur" and a pointer to it gives "p". A value from nowhere known gives a
// name with a question mark, which no expected list contains, so the comparison fails and shows
// its position.
std::string Name(BYTE b)
{
    static const std::map<BYTE, std::string> names = {
        {kPrev3, "prev3"}, {kPrev2, "prev2"}, {kPrev1, "prev1"}, {kCurByte, "cur"},
        {kNext1, "next1"}, {kNext2, "next2"}, {kNext3, "next3"}};
    auto it = names.find(b);
    return it == names.end() ? "byte?" : it->second;
}
std::string Name(const BYTE* p) { return p == g_p ? "p" : "pointer?"; }
std::string Name(char* out) { return out == g_out ? "out" : "buffer?"; }
std::string Name(int* pFlags) { return pFlags == g_pFlags ? "pFlags" : "int pointer?"; }
// Tells the flags passed by value from the pointer to them: 555 gives "flags", the address gives
// "pFlags" through the overload above.
std::string Name(int n)
{
    static const std::map<int, std::string> names = {
        {kFlagValue, "flags"}, {kArg, "nArg"}, {kLastIArg, "nLastIArg"},
        {kZarMode, "bZarMode"}, {kSymbolFont, "bSymbolFont"}, {0, "0"}, {1, "1"}};
    auto it = names.find(n);
    return it == names.end() ? "int?" : it->second;
}

// Only declared, so that a type other than a pointer to a function returning int fails to compile
// instead of recording something meaningless.
template <class F>
struct Recorder;
// Takes the parameter list out of the function pointer type, so Call has exactly the signature of
// the converter it stands in for.
template <class... A>
struct Recorder<int (*)(A...)>
{
    static int Call(A... a)
    {
        // A braced list is evaluated from left to right, so the names land in g_args in parameter
        // order. A plain function call would not promise that order.
        g_args = {Name(a)...};
        return 1;
    }
};

// The cast drops the signature, so the pairs below must be right: CallConverter has to call
// through the type that belongs to the kind, and a wrong pair would call a function through a
// foreign type, which is undefined.
#define REC(kind, type) {kind, (PFNCONVERTER)Recorder<type>::Call}
const std::map<CONVKIND, PFNCONVERTER> kRecorders = {
    REC(CK_CONTEXT_FLAGS, PFNCONTEXT_FLAGS), REC(CK_CONTEXT, PFNCONTEXT),
    REC(CK_CONTEXT_ARG, PFNCONTEXT_ARG), REC(CK_P1_P_N1_N2_ARG, PFNP1_P_N1_N2_ARG),
    REC(CK_CUR, PFNCUR), REC(CK_CUR_N1AFTER, PFNCUR_N1AFTER), REC(CK_P_N1, PFNP_N1),
    REC(CK_P_N1_N2_FLAGS, PFNP_N1_N2_FLAGS), REC(CK_P1_CUR, PFNP1_CUR),
    REC(CK_P_N1_N2, PFNP_N1_N2), REC(CK_CUR_N1, PFNCUR_N1), REC(CK_P1_P, PFNP1_P),
    REC(CK_P1_CUR_N1, PFNP1_CUR_N1), REC(CK_P1_P_N1_FLAGS, PFNP1_P_N1_FLAGS),
    REC(CK_P_N1_N2_ARG, PFNP_N1_N2_ARG), REC(CK_P2_P1_CUR_N1_N2, PFNP2_P1_CUR_N1_N2),
    REC(CK_P3_P2_P1_CUR, PFNP3_P2_P1_CUR), REC(CK_P2_P1_CUR, PFNP2_P1_CUR),
    REC(CK_P1_P_N1_N2, PFNP1_P_N1_N2), REC(CK_P2_P1_CUR_N1, PFNP2_P1_CUR_N1),
    REC(CK_P2_P1_P_N1, PFNP2_P1_P_N1), REC(CK_P1_P_N1_N2_FLAGS, PFNP1_P_N1_N2_FLAGS),
    REC(CK_LASTIARG, PFNLASTIARG), REC(CK_P1_P_N1, PFNP1_P_N1),
    REC(CK_P_N1_FLAGS, PFNP_N1_FLAGS), REC(CK_CUR_N1_FLAGVAL, PFNCUR_N1_FLAGVAL),
    REC(CK_CUR_N1_ONE, PFNCUR_N1_ONE), REC(CK_PRINT, PFNPRINT),
    REC(CK_CUR_FLAGVAL, PFNCUR_FLAGVAL), REC(CK_P2_P1_P_N1_N2, PFNP2_P1_P_N1_N2),
    REC(CK_PLAIN_CUR, PFNPLAIN_CUR), REC(CK_ZAR_CUR_N1_N2_N3, PFNZAR_CUR_N1_N2_N3),
    REC(CK_ZAR_CUR_N1_N2, PFNZAR_CUR_N1_N2), REC(CK_ZAR_P1_P_N1_N2_N3, PFNZAR_P1_P_N1_N2_N3),
    REC(CK_ZAR_P1_CUR_N1_N2, PFNZAR_P1_CUR_N1_N2),
    REC(CK_ZAR_P1_CUR_N1_N2_N3, PFNZAR_P1_CUR_N1_N2_N3),
};

// The argument lists of the code table, as the converters take them.
const char kContextFlags[] = "prev3 prev2 prev1 p next1 next2 next3 out pFlags";
// The names with p hand over a pointer, those with cur only the byte itself; kPlain is this list
// with cur in place of p.
const char kContext[] = "prev3 prev2 prev1 p next1 next2 next3 out";
const char kCur[] = "cur out";
const char kPN1[] = "p next1 out";
const char kCurN1[] = "cur next1 out";
const char kP1Cur[] = "prev1 cur out";
const char kP1CurN1[] = "prev1 cur next1 out";
const char kPlain[] = "prev3 prev2 prev1 cur next1 next2 next3 out";
const char kNone[] = "";

// The position in the array is the code, so an entry added or dropped in the middle shifts every
// later one; the numbers in the comments help to keep count. Small differences matter: code 8
// takes next1 after out, and code 78 gets the flags and then a constant 0.
const char* const kArgsOfCode[CONV_CODES] = {
    /* 0 */ kContextFlags, kContextFlags, kContext,
    "prev3 prev2 prev1 p next1 next2 next3 out nArg", "prev1 p next1 next2 out nArg",
    /* 5 */ kCur, kCur, kCur, "cur out next1", kPN1,
    /* 10 */ "p next1 next2 out pFlags", kPN1, kCur, kP1Cur, kCur,
    /* 15 */ "p next1 next2 out", kCurN1, kP1Cur, kP1Cur, kP1Cur,
    /* 20 */ "prev1 p out", kP1CurN1, kCurN1, kCur, kCurN1,
    /* 25 */ kCurN1, kPN1, kP1CurN1, kNone, kP1CurN1,
    /* 30 */ kCurN1, kCurN1, kP1CurN1, kP1CurN1, kPN1,
    /* 35 */ kP1CurN1, "prev1 p next1 out pFlags", kPN1, "p next1 next2 out pFlags",
    "p next1 next2 out nArg",
    /* 40 */ "prev2 prev1 cur next1 next2 out", "prev2 prev1 cur next1 next2 out",
    "prev3 prev2 prev1 cur out", "prev2 prev1 cur out", "prev1 p next1 next2 out",
    /* 45 */ "prev2 prev1 cur next1 out", kNone, kNone, kNone, kNone,
    /* 50 */ kNone, "prev2 prev1 p next1 out", kNone, "prev1 p next1 next2 out pFlags",
    "prev1 p next1 next2 out pFlags",
    /* 55 */ kPN1, kNone, kCurN1, kCurN1, kCurN1,
    /* 60 */ "p next1 next2 out", kPN1, kCur, kCurN1,
    "prev2 prev1 cur next1 next2 out nLastIArg",
    /* 65 */ kPN1, "prev1 p next1 out", kPN1, kPN1, kPN1,
    /* 70 */ kPN1, "prev1 p next1 out", "p next1 out pFlags", kPN1, kCur,
    /* 75 */ kCur, "cur next1 out flags", "cur next1 out 1", "prev1 cur next1 out flags 0",
    "cur out flags",
    /* 80 */ "prev2 prev1 p next1 next2 out", kContextFlags, kContextFlags, kContextFlags,
    kContext,
    /* 85 */ kContextFlags, kContext, kPlain, kPlain, kPlain,
    /* 90 */ kPlain, kPlain, kPlain, kPlain,
};

// Indexed by code minus 87, so code 90 uses entry 3, the only one that takes p instead of cur.
// Here out comes last.
const char* const kZarArgs[7] = {
    "cur next1 next2 next3 flags bZarMode bSymbolFont out",
    "cur next1 next2 flags bZarMode bSymbolFont out",
    "cur next1 next2 flags bZarMode bSymbolFont out",
    "prev1 p next1 next2 next3 flags bZarMode bSymbolFont out",
    "prev1 cur next1 next2 flags bZarMode bSymbolFont out",
    "cur next1 next2 flags bZarMode bSymbolFont out",
    "prev1 cur next1 next2 next3 flags bZarMode bSymbolFont out",
};

// Runs the real dispatch for the entry's kind but with a recorder in place of the converter, and
// returns the argument names joined by blanks. Only nKind decides the result; the entry's own
// function is not called.
std::string Recorded(const CONVENTRY* pEntry)
{
    // Static, so the recorder's pointers to them stay valid.
    static BYTE input[] = {kCurByte, kNext1, kNext2, kNext3, 0};
    static char out[CONVOUT_STRING];
    static int nFlags;
    // Set again for each call, because kinds that take the flags by value are recognized by this
    // number.
    nFlags = kFlagValue;
    g_p = input;
    g_out = out;
    g_pFlags = &nFlags;
    g_args.clear();
    // A kind without a recorder gives "", which matches only the codes marked kNone; for any other
    // code it fails the comparison.
    auto it = kRecorders.find(pEntry->nKind);
    if (it == kRecorders.end())
        return "";
    CONVENTRY rec = {pEntry->nKind, it->second, NULL};
    EXPECT_EQ(1, CallConverter(rec, kPrev3, kPrev2, kPrev1, input, kNext1, kNext2, kNext3, out,
                               &nFlags, kArg, kLastIArg, kZarMode, kSymbolFont));
    std::string s;
    for (const std::string& a : g_args)
        s += (s.empty() ? "" : " ") + a;
    return s;
}

TEST(ConvertChar, EveryCodeGetsItsArgumentsInOrder)
{
    for (int nCode = 0; nCode < CONV_CODES; nCode++) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        // An entry is expected even for codes that have no converter; the missing converter shows
        // only in the empty argument list.
        const CONVENTRY* pEntry = FindConverter(nCode, 0);
        ASSERT_NE(nullptr, pEntry);
        EXPECT_EQ(kArgsOfCode[nCode], Recorded(pEntry));
    }
}

TEST(ConvertChar, ZarnegarInputSelectsTheSecondSetForCodes87To93)
{
    for (int nCode = 0; nCode < CONV_CODES; nCode++) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        // Below 87 the second set must change nothing, so the same lists are expected as without
        // Zarnegar input.
        const char* pszExpected = nCode >= 87 ? kZarArgs[nCode - 87] : kArgsOfCode[nCode];
        EXPECT_EQ(pszExpected, Recorded(FindConverter(nCode, 1)));
    }
}

TEST(ConvertChar, BuiltCodesReachTheirOwnConverter)
{
    // Function pointers of different types cannot be compared directly, so all are cast to
    // PFNCONVERTER. A swap of two converters with equal signatures, such as 81 and 82, passes the
    // argument tests and is caught only here.
    const std::map<int, PFNCONVERTER> built = {
        {0, (PFNCONVERTER)ConvertChar00},  {1, (PFNCONVERTER)ConvertChar01},
        {2, (PFNCONVERTER)ConvertChar02},  {3, (PFNCONVERTER)ConvertChar03},
        {4, (PFNCONVERTER)ConvertChar04},  {10, (PFNCONVERTER)ConvertChar10},
        {11, (PFNCONVERTER)ConvertChar11}, {36, (PFNCONVERTER)ConvertChar36},
        {37, (PFNCONVERTER)ConvertChar37}, {38, (PFNCONVERTER)ConvertChar38},
        {44, (PFNCONVERTER)ConvertChar44}, {53, (PFNCONVERTER)ConvertChar53},
        {54, (PFNCONVERTER)ConvertChar54}, {61, (PFNCONVERTER)ConvertChar61},
        {64, (PFNCONVERTER)ConvertChar64}, {72, (PFNCONVERTER)ConvertChar72},
        {73, (PFNCONVERTER)ConvertChar73}, {76, (PFNCONVERTER)ConvertChar76},
        {77, (PFNCONVERTER)ConvertChar77}, {78, (PFNCONVERTER)ConvertChar78},
        {79, (PFNCONVERTER)ConvertChar79}, {81, (PFNCONVERTER)ConvertChar81},
        {82, (PFNCONVERTER)ConvertChar82}, {83, (PFNCONVERTER)ConvertChar83},
        {84, (PFNCONVERTER)ConvertChar84}, {85, (PFNCONVERTER)ConvertChar85},
        {86, (PFNCONVERTER)ConvertChar86},
    };
    for (const auto& b : built)
        EXPECT_EQ(b.second, FindConverter(b.first, 0)->pfn) << "code " << b.first;
}

TEST(ConvertChar, CodesWithoutConverterReturnAtOnceAndTouchNothing)
{
    // -1, 94 and 1000 lie outside the table; the others are the codes marked kNone in kArgsOfCode.
    // Both sorts must return 0 and leave the output and the flags as they were.
    const int codes[] = {-1, 28, 46, 47, 48, 49, 50, 52, 56, 94, 1000};
    for (int nCode : codes) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        BYTE input[] = {'a', 'b', 0};
        char out[8] = "keep";
        int nFlags = 0;
        EXPECT_EQ(0, ConvertChar(32, 32, 32, input, 'b', 0, 0, out, nCode, &nFlags, 0));
        EXPECT_STREQ("keep", out);
        EXPECT_EQ(0, nFlags);
    }
}

TEST(ConvertChar, StringConversionWithAnUnknownCodeEnds)
{
    // A count of 0 moves nothing forward, so the driver must give up after a single call instead
    // of asking for the same byte again. 94 is the first code past the table, 52 lies inside it
    // without a converter.
    DriveStats stats;
    EXPECT_EQ("", DriveString("some text", 94, DriveArgs(), &stats));
    EXPECT_EQ(1, stats.nCalls);
    EXPECT_EQ("", DriveString("some text", 52, DriveArgs(), &stats));
    EXPECT_EQ(1, stats.nCalls);
}

// A converter that asks for more bytes than are left stops at the terminating 0.
int g_nAsked;
// Ignores its input and returns whatever count the test has set; the parameters must match the
// signature of CK_P_N1, under which it is entered below.
int AskFor(const BYTE* p, BYTE next1, LPSTR out)
{
    out[0] = 0;
    return g_nAsked;
}

TEST(ConvertChar, CountsPastTheEndOfTheInputAreClamped)
{
    CONVENTRY e = {CK_P_N1, (PFNCONVERTER)AskFor, NULL};
    struct { const char* input; int nAsked; int nExpected; } cases[] = {
        {"a", 2, 1}, {"ab", 5, 2}, {"abcdef", 5, 5}, {"abc", 3, 3}, {"abc", 1, 1}, {"ab", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        g_nAsked = c.nAsked;
        // The clamp is the dispatcher's; emulate one code with the test converter.
        const BYTE* p = (const BYTE*)c.input;
        char out[CONVOUT_STRING];
        int nFlags = 0;
        // CallConverter hands the converter's count back unchanged, and ClampCount then cuts it at
        // the terminating 0. For "ab" with 5 asked, n is 5 and the clamped count 2; for "abcdef"
        // with 5 asked, both are 5.
        int n = CallConverter(e, 32, 32, 32, p, p[1], 0, 0, out, &nFlags, 0, 0, 0, 0);
        EXPECT_EQ(c.nAsked, n);
        EXPECT_EQ(c.nExpected, ClampCount(p, n));
    }
}

} // namespace
