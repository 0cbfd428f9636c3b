// Persian sentences with Latin words and figures in them, through the editor's real input paths
// (a code page 1256 file loaded, keys typed) and its painting: what is drawn reads as the
// sentence does.
#include "edtest.h"
#include "../../support/persian.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

class OrderTest : public EditorTest {};

bool IsLatin(const std::string& strToken) { return (unsigned char)strToken[0] < 0x80; }

std::vector<std::string> Tokens(const std::string& s)
{
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string t; in >> t;)
        v.push_back(t);
    return v;
}

// The sentence as a person reads it off a right-to-left line, left to right on the screen: the
// runs in reverse order, each Persian word's letters (the converter's forms) from its last to its
// first, a run of Latin words and figures as it is written.
std::string Shown(const char* pszUtf8)
{
    std::vector<std::string> v = Tokens(pszUtf8);
    std::vector<std::string> runs;
    for (size_t i = 0; i < v.size(); i++) {
        if (IsLatin(v[i]) && i > 0 && IsLatin(v[i - 1])) {
            runs.back() += " " + v[i];
        } else if (IsLatin(v[i])) {
            runs.push_back(v[i]);
        } else {
            std::string w = persian::Text(v[i].c_str());
            runs.emplace_back(w.rbegin(), w.rend());
        }
    }
    std::string s;
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        s += (s.empty() ? "" : " ") + *it;
    return s;
}

// The keys that type a Persian word in keyboard language 1 (lam and alef as the lam-alef key).
std::vector<int> Keys(const std::string& strUtf8)
{
    const chart::Chart& chart = typing::Chart();
    std::map<uint32_t, const chart::Row*> rowOf;
    for (const chart::Row& r : chart.Rows())
        if (r.ucs.size() == 1 && !r.keys1.empty())
            rowOf[r.ucs[0]] = &r;
    std::vector<int> keys;
    const chart::Row* pLast = nullptr;
    for (uint32_t u : typing::Utf8(strUtf8)) {
        auto it = rowOf.find(u);
        if (it == rowOf.end())
            it = rowOf.find(u == 0x06CC ? 0x064A : u);
        EXPECT_NE(rowOf.end(), it) << std::hex << u;
        if (it == rowOf.end())
            continue;
        const chart::Row* p = it->second;
        if (p->name == "alef" && pLast && pLast->name == "lam")
            keys.back() = chart.Get("lam_alef").keys1[0];
        else
            keys.push_back(p->keys1[0]);
        pLast = p;
    }
    return keys;
}

// What the editor paints of its first line, left to right by the glyphs' places.
std::string Painted(TestEditor& t)
{
    host::StartTextLog();
    t->Invalidate();
    t->UpdateWindow();
    host::StopTextLog();
    std::vector<host::TextRecord> log = host::TextLog();
    std::stable_sort(log.begin(), log.end(),
                     [](const host::TextRecord& a, const host::TextRecord& b) { return a.x < b.x; });
    std::string s;
    for (const host::TextRecord& r : log)
        if (r.y < 10)
            s += r.text;
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    return s;
}

const char* const kSentences[] = {
    "سلام Zelk دنیا",
    "نسخه Zelk Setup از سایت",
    "سال 1385 بود",
    "نسخه 2.5 را نصب کنید",
    "کتاب Persian Grammar را در 1998 خواندم",
};

TEST_F(OrderTest, ALoadedFileReadsAsTheSentence)
{
    for (const char* pszUtf8 : kSentences) {
        WriteFile(Path("mixed.txt"), persian::Cp1256(pszUtf8));
        TestEditor t(FALSE, TRUE, 600, 30);
        ASSERT_TRUE(t->LoadFile(Path("mixed.txt").c_str(), 1, FALSE)) << pszUtf8;
        EXPECT_EQ(Shown(pszUtf8), Painted(t)) << pszUtf8;
    }
}

TEST_F(OrderTest, TypedKeysReadAsTheSentence)
{
    for (const char* pszUtf8 : kSentences) {
        TestEditor t(FALSE, TRUE, 600, 30);
        std::vector<std::string> v = Tokens(pszUtf8);
        for (size_t i = 0; i < v.size(); i++) {
            // A blank between two Latin words belongs to their run; any other is the Persian
            // sentence's, typed in Persian.
            if (i > 0) {
                if (!IsLatin(v[i]) || !IsLatin(v[i - 1]))
                    t->SetFarsiInput();
                t.Char(' ');
            }
            if (IsLatin(v[i])) {
                t->SetEnglishInput();
                for (char ch : v[i])
                    t.Char((BYTE)ch);
            } else {
                t->SetFarsiInput();
                for (int k : Keys(v[i]))
                    t.Char((BYTE)k);
            }
        }
        t->SetFarsiInput();
        t.Char(' ');
        EXPECT_EQ(Shown(pszUtf8), Painted(t)) << pszUtf8;
    }
}

} // namespace
