// ccdocdrv.cpp - what the drivers of the print codes share (markup keys, output, the walks over
// strings and files, the joining rule of codes 46 and 47) and the drivers of codes 28, 46, 47.
#include "ccdocdrv.h"
#include "ccconvin.h"
#include "zelk_tables.h"
#include <ctype.h>
#include <string.h>
#if __has_include(<afxcmn.h>)
#include <afxcmn.h>
#define CC_HAVE_PROGRESS
#endif

// ---- markup keys -----------------------------------------------------------------------------

// Only to recognise markup so that it passes unchanged; the print engine has its own table.
const CCFormatKeyData aFormatKeys[] = {
    { "CF", "#" }, { "CB", "#" }, { "FA", "#" }, { "BE", "" }, { "BD", "" },
    { "IE", "" }, { "ID", "" }, { "SE", "" }, { "SD", "" }, { "UE", "" },
    { "UD", "" }, { "FS", "#" }, { "OF", "" }, { "UF", "" }, { "SH", "#" },
    { "X1", "" }, { "X2", "" }, { "XX", "$" }, { "AC", "" }, { "AF", "" },
    { "AL", "" }, { "AR", "" }, { "DW", "#" }, { "DR", "#" }, { "PI", "#" },
    { "GS", "#" }, { "GD", "#" }, { "PC", "####" }, { "PP", "#####" }, { "P1", "" },
    { "P2", "" }, { "P3", "" }, { "P4", "" }, { "PB", "" }, { "PE", "" },
    { "TB", "" }, { "TE", "" }, { "DB", "#" }, { "DT", "#" }, { "HD", "" },
    { "HE", "" }, { "HO", "" }, { "HV", "" }, { "FD", "" }, { "FE", "" },
    { "FO", "" }, { "FV", "" }, { "T@", "" }, { "S@", "" }, { "FN", "" },
    { "", "" },
};

int FindFormatKey(const char* key)
{
    for (int i = 0; aFormatKeys[i].achKey[0]; i++)
        if (strcmp(aFormatKeys[i].achKey, key) == 0)
            return i;
    return -1;
}

const char* GetFormatKeyPattern(int i)
{
    return aFormatKeys[i].achPattern;
}

int CountDigitGroups(int n, const char* s)
{
    int nCount = 0;
    while (n > 0 && s[nCount] && s[nCount + 1]) {
        while (IsAsciiDigit((BYTE)s[nCount]))
            nCount++;
        if (!s[nCount])
            break;  // the run reaches the end: no byte ends it
        nCount++;
        n--;
    }
    return nCount ? nCount : -1;
}

// The argument scan sees at most this many bytes after the key.
const int KEY_SCAN = 25;

int FormatKeyLength(const BYTE* p)
{
    if (p[0] != '\\' || !p[1] || !p[2])
        return 0;
    char achFormatKey[3] = { (char)toupper(p[1]), (char)toupper(p[2]), 0 };
    int i = FindFormatKey(achFormatKey);
    if (i < 0)
        return 0;
    const char* pattern = GetFormatKeyPattern(i);
    if (pattern[0] == '#') {
        char achBuff[KEY_SCAN + 1];
        int k = 0;
        while (k < KEY_SCAN && p[3 + k]) {
            achBuff[k] = (char)p[3 + k];
            k++;
        }
        achBuff[k] = 0;
        int n = CountDigitGroups((int)strlen(pattern), achBuff);
        return n > 0 ? 3 + n : 3;
    }
    if (pattern[0] == '$')
        return p[3] ? 4 : 3;
    return 3;
}

// ---- output ----------------------------------------------------------------------------------

void CCDocOut::Flush()
{
    if (fp && nLen > 0)
        fwrite(pBuf, 1, nLen, fp);
    if (fp)
        nLen = 0;
}

void CCDocOut::Put(const BYTE* p, int n)
{
    if (fp) {
        if (nLen + n > nCap)
            Flush();
        if (n > nCap) {
            fwrite(p, 1, n, fp);
            return;
        }
    } else if (nCap >= 0 && n > nCap - 1 - nLen) {
        n = nCap - 1 - nLen;
    }
    if (n <= 0)
        return;
    memcpy(pBuf + nLen, p, n);
    nLen += n;
}

void CCDocOut::Put(const BYTE* s)
{
    Put(s, (int)strlen((const char*)s));
}

// ---- walks -----------------------------------------------------------------------------------

// Moves p on by n bytes, stopping at the zero that ends the data.
static inline const BYTE* Advance(const BYTE* p, int n)
{
    for (int k = 0; k < n && *p; k++)
        p++;
    return p;
}

int WalkDocString(const char* src, char* dest, int nDestSize, PFNDOCSTEP pfnStep, void* pCtx)
{
    if (nDestSize == 0)
        return 0;
    CCDocOut out = { (BYTE*)dest, 0, nDestSize, NULL };
    const BYTE* pStart = (const BYTE*)src;
    const BYTE* p = pStart;
    while (*p && !out.IsFull())
        p = Advance(p, pfnStep(pStart, p, out, pCtx));
    dest[out.nLen] = 0;
    return out.nLen;
}

const int DOC_BLOCK = 1000;
const int DOC_CONTEXT = 10;
const int DOC_HOLD = 40;  // longer than a key with its scanned argument and the core's look-ahead

