// ccconvch.cpp - the byte search, the shared run state and the code table of the converters.
#include "ccconvin.h"
#include <string.h>

// These three are plain globals, one set for the whole process, and start zeroed: an empty buffer,
// a flag of 0 and a null pointer until something sets them.
char achRunBuf[RUNBUF_SIZE];
int bEndOfInput;
const BYTE* lpInputStart;

// Gives the position of the first match, or -1 when the byte is absent. The cast keeps only the
// low 8 bits, so a byte that arrives sign-extended still matches: -18 is searched for as 238. The
// string must end in 0 and must not be null.
int IndexOfChar(LPCSTR lpstr, int ch)
{
    // strchr finds the terminating 0 for ch 0, which gives the length, as the search must.
    LPCSTR q = strchr(lpstr, (BYTE)ch);
    return q ? (int)(q - lpstr) : -1;
}

int IndexOfChar(const BYTE* lpstr, int ch)
{
    return IndexOfChar((LPCSTR)lpstr, ch);
}

// Tables are few and constant: an open-addressed set of their indexes, keyed by address.
TABLESLOT aTableSlots[TABLE_SLOTS];

// Turns a 0-terminated table into a 256-entry array that maps a byte to its first position in the
// table, or -1, so that later searches are a single lookup. The index is built on first use and
// found again by address alone. The table's contents are not compared, so a table must keep both
// its address and its bytes once it has been indexed.
const short* MakeTableIndex(const BYTE* table)
{
    size_t nSlot = TableSlotOf(table);
    // Linear probing, wrapping from the last slot to slot 0. Slots are never emptied, so reaching
    // a free one proves that the table was not stored further along; removing entries would break
    // that.
    for (int nProbe = 0; nProbe < TABLE_SLOTS; nProbe++) {
        TABLESLOT& slot = aTableSlots[(nSlot + nProbe) % TABLE_SLOTS];
        if (slot.pTable == table)
            return slot.anIndex;
        // The slots have static storage and start zeroed, so a null address marks a free one.
        if (slot.pTable == NULL) {
            for (int b = 0; b < 256; b++)
                slot.anIndex[b] = -1;
            // The first occurrence wins, as with strchr: a table 203, 203, 210 gives 0 for 203 and
            // 2 for 210. The loop stops at the terminating 0, so entry 0 stays -1 and byte 0 is
            // never found in a table, unlike in IndexOfChar.
            for (int i = 0; table[i]; i++)
                if (slot.anIndex[table[i]] < 0)
                    slot.anIndex[table[i]] = (short)i;
            // The address goes in after the index is filled, so a slot that carries an address has
            // a complete index.
            slot.pTable = table;
            return slot.anIndex;
        }
    }
    // More tables than slots: an index made here for the one search.
    static short anScratch[256];
    for (int b = 0; b < 256; b++)
        anScratch[b] = (short)IndexOfChar(table, b);
    // IndexOfChar answers 0 with the table's length, say 3 for a three-byte table; this puts back
    // the -1 that an index kept in a slot has.
    anScratch[0] = -1;
    // The scratch array is overwritten by the next call that finds no slot, so this result must be
    // used before then; an index in a slot stays valid as long as the process runs.
    return anScratch;
}

// The cast removes the function's real signature, so the compiler cannot check it against the
// kind. The kind must name exactly the parameter list that CallConverter will use, or the call
// passes wrong arguments.
#define CONV(kind, fn) { kind, (PFNCONVERTER)(fn), NULL }
#define CONVRUN(kind, fn, run) { kind, (PFNCONVERTER)(fn), run }
#define NOCONV { CK_NONE, NULL, NULL }

