// ccfsm.cpp - the format-code tokenizer.
#include "ccfsm.h"
#include <crtdbg.h>
#include <string.h>

namespace {

// One line per code: letter, first id, group and its arguments in reading order
// (b = byte, w = 16-bit, low byte first).
struct CodeDef {
    char        chLetter;
    int         nId;
    int         nGroup;
    const char* pszArgs;
};

// Letters are case-sensitive, and a code's ids run on from nId, one per argument byte and one for
// its end: 'M' with "ww" takes ids 50 to 53 for its bytes and 54 for the closing row. A new or
// longer code must not run into another code's ids, and kFilledRows has to change with it.
const CodeDef s_aCodes[] = {
    { 'L', 10, 1, "" },        { 'R', 20, 1, "" },       { 'C', 30, 1, "" },
    { 'F', 40, 1, "" },        { 'M', 50, 1, "ww" },     { 'I', 60, 1, "w" },
    { 'D', 70, 1, "b" },       { 'S', 80, 1, "b" },      { 'K', 90, 1, "b" },
    { 'A', 100, 1, "b" },      { 'G', 110, 0, "b" },     { 'O', 120, 0, "b" },
    { 'J', 150, 2, "" },       { 'E', 160, 2, "" },      { 'n', 170, 2, "b" },
    { 't', 180, 0, "b" },      { 'm', 190, 2, "bw" },    { 'p', 200, 2, "bw" },
    { 'j', 210, 2, "w" },      { 'k', 220, 2, "ww" },    { 'i', 230, 2, "b" },
    { 'Y', 240, 2, "" },       { 'f', 250, 2, "bbb" },   { 'e', 260, 2, "bbb" },
    { 'h', 270, 2, "bbb" },    { 'g', 280, 2, "bbb" },   { 'd', 290, 2, "bbb" },
    { 'P', 300, 2, "b" },      { 'Q', 310, 2, "b" },     { 'T', 320, 0, "b" },
    { 'H', 330, 0, "b" },      { 'b', 350, 2, "wwww" },  { 'c', 360, 2, "wwww" },
    { 'l', 370, 2, "wwww" },   { 'a', 380, 2, "wwwww" }, { 'X', 400, 2, "wwbbbb" },
    { 'N', 410, 0, "bb" },     { 'B', 450, 2, "wwb" },   { 'W', 460, 2, "wwwb" },
    { 'y', 540, 0, "b" },      { 's', 550, 2, "" },      { 'z', 560, 2, "" },
    { 'q', 570, 2, "" },       { 'r', 580, 2, "" },      { 'w', 590, 2, "" },
    { 'x', 600, 2, "ww" },     { 'Z', 610, 2, "" },
};

// One row per 'b', two per 'w' and one closing row, summed over s_aCodes. NextToken ends its
// search here, so a row beyond this count would not be found.
const int kFilledRows = 154;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Kinds 300 to 305 store a whole byte in arguments 1 to 6; from 306 on, an even kind adds the high
// byte and an odd kind the low byte of a 16-bit argument. The halves are ORed in, so the token
// must start zeroed: for \M with bytes 10 and 1, kind 307 makes nArg1 10 and kind 306 makes it 10
// + 256 = 266.
void ApplyArg(CCFSMToken* pToken, int nKind, int nByte)
{
    int* apArgs[6] = { &pToken->nArg1, &pToken->nArg2, &pToken->nArg3,
                       &pToken->nArg4, &pToken->nArg5, &pToken->nArg6 };
    if (nKind >= 300 && nKind <= 305)
        *apArgs[nKind - 300] = nByte;
    else if (nKind >= 306 && nKind <= 315 && (nKind - 306) % 2 == 0)
        *apArgs[(nKind - 306) / 2] |= nByte << 8;
    else if (nKind >= 306 && nKind <= 315)
        *apArgs[(nKind - 307) / 2] |= nByte;
}

} // namespace

// No text is set yet: SetCurPtr has to come before the first read, which dereferences pchCur.
CCFSM::CCFSM()
    : nTokenLen(0), pchCur(NULL), pchTokenStart(NULL)
{
    memset(achToken, 0, sizeof(achToken));
    BuildTable();
}

CCFSM::~CCFSM()
{
}

