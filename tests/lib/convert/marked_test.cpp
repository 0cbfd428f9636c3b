// Codes 87-93: letters in one form with marked Latin runs, shaped by joining.
#include "cctest.h"
#include "ccconvrt.h"

namespace {

const int kMarkedCodes[] = {87, 88, 89, 90, 91, 92, 93};

// Text-encoding text of the Persian word list, one word per string.
std::vector<std::string> TextWords()
{
    std::vector<std::string> out;
    for (const std::string& w : PersianWords()) {
        std::string cp = ToCp1256(w);
        if (!cp.empty())
            out.push_back(DriveString(cp, 1));
    }
    return out;
}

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

} // namespace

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