// Codes whose converters are not built yet keep their kind with no function: they convert
// nothing until their converter is added here.
const CONVENTRY aConvEntries[CONV_CODES] = {
    /* 0 */ CONV(CK_CONTEXT_FLAGS, ConvertChar00),
    /* 1 */ CONVRUN(CK_CONTEXT_FLAGS, ConvertChar01, ConvertRun01),
    /* 2 */ CONV(CK_CONTEXT, ConvertChar02),
    /* 3 */ CONV(CK_CONTEXT_ARG, ConvertChar03),
    /* 4 */ CONV(CK_P1_P_N1_N2_ARG, ConvertChar04),
    /* 5 */ CONV(CK_CUR, ConvertChar05),
    /* 6 */ CONV(CK_CUR, ConvertChar06),
    /* 7 */ CONV(CK_CUR, ConvertChar07),
    /* 8 */ CONV(CK_CUR_N1AFTER, ConvertChar08),
    /* 9 */ CONV(CK_P_N1, ConvertChar09),
    /* 10 */ CONV(CK_P_N1_N2_FLAGS, ConvertChar10),
    /* 11 */ CONV(CK_P_N1, ConvertChar11),
    /* 12 */ CONV(CK_CUR, ConvertChar12),
    /* 13 */ CONV(CK_P1_CUR, ConvertChar13),
    /* 14 */ CONV(CK_CUR, ConvertChar14),
    /* 15 */ CONV(CK_P_N1_N2, ConvertChar15),
    /* 16 */ CONV(CK_CUR_N1, ConvertChar16),
    /* 17 */ CONV(CK_P1_CUR, ConvertChar17),
    /* 18 */ CONV(CK_P1_CUR, ConvertChar18),
    /* 19 */ CONV(CK_P1_CUR, ConvertChar19),
    /* 20 */ CONV(CK_P1_P, ConvertChar20),
    /* 21 */ CONV(CK_P1_CUR_N1, ConvertChar21),
    /* 22 */ CONV(CK_CUR_N1, ConvertChar22),
    /* 23 */ CONV(CK_CUR, ConvertChar23),
    /* 24 */ CONV(CK_CUR_N1, ConvertChar24),
    /* 25 */ CONV(CK_CUR_N1, ConvertChar25),
    /* 26 */ CONV(CK_P_N1, ConvertChar26),
    /* 27 */ CONV(CK_P1_CUR_N1, ConvertChar27),
    /* 28 */ NOCONV,
    /* 29 */ CONV(CK_P1_CUR_N1, ConvertChar29),
    /* 30 */ CONV(CK_CUR_N1, ConvertChar30),
    /* 31 */ CONV(CK_CUR_N1, ConvertChar31),
    /* 32 */ CONV(CK_P1_CUR_N1, ConvertChar32),
    /* 33 */ CONV(CK_P1_CUR_N1, ConvertChar33),
    /* 34 */ CONV(CK_P_N1, ConvertChar34),
    /* 35 */ CONV(CK_P1_CUR_N1, ConvertChar35),
    /* 36 */ CONV(CK_P1_P_N1_FLAGS, ConvertChar36),
    /* 37 */ CONV(CK_P_N1, ConvertChar37),
    /* 38 */ CONV(CK_P_N1_N2_FLAGS, ConvertChar38),
    /* 39 */ CONV(CK_P_N1_N2_ARG, ConvertChar39),
    /* 40 */ CONV(CK_P2_P1_CUR_N1_N2, ConvertChar40),
    /* 41 */ CONV(CK_P2_P1_CUR_N1_N2, ConvertChar41),
    /* 42 */ CONV(CK_P3_P2_P1_CUR, ConvertChar42),
    /* 43 */ CONV(CK_P2_P1_CUR, ConvertChar43),
    /* 44 */ CONV(CK_P1_P_N1_N2, ConvertChar44),
    /* 45 */ CONV(CK_P2_P1_CUR_N1, ConvertChar45),
    /* 46 */ NOCONV,
    /* 47 */ NOCONV,
    /* 48 */ NOCONV,
    /* 49 */ NOCONV,
    /* 50 */ NOCONV,
    /* 51 */ CONV(CK_P2_P1_P_N1, ConvertChar51),
    /* 52 */ NOCONV,
    /* 53 */ CONV(CK_P1_P_N1_N2_FLAGS, ConvertChar53),
    /* 54 */ CONV(CK_P1_P_N1_N2_FLAGS, ConvertChar54),
    /* 55 */ CONV(CK_P_N1, ConvertChar55),
    /* 56 */ NOCONV,
    /* 57 */ CONV(CK_CUR_N1, ConvertChar57),
    /* 58 */ CONV(CK_CUR_N1, ConvertChar58),
    /* 59 */ CONV(CK_CUR_N1, ConvertChar59),
    /* 60 */ CONV(CK_P_N1_N2, ConvertChar60),
    /* 61 */ CONV(CK_P_N1, ConvertChar61),
    /* 62 */ CONV(CK_CUR, ConvertChar62),
    /* 63 */ CONV(CK_CUR_N1, ConvertChar63),
    /* 64 */ CONV(CK_LASTIARG, ConvertChar64),
    /* 65 */ CONV(CK_P_N1, ConvertChar65),
    /* 66 */ CONV(CK_P1_P_N1, ConvertChar66),
    /* 67 */ CONV(CK_P_N1, ConvertChar67),
    /* 68 */ CONV(CK_P_N1, ConvertChar68),
    /* 69 */ CONV(CK_P_N1, ConvertChar69),
    /* 70 */ CONV(CK_P_N1, ConvertChar70),
    /* 71 */ CONV(CK_P1_P_N1, ConvertChar71),
    /* 72 */ CONV(CK_P_N1_FLAGS, ConvertChar72),
    /* 73 */ CONV(CK_P_N1, ConvertChar73),
    /* 74 */ CONV(CK_CUR, ConvertChar74),
    /* 75 */ CONV(CK_CUR, ConvertChar75),
    /* 76 */ CONV(CK_CUR_N1_FLAGVAL, ConvertChar76),
    /* 77 */ CONV(CK_CUR_N1_ONE, ConvertChar77),
    /* 78 */ CONV(CK_PRINT, ConvertChar78),
    /* 79 */ CONV(CK_CUR_FLAGVAL, ConvertChar79),
    /* 80 */ CONV(CK_P2_P1_P_N1_N2, ConvertChar80),
    /* 81 */ CONV(CK_CONTEXT_FLAGS, ConvertChar81),
    /* 82 */ CONV(CK_CONTEXT_FLAGS, ConvertChar82),
    /* 83 */ CONVRUN(CK_CONTEXT_FLAGS, ConvertChar83, ConvertRun83),
    /* 84 */ CONV(CK_CONTEXT, ConvertChar84),
    /* 85 */ CONV(CK_CONTEXT_FLAGS, ConvertChar85),
    /* 86 */ CONV(CK_CONTEXT, ConvertChar86),
    /* 87 */ CONV(CK_PLAIN_CUR, ConvertChar87),
    /* 88 */ CONV(CK_PLAIN_CUR, ConvertChar88),
    /* 89 */ CONV(CK_PLAIN_CUR, ConvertChar89),
    /* 90 */ CONV(CK_PLAIN_CUR, ConvertChar90),
    /* 91 */ CONV(CK_PLAIN_CUR, ConvertChar91),
    /* 92 */ CONV(CK_PLAIN_CUR, ConvertChar92),
    /* 93 */ CONV(CK_PLAIN_CUR, ConvertChar93),
};

