// cctest.h - helpers of the converter tests: byte strings, and bytes picked from the tables by
// their role, so that the tests name table entries instead of restating their values.
#pragma once
#include "ccconvch.h"
#include "zelk_tables.h"
#include "ccdrive.h"
#include <gtest/gtest.h>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

inline std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += (char)b;
    return s;
}

template <class T>
inline int TableLength(const T* table)
{
    int n = 0;
    while (table[n])
        n++;
    return n;
}

template <class T>
inline bool Contains(const T* table, int b)
{
    return b != 0 && IndexOfChar((LPCSTR)table, b) >= 0;
}

// The generator leaves the lists of layouts it does not define yet empty, so that they match no
// byte; rules on such lists cannot be shown on the generated tables.
template <class T>
inline bool Defined(const T* table)
{
    return table[0] != 0;
}
inline bool Defined(std::initializer_list<const BYTE*> tables)
{
    for (const BYTE* t : tables)
        if (!Defined(t))
            return false;
    return true;
}

#define SKIP_UNLESS_DEFINED(...)                                                              \
    if (!Defined({__VA_ARGS__}))                                                              \
    GTEST_SKIP() << "the layout of these tables is not defined yet"

// The words of Debian's Persian word list (myspell-fa) in UTF-8; none when it is missing.
inline std::vector<std::string> PersianWords()
{
    std::vector<std::string> words;
    std::ifstream dic("/usr/share/hunspell/fa_IR.dic");
    std::string line;
    std::getline(dic, line);  // the count
    while (std::getline(dic, line)) {
        std::string word = line.substr(0, line.find('/'));
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

// Code page 1256 text of a UTF-8 word, through the platform's code page table; the Persian yeh
// has no place in the code page and is written as the Arabic one. Empty when a character has no
// place either.
inline std::string ToCp1256(const std::string& utf8)
{
    std::basic_string<WCHAR> wide;
    for (size_t i = 0; i < utf8.size();) {
        BYTE b = utf8[i];
        int nLen = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        unsigned u = nLen == 1 ? b : b & (0x7F >> nLen);
        for (int k = 1; k < nLen && i + k < utf8.size(); k++)
            u = (u << 6) | (utf8[i + k] & 0x3F);
        wide += (WCHAR)(u == 0x06CC ? 0x064A : u);
        i += nLen;
    }
    std::string out(wide.size() + 1, '\0');
    BOOL bDefault = FALSE;
    int n = WideCharToMultiByte(1256, 0, wide.c_str(), (int)wide.size(), &out[0],
                                (int)out.size(), NULL, &bDefault);
    out.resize(n > 0 && !bDefault ? n : 0);
    return out;
}

// The library's text of every word of the Persian word list, through code page 1256 and code 1.
inline std::vector<std::string> TextWords()
{
    std::vector<std::string> words;
    for (const std::string& w : PersianWords()) {
        std::string cp = ToCp1256(w);
        if (!cp.empty())
            words.push_back(DriveString(cp, 1));
    }
    return words;
}

// Text of the text encoding in the two-cell layout that code 13 reads: yeh's connecting form at
// 194, and each letter of code 13's two-cell lists followed by the filler cell 223.
inline std::string TwoCellText(const std::string& text)
{
    std::string s;
    for (char c : text) {
        BYTE b = (BYTE)c;
        s += (char)(b == 254 ? 194 : b);
        if (Contains(Code13::lpstrAa, b) || Contains(Code13::lpstrYe, b))
            s += (char)223;
    }
    return s;
}

// The string a converter writes for one byte of a table: nothing for 0.
inline std::string Out(int b) { return b ? std::string(1, (char)b) : std::string(); }

template <class T, size_t N>
inline int MapOf(const T (&map)[N], int b)
{
    return b >= 0 && (size_t)b < N ? (BYTE)map[b] : 0;
}

// The first entry (from position nFrom on) that is in none of the excluded tables and none of
// the excluded bytes; -1 when there is none.
struct Excluded
{
    std::vector<const void*> tables;
    std::vector<int> bytes;
};
inline bool IsExcluded(int b, const Excluded& ex)
{
    for (const void* t : ex.tables)
        if (Contains((const BYTE*)t, b))
            return true;
    for (int x : ex.bytes)
        if (b == x)
            return true;
    return false;
}
template <class T>
inline int PickIndex(const T* table, const Excluded& ex = Excluded(), int nFrom = 0)
{
    for (int i = nFrom; table[i]; i++)
        if (!IsExcluded((BYTE)table[i], ex))
            return i;
    return -1;
}
template <class T>
inline int Pick(const T* table, const Excluded& ex = Excluded())
{
    int i = PickIndex(table, ex);
    return i < 0 ? -1 : (BYTE)table[i];
}

// A byte from lo to hi in none of the excluded tables.
inline int PickByte(int lo, int hi, const Excluded& ex = Excluded())
{
    for (int b = lo; b <= hi; b++)
        if (!IsExcluded(b, ex))
            return b;
    return -1;
}

// One call of a converter through the dispatcher on the first byte of s, as the string
// conversion makes it.
struct OneCall
{
    int nCount;
    std::string out;
    int nFlags;
};
inline OneCall CallAt(const std::string& s, size_t nPos, int nCode, int nFlags = 0,
                      int nArg = 0, int nLastIArg = 0)
{
    const BYTE* pStart = (const BYTE*)s.c_str();
    BeginInput(pStart);
    char out[CONVOUT_STRING];
    DriveArgs a;
    a.nArg = nArg;
    a.nLastIArg = nLastIArg;
    OneCall r;
    r.nFlags = nFlags;
    r.nCount = DrivePosition(pStart, pStart + nPos, out, sizeof out, nCode, &r.nFlags, a);
    r.out = out;
    lpInputStart = NULL;
    return r;
}
inline OneCall Call(const std::string& s, int nCode, int nFlags = 0, int nArg = 0)
{
    achRunBuf[0] = 0;
    bEndOfInput = 1;
    return CallAt(s, 0, nCode, nFlags, nArg);
}

// The lists (not the maps) of the run converters, and a byte above 127 in none of them: it takes
// the map step alone.
inline std::vector<const void*> ListsOf(int nCode)
{
    switch (nCode) {
    case 0: { using namespace Code00; return {lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrAa, lpstrLa, lpstrChasban_A, lpstrAlamat, lpstrDomDar, lpstrNewDomDar, lpstrDom, lpstrFourState, lpstrStateChsban, lpstrYe, lpstrYe_B, lpstrDoubleState, lpstrTabdilChasban, lpstrParantez}; }
    case 1: case 83: { using namespace Code01; return {lpstrAlaem, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrTashdid, lpstrA, lpstrA_Ch, lpstrFourState, lpstrFourState_Ch, lpstrDoubleState, lpstrDobelState_Ch, lpstrParantez, Code83::lpstrParantez}; }
    case 10: { using namespace Code10; return {lpstrParantez, lpstrDom, lpstrErab, lpstrOldErab, lpstrLa, lpstrLa_AEO}; }
    case 36: { using namespace Code36; return {lpstrParantez, lpstrDom, lpstrLa}; }
    case 38: { using namespace Code38; return {lpstrTashdid, lpstrBigHarf, lpstrZelkErab, lpstrAlamat}; }
    case 53: { using namespace Code53; return {lpstrParantez, lpstrErb_A, lpstrErab, lpstrTErab, lpstrBigHarf, lpstrZelkErab}; }
    case 54: { using namespace Code54; return {lpstrParantez, lpstrErb_A, lpstrErab, lpstrTErab, lpstrBigHarf, lpstrZelkErab}; }
    case 72: { using namespace Code72; return {lpstrParantez, lpstrDom}; }
    case 81: { using namespace Code81; return {lpstrAlaem, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrAa, lpstrLa, lpstrChasban_A, lpstrAlamat, lpstrDomDar, lpstrDom, lpstrFourState, lpstrFourState_Ch, lpstrDoubleState, lpstrDobelState_Ch, lpstrParantez, Code83::lpstrParantez}; }
    case 82: { using namespace Code82; return {lpstrAlaem, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrWordErab, lpstrTErab, lpstrAa, lpstrAa_Ch, lpstrFourState, lpstrFourState_Ch, lpstrDoubleState, lpstrDoubleState_Ch, lpstrParantez}; }
    case 85: { using namespace Code85; return {lpstrAlaem, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrAa, lpstrDomDar, lpstrDom, lpstrFourState, lpstrFourState_Ch, lpstrDoubleState, lpstrDobelState_Ch, lpstrParantez, Code83::lpstrParantez}; }
    }
    return {};
}
// Bytes that codes treat specially by value.
inline std::vector<int> SpecialBytesOf(int nCode)
{
    return {138, 139, 177, 199, 201, 203, 225, 228, 240, 248, 249, 254};
}
inline int PlainHigh(int nCode)
{
    return PickByte(128, 250, {ListsOf(nCode), SpecialBytesOf(nCode)});
}
// The map entry of a byte in the code's map.
inline int MapOfCode(int nCode, int b)
{
    switch (nCode) {
    case 0: return MapOf(Code00::lpstrChSet, b);
    case 1: return MapOf(Code01::lpstrChSet, b);
    case 10: return MapOf(Code10::lpstrChSet, b);
    case 36: return MapOf(Code36::lpstrChSet, b);
    case 38: return MapOf(Code38::lpstrChSet, b);
    case 53: return MapOf(Code53::lpstrChSet, b);
    case 54: return MapOf(Code54::lpstrChSet, b);
    case 72: return MapOf(Code72::lpstrChSet, b);
    case 81: return MapOf(Code81::lpstrChSet, b);
    case 82: return MapOf(Code82::lpstrChSet, b);
    case 83: return MapOf(Code83::lpstrChSet, b);
    case 85: return MapOf(Code85::lpstrChSet, b);
    }
    return -1;
}
