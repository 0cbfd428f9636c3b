// The rules of every byte-map code over small tables of the test's own: their order, what they
// write and consume, and the neighbours they look at, whatever the code's layout.
#include "ccmaptab.h"
#include "cctest.h"

#include <deque>

namespace {

// A table set under construction; its strings live as long as it does.
class Tables
{
public:
    // The map writes b + 1 for every byte but 0 and 255 (255 writes 1), so that a mapped byte is
    // told from one passed on. nCount: the bytes the map covers.
    explicit Tables(int nCount = 256)
    {
        // One byte more than the map covers, left 0 as a terminator. With nCount 244 the last
        // mapped byte is 243, byte 244 reads the 0, and 250 lies outside the string, so the rules
        // below can tell "end of the map" from "beyond the map".
        std::string m(size_t(nCount) + 1, '\0');
        for (int b = 1; b < nCount; b++)
            m[size_t(b)] = (char)(b == 255 ? 1 : b + 1);
        Keep(&BYTEMAPTABLES::lpstrChSet, m, nCount);
    }
    // Fills one table, named by a pointer to its member, and returns the set so that calls can be
    // chained. The order of the bytes matters: many rules find a byte in one table and write the
    // entry at the same index of another.
    Tables& Set(CCTAB BYTEMAPTABLES::*slot, std::initializer_list<int> bytes)
    {
        std::string s;
        for (int b : bytes)
            s += (char)b;
        // The stored string ends in a 0 that the length passed on does not count.
        return Keep(slot, s + '\0', (int)bytes.size());
    }
    // The tables point into this object's strings, so the reference must not outlive it. A
    // temporary set built inside a call to Expect lasts until that call returns.
    const BYTEMAPTABLES& Get() const { return m_t; }

private:
    // Stores the string first and then points the slot at the stored copy, since s itself may be a
    // temporary. Filling a slot twice leaves the later table in force; the earlier string just
    // stays in the deque.
    Tables& Keep(CCTAB BYTEMAPTABLES::*slot, const std::string& s, int n)
    {
        m_strings.push_back(s);
        m_t.*slot = CCTAB{ (const BYTE*)m_strings.back().data(), n, FALSE };
        return *this;
    }
    // Slots that are not set hold a null pointer and length 0. A copy of the object would still
    // point to the strings of the original, so sets are handed on by reference.
    BYTEMAPTABLES m_t = {};
    // A deque, because push_back leaves its existing elements where they are. In a vector that
    // grows, short strings would move together with their characters, and the pointers already
    // stored in m_t would dangle.
    std::deque<std::string> m_strings;
};

// Repeats the constructor's formula, so the two must change together. It knows nothing of nCount
// and holds just for bytes that the map covers.
int M(int b) { return b == 0 ? 0 : b == 255 ? 1 : b + 1; }  // the map of Tables

// One expectation: the call is made at in[nPos], and the bytes before and after that place are its
// neighbours. out is compared as a C string, so it cannot hold a 0, and nCount is the number of
// input bytes the call reports as consumed.
struct Rule
{
    const char* what;
    std::string in;
    size_t nPos;
    std::string out;
    int nCount;
};

// One position of the input, with the dispatcher's context: blanks before the input, 0 after.
void Expect(int nCode, const Tables& t, const std::vector<Rule>& rules, int nArg = 0)
{
    for (const Rule& r : rules) {
        const BYTE* s = (const BYTE*)r.in.c_str();
        const BYTE* p = s + r.nPos;
        BYTE prev1 = r.nPos >= 1 ? p[-1] : 32, prev2 = r.nPos >= 2 ? p[-2] : 32, prev3 = r.nPos >= 3 ? p[-3] : 32;
        // next2 is read just when next1 is not 0, so a position on the last byte never reads past
        // the terminator.
        BYTE next1 = p[0] ? p[1] : 0, next2 = next1 ? p[2] : 0;
        char out[16];
        // Filled with 'x' so that a skipped byte passes only if the converter itself writes the
        // terminator for an empty result.
        memset(out, 'x', sizeof out);
        // Called without the dispatcher, so the count is the rule's own and is not cut at the end
        // of the input.
        int n = ConvertByteMap(t.Get(), nCode, prev3, prev2, prev1, p, next1, next2, out, nArg);
        EXPECT_EQ(r.out, std::string(out)) << "code " << nCode << ": " << r.what;
        EXPECT_EQ(r.nCount, n) << "code " << nCode << ": " << r.what;
    }
}

using T = BYTEMAPTABLES;
std::string S(std::initializer_list<int> bytes) { return Bytes(bytes); }
std::string O(int b) { return Out(b); }

// Letters of the tests' tables: bytes that no rule names by value.
const int A = 0xA1, B = 0xA2, C = 0xA3, D = 0xA4, E = 0xA5, F = 0xA6, G = 0xA7, H = 0xA8;
// MARK and MARK2 stand in for vowel marks in lpstrErab and similar tables. For codes 57 to 60 X
// may fill lpstrYee, but that is a table of bytes to write, so X is still not matched as input.
const int MARK = 0x05, MARK2 = 0x06, X = 0xB0;  // X is in no table

TEST(ByteMapRules, EveryCodeIsReachedWithItsTables)
{
    for (int nCode = 0; nCode < 94; nCode++) {
        if (!IsByteMapCode(nCode))
            continue;
        // The generated tables through the entry give what the code table's converter gives (the
        // last byte left out: the dispatcher stops a count at the end of the input).
        std::string in = S({ 0xC1, 0xE8, 0x90, 177, 'a', 0xF1, 0xCB, 0x20 });
        // Runs both ways at every position but the last, so that the bytes meet as previous,
        // current and next ones. Text and count must agree at each position.
        for (size_t i = 0; i + 1 < in.size(); i++) {
            OneCall r = CallAt(in, i, nCode);
            const BYTE* p = (const BYTE*)in.c_str() + i;
            char out[16] = {};
            // Builds the neighbours as Expect does: a blank for a place before the input, 0 after
            // its end.
            int n = ConvertByteMap(CodeTables(nCode), nCode, i > 2 ? p[-3] : 32, i > 1 ? p[-2] : 32,
                                   i > 0 ? p[-1] : 32, p, p[1], p[1] ? p[2] : 0, out, 0);
            EXPECT_EQ(r.out, std::string(out)) << "code " << nCode << " at " << i;
            EXPECT_EQ(r.nCount, n) << "code " << nCode << " at " << i;
        }
    }
    // Codes with converters of another kind must not be taken for byte-map codes.
    EXPECT_FALSE(IsByteMapCode(1));
    EXPECT_FALSE(IsByteMapCode(52));
}

TEST(ByteMapRules, PlainMapsAndSkips)
{
    // The second mark is used, so that a rule which looked at the first entry alone would fail.
    for (int nCode : { 5, 6, 7 }) {
        Tables t;
        t.Set(&T::lpstrErab, { MARK, MARK2 });
        Expect(nCode, t, { { "skipped", S({ MARK2, A }), 0, "", 1 }, { "mapped", S({ A }), 0, O(M(A)), 1 } });
    }
    // The map covers 0 to 243: 244 meets the terminator and writes nothing, while 250 is passed on
    // unchanged.
    Tables t14(244);
    Expect(14, t14, { { "mapped", S({ A }), 0, O(M(A)), 1 }, { "end of the map", S({ 244 }), 0, "", 1 },
                      { "beyond the map", S({ 250 }), 0, O(250), 1 } });
    Tables t23;
    Expect(23, t23, { { "210", S({ 210 }), 0, "", 1 }, { "211", S({ 211 }), 0, "", 1 },
                      { "mapped", S({ 212 }), 0, O(M(212)), 1 } });
    Tables t74(251);
    t74.Set(&T::lpstrAlamat, { A });
    Expect(74, t74, { { "sign", S({ A }), 0, "", 1 }, { "map", S({ B }), 0, O(M(B)), 1 },
                      { "end of the map", S({ 251 }), 0, "", 1 } });
    // C is entry 1 of lpstrDomDar, so its map entry is followed by entry 1 of lpstrDom, which is
    // E. The index, not the letter, picks the tail.
    Tables t75(251);
    t75.Set(&T::lpstrAlamat, { A }).Set(&T::lpstrDomDar, { B, C }).Set(&T::lpstrDom, { D, E });
    Expect(75, t75, { { "sign", S({ A }), 0, "", 1 }, { "tailed", S({ C }), 0, S({ M(C), E }), 1 },
                      { "map", S({ X }), 0, O(M(X)), 1 } });
}

TEST(ByteMapRules, ExpansionsAndNeighbourTests)
{
    // A ligature is written as its map entry and then the entries of lpstrAa and lpstrA at its
    // index. A mark behind it goes after the map entry and is consumed too: B at index 2 with MARK
    // gives M(B), M(MARK), E, H. Byte 235 is in the same table but writes just the lpstrAa part
    // and leaves the mark alone.
    Tables t8;
    t8.Set(&T::lpstrLa, { A, 235, B }).Set(&T::lpstrAa, { C, D, E }).Set(&T::lpstrA, { F, G, H })
        .Set(&T::lpstrErab, { MARK });
    Expect(8, t8, { { "tail", S({ 208 }), 0, "", 1 }, { "tail 210", S({ 210 }), 0, "", 1 },
                    { "235", S({ 235, MARK }), 0, S({ M(235), D }), 1 },
                    { "ligature and mark", S({ B, MARK }), 0, S({ M(B), M(MARK), E, H }), 2 },
                    { "ligature", S({ A, X }), 0, S({ M(A), C, F }), 1 },
                    { "ligature at the end", S({ A }), 0, S({ M(A), C, F }), 1 } });
    // 130 merges with a following 12 into 138 and consumes both; without the 12 it is mapped like
    // another letter.
    Tables t9;
    t9.Set(&T::lpstrErab, { MARK });
    Expect(9, t9, { { "mark", S({ MARK }), 0, "", 1 }, { "130 12", S({ 130, 12 }), 0, O(138), 2 },
                    { "130 alone", S({ 130 }), 0, O(M(130)), 1 }, { "237", S({ 237 }), 0, S({ M(237), 142 }), 1 },
                    { "238", S({ 238 }), 0, S({ M(238), 141 }), 1 } });
    Tables t12(244);
    t12.Set(&T::lpstrChar, { A }).Set(&T::lpstrLa, { B, C }).Set(&T::lpstrAa, { D, E });
    Expect(12, t12, { { "skip", S({ A }), 0, "", 1 }, { "two bytes", S({ C }), 0, S({ M(C), E }), 1 },
                      { "map", S({ X }), 0, O(M(X)), 1 }, { "beyond the map", S({ 246 }), 0, O(246), 1 } });
    // The place in lpstrAa decides the second byte written, by groups of places: the first gives
    // 203, the third 210, the fifth 241, the sixth 204, the eighth 209 and the thirteenth 211. The
    // input byte behind is consumed without being looked up, so X vanishes and the count is 2.
    Tables t13(244);
    t13.Set(&T::lpstrErab, { MARK, MARK2 }).Set(&T::lpstrChar, { A }).Set(&T::lpstrFarUpErab, { C, D })
        .Set(&T::lpstrAa, { 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D })
        .Set(&T::lpstrYe, { E });
    Expect(13, t13, { { "raised mark", S({ A, MARK2 }), 1, O(D), 1 },
                      { "mark elsewhere", S({ X, MARK2 }), 1, O(M(MARK2)), 1 },
                      { "first pair", S({ 0x81, X }), 0, S({ M(0x81), 203 }), 2 },
                      { "fifth", S({ 0x85, X }), 0, S({ M(0x85), 241 }), 2 },
                      { "sixth", S({ 0x86, X }), 0, S({ M(0x86), 204 }), 2 },
                      { "eighth", S({ 0x88, X }), 0, S({ M(0x88), 209 }), 2 },
                      { "thirteenth", S({ 0x8D, X }), 0, S({ M(0x8D), 211 }), 2 },
                      { "third", S({ 0x83, X }), 0, S({ M(0x83), 210 }), 2 },
                      { "yeh", S({ E, X }), 0, S({ M(E), 208 }), 2 } });
    // A big letter gets the extension 254 when a letter follows, but not before 65. A mark between
    // them is written before the extension and consumed. At the end of the input there is no
    // extension, and the mark is left to the next call, so the count is 1.
    Tables t15(244);
    t15.Set(&T::lpstrChar, { A }).Set(&T::lpstrBigHarf, { B }).Set(&T::lpstrErab, { MARK })
        .Set(&T::lpstrErb, { C }).Set(&T::lpstrLa, { D }).Set(&T::lpstrAa, { E });
    Expect(15, t15, { { "skip", S({ A }), 0, "", 1 }, { "big before a letter", S({ B, 66 }), 0, S({ M(B), 254 }), 1 },
                      { "big before 65", S({ B, 65 }), 0, O(M(B)), 1 },
                      { "big, mark, letter", S({ B, MARK, 66 }), 0, S({ M(B), M(MARK), 254 }), 2 },
                      { "big, mark, end", S({ B, MARK }), 0, O(M(B)), 1 },
                      { "mark written after 248", S({ C }), 0, S({ 248, M(C) }), 1 },
                      { "two bytes", S({ D }), 0, S({ M(D), E }), 1 } });
    // 249 takes its final form 246 when a sign or the end of the input follows; a letter behind it
    // keeps the map entry.
    Tables t16;
    t16.Set(&T::lpstrDomDar, { A, B }).Set(&T::lpstrDom, { C, D }).Set(&T::lpstrAlamat, { E });
    Expect(16, t16, { { "tail", S({ B }), 0, S({ M(B), D }), 1 }, { "249 before a sign", S({ 249, E }), 0, O(246), 1 },
                      { "249 at the end", S({ 249 }), 0, O(246), 1 }, { "249 before a letter", S({ 249, X }), 0, O(M(249)), 1 } });
    // These three codes share their rules and differ in the byte written for a joined 249. Here
    // the previous byte decides, where code 16 looked at the next one.
    const std::pair<int, int> formed[] = { { 17, 244 }, { 18, 250 }, { 20, 248 } };
    for (auto [nCode, nForm] : formed) {
        Tables t;
        t.Set(&T::lpstrDomDar, { A }).Set(&T::lpstrDom, { C }).Set(&T::lpstrPerChasban, { E });
        Expect(nCode, t, { { "tail", S({ A }), 0, S({ M(A), C }), 1 }, { "249 joined", S({ E, 249 }), 1, O(nForm), 1 },
                           { "249 alone", S({ X, 249 }), 1, O(M(249)), 1 } });
    }
    // lpstrChasban is compared with the mapped previous byte, not the raw one. E is 0xA5 and maps
    // to 0xA6, which is in the table, so B becomes D; a raw 0xA6 maps to 0xA7 and does not join.
    Tables t19;
    t19.Set(&T::lpstrAin_Gain, { A, B }).Set(&T::lpstrNewAin_Gain, { C, D }).Set(&T::lpstrChasban, { M(E) });
    Expect(19, t19, { { "139", S({ 139 }), 0, "", 1 }, { "joined by the mapped byte", S({ E, B }), 1, O(D), 1 },
                      { "after a byte that maps elsewhere", S({ M(E), B }), 1, O(M(B)), 1 } });
}

TEST(ByteMapRules, LigaturePairs)
{
    // The second byte's index picks the ligature: B is entry 1 of lpstrAaAE, so the pair becomes
    // E, entry 1 of lpstrLaLe. Without a partner 238 is mapped alone and counts 1, which leaves
    // the next byte in place.
    Tables t22;
    t22.Set(&T::lpstrAaAE, { A, B, C }).Set(&T::lpstrLaLe, { D, E, F });
    Expect(22, t22, { { "pair", S({ 238, B }), 0, O(E), 2 }, { "238 at the end", S({ 238 }), 0, O(M(238)), 1 },
                      { "238 and another", S({ 238, X }), 0, O(M(238)), 1 } });
    Tables t24;
    t24.Set(&T::lpstrAaA, { A, B }).Set(&T::lpstrLa_A, { D, E });
    Expect(24, t24, { { "pair", S({ 238, B }), 0, O(E), 2 }, { "238 alone", S({ 238, X }), 0, O(M(238)), 1 } });
    // Whichever entry of lpstrA follows, the result is the single byte 240. The codes differ in
    // byte 210, checked next: 25 drops it and 26 maps it.
    for (int nCode : { 25, 26 }) {
        Tables t;
        t.Set(&T::lpstrA, { A, B });
        Expect(nCode, t, { { "lam-alef", S({ 238, B }), 0, O(240), 2 }, { "238 alone", S({ 238, X }), 0, O(M(238)), 1 } });
    }
    Expect(25, Tables().Set(&T::lpstrA, { A }), { { "tail", S({ 210 }), 0, "", 1 } });
    Expect(26, Tables().Set(&T::lpstrA, { A }), { { "no skip", S({ 210 }), 0, O(M(210)), 1 } });
    // The order is turned round here: the alef comes first, and the pair is made by 225 behind it.
    Tables t63(254);
    t63.Set(&T::lpstrAlef, { A, B }).Set(&T::lpstrNewAlef, { C, D });
    Expect(63, t63, { { "pair", S({ B, 225 }), 0, O(D), 2 }, { "alone", S({ B, 224 }), 0, O(M(B)), 1 },
                      { "at the end", S({ B }), 0, O(M(B)), 1 } });
    Tables t69;
    Expect(69, t69, { { "241 142", S({ 241, 142 }), 0, O(184), 2 }, { "241 alone", S({ 241, 143 }), 0, O(M(241)), 1 } });
}

TEST(ByteMapRules, LamPairsChosenByTheSecondByte)
{
    // The first letter gives the index and the second byte the table: 203 and 204 choose
    // lpstrLa_Aa, 209 and 210 lpstrLa_A, 211 lpstrLa_E. A is entry 1, so the results are C, E and
    // G. 241 makes a ligature with 65 alone; behind A it is consumed without a trace. 205 is not
    // in lpstrNext and stays for the next call.
    Tables t57(254);
    t57.Set(&T::lpstrLa, { 65, A }).Set(&T::lpstrLa_Aa, { B, C }).Set(&T::lpstrLa_A, { D, E })
        .Set(&T::lpstrLa_E, { F, G }).Set(&T::lpstrNext, { 203, 204, 209, 210, 211, 241 })
        .Set(&T::lpstrYe, { H }).Set(&T::lpstrYee, { X });
    Expect(57, t57, { { "203", S({ A, 203 }), 0, O(C), 2 }, { "204", S({ A, 204 }), 0, O(C), 2 },
                      { "209", S({ A, 209 }), 0, O(E), 2 }, { "210", S({ A, 210 }), 0, O(E), 2 },
                      { "211", S({ A, 211 }), 0, O(G), 2 }, { "65 and 241", S({ 65, 241 }), 0, O(73), 2 },
                      { "241 after another letter: the map, both consumed", S({ A, 241 }), 0, O(M(A)), 2 },
                      { "205", S({ A, 205 }), 0, O(M(A)), 1 }, { "at the end", S({ A }), 0, O(M(A)), 1 },
                      { "yeh and 208", S({ H, 208 }), 0, O(X), 2 }, { "yeh alone", S({ H, 207 }), 0, O(M(H)), 1 } });
    // 65 and 66 have results of their own before 241, 38 and 39. A therefore stands at index 2,
    // and 209 behind it gives E, the third entry of lpstrLa_A.
    Tables t59;
    t59.Set(&T::lpstrAlamat, { 0x90 }).Set(&T::lpstrLa, { 65, 66, A }).Set(&T::lpstrLa_Aa, { B, B, C })
        .Set(&T::lpstrLa_A, { D, D, E }).Set(&T::lpstrLa_E, { F, F, G })
        .Set(&T::lpstrNext, { 203, 204, 209, 210, 211, 241 }).Set(&T::lpstrYe, { H }).Set(&T::lpstrYee, { X });
    Expect(59, t59, { { "sign", S({ 0x90 }), 0, "", 1 }, { "65 and 241", S({ 65, 241 }), 0, O(38), 2 },
                      { "66 and 241", S({ 66, 241 }), 0, O(39), 2 }, { "209", S({ A, 209 }), 0, O(E), 2 },
                      { "yeh", S({ H, 208 }), 0, O(X), 2 } });
    // Here the results come from lpstrAa, lpstrA and lpstrE, and 204 has no rule since lpstrNext
    // does not list it. 242 before the first letter of lpstrLa writes four bytes but consumes
    // itself alone, so that letter is converted by the next call.
    Tables t58(254);
    t58.Set(&T::lpstrAlamat, { 0x90 }).Set(&T::lpstrLa, { A, B }).Set(&T::lpstrAa, { C, D })
        .Set(&T::lpstrA, { E, F }).Set(&T::lpstrE, { G, H }).Set(&T::lpstrNext, { 203, 210, 211 })
        .Set(&T::lpstrYe, { 0x91 }).Set(&T::lpstrYee, { X });
    Expect(58, t58, { { "sign", S({ 0x90 }), 0, "", 1 }, { "Allah", S({ 242, A }), 0, S({ 241, 241, 18, 246 }), 1 },
                      { "203", S({ B, 203 }), 0, O(D), 2 }, { "210", S({ B, 210 }), 0, O(F), 2 },
                      { "211", S({ B, 211 }), 0, O(H), 2 }, { "204 is not its own", S({ B, 204 }), 0, O(M(B)), 1 },
                      { "yeh", S({ 0x91, 208 }), 0, O(X), 2 } });
    // 221 writes the four bytes without regard to a neighbour, and a letter of lpstrLa gets 241 in
    // front of its map entry.
    Tables t62(254);
    t62.Set(&T::lpstrAlamat, { 0x90 }).Set(&T::lpstrLa, { A });
    Expect(62, t62, { { "sign", S({ 0x90 }), 0, "", 1 }, { "Allah", S({ 221 }), 0, S({ 241, 241, 18, 246 }), 1 },
                      { "prefixed", S({ A }), 0, S({ 241, M(A) }), 1 }, { "map", S({ X }), 0, O(M(X)), 1 } });
}

TEST(ByteMapRules, BigLettersLigaturesAndDoubledLetters)
{
    // Two rules share lpstrLa_Aa: a lam writes its own entry and then the form chosen by the alef
    // behind it, while an alef with a mark from lpstrAa_E becomes the form alone. 0x92 is entry 1
    // and gives D, 0x96 is entry 2 and gives E. A lam without an alef is completed by 194.
    Tables t;
    t.Set(&T::lpstrAlamat, { 0x90 }).Set(&T::lpstrBigHarf, { A }).Set(&T::lpstrLa, { B })
        .Set(&T::lpstrLa_AE, { 0x91, 0x92, 0x93 }).Set(&T::lpstrLa_Aa, { C, D, E })
        .Set(&T::lpstrTashdid, { F }).Set(&T::lpstrErab, { G }).Set(&T::lpstrAa, { H })
        .Set(&T::lpstrAa_E, { 0x94, 0x95, 0x96 }).Set(&T::lpstrYe, { 0x97 }).Set(&T::lpstrYee, { 0x98 });
    Expect(60, t, { { "sign", S({ 0x90 }), 0, "", 1 }, { "big before a letter", S({ A, 66 }), 0, S({ M(A), 254 }), 1 },
                    { "big before 65", S({ A, 65 }), 0, O(M(A)), 1 },
                    { "big, 210, letter", S({ A, 210, 66 }), 0, S({ M(A), M(210), 254 }), 2 },
                    { "big, 210, end", S({ A, 210 }), 0, O(M(A)), 1 },
                    { "lam and alef", S({ B, 0x92 }), 0, S({ M(B), D }), 2 },
                    { "lam alone", S({ B, X }), 0, S({ M(B), 194 }), 1 },
                    { "doubled", S({ F }), 0, S({ M(F), G }), 1 },
                    { "alef and its mark", S({ H, 0x96 }), 0, O(E), 2 },
                    { "yeh", S({ 0x97, 208 }), 0, O(0x98), 2 } });
}

TEST(ByteMapRules, FollowingMarkers)
{
    // A marker changes the letter before it but is not consumed with it: the letter counts 1, and
    // the next call meets the marker and drops it. 143 is dropped as well but does not change the
    // letter.
    Tables t30;
    t30.Set(&T::lpstrDoubelState, { A, B }).Set(&T::lpstrNewState, { C, D });
    Expect(30, t30, { { "marker skipped", S({ 142 }), 0, "", 1 }, { "143 skipped", S({ 143 }), 0, "", 1 },
                      { "marked", S({ B, 142 }), 0, O(D), 1 }, { "unmarked", S({ B, 143 }), 0, O(M(B)), 1 } });
    // The joiner 144 is dropped only between two joining letters; at the end of the input it is
    // mapped.
    Tables t32;
    t32.Set(&T::lpstrDoubelState, { A }).Set(&T::lpstrNewState, { C }).Set(&T::lpstrPerChasban, { E })
        .Set(&T::lpstrChasbanToNext, { F });
    Expect(32, t32, { { "marked", S({ A, 142 }), 0, O(C), 1 }, { "142", S({ 142 }), 0, "", 1 },
                      { "joiner between joining letters", S({ E, 144, F }), 1, "", 1 },
                      { "joiner at the end", S({ E, 144 }), 1, O(M(144)), 1 },
                      { "lam-alef", S({ 185 }), 0, S({ 241, M(185) }), 1 } });
    // The marker 144 chooses the form here too, but these codes write its map entry afterwards
    // instead of dropping it.
    for (int nCode : { 65, 68 }) {
        Tables t;
        t.Set(&T::lpstrDomDar, { A, B }).Set(&T::lpstrChasban, { C, D });
        Expect(nCode, t, { { "marked", S({ B, 144 }), 0, O(D), 1 }, { "unmarked", S({ B, X }), 0, O(M(B)), 1 },
                           { "the marker", S({ 144 }), 0, O(M(144)), 1 } });
    }
    Expect(65, Tables(), { { "138", S({ 138 }), 0, S({ M(138), 12 }), 1 } });
    // Like code 65 it adds a byte behind 138, but 6 where that code adds 12.
    Tables t70;
    t70.Set(&T::lpstrDoubelState, { A }).Set(&T::lpstrNewState, { C });
    Expect(70, t70, { { "marked", S({ A, 144 }), 0, O(C), 1 }, { "144", S({ 144 }), 0, "", 1 },
                      { "160", S({ 160 }), 0, "", 1 }, { "131", S({ 131 }), 0, "", 1 },
                      { "138", S({ 138 }), 0, S({ M(138), 6 }), 1 } });
    // The markers are the bytes of lpstrDom, so 144 has no effect unless it is listed: 0x94
    // changes B to D, 144 leaves it at its map entry.
    Tables t67;
    t67.Set(&T::lpstrDom, { 0x94, 0x95 }).Set(&T::lpstrDobelState, { A, B }).Set(&T::lpstrChasban, { C, D });
    Expect(67, t67, { { "marker byte", S({ 0x95 }), 0, "", 1 }, { "marked", S({ B, 0x94 }), 0, O(D), 1 },
                      { "before 144", S({ B, 144 }), 0, O(M(B)), 1 } });
    // The joined form is the normal case and is held back by what follows. The test is on the
    // mapped next byte: 209 maps to 210, so B keeps its map entry.
    Tables t31;
    t31.Set(&T::lpstrDomDar, { A, B }).Set(&T::lpstrChasban, { C, D });
    Expect(31, t31, { { "prefixed", S({ 193 }), 0, S({ 238, M(193) }), 1 },
                      { "joined form", S({ B, X }), 0, O(D), 1 },
                      { "before a byte that maps to 210", S({ B, 209 }), 0, O(M(B)), 1 } });
    // The same scheme as code 31 with other values: 143 maps to 144 and holds back the joined
    // form, and the prefix 241 belongs to 184 but not to 185.
    Tables t34;
    t34.Set(&T::lpstrDomDar, { A, B }).Set(&T::lpstrChasban, { C, D });
    Expect(34, t34, { { "prefixed", S({ 184 }), 0, S({ 241, M(184) }), 1 },
                      { "185 is not", S({ 185 }), 0, O(M(185)), 1 },
                      { "joined form", S({ B, X }), 0, O(D), 1 },
                      { "before a byte that maps to 144", S({ B, 143 }), 0, O(M(B)), 1 } });
}

TEST(ByteMapRules, JoiningFormsFromTheNeighbours)
{
    // Codes 21, 27, 29, 33 and 35: P when prev1 joins the letter, N when next1 is joined to.
    struct Member
    {
        int nCode;
        // The codes do not agree on which table means what: the letters that join from the front
        // are in lpstrChasbanToNext for 21, 27 and 29 but in lpstrPerChasban for 33 and 35. The
        // other two slots hold the letters with two forms and their joined forms.
        CCTAB T::*prev, T::*next, T::*twoForm, T::*twoJoined;
        // Tells how lpstrChasbanTaZa is laid out: true for three forms of one letter after
        // another, false for one form of all letters after another.
        bool bLetterMajor;
    } members[] = {
        { 21, &T::lpstrChasbanToNext, &T::lpstrPerChasban, &T::lpstrChasban, &T::lpstrNewChasban, false },
        { 27, &T::lpstrChasbanToNext, &T::lpstrPerChasban, &T::lpstrChasban, &T::lpstrNewChasban, false },
        { 29, &T::lpstrChasbanToNext, &T::lpstrPerChasban, &T::lpstrDobelState, &T::lpstrNewChasban, false },
        { 33, &T::lpstrPerChasban, &T::lpstrChasbanToNext, &T::lpstrDobelState, &T::lpstrNewChasban, true },
        { 35, &T::lpstrPerChasban, &T::lpstrChasbanToNext, &T::lpstrChasban, &T::lpstrTabdil_Ch, false },
    };
    const int p = 0x90, n = 0x91;
    for (const Member& m : members) {
        Tables t;
        t.Set(m.prev, { p }).Set(m.next, { n }).Set(&T::lpstrTaZa, { A, B })
            .Set(&T::lpstrChasbanTaZa, { 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5 }).Set(m.twoForm, { C, D })
            .Set(m.twoJoined, { E, F });
        // Forms of the second letter: previous only, both, next only.
        int prevOnly = m.bLetterMajor ? 0xC3 : 0xC1, both = m.bLetterMajor ? 0xC4 : 0xC3,
            nextOnly = m.bLetterMajor ? 0xC5 : 0xC5;
        // B is letter 1 of two. Grouped by form its places are 1, 3 and 5 for previous only, both
        // and next only; grouped by letter they are 3, 4 and 5. Next only falls on 0xC5 either
        // way.
        Expect(m.nCode, t, { { "both", S({ p, B, n }), 1, O(both), 1 }, { "previous only", S({ p, B, X }), 1, O(prevOnly), 1 },
                             { "next only", S({ X, B, n }), 1, O(nextOnly), 1 },
                             { "previous only at the end", S({ p, B }), 1, O(prevOnly), 1 },
                             { "neither", S({ X, B, X }), 1, O(M(B)), 1 },
                             { "two-form joined", S({ p, D }), 1, O(F), 1 },
                             { "two-form alone", S({ X, D }), 1, O(M(D)), 1 } });
    }
    Tables t27;
    // lpstrLa holds the three plain ligatures and then the three joined ones. C is entry 2, so it
    // gives 0xC2 alone and, three places on, 0xC5 after a joining letter.
    t27.Set(&T::lpstrChasbanToNext, { p }).Set(&T::lpstrAa, { A, B, C }).Set(&T::lpstrLa, { 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5 });
    Expect(27, t27, { { "210", S({ 210 }), 0, "", 1 }, { "ligature", S({ X, 238, C }), 1, O(0xC2), 2 },
                      { "joined ligature", S({ p, 238, C }), 1, O(0xC5), 2 } });
    for (int nCode : { 29, 33, 35 }) {
        Tables t;
        // p is put into both joining tables because code 29 looks for the previous letter in one
        // and codes 33 and 35 in the other.
        t.Set(&T::lpstrPerChasban, { p }).Set(&T::lpstrChasbanToNext, { p }).Set(&T::lpstrDomDar, { A, B })
            .Set(&T::lpstrChasbanHarf_B, { C, D }).Set(nCode == 35 ? &T::lpstrHarf_B : &T::lpstrNewHarf_B, { E, F });
        Expect(nCode, t, { { "142", S({ 142 }), 0, "", 1 }, { "143", S({ 143 }), 0, "", 1 },
                           { "marked, joined", S({ p, B, 142 }), 1, O(D), 1 }, { "marked, alone", S({ X, B, 142 }), 1, O(F), 1 },
                           { "unmarked", S({ X, B, X }), 1, O(M(B)), 1 } });
    }
    Tables t33;
    // The previous letter changes just the first byte written, from M(B) to D; the hamza byte F
    // follows in both cases.
    t33.Set(&T::lpstrPerChasban, { p }).Set(&T::lpstrWithHamzeh, { A, B }).Set(&T::lpstrChasbanTo, { C, D })
        .Set(&T::lpstrHamzeh, { E, F });
    Expect(33, t33, { { "hamza letter joined", S({ p, B }), 1, S({ D, F }), 1 },
                      { "hamza letter alone", S({ X, B }), 1, S({ M(B), F }), 1 } });
}

TEST(ByteMapRules, JoiningFormsWithAMarker)
{
    const int p = 0x90, n = 0x91;
    // Marker 144 plays the part that 142 has in the codes above. F is the second letter of
    // lpstrTaZa and the forms are grouped by letter, so its three lie at 0xC3 for previous only,
    // 0xC4 for both and 0xC5 for next only.
    Tables t66;
    t66.Set(&T::lpstrPerChasban, { p }).Set(&T::lpstrChasbanToNext, { n }).Set(&T::lpstrDomDar, { A })
        .Set(&T::lpstrChasbanHarf_B, { C }).Set(&T::lpstrNewHarf_B, { D }).Set(&T::lpstrTaZa, { E, F })
        .Set(&T::lpstrChasbanTaZa, { 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5 }).Set(&T::lpstrDobelState, { G })
        .Set(&T::lpstrNewChasban, { H });
    Expect(66, t66, { { "144", S({ 144 }), 0, "", 1 }, { "160", S({ 160 }), 0, "", 1 },
                      { "marked, joined", S({ p, A, 144 }), 1, O(C), 1 }, { "marked, alone", S({ X, A, 144 }), 1, O(D), 1 },
                      { "unmarked", S({ X, A, X }), 1, O(M(A)), 1 },
                      { "three-form both", S({ p, F, n }), 1, O(0xC4), 1 },
                      { "three-form next", S({ X, F, n }), 1, O(0xC5), 1 },
                      { "three-form previous", S({ p, F, X }), 1, O(0xC3), 1 },
                      { "two-form", S({ p, G }), 1, O(H), 1 }, { "two-form alone", S({ X, G }), 1, O(M(G)), 1 } });
    // The marker works the other way round than in code 66: a letter of lpstrDomDar takes its
    // special form unless 144 follows. The fourth hamza letter has its own joined byte, 182, in
    // place of its map entry.
    Tables t71;
    t71.Set(&T::lpstrPerChasban, { p }).Set(&T::lpstrChasbanToNext, { n }).Set(&T::lpstrDomDar, { A })
        .Set(&T::lpstrChasbanHarf, { C }).Set(&T::lpstrNewHarf, { D }).Set(&T::lpstrTaZa, { E })
        .Set(&T::lpstrChasbanTaZa, { 0xC0, 0xC1, 0xC2 }).Set(&T::lpstrWithHamzeh, { 0x81, 0x82, 0x83, 0x84 })
        .Set(&T::lpstrHamzeh, { 0x85, 0x86, 0x87, 0x88 }).Set(&T::lpstrDobelState, { G }).Set(&T::lpstrNewChasban, { H });
    Expect(71, t71, { { "144", S({ 144 }), 0, "", 1 }, { "form, joined", S({ p, A, X }), 1, O(C), 1 },
                      { "form, alone at the end", S({ X, A }), 1, O(D), 1 },
                      { "before the marker", S({ X, A, 144 }), 1, O(M(A)), 1 },
                      { "three-form both", S({ p, E, n }), 1, O(0xC1), 1 },
                      { "hamza letter", S({ X, 0x82 }), 1, S({ M(0x82), 0x86 }), 1 },
                      { "fourth hamza letter joined", S({ p, 0x84 }), 1, S({ 182, 0x88 }), 1 },
                      { "two-form", S({ p, G }), 1, O(H), 1 } });
}

TEST(ByteMapRules, TwoSidedShaping)
{
    const int p = 0x90, n = 0x91;
    // A ligature's plain and joined forms lie side by side: B is entry 1, so it gives 0xC2 alone
    // and 0xC3 joined. The four-form table goes next only, both, previous only. Marks on either
    // side are looked through when the neighbours are sought. A CR without an LF gets one, and
    // before an LF it is just mapped, so the pair is not doubled.
    Tables t(251);
    t.Set(&T::lpstrNextChasban, { n }).Set(&T::lpstrErab, { MARK }).Set(&T::lpstrPerChasban, { p })
        .Set(&T::lpstrErbDoun, { 0x81, 0x82 }).Set(&T::lpstrFarDoun, { 0x83 }).Set(&T::lpstrFarDounErb, { 0x84, 0x85 })
        .Set(&T::lpstrFarUp, { 0x86 }).Set(&T::lpstrAa, { A, B }).Set(&T::lpstrLa, { 0xC0, 0xC1, 0xC2, 0xC3 })
        .Set(&T::lpstrFourState, { C }).Set(&T::lpstrFourState_Ch, { 0xD0, 0xD1, 0xD2 })
        .Set(&T::lpstrDoubleState, { D }).Set(&T::lpstrDobelState_Ch, { E });
    Expect(80, t, { { "254", S({ 254 }), 0, "", 1 },
                    { "lowered mark", S({ 0x83, 0x82, X }), 1, O(0x85), 1 },
                    { "mark before a joined letter", S({ 0x83, 0x82, n }), 1, O(M(0x82)), 1 },
                    { "lone CR", S({ 13, X }), 0, S({ 13, 10 }), 1 }, { "CR at the end", S({ 13 }), 0, S({ 13, 10 }), 1 },
                    { "CR LF", S({ 13, 10 }), 0, O(M(13)), 1 },
                    { "243 after a tall letter", S({ 0x86, 243 }), 1, O(204), 1 },
                    { "ligature", S({ X, 228, B }), 1, O(0xC2), 2 }, { "joined ligature", S({ p, 228, B }), 1, O(0xC3), 2 },
                    { "four forms: next only", S({ X, C, n }), 1, O(0xD0), 1 },
                    { "both", S({ p, C, n }), 1, O(0xD1), 1 }, { "previous only", S({ p, C }), 1, O(0xD2), 1 },
                    { "through marks", S({ p, MARK, C, MARK, n }), 2, O(0xD1), 1 },
                    { "two forms", S({ D, n }), 0, O(E), 1 }, { "beyond the map", S({ 253 }), 0, "", 1 } });
}

TEST(ByteMapRules, Saves)
{
    const int j = 0x90;
    // Code 43 keeps the joined hehs and the joining letters in other slots than 51 and 45, but the
    // rules checked here are the same. For the heh a mark before it is passed over and the byte
    // before that decides.
    for (int nCode : { 51, 45, 43 }) {
        Tables t;
        t.Set(&T::lpstrErab, { MARK }).Set(&T::lpstrHe, { A, B })
            .Set(nCode == 43 ? &T::lpstrTabdilHe : &T::lpstrChasbanHe, { C, D })
            .Set(nCode == 43 ? &T::lpstrChasban : &T::lpstrPerChasban, { j }).Set(&T::lpstrDomDar, { E })
            .Set(&T::lpstrDom, { F }).Set(&T::lpstrAa, { G }).Set(&T::lpstrLa_A, { H });
        Expect(nCode, t, { { "mark", S({ MARK }), 0, "", 1 }, { "paragraph", S({ 177 }), 0, S({ 13, 10 }), 1 },
                           { "heh joined", S({ j, B }), 1, O(D), 1 }, { "heh behind a mark", S({ j, MARK, B }), 2, O(D), 1 },
                           { "heh alone", S({ X, B }), 1, O(M(B)), 1 }, { "tailed", S({ E }), 0, S({ M(E), F }), 1 } });
    }
    // The 6 turns 130 into 138 but is not consumed, so the count is 1.
    Expect(51, Tables(), { { "130 6", S({ 130, 6 }), 0, O(138), 1 } });
    Expect(45, Tables().Set(&T::lpstrAa, { G }).Set(&T::lpstrLa_A, { H }),
           { { "ligature", S({ 241, G }), 0, O(H), 2 }, { "241 at the end", S({ 241 }), 0, O(M(241)), 1 } });
    // Marks are mapped here, where the three codes above drop them. The place in lpstrAa decides
    // the ligature: the first writes 0xC2 and takes a following 2 along, the second writes 235,
    // and the third writes 236 or, with 0x83 behind, entry 1 of lpstrTabdilErab. lpstrDom is
    // shorter than lpstrDomDar on purpose: H has no tail at its index and gets its map entry
    // alone.
    Tables t40;
    t40.Set(&T::lpstrA, { 0x81 }).Set(&T::lpstrHe, { A }).Set(&T::lpstrTabdilHe, { C }).Set(&T::lpstrChasban, { j })
        .Set(&T::lpstrErab, { MARK }).Set(&T::lpstrAa, { D, E, F }).Set(&T::lpstrErb, { 0x82, 0x83 })
        .Set(&T::lpstrTabdilErab, { 0xC0, 0xC1, 0xC2 }).Set(&T::lpstrDomDar, { G, H }).Set(&T::lpstrDom, { 0x84 });
    Expect(40, t40, { { "paragraph", S({ 177 }), 0, S({ 13, 10 }), 1 }, { "dropped", S({ 0x81 }), 0, "", 1 },
                      { "heh joined", S({ j, A }), 1, O(C), 1 }, { "mark passes", S({ MARK }), 0, O(M(MARK)), 1 },
                      { "first ligature and 2", S({ 241, D, 2 }), 0, O(0xC2), 3 },
                      { "first ligature", S({ 241, D, X }), 0, O(0xC2), 2 }, { "second", S({ 241, E }), 0, O(235), 2 },
                      { "third with a mark", S({ 241, F, 0x83 }), 0, O(0xC1), 3 },
                      { "third", S({ 241, F, X }), 0, O(236), 2 },
                      { "tailed", S({ G }), 0, S({ M(G), 0x84 }), 1 }, { "past the tails", S({ H }), 0, O(M(H)), 1 } });
    // The search for a joining letter reaches three bytes back: in the "two back" rule j stands
    // before a mark and X, and 248 still becomes 250.
    Tables t42;
    t42.Set(&T::lpstrErab, { MARK }).Set(&T::lpstrChasban, { j });
    Expect(42, t42, { { "mark", S({ MARK }), 0, "", 1 }, { "paragraph", S({ 177 }), 0, S({ 13, 10 }), 1 },
                      { "248 joined", S({ j, 248 }), 1, O(250), 1 }, { "248 behind a mark", S({ j, MARK, 248 }), 2, O(250), 1 },
                      { "248 two back", S({ j, MARK, X, 248 }), 3, O(250), 1 },
                      { "248 alone", S({ X, 248 }), 1, O(M(248)), 1 } });
}

TEST(ByteMapRules, GlyphSaveJoinsOnBothSides)
{
    const int p = 0x90, n = 0x91;
    // A joined ligature lies three places behind its plain form, 0xC3 for 0xC0. The three-form
    // letters are grouped by form: C is letter 1 and gives 0xD1 for previous only, 0xD3 for both
    // and 0xD5 for next only. A mark on either side does not break the join. ASCII is passed on
    // unmapped, so 'z' stays 'z'.
    Tables t;
    t.Set(&T::lpstrFarUp, { 0x81 }).Set(&T::lpstrErab_E, { 0x82 }).Set(&T::lpstrFar_E, { 0x83 })
        .Set(&T::lpstrFarDoun, { 0x84 }).Set(&T::lpstrAa, { A }).Set(&T::lpstrLa_A, { 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5 })
        .Set(&T::lpstrPerChasban, { p }).Set(&T::lpstrNextChasban, { n }).Set(&T::lpstrErab, { MARK })
        .Set(&T::lpstrTaZa, { B, C }).Set(&T::lpstrChasbanTaZa, { 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5 })
        .Set(&T::lpstrDobelState, { D }).Set(&T::lpstrNewChasban, { E });
    Expect(41, t, { { "paragraph", S({ 177 }), 0, S({ 13, 10 }), 1 }, { "ASCII kept", S({ 'z' }), 0, "z", 1 },
                    { "raised mark", S({ 0x81, 1 }), 1, O(204), 1 }, { "lowered mark", S({ 0x84, 0x82 }), 1, O(0x83), 1 },
                    { "18", S({ 18 }), 0, S({ 215, M(18) }), 1 },
                    { "ligature", S({ X, 241, A }), 1, O(0xC0), 2 }, { "joined ligature", S({ p, 241, A }), 1, O(0xC3), 2 },
                    { "joined behind a mark", S({ p, MARK, 241, A }), 2, O(0xC3), 2 },
                    { "both", S({ p, C, n }), 1, O(0xD3), 1 }, { "next only", S({ X, C, MARK, n }), 1, O(0xD5), 1 },
                    { "previous only behind a mark", S({ p, MARK, C }), 2, O(0xD1), 1 },
                    { "two-form", S({ p, D }), 1, O(E), 1 } });
}

TEST(ByteMapRules, BigLettersOfAnotherLayout)
{
    // 247 is in the Persian letter table and has a tail as well, so it writes D and 236. A big
    // letter is extended by 129 before a letter, with a mark in between written first and
    // consumed, but not before a sign of lpstrAlamat.
    Tables t;
    t.Set(&T::lpstrZelkGachPaj, { A, 247 }).Set(&T::lpstrGachPaj, { C, D }).Set(&T::lpstrBigHarf, { E })
        .Set(&T::lpstrZelkErab, { MARK }).Set(&T::lpstrAlamat, { '.' }).Set(&T::lpstrAa, { F })
        .Set(&T::lpstrLA, { G });
    Expect(39, t, { { "paragraph", S({ 177 }), 0, S({ 13, 10 }), 1 }, { "Persian letter", S({ A }), 0, O(C), 1 },
                    { "with its tail", S({ 247 }), 0, S({ D, 236 }), 1 },
                    { "240", S({ 240, 134 }), 0, S({ 228, 195 }), 1 }, { "241 and 131", S({ 241, 131 }), 0, S({ 228, 199 }), 2 },
                    { "big letter", S({ E, X }), 0, S({ M(E), 129 }), 1 },
                    { "big letter, mark, letter", S({ E, MARK, X }), 0, S({ M(E), M(MARK), 129 }), 2 },
                    { "big letter before a sign", S({ E, '.' }), 0, O(M(E)), 1 },
                    { "128", S({ 128 }), 0, S({ M(128), 222 }), 1 }, { "ligature", S({ 241, F }), 0, O(G), 2 } });
    // The same tables with nArg 1: the Persian letters and 240 fall back to the map, and the tail
    // of 247 changes from 236 to 192.
    Expect(39, t, { { "Persian letter in mode 1", S({ A }), 0, O(M(A)), 1 },
                    { "240 in mode 1", S({ 240 }), 0, O(M(240)), 1 },
                    { "247 in mode 1", S({ 247 }), 0, S({ M(247), 192 }), 1 } }, 1);
}

} // namespace