// Indexed by code minus 87, so the order must stay 87 to 93 without gaps. None of these has a run
// function.
const CONVENTRY aConvZarEntries[7] = {
    /* 87 */ CONV(CK_ZAR_CUR_N1_N2_N3, ConvertChar87Zar),
    /* 88 */ CONV(CK_ZAR_CUR_N1_N2, ConvertChar88Zar),
    /* 89 */ CONV(CK_ZAR_CUR_N1_N2, ConvertChar89Zar),
    /* 90 */ CONV(CK_ZAR_P1_P_N1_N2_N3, ConvertChar90Zar),
    /* 91 */ CONV(CK_ZAR_P1_CUR_N1_N2, ConvertChar91Zar),
    /* 92 */ CONV(CK_ZAR_CUR_N1_N2, ConvertChar92Zar),
    /* 93 */ CONV(CK_ZAR_P1_CUR_N1_N2_N3, ConvertChar93Zar),
};

// Casts the stored pointer back to the signature its kind stands for and passes just the
// neighbours, flags and arguments that signature takes. The result is the converter's own count,
// not yet limited to the input that is left; ConvertChar does that.
int CallConverter(const CONVENTRY& e, BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p,
                  BYTE next1, BYTE next2, BYTE next3, LPSTR out, int* pFlags, int nArg,
                  int nLastIArg, int bZarMode, int bSymbolFont)
{
    // This covers the NOCONV codes: they consume nothing, and out and the flags are left alone.
    if (e.pfn == NULL)
        return 0;
    BYTE cur = *p;
    // Read for every kind, so pFlags must be valid even for converters that take no flags. Kinds
    // that are passed nFlag see a copy and cannot change the caller's flags; those passed pFlags
    // can.
    int nFlag = *pFlags;
    switch (e.nKind) {
    case CK_CONTEXT_FLAGS:
        return ((PFNCONTEXT_FLAGS)e.pfn)(
            prev3, prev2, prev1, p, next1, next2, next3, out, pFlags);
    case CK_CONTEXT:
        return ((PFNCONTEXT)e.pfn)(
            prev3, prev2, prev1, p, next1, next2, next3, out);
    case CK_CONTEXT_ARG:
        return ((PFNCONTEXT_ARG)e.pfn)(
            prev3, prev2, prev1, p, next1, next2, next3, out, nArg);
    case CK_P1_P_N1_N2_ARG:
        return ((PFNP1_P_N1_N2_ARG)e.pfn)(prev1, p, next1, next2,
                                                                          out, nArg);
    case CK_CUR:
        return ((PFNCUR)e.pfn)(cur, out);
    // Here next1 follows the output pointer, which is why this kind is separate from CK_CUR_N1.
    case CK_CUR_N1AFTER:
        return ((PFNCUR_N1AFTER)e.pfn)(cur, out, next1);
    case CK_P_N1:
        return ((PFNP_N1)e.pfn)(p, next1, out);
    case CK_P_N1_N2_FLAGS:
        return ((PFNP_N1_N2_FLAGS)e.pfn)(p, next1, next2, out,
                                                                     pFlags);
    case CK_P1_CUR:
        return ((PFNP1_CUR)e.pfn)(prev1, cur, out);
    case CK_P_N1_N2:
        return ((PFNP_N1_N2)e.pfn)(p, next1, next2, out);
    case CK_CUR_N1:
        // Function types are shared by shape, not by meaning: this one takes two bytes and the
        // output, here the current and the next byte rather than the previous and the current.
        return ((PFNP1_CUR)e.pfn)(cur, next1, out);
    case CK_P1_P:
        return ((PFNP1_P)e.pfn)(prev1, p, out);
    case CK_P1_CUR_N1:
        return ((PFNP1_CUR_N1)e.pfn)(prev1, cur, next1, out);
    case CK_P1_P_N1_FLAGS:
        return ((PFNP1_P_N1_FLAGS)e.pfn)(prev1, p, next1, out,
                                                                     pFlags);
    case CK_P_N1_N2_ARG:
        return ((PFNP_N1_N2_ARG)e.pfn)(p, next1, next2, out, nArg);
    case CK_P2_P1_CUR_N1_N2:
        return ((PFNP2_P1_CUR_N1_N2)e.pfn)(prev2, prev1, cur, next1,
                                                                    next2, out);
    case CK_P3_P2_P1_CUR:
        return ((PFNP3_P2_P1_CUR)e.pfn)(prev3, prev2, prev1, cur, out);
    case CK_P2_P1_CUR:
        // Three bytes and the output again, so the previous-current-next type serves for prev2,
        // prev1 and cur.
        return ((PFNP1_CUR_N1)e.pfn)(prev2, prev1, cur, out);
    case CK_P1_P_N1_N2:
        return ((PFNP1_P_N1_N2)e.pfn)(prev1, p, next1, next2,
                                                                     out);
    case CK_P2_P1_CUR_N1:
        // The four-byte type is reused in the same way, with next1 in last place.
        return ((PFNP3_P2_P1_CUR)e.pfn)(prev2, prev1, cur, next1, out);
    case CK_P2_P1_P_N1:
        return ((PFNP2_P1_P_N1)e.pfn)(prev2, prev1, p, next1,
                                                                     out);
    case CK_P1_P_N1_N2_FLAGS:
        return ((PFNP1_P_N1_N2_FLAGS)e.pfn)(prev1, p, next1,
                                                                           next2, out, pFlags);
    case CK_LASTIARG:
        // This kind receives nLastIArg; the kinds ending in ARG before it receive nArg.
        return ((PFNLASTIARG)e.pfn)(
            prev2, prev1, cur, next1, next2, out, nLastIArg);
    case CK_P1_P_N1:
        return ((PFNP1_P_N1)e.pfn)(prev1, p, next1, out);
    case CK_P_N1_FLAGS:
        return ((PFNP_N1_FLAGS)e.pfn)(p, next1, out, pFlags);
    case CK_CUR_N1_FLAGVAL:
        return ((PFNCUR_N1_FLAGVAL)e.pfn)(cur, next1, out, nFlag);
    case CK_CUR_N1_ONE:
        // Same signature as the kind above, but the flag value is fixed at 1 whatever *pFlags
        // holds.
        return ((PFNCUR_N1_FLAGVAL)e.pfn)(cur, next1, out, 1);
    case CK_PRINT:
        return ((PFNPRINT)e.pfn)(prev1, cur, next1, out, nFlag,
                                                                  0);
    case CK_CUR_FLAGVAL:
        return ((PFNCUR_FLAGVAL)e.pfn)(cur, out, nFlag);
    case CK_P2_P1_P_N1_N2:
        return ((PFNP2_P1_P_N1_N2)e.pfn)(prev2, prev1, p,
                                                                           next1, next2, out);
    case CK_PLAIN_CUR:
        return ((PFNPLAIN_CUR)e.pfn)(
            prev3, prev2, prev1, cur, next1, next2, next3, out);
    case CK_ZAR_CUR_N1_N2_N3:
        // The Zar kinds get the flags by value, along with the mode and symbol font settings that
        // the other kinds never see.
        return ((PFNZAR_CUR_N1_N2_N3)e.pfn)(
            cur, next1, next2, next3, nFlag, bZarMode, bSymbolFont, out);
    case CK_ZAR_CUR_N1_N2:
        return ((PFNZAR_CUR_N1_N2)e.pfn)(
            cur, next1, next2, nFlag, bZarMode, bSymbolFont, out);
    case CK_ZAR_P1_P_N1_N2_N3:
        return ((PFNZAR_P1_P_N1_N2_N3)e.pfn)(
            prev1, p, next1, next2, next3, nFlag, bZarMode, bSymbolFont, out);
    case CK_ZAR_P1_CUR_N1_N2:
        // The four-byte Zar type is reused with prev1 first, so its slots hold prev1, cur, next1
        // and next2.
        return ((PFNZAR_CUR_N1_N2_N3)e.pfn)(
            prev1, cur, next1, next2, nFlag, bZarMode, bSymbolFont, out);
    case CK_ZAR_P1_CUR_N1_N2_N3:
        return ((PFNZAR_P1_CUR_N1_N2_N3)e.pfn)(
            prev1, cur, next1, next2, next3, nFlag, bZarMode, bSymbolFont, out);
    case CK_NONE:
        break;
    }
    return 0;
}

