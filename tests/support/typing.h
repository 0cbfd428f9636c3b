// typing.h - the words of Debian's Persian word list (myspell-fa) with the keys that type them,
// taken from the encoding chart, for the tests that type whole words.
#pragma once
#include "chart.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace typing {

inline const char kWordList[] = "/usr/share/hunspell/fa_IR.dic";

// The tests that go over every word run as shards, each a test of its own that takes every
// kWordShards-th word from its own start, so that ctest spreads them over the cores. Together the
// shards cover every word (in the normal build; see kWordStride).
constexpr int kWordShards = 8;
// Each shard's step through the list. The sanitizer build types every 32nd word of each shard, as
// it did before the shards: it looks for memory faults, which the whole list finds no better than
// a sample, and under it the whole list takes the shards past the test time limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kWordStride = kWordShards * 32;
#else
constexpr int kWordStride = kWordShards;
#endif

inline const chart::Chart& Chart()
{
    static chart::Chart s_chart;
    static bool s_bLoaded = false;
    if (!s_bLoaded) {
        std::string strErrors;
        s_bLoaded = s_chart.Load(ZELK_CHART_FILE, &strErrors);
        EXPECT_TRUE(s_bLoaded) << strErrors;
    }
    return s_chart;
}

// The code points of UTF-8 text into out (its room kept from call to call).
inline void Utf8Into(const std::string& s, std::vector<uint32_t>& out)
{
    out.clear();
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t u = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); k++)
            u = (u << 6) | (s[i + k] & 0x3F);
        out.push_back(u);
        i += n;
    }
}

inline std::vector<uint32_t> Utf8(const std::string& s)
{
    std::vector<uint32_t> out;
    Utf8Into(s, out);
    return out;
}

struct Word {
    std::string strUtf8;
    std::vector<int> rows;
    std::vector<int> keys;        // lam and alef as the lam-alef key
    std::vector<int> letterKeys;  // one key per letter
};

// Calls fn(nIndex, strWord, letters) for each word of the list whose letters the keyboard
// types, nIndex counting those words; answers their count. rowOf receives the chart's row of each
// single code point below 0x10000 (-1: none).
template <class Fn>
size_t EachTypableWord(bool bLanguage2, std::vector<int>& rowOf, Fn fn)
{
    const chart::Chart& chart = Chart();
    rowOf.assign(0x10000, -1);
    for (size_t i = 0; i < chart.Rows().size(); i++)
        if (chart.Rows()[i].ucs.size() == 1 && chart.Rows()[i].ucs[0] < rowOf.size())
            rowOf[chart.Rows()[i].ucs[0]] = (int)i;
    std::vector<uint32_t> letters;
    size_t nAll = 0;
    std::ifstream in(kWordList);
    std::string strLine, strWord;
    std::getline(in, strLine);   // the count
    while (std::getline(in, strLine)) {
        strWord.assign(strLine, 0, strLine.find('/'));
        Utf8Into(strWord, letters);
        bool bOk = !letters.empty();
        for (uint32_t u : letters) {
            int nRow = u < rowOf.size() ? rowOf[u] : -1;
            if (nRow < 0 || chart.Rows()[nRow].kind == 'M'
                || (bLanguage2 ? chart.Rows()[nRow].keys2 : chart.Rows()[nRow].keys1).empty()) {
                bOk = false;
                break;
            }
        }
        if (bOk)
            fn(nAll++, strWord, letters);
    }
    return nAll;
}

// A typable word with the keys a typist presses: lam followed by a plain alef is the lam-alef
// key (in keyboard language 1 the glyph encoding's rules join a typed lam and alef only for the
// alefs with madda or hamza).
inline Word MakeWord(bool bLanguage2, const std::vector<int>& rowOf, const std::string& strWord,
                     const std::vector<uint32_t>& letters)
{
    const chart::Chart& chart = Chart();
    auto KeysOf = [&](const chart::Row& row) -> const std::vector<int>& {
        return bLanguage2 ? row.keys2 : row.keys1;
    };
    const chart::Row& lamAlef = chart.Get("lam_alef");
    Word w;
    w.strUtf8 = strWord;
    for (uint32_t u : letters) {
        const chart::Row& row = chart.Rows()[rowOf[u]];
        w.letterKeys.push_back(KeysOf(row)[0]);
        if (row.name == "alef" && !w.rows.empty() && chart.Rows()[w.rows.back()].name == "lam")
            w.keys.back() = KeysOf(lamAlef)[0];
        else
            w.keys.push_back(KeysOf(row)[0]);
        w.rows.push_back(rowOf[u]);
    }
    return w;
}

// The typable words of the list. A shard takes every nStep-th typable word from the nFirst-th;
// *pnAll receives the count of all typable words.
inline std::vector<Word> TypableWords(bool bLanguage2, size_t nFirst = 0, size_t nStep = 1,
                                      size_t* pnAll = nullptr)
{
    std::vector<int> rowOf;
    std::vector<Word> words;
    size_t nAll = EachTypableWord(bLanguage2, rowOf, [&](size_t nIndex, const std::string& strWord,
                                                         const std::vector<uint32_t>& letters) {
        if (nIndex >= nFirst && (nIndex - nFirst) % nStep == 0)
            words.push_back(MakeWord(bLanguage2, rowOf, strWord, letters));
    });
    if (pnAll)
        *pnAll = nAll;
    return words;
}

// nCount typable words, the n-th being the list's typable word (nFirst + n * nStep) modulo their
// count. Only those words are made: a test that needs a few words does not hold the whole list
// (its memory makes every fork of the test slower too).
inline std::vector<Word> TypableWordsAround(bool bLanguage2, size_t nCount, size_t nFirst, size_t nStep)
{
    std::vector<int> rowOf;
    static size_t s_anAll[2] = {SIZE_MAX, SIZE_MAX};
    size_t& nAll = s_anAll[bLanguage2];
    if (nAll == SIZE_MAX)
        nAll = EachTypableWord(bLanguage2, rowOf, [](size_t, const std::string&, const std::vector<uint32_t>&) {});
    std::vector<Word> words;
    if (nAll == 0)
        return words;
    std::multimap<size_t, size_t> places;   // the list's index -> the place in the answer
    for (size_t n = 0; n < nCount; n++)
        places.emplace((nFirst + n * nStep) % nAll, n);
    words.resize(nCount);
    EachTypableWord(bLanguage2, rowOf, [&](size_t nIndex, const std::string& strWord,
                                           const std::vector<uint32_t>& letters) {
        auto range = places.equal_range(nIndex);
        if (range.first == range.second)
            return;
        Word w = MakeWord(bLanguage2, rowOf, strWord, letters);
        for (auto it = range.first; it != range.second; ++it)
            words[it->second] = w;
    });
    return words;
}

} // namespace typing