void CCFSM::BuildTable()
{
    memset(aosSymbol, 0, sizeof(aosSymbol));
    int nRow = 0;
    for (const CodeDef& code : s_aCodes) {
        int nId = code.nId;
        int nArg = 0;
        for (const char* p = code.pszArgs; *p; ++p, ++nArg) {
            if (*p == 'b') {
                aosSymbol[nRow++] = { nId++, 300 + nArg, code.chLetter, code.nGroup };
            } else {
                // The low byte's row goes first because NextToken reads one byte per row, in table
                // order.
                aosSymbol[nRow++] = { nId++, 307 + 2 * nArg, code.chLetter, code.nGroup };
                aosSymbol[nRow++] = { nId++, 306 + 2 * nArg, code.chLetter, code.nGroup };
            }
        }
        // d's closing row has always carried f's letter; nothing looks it up.
        char chClose = code.chLetter == 'd' ? 'f' : code.chLetter;
        aosSymbol[nRow++] = { nId, -1, chClose, code.nGroup };
    }
    ASSERT(nRow == kFilledRows);
}

// Yields 0 for the NUL or for \000, else the byte itself or an escape's value of up to 999. The
// NUL is consumed but not counted, which leaves pchCur behind the terminator, so a caller must not
// read on after it.
int CCFSM::ReadChar()
{
    char ch = *pchCur++;
    if (ch != 0)
        nTokenLen++;
    if (ch != '\\')
        return (BYTE)ch;
    // The && stops at the first non-digit, so a NUL is never passed.
    if (IsDigit(pchCur[0]) && IsDigit(pchCur[1]) && IsDigit(pchCur[2])) {
        int n = (pchCur[0] - '0') * 100 + (pchCur[1] - '0') * 10 + (pchCur[2] - '0');
        pchCur += 3;
        nTokenLen += 3;
        return n;
    }
    return '\\';
}

const char* CCFSM::NextToken(CCFSMToken* pToken)
{
    // Most of a text is plain characters.
    BYTE ch;
    if (NextPlainChar(&ch)) {
        *pToken = CCFSMToken();
        pToken->nArg1 = ch;
        pToken->nGroup = 2;
        return achToken;
    }
    memset(pToken, 0, sizeof(*pToken));
    memset(achToken, 0, 20);
    pchTokenStart = pchCur;
    nTokenLen = 0;

    int a = ReadChar();
    if (a == '\\') {
        // A backslash just before the end reads as the end: the scan stops on the NUL
        // instead of taking it as a code letter and reading past it.
        if (*pchCur == 0) {
            nTokenLen = 0;
            pchCur++;
            return achToken;
        }
        a = ReadChar();
        if (a != '\\') {
            int nRow = 0;
            // The first row with the letter supplies the token's id; the code's argument rows
            // start at that same row.
            while (nRow < kFilledRows && (BYTE)aosSymbol[nRow].chSymbol != a)
                nRow++;
            if (nRow == kFilledRows) {
                _RPTF1(_CRT_ERROR, "Format Error : Format is not correct\nFormat Symbol: \\%c", a);
                // The token stays zeroed here, just as at the end of the text. The returned
                // pointer tells the two apart: it lies in the text, not in achToken.
                return pchTokenStart;
            }
            pToken->nId = aosSymbol[nRow].nId;
            pToken->nGroup = aosSymbol[nRow].nGroup;
            pToken->chSymbol = (char)a;
            for (; nRow < kFilledRows && (BYTE)aosSymbol[nRow].chSymbol == a
                   && aosSymbol[nRow].nArgKind != -1; nRow++) {
                // Arguments cut off by the end of the text stay 0; the NUL is left for the
                // next token.
                if (*pchCur == 0)
                    break;
                // A zero argument byte has to be written as \000, since a raw NUL ends the
                // arguments.
                ApplyArg(pToken, aosSymbol[nRow].nArgKind, ReadChar());
            }
            // Escapes count as written: \a with its ten argument bytes all escaped takes 2 + 40 =
            // 42 characters, within the 99 that fit.
            int n = (int)(pchCur - pchTokenStart);
            if (n > (int)sizeof(achToken) - 1)
                n = sizeof(achToken) - 1;
            memcpy(achToken, pchTokenStart, n);
            achToken[n] = 0;
            nTokenLen = n;
            return achToken;
        }
    }
    pToken->nId = 0;
    pToken->chSymbol = 0;
    pToken->nArg1 = a;
    pToken->nGroup = 2;
    achToken[0] = (char)a;
    nTokenLen = a ? 1 : 0;
    return achToken;
}

// The length is 0 at the end of the text, 1 for a plain character even when it was written as
// \065, and the full source length for a format code.
const char* CCFSM::NextTokenRaw(CCFSMToken* pToken, int* pnLen)
{
    const char* p = NextToken(pToken);
    if (pnLen)
        *pnLen = nTokenLen;
    return p;
}
