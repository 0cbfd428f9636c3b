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

inline std::vector<uint32_t> Utf8(const std::string& s)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t u = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); k++)
            u = (u << 6) | (s[i + k] & 0x3F);
        out.push_back(u);
        i += n;
    }
    return out;
}

struct Word {
    std::string strUtf8;
    std::vector<int> rows;
    std::vector<int> keys;        // lam and alef as the lam-alef key
    std::vector<int> letterKeys;  // one key per letter
};

// The words of the list whose letters the keyboard types, with the keys a typist presses: lam
// followed by a plain alef is the lam-alef key (in keyboard language 1 the glyph encoding's
// rules join a typed lam and alef only for the alefs with madda or hamza).
inline std::vector<Word> TypableWords(bool bLanguage2)
{
    const chart::Chart& chart = Chart();
    std::map<uint32_t, int> rowOf;
    for (size_t i = 0; i < chart.Rows().size(); i++)
        if (chart.Rows()[i].ucs.size() == 1)
            rowOf[chart.Rows()[i].ucs[0]] = (int)i;
    const chart::Row& lamAlef = chart.Get("lam_alef");
    std::vector<Word> words;
    std::ifstream in(kWordList);
    std::string strLine;
    std::getline(in, strLine);   // the count
    while (std::getline(in, strLine)) {
        Word w;
        w.strUtf8 = strLine.substr(0, strLine.find('/'));
        bool bOk = !w.strUtf8.empty();
        for (uint32_t u : Utf8(w.strUtf8)) {
            auto it = rowOf.find(u);
            const chart::Row* pRow = it == rowOf.end() ? nullptr : &chart.Rows()[it->second];
            const std::vector<int>* pKeys = pRow ? (bLanguage2 ? &pRow->keys2 : &pRow->keys1) : nullptr;
            if (!pRow || pRow->kind == 'M' || pKeys->empty()) {
                bOk = false;
                break;
            }
            w.letterKeys.push_back((*pKeys)[0]);
            if (pRow->name == "alef" && !w.rows.empty() && chart.Rows()[w.rows.back()].name == "lam")
                w.keys.back() = (bLanguage2 ? lamAlef.keys2 : lamAlef.keys1)[0];
            else
                w.keys.push_back((*pKeys)[0]);
            w.rows.push_back(it->second);
        }
        if (bOk)
            words.push_back(w);
    }
    return words;
}

} // namespace typing