// Null means the code is out of range. A code without a converter, such as 28, still returns an
// entry, whose pfn is null, so callers must cope with both.
const CONVENTRY* FindConverter(int nCode, int bZarInput)
{
    if (nCode < 0 || nCode >= CONV_CODES)
        return NULL;
    // Code 90 with bZarInput set gives aConvZarEntries[3], otherwise aConvEntries[90]; below 87
    // bZarInput has no effect. The Zar table ends at 93, so raising CONV_CODES past 94 means
    // extending it too.
    return (nCode >= 87 && bZarInput) ? &aConvZarEntries[nCode - 87] : &aConvEntries[nCode];
}

// Converts at one position and returns how many input bytes were consumed. An unknown code or one
// without a converter returns 0 with nothing written to out, so a loop that advances by the result
// has to handle 0 itself.
int ConvertChar(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                BYTE next3, LPSTR out, int nCode, int* pFlags, int nArg, int nLastIArg,
                int bZarInput, int bZarMode, int bSymbolFont)
{
    const CONVENTRY* pEntry = FindConverter(nCode, bZarInput);
    if (pEntry == NULL)
        return 0;
    int nCount = CallConverter(*pEntry, prev3, prev2, prev1, p, next1, next2, next3, out, pFlags,
                               nArg, nLastIArg, bZarMode, bSymbolFont);
    return ClampCount(p, nCount);
}

