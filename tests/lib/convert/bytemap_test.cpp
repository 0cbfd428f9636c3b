// Byte maps with small rules in front (codes 5-35): each member's rules in their order, bytes
// beyond the short maps, the byte 0 and the end of the input, and the loads of the editor's
// formats 4098, 4102, 4103 and 4104.
#include "cctest.h"
#include "ccconvrt.h"

#include <algorithm>
#include <functional>
#include <iostream>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace bytemap_test {

namespace {

const int kCodes[] = { 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                       27, 29, 30, 31, 32, 33, 34, 35 };

std::string B(int b) { return std::string(1, (char)b); }

// One position of a member: the input, the position, what it writes and consumes. A case whose
// tables are still placeholders of an undefined layout is not checked.
struct Case
{
    const char* what;
    int nCode;
    std::string in;
    size_t nPos;
    std::string out;
    int nCount;
    bool bDefined;
};

void Check(const std::vector<Case>& cases)
{
    int nChecked = 0;
    for (const Case& c : cases) {
        if (!c.bDefined)
            continue;
        SCOPED_TRACE(testing::Message() << "code " << c.nCode << ": " << c.what);
        achRunBuf[0] = 0;
        bEndOfInput = 1;
        OneCall r = CallAt(c.in, c.nPos, c.nCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.nCount, c.nCount);
        nChecked++;
    }
    if (nChecked == 0)
        GTEST_SKIP() << "the layouts of these members are not defined yet";
}

// A byte above 32 in none of the tables and none of the bytes: it reaches the map alone.
int Plain(std::vector<const void*> tables, std::vector<int> bytes = {})
{
    return PickByte(33, 243, { tables, bytes });
}

// ---- plain maps, expansions, pairs ------------------------------------------------------------

TEST(ByteMap, PlainMapsSkipTheirListThenMap)
{
    std::vector<Case> v;
    {
        using namespace Code05;
        int e = Pick(lpstrErab), x = Plain({ lpstrErab });
        v.push_back({ "mark skipped", 5, B(e) + "a", 0, "", 1, Defined(lpstrErab) });
        v.push_back({ "other byte mapped", 5, B(x), 0, Out(MapOf(lpstrChSet, x)), 1, true });
        // The two marks only code 5 drops pass through the maps of 6 and 7.
        int only5 = Pick(lpstrErab, { { Code06::lpstrErab }, {} });
        bool bDef = Defined({ lpstrErab, Code06::lpstrErab });
        v.push_back({ "code 5's own mark, code 6", 6, B(only5), 0, Out(MapOf(Code06::lpstrChSet, only5)), 1, bDef && only5 > 0 });
        v.push_back({ "code 5's own mark, code 7", 7, B(only5), 0, Out(MapOf(Code07::lpstrChSet, only5)), 1, bDef && only5 > 0 });
        v.push_back({ "shared mark, code 7", 7, B(Pick(Code07::lpstrErab)), 0, "", 1, Defined(Code07::lpstrErab) });
    }
    for (int b : { 210, 211 })
        v.push_back({ "fixed skip", 23, B(b), 0, "", 1, true });
    v.push_back({ "no skip in code 14", 14, B(210), 0, Out(MapOf(Code14::lpstrChSet, 210)), 1, true });
    Check(v);
}

TEST(ByteMap, ExpansionsAndTheirNeighbourTests)
{
    std::vector<Case> v;
    {
        using namespace Code09;
        int e = Pick(lpstrErab);
        v.push_back({ "mark skipped", 9, B(e), 0, "", 1, Defined(lpstrErab) });
        v.push_back({ "130 12 is one byte", 9, Bytes({ 130, 12 }), 0, B(138), 2, !Contains(lpstrErab, 130) });
        v.push_back({ "130 at the end", 9, B(130), 0, Out(MapOf(lpstrChSet, 130)), 1, !Contains(lpstrErab, 130) });
        v.push_back({ "130 before another byte", 9, Bytes({ 130, 13 }), 0, Out(MapOf(lpstrChSet, 130)), 1, !Contains(lpstrErab, 130) });
        v.push_back({ "237 takes 142", 9, B(237), 0, Out(MapOf(lpstrChSet, 237)) + B(142), 1, !Contains(lpstrErab, 237) });
        v.push_back({ "238 takes 141", 9, B(238), 0, Out(MapOf(lpstrChSet, 238)) + B(141), 1, !Contains(lpstrErab, 238) });
    }
    {
        using namespace Code12;
        int i = PickIndex(lpstrLa, { { lpstrChar }, {} });
        v.push_back({ "skip", 12, B(Pick(lpstrChar)), 0, "", 1, Defined(lpstrChar) });
        v.push_back({ "two-byte letter", 12, i < 0 ? "" : B(lpstrLa[i]), 0, i < 0 ? "" : Out(MapOf(lpstrChSet, lpstrLa[i])) + Out(lpstrAa[i]), 1, Defined({ lpstrChar, lpstrLa }) && i >= 0 });
    }
    {
        using namespace Code13;
        int m = Pick(lpstrErab), ch = Pick(lpstrChar, { { lpstrErab }, {} });
        int i = IndexOfChar(lpstrErab, m);
        int other = Plain({ lpstrChar, lpstrErab, lpstrAa, lpstrYe });
        bool bDef = Defined({ lpstrErab, lpstrChar, lpstrAa, lpstrYe });
        v.push_back({ "mark after a letter of lpstrChar", 13, Bytes({ ch, m }), 1, bDef ? Out(lpstrFarUpErab[i]) : "", 1, bDef });
        v.push_back({ "mark after another byte", 13, Bytes({ other, m }), 1, Out(MapOf(lpstrChSet, m)), 1, bDef && !Contains(lpstrAa, m) && !Contains(lpstrYe, m) });
        // The second byte by position; the following byte is consumed whatever it is.
        static const int second[13] = { 203, 203, 210, 210, 241, 204, 204, 209, 209, 211, 211, 211, 211 };
        for (int j : { 0, 2, 4, 5, 7, 12 }) {
            int a = bDef ? lpstrAa[j] : 1;
            bool bFirst = IndexOfChar(lpstrAa, a) == j && !Contains(lpstrErab, a);
            v.push_back({ "letter of lpstrAa", 13, Bytes({ a, other }), 0, Out(MapOf(lpstrChSet, a)) + B(second[j]), 2, bDef && bFirst });
        }
        int y = Pick(lpstrYe, { { lpstrErab, lpstrAa }, {} });
        std::string mapped = y < 244 ? Out(MapOf(lpstrChSet, y)) : B(y);   // beyond the map: itself
        v.push_back({ "letter of lpstrYe", 13, Bytes({ y, 'x' }), 0, mapped + B(208), 2, bDef && y > 0 });
        // At the end of the input the second byte is still written, but nothing past the end is taken.
        v.push_back({ "letter of lpstrYe at the end", 13, B(y), 0, mapped + B(208), 1, bDef && y > 0 });
    }
    {
        using namespace Code15;
        Excluded early{ { lpstrChar }, {} };
        int big = Pick(lpstrBigHarf, early), m = Pick(lpstrErab, { { lpstrChar, lpstrBigHarf }, {} });
        bool bDef = Defined({ lpstrChar, lpstrBigHarf, lpstrErab, lpstrErb, lpstrLa });
        std::string mb = Out(MapOf(lpstrChSet, big));
        v.push_back({ "skip", 15, B(Pick(lpstrChar)), 0, "", 1, bDef });
        v.push_back({ "big letter before 65", 15, Bytes({ big, 65 }), 0, mb, 1, bDef });
        v.push_back({ "big letter before 66", 15, Bytes({ big, 66 }), 0, mb + B(254), 1, bDef });
        v.push_back({ "big letter, mark, 66", 15, Bytes({ big, m, 66 }), 0, mb + Out(MapOf(lpstrChSet, m)) + B(254), 2, bDef });
        v.push_back({ "big letter, mark, end", 15, Bytes({ big, m }), 0, mb, 1, bDef });
        int e = Pick(lpstrErb, { { lpstrChar, lpstrBigHarf }, {} });
        v.push_back({ "lpstrErb", 15, B(e), 0, B(248) + Out(MapOf(lpstrChSet, e)), 1, bDef && e > 0 });
        int l = PickIndex(lpstrLa, { { lpstrChar, lpstrBigHarf, lpstrErb }, {} });
        v.push_back({ "lpstrLa", 15, l < 0 ? "" : B(lpstrLa[l]), 0, l < 0 ? "" : Out(MapOf(lpstrChSet, lpstrLa[l])) + Out(lpstrAa[l]), 1, bDef && l >= 0 });
    }
    {
        using namespace Code16;
        int i = PickIndex(lpstrDomDar), al = Pick(lpstrAlamat);
        int other = Plain({ lpstrAlamat });
        if (i >= 0)
            v.push_back({ "letter and tail", 16, B(lpstrDomDar[i]), 0, Out(MapOf(lpstrChSet, lpstrDomDar[i])) + Out(lpstrDom[i]), 1, Defined({ lpstrDomDar, lpstrDom }) });
        v.push_back({ "249 at the end", 16, B(249), 0, B(246), 1, !Contains(lpstrDomDar, 249) });
        v.push_back({ "249 before a sign", 16, Bytes({ 249, al }), 0, B(246), 1, Defined(lpstrAlamat) && !Contains(lpstrDomDar, 249) });
        v.push_back({ "249 before a letter", 16, Bytes({ 249, other }), 0, Out(MapOf(lpstrChSet, 249)), 1, !Contains(lpstrDomDar, 249) });
    }
    struct { int nCode; const BYTE *map, *domDar, *dom, *per; int nForm; } after[] = {
        { 17, Code17::lpstrChSet, Code17::lpstrDomDar, Code17::lpstrDom, Code17::lpstrPerChasban, 244 },
        { 18, Code18::lpstrChSet, Code18::lpstrDomDar, Code18::lpstrDom, Code18::lpstrPerChasban, 250 },
        { 20, Code20::lpstrChSet, Code20::lpstrDomDar, Code20::lpstrDom, Code20::lpstrPerChasban, 248 },
    };
    for (auto& a : after) {
        bool bDef = Defined({ a.domDar, a.dom, a.per }) && !Contains(a.domDar, 249);
        int p = Pick(a.per), other = Plain({ a.per });
        int i = PickIndex(a.domDar);
        if (i >= 0)
            v.push_back({ "letter and tail", a.nCode, B(a.domDar[i]), 0, Out(a.map[a.domDar[i]]) + Out(a.dom[i]), 1, bDef });
        v.push_back({ "249 after a joining letter", a.nCode, Bytes({ p, 249 }), 1, B(a.nForm), 1, bDef });
        v.push_back({ "249 after another byte", a.nCode, Bytes({ other, 249 }), 1, Out(a.map[249]), 1, bDef });
        v.push_back({ "249 at the start", a.nCode, B(249), 0, Out(a.map[249]), 1, bDef && !Contains(a.per, 32) });
    }
    Check(v);
}

TEST(ByteMap, LigaturePairs)
{
    std::vector<Case> v;
    struct { int nCode; const BYTE *map, *second, *lig; int nFixed; } pairs[] = {
        { 22, Code22::lpstrChSet, Code22::lpstrAaAE, Code22::lpstrLaLe, 0 },
        { 24, Code24::lpstrChSet, Code24::lpstrAaA, Code24::lpstrLa_A, 0 },
        { 25, Code25::lpstrChSet, Code25::lpstrA, nullptr, 240 },
        { 26, Code26::lpstrChSet, Code26::lpstrA, nullptr, 240 },
    };
    for (auto& p : pairs) {
        bool bDef = Defined(p.second);
        int j = TableLength(p.second) - 1;   // the last entry: every position pairs
        int other = Plain({ p.second });
        std::string lig = p.lig ? Out(p.lig[j]) : B(p.nFixed);
        v.push_back({ "238 and the last second byte", p.nCode, Bytes({ 238, p.second[j] }), 0, lig, 2, bDef });
        v.push_back({ "238 and the first", p.nCode, Bytes({ 238, p.second[0] }), 0, p.lig ? Out(p.lig[0]) : B(p.nFixed), 2, bDef });
        v.push_back({ "238 at the end", p.nCode, B(238), 0, Out(p.map[238]), 1, true });
        v.push_back({ "238 before another byte", p.nCode, Bytes({ 238, other }), 0, Out(p.map[238]), 1, bDef });
    }
    for (int b : { 208, 210, 211 }) {
        v.push_back({ "tail of format 4102", 25, B(b), 0, "", 1, true });
        v.push_back({ "no skip in code 26", 26, B(b), 0, Out(MapOf(Code26::lpstrChSet, b)), 1, true });
    }
    Check(v);
}

// ---- joining forms ----------------------------------------------------------------------------

struct JoinCode
{
    int nCode;
    const BYTE *map, *prev, *next, *taZa, *taZaForms;
    bool bLetterMajor;
    const BYTE *twoForm, *twoFormJoined;
    std::vector<const void*> earlier;   // lists of rules before the forms
    std::vector<int> earlierBytes;
};

std::vector<JoinCode> JoinCodes()
{
    return {
        { 21, Code21::lpstrChSet, Code21::lpstrChasbanToNext, Code21::lpstrPerChasban, Code21::lpstrTaZa, Code21::lpstrChasbanTaZa, false,
          Code21::lpstrChasban, Code21::lpstrNewChasban, {}, {} },
        { 27, Code27::lpstrChSet, Code27::lpstrChasbanToNext, Code27::lpstrPerChasban, Code27::lpstrTaZa, Code27::lpstrChasbanTaZa, false,
          Code27::lpstrChasban, Code27::lpstrNewChasban, {}, { 210, 211, 238 } },
        { 29, Code29::lpstrChSet, Code29::lpstrChasbanToNext, Code29::lpstrPerChasban, Code29::lpstrTaZa, Code29::lpstrChasbanTaZa, false,
          Code29::lpstrDobelState, Code29::lpstrNewChasban, { Code29::lpstrDomDar }, { 142, 143 } },
        { 33, Code33::lpstrChSet, Code33::lpstrPerChasban, Code33::lpstrChasbanToNext, Code33::lpstrTaZa, Code33::lpstrChasbanTaZa, true,
          Code33::lpstrDobelState, Code33::lpstrNewChasban, { Code33::lpstrDomDar, Code33::lpstrWithHamzeh }, { 142, 143 } },
        { 35, Code35::lpstrChSet, Code35::lpstrPerChasban, Code35::lpstrChasbanToNext, Code35::lpstrTaZa, Code35::lpstrChasbanTaZa, false,
          Code35::lpstrChasban, Code35::lpstrTabdil_Ch, { Code35::lpstrDomDar }, { 142, 143 } },
    };
}

TEST(ByteMap, JoiningFormsByNeighbours)
{
    std::vector<Case> v;
    for (const JoinCode& j : JoinCodes()) {
        bool bDef = Defined({ j.prev, j.next, j.taZa, j.taZaForms, j.twoForm, j.twoFormJoined });
        std::vector<const void*> all = j.earlier;
        all.insert(all.end(), { j.prev, j.next, j.taZa, j.twoForm });
        int p = Pick(j.prev, { j.earlier, j.earlierBytes }), n = Pick(j.next, { j.earlier, j.earlierBytes });
        int none = Plain(all, j.earlierBytes);
        for (int t = 0; t < 2; t++) {
            int z = j.taZa[t];
            auto form = [&](int f) { return Out(j.taZaForms[j.bLetterMajor ? 3 * t + f : t + 2 * f]); };
            bool bThis = bDef && IndexOfChar(j.taZa, z) == t && !IsExcluded(z, { j.earlier, j.earlierBytes });
            v.push_back({ "three-form letter, previous only", j.nCode, Bytes({ p, z, none }), 1, form(0), 1, bThis });
            v.push_back({ "three-form letter, both", j.nCode, Bytes({ p, z, n }), 1, form(1), 1, bThis });
            v.push_back({ "three-form letter, next only", j.nCode, Bytes({ none, z, n }), 1, form(2), 1, bThis });
            v.push_back({ "three-form letter at the end after a joining letter", j.nCode, Bytes({ p, z }), 1, form(0), 1, bThis });
            if (!Contains(j.twoForm, z))
                v.push_back({ "three-form letter alone goes to the map", j.nCode, Bytes({ none, z, none }), 1, Out(j.map[z]), 1, bThis });
        }
        int c = PickIndex(j.twoForm, { { j.taZa }, {} });
        while (c >= 0 && IsExcluded(j.twoForm[c], { j.earlier, j.earlierBytes }))
            c = PickIndex(j.twoForm, { { j.taZa }, {} }, c + 1);
        if (c >= 0) {
            int l = j.twoForm[c];
            v.push_back({ "two-form letter after a joining letter", j.nCode, Bytes({ p, l }), 1, Out(j.twoFormJoined[c]), 1, bDef });
            v.push_back({ "two-form letter after another byte", j.nCode, Bytes({ none, l }), 1, Out(j.map[l]), 1, bDef });
            v.push_back({ "two-form letter at the start", j.nCode, B(l), 0, Out(j.map[l]), 1, bDef && !Contains(j.prev, 32) });
        }
    }
    Check(v);
}

TEST(ByteMap, JoinedLigatureAndHamzehOfTheirMembers)
{
    std::vector<Case> v;
    {
        using namespace Code27;
        bool bDef = Defined({ lpstrChasbanToNext, lpstrAa, lpstrLa });
        int p = Pick(lpstrChasbanToNext), none = Plain({ lpstrChasbanToNext });
        v.push_back({ "238 and lpstrAa[2] after a joining letter", 27, Bytes({ p, 238, lpstrAa[2] }), 1, Out(lpstrLa[5]), 2, bDef });
        v.push_back({ "238 and lpstrAa[2] after another byte", 27, Bytes({ none, 238, lpstrAa[2] }), 1, Out(lpstrLa[2]), 2, bDef });
        v.push_back({ "238 and lpstrAa[0] at the start", 27, Bytes({ 238, lpstrAa[0] }), 0, Out(lpstrLa[0]), 2, bDef && !Contains(lpstrChasbanToNext, 32) });
        for (int b : { 210, 211 })
            v.push_back({ "fixed skip", 27, Bytes({ p, b }), 1, "", 1, true });
    }
    {
        using namespace Code33;
        bool bDef = Defined({ lpstrPerChasban, lpstrWithHamzeh, lpstrChasbanTo, lpstrHamzeh, lpstrDomDar });
        int p = Pick(lpstrPerChasban), none = Plain({ lpstrPerChasban });
        int h = PickIndex(lpstrWithHamzeh, { { lpstrDomDar }, { 142, 143 } });
        int w = h < 0 ? 1 : lpstrWithHamzeh[h];
        v.push_back({ "letter with hamza after a joining letter", 33, Bytes({ p, w }), 1, h < 0 ? "" : Out(lpstrChasbanTo[h]) + Out(lpstrHamzeh[h]), 1, bDef && h >= 0 });
        v.push_back({ "letter with hamza after another byte", 33, Bytes({ none, w }), 1, h < 0 ? "" : Out(lpstrChSet[w]) + Out(lpstrHamzeh[h]), 1, bDef && h >= 0 });
    }
    Check(v);
}

// ---- marked and prefixed forms ----------------------------------------------------------------

TEST(ByteMap, FollowingMarkerSelectsTheMarkedForm)
{
    std::vector<Case> v;
    struct { int nCode; const BYTE *map, *letters, *joined, *alone, *prev; } marked[] = {
        { 29, Code29::lpstrChSet, Code29::lpstrDomDar, Code29::lpstrChasbanHarf_B, Code29::lpstrNewHarf_B, Code29::lpstrChasbanToNext },
        { 33, Code33::lpstrChSet, Code33::lpstrDomDar, Code33::lpstrChasbanHarf_B, Code33::lpstrNewHarf_B, Code33::lpstrPerChasban },
        { 35, Code35::lpstrChSet, Code35::lpstrDomDar, Code35::lpstrChasbanHarf_B, Code35::lpstrHarf_B, Code35::lpstrPerChasban },
        { 30, Code30::lpstrChSet, Code30::lpstrDoubelState, nullptr, Code30::lpstrNewState, nullptr },
        { 32, Code32::lpstrChSet, Code32::lpstrDoubelState, nullptr, Code32::lpstrNewState, nullptr },
    };
    for (auto& m : marked) {
        bool bDef = Defined({ m.letters, m.alone }) && (!m.joined || Defined({ m.joined, m.prev }));
        int i = TableLength(m.letters) - 1;
        int l = m.letters[i];
        bool bFirst = IndexOfChar(m.letters, l) == i && l != 142 && l != 143;
        int none = Plain({ m.prev ? m.prev : m.letters });
        v.push_back({ "marker letter before 142", m.nCode, Bytes({ none, l, 142 }), 1, Out(m.alone[i]), 1, bDef && bFirst });
        if (m.joined) {
            int p = Pick(m.prev, { {}, { 142, 143 } });
            v.push_back({ "marker letter before 142 after a joining letter", m.nCode, Bytes({ p, l, 142 }), 1, Out(m.joined[i]), 1, bDef && bFirst });
        }
        v.push_back({ "the 142 itself", m.nCode, Bytes({ l, 142 }), 1, "", 1, true });
        v.push_back({ "143", m.nCode, Bytes({ l, 143 }), 1, "", 1, true });
    }
    {
        using namespace Code32;
        bool bDef = Defined({ lpstrPerChasban, lpstrChasbanToNext });
        int p = Pick(lpstrPerChasban, { {}, { 142, 143, 144 } }), n = Pick(lpstrChasbanToNext, { {}, { 142, 143, 144 } });
        int none = Plain({ lpstrPerChasban, lpstrChasbanToNext, lpstrDoubelState }, { 184, 185, 193 });
        v.push_back({ "144 between joining letters", 32, Bytes({ p, 144, n }), 1, "", 1, bDef });
        v.push_back({ "144 at the end", 32, Bytes({ p, 144 }), 1, Out(lpstrChSet[144]), 1, bDef });
        v.push_back({ "144 after a byte that does not join", 32, Bytes({ none, 144, n }), 1, Out(lpstrChSet[144]), 1, bDef });
        for (int b : { 184, 185, 193 })
            v.push_back({ "lam-alef byte", 32, B(b), 0, B(241) + Out(lpstrChSet[b]), 1, !Contains(lpstrDoubelState, b) });
    }
    Check(v);
}

TEST(ByteMap, PrefixedFormsAndTheMappedNextByte)
{
    std::vector<Case> v;
    struct { int nCode; const BYTE *map, *letters, *joined; std::vector<int> prefixed; int nPrefix, nNotBefore; } pre[] = {
        { 31, Code31::lpstrChSet, Code31::lpstrDomDar, Code31::lpstrChasban, { 184, 185, 193 }, 238, 210 },
        { 34, Code34::lpstrChSet, Code34::lpstrDomDar, Code34::lpstrChasban, { 184 }, 241, 144 },
    };
    for (auto& r : pre) {
        for (int b : r.prefixed)
            v.push_back({ "prefixed byte", r.nCode, B(b), 0, B(r.nPrefix) + Out(r.map[b]), 1, true });
        bool bDef = Defined({ r.letters, r.joined });
        int i = PickIndex(r.letters, { {}, r.prefixed });
        int l = i < 0 ? 1 : r.letters[i];
        int before = PickByte(1, 255, { {}, {} });
        for (int b = 1; b < 256; b++)
            if (r.map[b] == r.nNotBefore) {
                before = b;
                break;
            }
        bool bHasBefore = r.map[before] == r.nNotBefore;
        int other = Plain({}, { before });
        v.push_back({ "letter before a byte that maps elsewhere", r.nCode, Bytes({ l, other }), 0, i < 0 ? "" : Out(r.joined[i]), 1, bDef && i >= 0 && r.map[other] != r.nNotBefore });
        v.push_back({ "letter at the end", r.nCode, B(l), 0, i < 0 ? "" : Out(r.joined[i]), 1, bDef && i >= 0 });
        v.push_back({ "letter before the excluded mapped byte", r.nCode, Bytes({ l, before }), 0, Out(r.map[l]), 1, bDef && i >= 0 && bHasBefore });
    }
    Check(v);
}

// ---- loads of the editor's formats ------------------------------------------------------------

TEST(ByteMap, LoadOfFormat4104WritesLigaturesAsLamAndAlef)
{
    using namespace Code08;
    std::vector<Case> v;
    int i = IndexOfChar(lpstrLa, 235);
    int k = PickIndex(lpstrLa, { {}, { 235 } });
    int l = lpstrLa[k], mark = Pick(lpstrErab), other = Plain({ lpstrLa, lpstrErab }, { 208, 210, 211 });
    bool bDef = Defined({ lpstrLa, lpstrErab, lpstrAa, lpstrA });
    std::string ml = Out(MapOf(lpstrChSet, l));
    for (int b : { 208, 210, 211 })
        v.push_back({ "tail", 8, B(b), 0, "", 1, true });
    v.push_back({ "235 writes its alef alone", 8, Bytes({ 235, mark }), 0, Out(MapOf(lpstrChSet, 235)) + Out(lpstrAa[i]), 1, bDef && i >= 0 });
    v.push_back({ "ligature", 8, Bytes({ l, other }), 0, ml + Out(lpstrAa[k]) + Out(lpstrA[k]), 1, bDef });
    v.push_back({ "ligature and mark", 8, Bytes({ l, mark }), 0, ml + Out(MapOf(lpstrChSet, mark)) + Out(lpstrAa[k]) + Out(lpstrA[k]), 2, bDef });
    v.push_back({ "ligature at the end", 8, B(l), 0, ml + Out(lpstrAa[k]) + Out(lpstrA[k]), 1, bDef });
    v.push_back({ "other byte", 8, B(other), 0, Out(MapOf(lpstrChSet, other)), 1, true });
    Check(v);
}

TEST(ByteMap, LoadOfFormat4103JoinsAinAndGhainByTheMappedPreviousByte)
{
    using namespace Code19;
    std::vector<Case> v;
    bool bDef = Defined({ lpstrAin_Gain, lpstrNewAin_Gain, lpstrChasban });
    int joins = -1, lone = -1;
    for (int b = 1; b < 256 && (joins < 0 || lone < 0); b++) {
        if (b == 139 || Contains(lpstrAin_Gain, b))
            continue;
        if (Contains(lpstrChasban, MapOf(lpstrChSet, b)) ? joins < 0 : lone < 0)
            (Contains(lpstrChasban, MapOf(lpstrChSet, b)) ? joins : lone) = b;
    }
    v.push_back({ "139 dropped", 19, B(139), 0, "", 1, true });
    for (int i = 0; i < 4; i++) {
        int a = lpstrAin_Gain[i];
        v.push_back({ "after a byte that maps to a joining letter", 19, Bytes({ joins, a }), 1, Out(lpstrNewAin_Gain[i]), 1, bDef && joins > 0 });
        v.push_back({ "after another byte", 19, Bytes({ lone, a }), 1, Out(MapOf(lpstrChSet, a)), 1, bDef });
        v.push_back({ "at the start", 19, B(a), 0, Out(MapOf(lpstrChSet, a)), 1, bDef && !Contains(lpstrChasban, MapOf(lpstrChSet, 32)) });
    }
    Check(v);
}

// Text in a format, written byte by byte: each time the byte whose load, with the bytes before
// it, gives the longest part of the text (or such a byte and one that writes nothing by itself,
// a marker). Shorter than the text's load where the format cannot carry it.
std::string WriteFor(const std::string& text, int nLoad, std::string* pLoaded = nullptr)
{
    std::vector<int> silent;
    for (int b = 1; b < 256; b++)
        if (DriveString(B(b), nLoad).empty())
            silent.push_back(b);
    std::string written, loaded;
    while (loaded.size() < text.size()) {
        std::string best, bestLoaded;
        auto Try = [&](const std::string& w) {
            std::string l = DriveString(w, nLoad);
            if (l.size() > bestLoaded.size() && text.compare(0, l.size(), l) == 0)
                best = w, bestLoaded = l;
        };
        for (int b = 1; b < 256; b++)
            Try(written + (char)b);
        for (int b = 1; b < 256 && bestLoaded.size() <= loaded.size(); b++)
            for (int m : silent)
                Try(written + (char)b + (char)m);
        if (bestLoaded.size() <= loaded.size())
            break;
        written = best, loaded = bestLoaded;
    }
    if (pLoaded)
        *pLoaded = loaded;
    return written;
}

// Words of the word list as code 1 loads them, a few hundred spread over the list.
std::vector<std::string> SampleTexts()
{
    std::vector<std::string> texts;
    std::vector<std::string> words = PersianWords();
    for (size_t i = 0; i < words.size(); i += std::max<size_t>(1, words.size() / 300)) {
        std::string cp = ToCp1256(words[i]);
        if (!cp.empty())
            texts.push_back(DriveString(cp, 1));
    }
    return texts;
}

// Every word can be written in each format so that the load gives it back: a character the
// layout cannot carry, or a rule that takes bytes it should not, leaves a word unwritable.
TEST(ByteMap, EditorFormatsCarryEveryWord)
{
    std::vector<std::string> texts = SampleTexts();
    if (texts.empty())
        GTEST_SKIP() << "no Persian word list";
    for (int nLoad : { 8, 19, 25, 32 }) {
        SCOPED_TRACE(nLoad);
        int nBad = 0;
        for (const std::string& text : texts) {
            std::string loaded;
            WriteFor(text, nLoad, &loaded);
            if (loaded != text && nBad++ < 5)
                ADD_FAILURE() << "cannot write " << testing::PrintToString(text) << ", got as far as " << testing::PrintToString(loaded);
        }
        EXPECT_EQ(nBad, 0);
    }
}

// Codes 29, 33 and 35 draw format 4098 in the glyph encoding as code 52 draws the text that code
// 32 loads from it, code 27 format 4102 as code 52 draws what code 25 loads.
TEST(ByteMap, FormatsInGlyphsAsTheDisplayShapesTheirLoad)
{
    std::vector<std::string> texts = SampleTexts();
    if (texts.empty())
        GTEST_SKIP() << "no Persian word list";
    for (auto [nCode, nLoad] : { std::pair<int, int>{ 29, 32 }, { 33, 32 }, { 35, 32 }, { 27, 25 } }) {
        SCOPED_TRACE(nCode);
        int nBad = 0, nAll = 0;
        for (const std::string& text : texts) {
            std::string file = WriteFor(text, nLoad);
            std::vector<char> shaped(text.size() * 4 + 8);
            int nArg = 0, nFlags = 0;
            bPrevJoins = 0;
            ConvertDoc52String(text.c_str(), shaped.data(), &nArg, &nFlags);
            std::string glyphs = DriveString(file, nCode);
            nAll++;
            if (glyphs != shaped.data() && nBad++ < 5)
                ADD_FAILURE() << testing::PrintToString(text) << " file " << testing::PrintToString(file) << ": " << testing::PrintToString(glyphs) << " != " << testing::PrintToString(std::string(shaped.data()));
        }
        EXPECT_EQ(nBad, 0) << "of " << nAll;
    }
}

// Load after save gives the text back, for the Persian word list as code 1 loads it; the cases
// each format loses by its rules are left out (4102: lam with alef madda or hamza becomes
// lam-alef; 4104: a mark other than fatha and damma on lam with alef with hamza moves before lam).
TEST(ByteMap, EditorFormatsLoadWhatTheirSavesWrite)
{
    struct { int nSave, nLoad; } pairs[] = { { 40, 8 }, { 42, 19 }, { 43, 25 }, { 45, 32 } };
    std::vector<std::string> texts;
    for (const std::string& w : PersianWords()) {
        std::string cp = ToCp1256(w);
        if (!cp.empty())
            texts.push_back(DriveString(cp, 1));
    }
    if (texts.empty())
        GTEST_SKIP() << "no Persian word list";
    int nRun = 0;
    for (auto& p : pairs) {
        if (FindConverter(p.nSave, 0)->pfn == NULL)
            continue;
        nRun++;
        SCOPED_TRACE(p.nSave);
        int nBad = 0;
        for (const std::string& t : texts) {
            std::string text = t;
            if (p.nLoad != 8) {   // formats without marks
                std::string bare;
                for (char c : text)
                    if (!Contains(Code40::lpstrErab, (BYTE)c))
                        bare += c;
                text = bare;
            }
            if (p.nLoad == 25 && (text.find(Bytes({ 241, 137 })) != std::string::npos ||
                                  text.find(Bytes({ 241, 134 })) != std::string::npos ||
                                  text.find(Bytes({ 241, 136 })) != std::string::npos))
                continue;
            std::string back = DriveString(DriveString(text, p.nSave), p.nLoad);
            if (back != text && nBad++ < 5)
                ADD_FAILURE() << "word " << t.size() << " bytes: " << testing::PrintToString(text) << " -> " << testing::PrintToString(back);
        }
        EXPECT_EQ(nBad, 0);
    }
    if (nRun == 0)
        GTEST_SKIP() << "the save converters of the formats are not built yet";
}

// Layouts that the rules' bytes tie to the editor's formats and to each other, each read back:
// the Persian word list through the writer and the reader. A word comes back unchanged unless it
// holds what the layout cannot carry, counted here by that cause.
using Step = std::function<std::string(const std::string&)>;

Step Code(int nCode)
{
    return [nCode](const std::string& s) { return DriveString(s, nCode); };
}

// Format 4102 with heh joined on both sides and teh marbuta exchanged, as code 17 writes it.
std::string Exchange248And244(std::string s)
{
    for (char& c : s)
        if ((BYTE)c == 248 || (BYTE)c == 244)
            c = (char)((BYTE)c == 248 ? 244 : 248);
    return s;
}

// The code-60 layout read as text: its strokes (254) dropped, yeh's connecting form back from
// 193, lam and the alef after it (241 194) as lam-alef.
std::string Code60AsText(const std::string& s)
{
    std::string t;
    for (size_t i = 0; i < s.size(); i++) {
        BYTE b = (BYTE)s[i];
        if (b == 254)
            continue;
        if (b == 241 && i + 1 < s.size() && (BYTE)s[i + 1] == 194) {
            t += (char)240;
            i++;
            continue;
        }
        t += (char)(b == 193 ? 254 : b);
    }
    return t;
}

bool Holds(const std::string& w, std::initializer_list<std::string> parts)
{
    for (const std::string& p : parts)
        if (w.find(p) != std::string::npos)
            return true;
    return false;
}

TEST(ByteMap, LayoutPairsRoundTripTheWordList)
{
    std::vector<std::string> words = TextWords();
    if (words.empty())
        GTEST_SKIP() << "no Persian word list";
    // Lam before an alef with madda or hamza: one lam-alef code in the text encoding.
    auto LamHamzaAlef = [](const std::string& w) { return Holds(w, { Bytes({ 241, 137 }), Bytes({ 241, 134 }), Bytes({ 241, 136 }) }); };
    auto Never = [](const std::string&) { return false; };
    // Code 34: peh and theh keep their connecting form before a tail; lam with alef madda or
    // hamza above is lam-alef.
    auto PehThehOrLamSign = [](const std::string& w) {
        return Holds(w, { B(144), B(148), Bytes({ 241, 137 }), Bytes({ 241, 134 }) });
    };
    struct Pair
    {
        const char* what;
        std::vector<Step> steps;  // the writer, then the readers
        std::function<bool(const std::string&)> lost;
        bool bMarks;              // the words keep their marks
    } pairs[] = {
        { "43 22", { Code(43), Code(22) }, LamHamzaAlef, false },  // 22 pairs lam with every alef of its list
        { "43 23", { Code(43), Code(23) }, Never, false },
        { "43 24", { Code(43), Code(24) }, Never, false },
        { "45 31 23", { Code(45), Code(31), Code(23) }, Never, false },  // format 4098 into 4102, read back without the lam pair
        { "45 34 70", { Code(45), Code(34), Code(70) }, PehThehOrLamSign, false },  // format 4098 into 4101
        { "45 69 32", { Code(45), Code(69), Code(32) }, Never, false },
        { "16 23", { Code(16), Code(23) }, Never, false },
        { "17 23", { Code(17), Exchange248And244, Code(23) }, Never, false },
        { "18 19", { Code(18), Code(19) }, Never, false },
        { "20 32", { Code(20), Code(32) }, Never, false },
        { "51 67", { Code(51), Code(67) }, Never, false },
        { "13 57", { TwoCellText, Code(13), Code(57) }, Never, true },
        { "13 58", { TwoCellText, Code(13), Code(58) }, Never, true },
        { "13 59", { TwoCellText, Code(13), Code(59) }, Never, true },
        { "13 60", { TwoCellText, Code(13), Code(60), Code60AsText }, Never, false },
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        int nDiff = 0, nLost = 0, nShown = 0;
        for (const std::string& w : words) {
            std::string text;
            for (char c : w)
                if (p.bMarks || !Contains(Code40::lpstrErab, (BYTE)c))
                    text += c;
            std::string back = text;
            for (const Step& step : p.steps)
                back = step(back);
            bool bLost = p.lost(text);
            nLost += bLost;
            if (back != text) {
                nDiff++;
                if (!bLost && nShown++ < 3)
                    ADD_FAILURE() << testing::PrintToString(text) << " -> " << testing::PrintToString(back);
            }
        }
        EXPECT_EQ(nLost, nDiff) << "words that differ";
        std::cout << p.what << ": " << nDiff << " of " << words.size() << " words differ\n";
    }
}

// The writers of formats with tails give heh's initial code the form its neighbour asks for, in
// their format's own code: read back, a heh after beh's connecting form is heh joined on both
// sides (248), and a heh before a blank or at the end is heh alone (246).
TEST(ByteMap, TailedWritersWriteTheHehTheirFormatHolds)
{
    struct
    {
        const char* what;
        std::vector<Step> steps;
        std::string text, back;
    } cases[] = {
        { "16 before a blank", { Code(16), Code(23) }, Bytes({ 249, ' ' }), Bytes({ 246, ' ' }) },
        { "16 at the end", { Code(16), Code(23) }, B(249), B(246) },
        { "17 after beh", { Code(17), Exchange248And244, Code(23) }, Bytes({ 143, 249, ' ' }), Bytes({ 143, 248, ' ' }) },
        { "17 keeps teh marbuta", { Code(17), Exchange248And244, Code(23) }, Bytes({ 143, 244 }), Bytes({ 143, 244 }) },
        { "18 after beh", { Code(18), Code(19) }, Bytes({ 143, 249 }), Bytes({ 143, 248 }) },
        { "20 after beh", { Code(20), Code(32) }, Bytes({ 143, 249 }), Bytes({ 143, 248 }) },
    };
    for (const auto& c : cases) {
        std::string back = c.text;
        for (const Step& step : c.steps)
            back = step(back);
        EXPECT_EQ(c.back, back) << c.what;
    }
    EXPECT_EQ(Bytes({ 143, 244 }), DriveString(Bytes({ 143, 249 }), 17));
}

// Tables that several members share hold one list of bytes (code 21's prev-list waits for its
// layout; see the decisions on encodings).
TEST(ByteMap, TablesSharedByMembersHoldTheSameBytes)
{
    auto S = [](const BYTE* t) { return std::string((const char*)t); };
    struct
    {
        const char* what;
        std::vector<std::string> tables;
    } shared[] = {
        { "marks", { S(Code06::lpstrErab), S(Code07::lpstrErab), S(Code08::lpstrErab), S(Code09::lpstrErab) } },
        { "tailed letters", { S(Code16::lpstrDomDar), S(Code17::lpstrDomDar), S(Code18::lpstrDomDar), S(Code20::lpstrDomDar) } },
        { "tails", { S(Code16::lpstrDom), S(Code17::lpstrDom) } },
        { "prev-list", { S(Code17::lpstrPerChasban), S(Code18::lpstrPerChasban), S(Code20::lpstrPerChasban) } },
        { "prev-list of 4098", { S(Code29::lpstrChasbanToNext), S(Code33::lpstrPerChasban), S(Code35::lpstrPerChasban) } },
        { "next-list of 4098", { S(Code29::lpstrPerChasban), S(Code33::lpstrChasbanToNext), S(Code35::lpstrChasbanToNext) } },
        { "tah and zah", { S(Code21::lpstrTaZa), S(Code29::lpstrTaZa), S(Code33::lpstrTaZa), S(Code35::lpstrTaZa) } },
        { "their forms", { S(Code21::lpstrChasbanTaZa), S(Code27::lpstrChasbanTaZa), S(Code35::lpstrChasbanTaZa) } },
        { "key letters", { S(Code29::lpstrDomDar), S(Code31::lpstrDomDar), S(Code33::lpstrDomDar), S(Code35::lpstrDomDar),
                           S(Code30::lpstrDoubelState), S(Code32::lpstrDoubelState) } },
        { "alefs of lam", { S(Code22::lpstrAaAE), S(Code27::lpstrAa) } },
        { "alefs of 240", { S(Code25::lpstrA), S(Code26::lpstrA) } },
        { "yeh", { S(Code57::lpstrYe), S(Code58::lpstrYe), S(Code59::lpstrYe), S(Code60::lpstrYe) } },
        { "lam pairs", { S(Code57::lpstrLa), S(Code59::lpstrLa) } },
        { "second bytes", { S(Code57::lpstrNext), S(Code59::lpstrNext) } },
        { "marker letters", { S(Code65::lpstrDomDar), S(Code66::lpstrDomDar), S(Code68::lpstrDomDar), S(Code71::lpstrDomDar),
                              S(Code70::lpstrDoubelState), S(Code67::lpstrDobelState) } },
    };
    for (const auto& t : shared) {
        EXPECT_FALSE(t.tables[0].empty()) << t.what;
        for (const std::string& other : t.tables)
            EXPECT_EQ(t.tables[0], other) << t.what;
    }
    // Code 34's four key letters are four of the seven, and code 32's prev-list holds the 30 bytes
    // of the others in another order.
    for (char c : S(Code34::lpstrDomDar))
        EXPECT_TRUE(Contains(Code29::lpstrDomDar, (BYTE)c));
    std::string a = S(Code32::lpstrPerChasban), b = S(Code29::lpstrChasbanToNext);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

// ---- every member -----------------------------------------------------------------------------

// Over every byte after every byte: 1 or 2 consumed, never past the end, at most four bytes.
TEST(ByteMap, EveryContextConsumesOneOrTwoAndWritesAtMostFour)
{
    for (int nCode : kCodes) {
        SCOPED_TRACE(nCode);
        for (int a = 1; a < 256; a++) {
            for (int b = 1; b < 256; b++) {
                std::string s = Bytes({ a, b, 'z' });
                OneCall r = CallAt(s, 1, nCode);
                ASSERT_TRUE(r.nCount == 1 || r.nCount == 2) << a << " " << b;
                ASSERT_LE(r.out.size(), 4u);
            }
            OneCall last = CallAt(Bytes({ 'z', a }), 1, nCode);
            ASSERT_EQ(last.nCount, 1) << "last byte " << a;
        }
    }
}

// A byte 0 reaches the members only from a file: it writes nothing and consumes 1, and a byte
// before it pairs with nothing.
TEST(ByteMap, ByteZeroWritesNothingAndEndsPairs)
{
    for (int nCode : kCodes) {
        SCOPED_TRACE(nCode);
        for (int b = 1; b < 256; b++) {
            std::string s = Bytes({ b, 0, b, 0 });
            OneCall r = CallAt(s, 1, nCode);
            EXPECT_EQ(r.nCount, 1);
            EXPECT_EQ(r.out, "");
            OneCall before = CallAt(s, 0, nCode);
            EXPECT_EQ(before.nCount, 1) << b;
        }
        // The file conversion clears only the first byte of its output.
        std::string block = Bytes({ 238, 0, 130, 12, 0, 249 });
        std::string out = DriveBlocks({ block, block }, nCode);
        EXPECT_LE(out.size(), 4 * 2 * block.size());
    }
}

// Codes 12-15 have maps of 244 entries; the bytes above write nothing where no rule takes them.
// A byte beyond a map of 244 entries stands for itself: nothing is read past the map, and text
// the layout keeps there passes.
TEST(ByteMap, BytesBeyondTheShortMapsStandForThemselves)
{
    struct { int nCode; std::vector<const void*> lists; } shortMaps[] = {
        { 12, { Code12::lpstrChar, Code12::lpstrLa } },
        { 13, { Code13::lpstrErab, Code13::lpstrAa, Code13::lpstrYe } },
        { 14, {} },
        { 15, { Code15::lpstrChar, Code15::lpstrBigHarf, Code15::lpstrErb, Code15::lpstrLa } },
    };
    for (auto& m : shortMaps)
        for (int b = 245; b < 256; b++) {
            if (IsExcluded(b, { m.lists, {} }))
                continue;
            OneCall r = Call(Bytes({ b, 'x' }), m.nCode);
            EXPECT_EQ(r.out, B(b)) << m.nCode << " " << b;
            EXPECT_EQ(r.nCount, 1);
        }
    // Byte 244 meets the map's terminating 0.
    EXPECT_EQ(Call(Bytes({ 244 }), 14).out, "");
    // A big letter of code 15 beyond the map keeps its byte before the 254.
    for (int b = 245; b < 256; b++) {
        if (Contains(Code15::lpstrBigHarf, b) && !Contains(Code15::lpstrChar, b)) {
            EXPECT_EQ(Call(Bytes({ b, 'x' }), 15).out, B(b) + B(254));
        }
    }
}

// Every member writes a whole string: a short output after a long one in the file conversion's
// buffer, where only the first byte was cleared, carries nothing of the long one.
TEST(ByteMap, ShortOutputAfterLongOneInTheFileBuffer)
{
    using namespace Code09;
    std::string block = Bytes({ 237, 'a' });
    std::string out = DriveBlocks({ block }, 9);
    EXPECT_EQ(out, Out(MapOf(lpstrChSet, 237)) + B(142) + Out(MapOf(lpstrChSet, 'a')));
}

} // namespace

} // namespace bytemap_test
