// wordtest.h - helpers of the word-dictionary tests: letters picked from the word tables by role,
// a byte builder of the dictionary's index and record files, and a fixture that converts
// through them on a fresh disk.
#pragma once
#include "ccconvrt.h"
#include "host_files.h"
#include "zelk_tables.h"
#include <gtest/gtest.h>
#include <string.h>
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

inline bool InList(const BYTE* list, int b)
{
    for (; *list; list++)
        if (*list == b)
            return true;
    return false;
}

// A letter that joins the next one.
inline char Joiner(int k = 0)
{
    for (const BYTE* p = DocWords::lpstrChasbanToNext; *p; p++)
        if (*p >= 0x80 && k-- == 0)
            return (char)*p;
    return 0;
}

// A letter that neither joins nor ends words: a word ends after it.
inline char Letter(int k)
{
    for (int b = 0x80; b < 0x100; b++)
        if (b != 0xB1 && !InList(DocWords::lpstrChasbanToNext, b) && !InList(DocWords::lpstrEndChar, b) &&
            k-- == 0)
            return (char)b;
    return 0;
}

// A byte above the signs that ends words.
inline char EndLetter()
{
    for (const BYTE* p = DocWords::lpstrEndChar; *p; p++)
        if (*p >= 0x80 && *p != 0xB1)
            return (char)*p;
    return 0;
}

struct DictWord {
    std::string word;
    std::vector<std::pair<int, int>> pairs;   // glyph, font index; logical order
    std::vector<std::array<int, 3>> marks;    // kind, x, y
};

// The index (15-byte records, sorted) and record (112-byte) files of a dictionary.
struct DictFiles {
    std::string index, records;
};

// Record 0 is never found: unless bHeader is false, an empty one goes first.
inline DictFiles BuildDict(std::vector<DictWord> words, bool bHeader = true)
{
    if (bHeader)
        words.push_back({});
    std::sort(words.begin(), words.end(), [](const DictWord& a, const DictWord& b) {
        return std::lexicographical_compare(a.word.begin(), a.word.end(), b.word.begin(), b.word.end(),
                                            [](char x, char y) { return (BYTE)x < (BYTE)y; });
    });
    DictFiles d;
    for (const DictWord& w : words) {
        std::string idx(15, '\0');
        idx.replace(0, std::min<size_t>(15, w.word.size()), w.word.substr(0, 15));
        d.index += idx;
        std::string rec(112, '\0');
        for (size_t i = 0; i < w.pairs.size(); i++) {
            rec[8 + 2 * i] = (char)w.pairs[i].first;
            rec[9 + 2 * i] = (char)w.pairs[i].second;
        }
        for (size_t i = 0; i < w.marks.size(); i++) {
            size_t at = 38 + 5 * i;
            rec[at] = (char)w.marks[i][0];
            for (int c = 0; c < 2; c++) {
                unsigned v = (unsigned)w.marks[i][1 + c] & 0xFFFF;
                rec[at + 1 + 2 * c] = (char)(v & 0xFF);
                rec[at + 2 + 2 * c] = (char)(v >> 8);
            }
        }
        d.records += rec;
    }
    return d;
}

inline void WriteFile(const char* name, const std::string& bytes)
{
    CFile f(name, CFile::modeCreate | CFile::modeWrite);
    f.Write(bytes.data(), (UINT)bytes.size());
}

inline std::string ReadFile(const char* name)
{
    CFile f;
    if (!f.Open(name, CFile::modeRead))
        return "<missing>";
    std::string s((size_t)f.GetLength(), '\0');
    s.resize(f.Read(&s[0], (UINT)s.size()));
    return s;
}

inline std::string Switch(int nFontIndex) { return "\\Fa2" + std::to_string(nFontIndex) + "@"; }

const char* const INDEX_FILE = "C:\\Words.Idx";
const char* const RECORD_FILE = "C:\\Words.Rec";
const char* const LOG_FILE = "C:\\Log.txt";

class WordsTest : public testing::Test {
protected:
    // Writes the dictionary and opens it as the string conversion reads it.
    void Use(const std::vector<DictWord>& words, bool bHeader = true)
    {
        DictFiles d = BuildDict(words, bHeader);
        UseFiles(d.index, d.records);
    }
    void UseFiles(const std::string& index, const std::string& records)
    {
        if (idx.m_hFile != CFile::hFileNull)
            idx.Close();
        if (rec.m_hFile != CFile::hFileNull)
            rec.Close();
        WriteFile(INDEX_FILE, index);
        WriteFile(RECORD_FILE, records);
        ASSERT_TRUE(idx.Open(INDEX_FILE, CFile::modeRead | CFile::shareDenyNone));
        ASSERT_TRUE(rec.Open(RECORD_FILE, CFile::modeRead | CFile::shareDenyNone));
    }
    // The string conversion; the log file's bytes go to *pLog.
    std::string Words(const std::string& text, std::string* pLog = nullptr, float fScale = 1.0f)
    {
        std::vector<char> out(text.size() * 300 + 16, '\x7f');
        int n = g_Convert.ConvertWords(text.c_str(), out.data(), &rec, &idx, fScale, LOG_FILE);
        EXPECT_GE(n, 0);
        EXPECT_EQ('\0', out[(size_t)std::max(n, 0)]);
        if (pLog)
            *pLog = ReadFile(LOG_FILE);
        return std::string(out.data(), (size_t)std::max(n, 0));
    }
    int Find(const std::string& word)
    {
        return FindDictWord(word.c_str(), &idx, (int)(idx.GetLength() / 15));
    }

    host::TemporaryRoot root;
    CFile idx, rec;
};