// Hands a whole stretch of input to the entry's run function, which only codes 1 and 83 have. For
// other codes it returns 0 with *pnOut set to 0, and the input has to go through ConvertChar
// instead. The run function's result is returned as it is, without ClampCount.
int ConvertRun(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, LPSTR out, int nOutSize,
               int nCode, int* pFlags, int bZarInput, int* pnOut)
{
    const CONVENTRY* pEntry = FindConverter(nCode, bZarInput);
    if (pEntry == NULL || pEntry->pfnRun == NULL) {
        *pnOut = 0;
        // The empty string needs one byte, so a buffer of size 0 is left untouched.
        if (nOutSize > 0)
            out[0] = 0;
        return 0;
    }
    return pEntry->pfnRun(pStart, p, pEnd, out, nOutSize, pFlags, pnOut);
}

// With the bytes 238, 0 a count of 2 becomes 1; with 238, 199, 0 a count of 3 becomes 2. Counts of
// 1 or less pass unchanged. The byte at p is not tested itself, so p must stand on an input byte
// and not on the terminating 0.
int ClampCount(const BYTE* p, int nCount)
{
    // A converter may ask for more bytes than are left (a marker or a pair at the end): the
    // driver must not step past the terminating 0, so the count stops there.
    if (nCount > 1) {
        int nLeft = 1;
        while (nLeft < nCount && p[nLeft] != 0)
            nLeft++;
        nCount = nLeft;
    }
    return nCount;
}
