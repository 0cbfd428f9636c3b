// Codes 87-93: letters in one form with marked Latin runs, shaped by joining.
#include "cctest.h"
#include "ccconvrt.h"

namespace marked_test {

namespace {

const int kMarkedCodes[] = {87, 88, 89, 90, 91, 92, 93};

std::string Hex(const std::string& s)
{
    std::string h;
    char buf[8];
    for (unsigned char c : s) {
        snprintf(buf, sizeof buf, "%d ", c);
        h += buf;
    }
    return h;
}

// Characters a writer's layout cannot hold apart: the tail byte also stands for ZWNJ and RLM,
// letters with hamza are written as the letter and a mark, code 61 drops the directional marks
// and has no byte for the connecting yeh (its map stops before it).
std::string Lossy(int nWriter)
{
    std::string s;
    auto add = [&](const BYTE* t) { for (int i = 0; t[i]; i++) s += (char)t[i]; };
    switch (nWriter) {
    case 11: add(Code11::lpstrDom); add(Code11::lpstrAlef); break;
    case 37: add(Code37::lpstrDom); add(Code37::lpstrAlef); break;
    case 73: add(Code73::lpstrDom); add(Code73::lpstrAlef); break;
    case 61:
        add(Code61::lpstrAlamat);
        for (int b = 128; b < 256; b++)
            if ((size_t)b + 1 >= sizeof Code61::lpstrChSet)
                s += (char)b;
        break;
    }
    return s;
}

// The marker writers' text read back: the text encoding comes back but for what the writer's
// layout cannot hold apart.
// The tables every member shapes with.
struct FORMS
{
    int nCode;
    const BYTE *next, *prev, *erab, *four, *fourCh, *two, *twoCh;
    std::vector<const void*> own;  // the member's other lists: letters its own rules take
};
std::vector<FORMS> AllForms()
{
    std::vector<FORMS> v;
    { using namespace Code87; v.push_back({87, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrFourState, lpstrFourState_Ch, lpstrDoubleState, lpstrDobelState_Ch, {lpstrChar, lpstrErb, lpstrLa, lpstrYe, lpstrA}}); }
    { using namespace Code88; v.push_back({88, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrFourState, lpstrFourState_Ch, lpstrDoubleState, lpstrDobelState_Ch, {lpstrChar}}); }
    { using namespace Code89; v.push_back({89, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrFourState, lpstrFourState_Ch, lpstrDoubleState, lpstrDobelState_Ch, {lpstrChar, lpstrTe, lpstrAa}}); }
    { using namespace Code90; v.push_back({90, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrFourState, lpstrFourState_Ch, lpstrDoubelState, lpstrDoubelState_Ch, {lpstrChar, lpstrErb, lpstrAa, lpstrTwoState, lpstrErbHamzeh}}); }
    { using namespace Code91; v.push_back({91, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrFourState, lpstrFourState_Ch, lpstrDoubelState, lpstrDoubelState_Ch, {lpstrTwoState}}); }
    { using namespace Code92; v.push_back({92, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrFourState, lpstrFourState_Ch, lpstrDoubelState, lpstrDoubelState_Ch, {lpstrChar, lpstrAn}}); }
    { using namespace Code93; v.push_back({93, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrFourState, lpstrFourState_Ch, lpstrDoubelState, lpstrDoubelState_Ch, {lpstrChar, lpstrTwoState}}); }
    return v;
}

// The first output byte of a call at nPos, with no Latin run open.
OneCall At(const std::string& s, size_t nPos, int nCode)
{
    ResetMarkedRuns();
    return CallAt(s, nPos, nCode);
}

} // namespace

TEST(MarkedText, MarkersFrameALatinRunOfEveryCode)
{
    for (int nCode : kMarkedCodes) {
        SCOPED_TRACE(nCode);
        ResetMarkedRuns();
        EXPECT_EQ("ab", DriveString("/Lat/ab/Far/", nCode));
        // The fourth and fifth bytes of a marker are not looked at; 168 is an apostrophe and
        // 166 vanishes inside a run.
        ResetMarkedRuns();
        EXPECT_EQ(5, Call("/La??x", nCode).nCount);
        EXPECT_EQ("x'y", DriveString("/La??x" + Bytes({168, 166}) + "y/Fa!!", nCode));
        ResetMarkedRuns();
        EXPECT_EQ(3, Call("/Fa", nCode).nCount);  // a marker at the end stops there
    }
}

TEST(MarkedText, EachCodeKeepsItsOwnLatinRunFlag)
{
    for (const FORMS& f : AllForms()) {
        SCOPED_TRACE(f.nCode);
        int k = PickIndex(f.two, {f.own, {}});
        int j = Pick(f.next, {f.own, {}});
        ASSERT_GE(k, 0);
        std::string text = Bytes({f.two[k], j});
        ResetMarkedRuns();
        std::string shaped = DriveString(text, f.nCode);
        // A run opened by another code leaves this one shaping; its own run copies the letters.
        ResetMarkedRuns();
        DriveString("/Lat/", f.nCode == 87 ? 88 : 87);
        EXPECT_EQ(shaped, DriveString(text, f.nCode));
        DriveString("/Lat/", f.nCode);
        EXPECT_EQ(text, DriveString(text, f.nCode));
        // The flag lasts over calls until its own closing marker.
        EXPECT_EQ(shaped, DriveString("/Far/" + text, f.nCode));
    }
}

TEST(MarkedText, EveryConversionStartsOutsideALatinRun)
{
    // A conversion that ended inside a run must not make the next one copy its letters.
    for (const FORMS& f : AllForms()) {
        SCOPED_TRACE(f.nCode);
        int k = PickIndex(f.two, {f.own, {}});
        std::string text = Bytes({f.two[k], Pick(f.next, {f.own, {}})});
        char dest[100];
        g_Convert.ConvertString("/Lat/abc", dest, f.nCode, 0, 0, 0, sizeof dest);
        EXPECT_STREQ("abc", dest);
        g_Convert.ConvertString(text.c_str(), dest, f.nCode, 0, 0, 0, sizeof dest);
        EXPECT_EQ(Out(f.twoCh[k]), std::string(dest).substr(0, 1));
    }
}

TEST(MarkedText, LettersTakeTheirFormsByJoining)
{
    for (const FORMS& f : AllForms()) {
        SCOPED_TRACE(f.nCode);
        Excluded ex{f.own, {}};
        ex.tables.push_back(f.four);
        int join = Pick(f.next, {f.own, {}}), mark = Pick(f.erab, {f.own, {}});
        int q = PickIndex(f.four, {f.own, {}});
        int four = f.four[q], prev = Pick(f.prev, {f.own, {}});
        ASSERT_GT(mark, 0);
        // Codes 91 and 93 keep every letter in the three-form set: its form joined after stands
        // for the two-form letter's.
        int k = PickIndex(f.two, ex);
        int two = k >= 0 ? f.two[k] : four;
        std::string before = Out(k >= 0 ? f.twoCh[k] : f.fourCh[3 * q + 2]);
        std::string none = DriveString(Bytes({two}), f.nCode);
        struct { std::string in; size_t nPos; std::string out; } cases[] = {
            {Bytes({two, join}), 0, before},
            {Bytes({two, mark, join}), 0, before},
            {Bytes({two, mark, mark, join}), 0, before},
            {Bytes({two, mark, mark, mark, join}), 0, none},  // three marks hide the letter
            {Bytes({two, ' ', join}), 0, none},
            {Bytes({four, join}), 0, Out(f.fourCh[3 * q + 2])},
            {Bytes({prev, four, join}), 1, Out(f.fourCh[3 * q + 1])},
            {Bytes({prev, mark, mark, four}), 3, Out(f.fourCh[3 * q])},
            {Bytes({prev, mark, mark, mark, four}), 4, At(Bytes({four}), 0, f.nCode).out},
        };
        for (auto& c : cases)
            EXPECT_EQ(c.out, At(c.in, c.nPos, f.nCode).out.substr(0, c.out.size())) << Hex(c.in);
        // The last letter joins nothing after it: the end of the input is no letter.
        EXPECT_EQ(none, At(Bytes({two, mark}), 0, f.nCode).out);
    }
}

TEST(MarkedText, RulesOfEachMember)
{
    struct CASE { int nCode; std::string in; size_t nPos; std::string out; int nCount; };
    std::vector<CASE> cases;
    {
        using namespace Code87;
        int p = Pick(lpstrPerChasban, {{lpstrChar}, {}});
        cases.push_back({87, Bytes({chK4, chK1, lpstrErb[0]}), 0, Out(lpstrLa[0]), 1});
        cases.push_back({87, Bytes({chK4, chK1, lpstrErb[0]}), 1, "", 1});
        cases.push_back({87, Bytes({lpstrYe[0], chK1}), 0, Out(lpstrWithHamzeh[0]), 1});
        cases.push_back({87, Bytes({p, lpstrA[0]}), 1, Out(lpstrA_Ch[0]), 1});
        cases.push_back({87, Bytes({lpstrA[0]}), 0, Out(MapOf(lpstrChSet, lpstrA[0])), 1});
        int big = Pick(lpstrBigHarf, {{lpstrChar}, {}});
        cases.push_back({87, Bytes({big}), 0, Out(MapOf(lpstrChSet, big)) + Out(chK2), 1});
    }
    {
        using namespace Code88;
        int p = Pick(lpstrPerChasban, {{lpstrChar}, {}});
        cases.push_back({88, Bytes({p, chK1}), 1, Out(chK2), 1});
        cases.push_back({88, Bytes({chK1}), 0, Out(chK1), 1});
        cases.push_back({88, Bytes({lpstrErab[0]}), 0, "", 1});  // every mark is dropped
    }
    {
        using namespace Code89;
        int p = Pick(lpstrPerChasban, {{lpstrChar, lpstrErab}, {}});
        cases.push_back({89, Bytes({lpstrAa[0], chK2}), 0, Out(lpstrNew_Aa[0]), 2});
        cases.push_back({89, Bytes({lpstrAa[1], chK3}), 0, Out(lpstrNew_E[1]), 2});
        cases.push_back({89, Bytes({chK6, chK1}), 0, Out(chK7), 2});
        cases.push_back({89, Bytes({p, lpstrTe[0]}), 1, Out(lpstrTe_Ch[0]), 1});
        cases.push_back({89, Bytes({p, 141}), 1, Out(194), 1});
        cases.push_back({89, Bytes({chK1}), 0, "", 1});
    }
    {
        using namespace Code90;
        cases.push_back({90, "((", 0, Out(31), 2});
        cases.push_back({90, "))", 0, Out(30), 2});
        cases.push_back({90, "(", 0, Out(MapOf(lpstrChSet, '(')), 1});
        cases.push_back({90, Bytes({'A', 139}), 1, "", 1});
        cases.push_back({90, Bytes({139}), 0, Out(MapOf(lpstrChSet, 139)), 1});
        cases.push_back({90, "<", 0, Out(MapOf(lpstrChSet, '<')), 1});
        int p = Pick(lpstrPerChasban, {{lpstrErab}, {}});
        const int up = lpstrErbHamzeh[0], down = PickByte(195, 195);
        ASSERT_TRUE(Contains(lpstrErbHamzeh, down));
        cases.push_back({90, Bytes({chK4, lpstrErb[0]}), 0, Out(lpstrTashdid[0]), 2});
        cases.push_back({90, Bytes({chK4, lpstrErb[1]}), 0, Out(lpstrTashdid[1]), 2});
        cases.push_back({90, Bytes({chK2}), 0, Out(chK3) + Out(lpstrAa_Ch[0]), 1});
        // Lam before an alef with hamza keeps the hamza; the hamza byte itself writes nothing.
        cases.push_back({90, Bytes({chK1, up}), 0, Out(chK3) + Out(134), 2});
        cases.push_back({90, Bytes({chK1, down}), 0, Out(chK3) + Out(136), 2});
        cases.push_back({90, Bytes({up}), 0, "", 1});
        cases.push_back({90, Bytes({144, up}), 0, Out(133), 2});
        cases.push_back({90, Bytes({144, down}), 0, Out(135), 2});
        cases.push_back({90, Bytes({p, 144, up}), 1, Out(134), 2});
        cases.push_back({90, Bytes({p, 144, down}), 1, Out(136), 2});
        cases.push_back({90, Bytes({p, lpstrAa[1]}), 1, Out(lpstrAa_Ch[1]), 1});
        cases.push_back({90, Bytes({lpstrAa[1]}), 0, Out(MapOf(lpstrChSet, lpstrAa[1])), 1});
        // A carrier and the hamza, also with the tail between them; free and joined.
        for (int j = 0; lpstrTwoState[j] && j < 3; j++) {
            cases.push_back({90, Bytes({lpstrTwoState[j], lpstrHamzeh[0]}), 0, Out(lpstrWithHamzeh2[2 * j]), 2});
            cases.push_back({90, Bytes({p, lpstrTwoState[j], lpstrHamzeh[0]}), 1, Out(lpstrWithHamzeh2[2 * j + 1]), 2});
            cases.push_back({90, Bytes({lpstrTwoState[j], lpstrChar[0], lpstrHamzeh[0]}), 0, Out(lpstrWithHamzeh2[2 * j]), 2});
        }
        cases.push_back({90, Bytes({lpstrChar[0]}), 0, "", 1});
    }
    {
        using namespace Code91;
        int p = Pick(lpstrPerChasban, {{lpstrTwoState}, {191}});
        cases.push_back({91, Bytes({lpstrTwoState[0]}), 0, Out(lpstrTwoState_Ch[0]) + Out(lpstrMad[0]), 1});
        cases.push_back({91, Bytes({p, lpstrTwoState[0]}), 1, Out(lpstrTwoState_Ch[1]) + Out(lpstrMad[0]), 1});
        cases.push_back({91, Bytes({191}), 0, "", 1});
    }
    {
        using namespace Code92;
        int p = Pick(lpstrPerChasban, {{lpstrChar, lpstrErab}, {}});
        cases.push_back({92, Bytes({p, chK1, chK9}), 1, Out(chK3), 2});
        cases.push_back({92, Bytes({p, chK1}), 1, Out(chK2), 1});
        cases.push_back({92, Bytes({chK1, lpstrAn[0]}), 0, Out(chK7), 2});
        cases.push_back({92, Bytes({chK10, chK6}), 0, Out(chK8), 2});
    }
    {
        using namespace Code93;
        int p = Pick(lpstrPerChasban, {{lpstrChar, lpstrTwoState}, {}});
        for (int j = 0; j < 5; j++) {
            int c = lpstrTwoState[j];
            BOOL b144 = c == 144;
            cases.push_back({93, Bytes({c, lpstrHamzeh[0]}), 0, Out(b144 ? 34 : 140), 2});
            cases.push_back({93, Bytes({p, c, lpstrHamzeh[1]}), 1, Out(b144 ? 37 : 143), 2});
            // The first two letters have no pair for the third hamza: their own map entry.
            if (j < 2)
                cases.push_back({93, Bytes({c, lpstrHamzeh[2]}), 0, Out(MapOf(lpstrChSet, c)), 1});
            else
                cases.push_back({93, Bytes({p, c, lpstrHamzeh[2]}), 1, Out(lpstrWhitHamzeh[2 * (j - 2) + 1]), 2});
        }
        cases.push_back({93, Bytes({254}), 0, "", 1});
        cases.push_back({93, Bytes({lpstrChar[0]}), 0, "", 1});
    }
    for (const CASE& c : cases) {
        OneCall r = At(c.in, c.nPos, c.nCode);
        EXPECT_EQ(c.out, r.out) << c.nCode << ": " << Hex(c.in) << "at " << c.nPos;
        EXPECT_EQ(c.nCount, r.nCount) << c.nCode << ": " << Hex(c.in) << "at " << c.nPos;
    }
}

TEST(MarkedRoundTrip, WritersAndReadersOverTheWordList)
{
    std::vector<std::string> words = TextWords();
    if (words.empty())
        GTEST_SKIP() << "no Persian word list";
    const int pairs[4][2] = {{11, 87}, {37, 89}, {61, 91}, {73, 92}};
    for (auto& pr : pairs) {
        std::string lossy = Lossy(pr[0]);
        size_t nKept = 0, nBad = 0;
        std::string first;
        for (const std::string& w : words) {
            if (w.find_first_of(lossy) != std::string::npos)
                continue;
            nKept++;
            std::string back = DriveString(DriveString(w, pr[0]), pr[1]);
            if (back != w && nBad++ < 3)
                first += Hex(w) + "-> " + Hex(DriveString(w, pr[0])) + "-> " + Hex(back) + "\n";
        }
        EXPECT_EQ(nBad, 0u) << pr[0] << " -> " << pr[1] << ":\n" << first;
        EXPECT_GT(nKept, words.size() / 5) << pr[0] << " -> " << pr[1];
        printf("%d->%d: %zu of %zu words round-trip\n", pr[0], pr[1], nKept - nBad, words.size());
    }
}

TEST(MarkedRoundTrip, LamAndEveryAlefOfThePlainZarnegarText)
{
    // Plain lam-alef and lam before an alef with hamza are written as two bytes apart, so both
    // come back, the hamza included.
    using namespace Code55;
    EXPECT_NE(chLamHamza, Code90::chK2);
    std::vector<int> alefs = {chAlef};
    for (int i = 1; lpstrAlef[i - 1] && lpstrAlef[i]; i += 2)
        alefs.push_back(lpstrAlef[i]);  // the joined forms: the free ones do not follow lam
    for (int a : alefs) {
        std::string w = Bytes({chLam, a});
        ResetMarkedRuns();
        EXPECT_EQ(w, DriveString(DriveString(w, 55), 90)) << a;
    }
}

TEST(MarkedRoundTrip, PlainZarnegarTextReadsBack)
{
    std::vector<std::string> words = TextWords();
    if (words.empty())
        GTEST_SKIP() << "no Persian word list";
    size_t nBad = 0;
    std::string first;
    for (const std::string& w : words) {
        ResetMarkedRuns();
        std::string plain = DriveString(w, 55);
        std::string back = DriveString(plain, 90);
        if (back != w && nBad++ < 10)
            first += Hex(w) + "-> " + Hex(plain) + "-> " + Hex(back) + "\n";
    }
    EXPECT_EQ(nBad, 0u) << first;
}

TEST(MarkedRoundTrip, PlainZarnegarMarksReadBackBetweenLetters)
{
    // Every mark the writer gives a byte of its own (from 200 on), between a connecting letter
    // and a letter. The shadda pairs (the shadda's byte leads) and the hamza above (written as
    // an alef's hamza) are not among them.
    using namespace Code90;
    const int conn = lpstrDoubelState[0], end = MapOf(lpstrChSet, conn);
    std::string seen;
    for (int c = 1; c < 32; c++) {
        int b = MapOf(Code55::lpstrChSet, c);
        if (b < 200 || seen.find((char)b) != std::string::npos)
            continue;
        seen += (char)b;
        std::string w = Bytes({conn, c, end});
        ResetMarkedRuns();
        EXPECT_EQ(w, DriveString(DriveString(w, 55), 90)) << c;
    }
}

} // namespace marked_test