BOOL WalkDocFile(FILE* in, FILE* out, PFNDOCSTEP pfnStep, void* pCtx, CProgressCtrl* pProgress)
{
    BYTE* pBlock = new BYTE[DOC_BLOCK + 10];
    CCDocOut ob = { new BYTE[DOC_BLOCK + 10], 0, DOC_BLOCK + 10, out };
    long lLeft = StreamLengthFromHere(in);
    BOOL bOk = TRUE;
    int nCarried = 0;
    while (lLeft > 0) {
        int nData = ReadConvBlock(in, pBlock, nCarried, DOC_BLOCK, &lLeft);
        if (nData < 0) {
            bOk = FALSE;
            break;
        }
        int nPos = nCarried ? DOC_CONTEXT : 0;
        int nEnd = lLeft > 0 ? nData - DOC_HOLD : nData;
#ifdef CC_HAVE_PROGRESS
        if (pProgress)
            pProgress->StepIt();
#else
        (void)pProgress;
#endif
        while (nPos < nEnd) {
            // A zero inside the file is data: the step sees it as the end of what follows.
            int n = pfnStep(pBlock, pBlock + nPos, ob, pCtx);
            nPos += n < 1 ? 1 : n;
        }
        if (nPos > nData)
            nPos = nData;
        ob.Flush();
        if (lLeft > 0) {
            int nKeepFrom = nPos - DOC_CONTEXT;
            nCarried = nData - nKeepFrom;
            memmove(pBlock, pBlock + nKeepFrom, nCarried);
        }
    }
    ob.Flush();
    delete[] pBlock;
    delete[] ob.pBuf;
    return bOk;
}

void UpdateJoinsAfter(BYTE c)
{
    if (c >= 0x80)
        bPrevJoins = InTable(Code52::lpstrJoinsNext, c);
    if (c == ' ' || c == '\r' || c == '\n')
        bPrevJoins = 0;
}

int DocOutputFactor(int nCode)
{
    switch (nCode) {
    case 28:
        return (DOC28_OUT - 1) / 2;  // the phrase, for a unit of two bytes
    case 46:
        return 3;
    case 47:
        return 2;
    case 48:
    case 49:
        return 22;
    case 50:
        return 10;
    default:
        return 1;
    }
}

// ---- drivers of codes 46 and 47 -------------------------------------------------------------

struct CCDoc4xCtx
{
    int nCode;
    int nFlags, nArg;  // code 46
    BOOL bFile;        // code 47: a backslash without a key is converted, and the "x" rule
};

// A core step at p, with the context as the drivers give it: nothing past the end is read.
static int Doc4xCore(const CCDoc4xCtx& ctx, const BYTE* pStart, const BYTE* p, CCDocOut& out)
{
    BYTE next1 = p[1];
    BYTE next2 = next1 ? p[2] : 0;
    BYTE next3 = next2 ? p[3] : 0;
    BYTE prev1 = p > pStart ? p[-1] : 0;
    BYTE achStep[50];
    int n = ctx.nCode == 46
                ? ConvertDoc46Core(prev1, *p, next1, next2, next3, achStep, ctx.nFlags, ctx.nArg)
                : ConvertDoc47Core(prev1, *p, next1, next2, achStep);
    out.Put(achStep);
    UpdateJoinsAfter(p[n - 1]);
    return n;
}

static inline BOOL IsLetterByte(BYTE b)
{
    return IsAsciiLetter(b) || b >= 0x80;
}

static int Doc4xStep(const BYTE* pStart, const BYTE* p, CCDocOut& out, void* pCtx)
{
    const CCDoc4xCtx& ctx = *(const CCDoc4xCtx*)pCtx;
    if (*p == '\\') {
        int n = FormatKeyLength(p);
        if (!n && (ctx.nCode == 46 || !ctx.bFile))
            n = p[1] ? (p[2] ? 3 : 2) : 1;  // a backslash and the two bytes after it
        if (n) {
            out.Put(p, n);
            return n;
        }
    }
    if (ctx.nCode == 47 && ctx.bFile && p > pStart && (p[-1] == 'x' || p[-1] == 'X') &&
        IsLetterByte(*p)) {
        // A letter after "x" stays as it is; the byte after it is converted in the same step,
        // with its own neighbours.
        out.Put(p, 1);
        return p[1] ? 1 + Doc4xCore(ctx, pStart, p + 1, out) : 1;
    }
    return Doc4xCore(ctx, pStart, p, out);
}

char* ConvertDoc46String(const char* src, char* dest, int nFlags, int nArg, int nDestSize)
{
    bPrevJoins = 0;
    CCDoc4xCtx ctx = { 46, nFlags, nArg, FALSE };
    WalkDocString(src, dest, nDestSize, Doc4xStep, &ctx);
    return dest;
}

char* ConvertDoc47String(const char* src, char* dest, int nDestSize)
{
    bPrevJoins = 0;
    CCDoc4xCtx ctx = { 47, 0, 0, FALSE };
    WalkDocString(src, dest, nDestSize, Doc4xStep, &ctx);
    return dest;
}

BOOL ConvertDoc46File(FILE* in, FILE* out, int nFlags, int nArg)
{
    CCDoc4xCtx ctx = { 46, nFlags, nArg, TRUE };
    return WalkDocFile(in, out, Doc4xStep, &ctx, NULL);
}

BOOL ConvertDoc47File(FILE* in, FILE* out)
{
    CCDoc4xCtx ctx = { 47, 0, 0, TRUE };
    return WalkDocFile(in, out, Doc4xStep, &ctx, NULL);
}
