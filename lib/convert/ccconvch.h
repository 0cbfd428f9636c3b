// ccconvch.h - the character converters: one plain function per conversion code, the state
// they share, and the dispatcher that calls each with the context it takes.
#pragma once
#include <windows.h>

// The byte search of every converter: index of the first ch in lpstr, -1 when absent; for 0 it
// finds the terminating 0 and gives the length.
int IndexOfChar(LPCSTR lpstr, int ch);
int IndexOfChar(const BYTE* lpstr, int ch);

// State shared by the run converters and set by the drivers.
const int RUNBUF_SIZE = 1000;
extern char achRunBuf[RUNBUF_SIZE];  // run held from the previous block, NUL-terminated
extern int bEndOfInput;              // 1 while the block being converted is the last one
// First byte of the driver's input (its block with the context kept before it): backward scans
// stop there. NULL lets them read nothing before the current byte.
extern const BYTE* lpInputStart;
// A driver starts a walk over an input (a string, or a block with its kept context): sets
// lpInputStart and drops what the bracket scans kept from any earlier walk, which may have been
// over other bytes at the same address.
void BeginInput(const BYTE* pStart);

// Output buffer sizes of the drivers: string conversion and block-wise file conversion.
const int CONVOUT_STRING = 1000;
const int CONVOUT_FILE = 1010;

// The converter of a conversion code is called with one of these argument lists.
enum CONVKIND
{
    CK_NONE,            // no character converter: the dispatcher returns 0
    CK_CONTEXT_FLAGS,   // prev3, prev2, prev1, p, next1, next2, next3, out, pFlags
    CK_CONTEXT,         // prev3, prev2, prev1, p, next1, next2, next3, out
    CK_CONTEXT_ARG,     // prev3, prev2, prev1, p, next1, next2, next3, out, nArg
    CK_P1_P_N1_N2_ARG,  // prev1, p, next1, next2, out, nArg
    CK_CUR,             // cur, out
    CK_CUR_N1AFTER,     // cur, out, next1
    CK_P_N1,            // p, next1, out
    CK_P_N1_N2_FLAGS,   // p, next1, next2, out, pFlags
    CK_P1_CUR,          // prev1, cur, out
    CK_P_N1_N2,         // p, next1, next2, out
    CK_CUR_N1,          // cur, next1, out
    CK_P1_P,            // prev1, p, out
    CK_P1_CUR_N1,       // prev1, cur, next1, out
    CK_P1_P_N1_FLAGS,   // prev1, p, next1, out, pFlags
    CK_P_N1_N2_ARG,     // p, next1, next2, out, nArg
    CK_P2_P1_CUR_N1_N2, // prev2, prev1, cur, next1, next2, out
    CK_P3_P2_P1_CUR,    // prev3, prev2, prev1, cur, out
    CK_P2_P1_CUR,       // prev2, prev1, cur, out
    CK_P1_P_N1_N2,      // prev1, p, next1, next2, out
    CK_P2_P1_CUR_N1,    // prev2, prev1, cur, next1, out
    CK_P2_P1_P_N1,      // prev2, prev1, p, next1, out
    CK_P1_P_N1_N2_FLAGS,// prev1, p, next1, next2, out, pFlags
    CK_LASTIARG,        // prev2, prev1, cur, next1, next2, out, last \i argument
    CK_P1_P_N1,         // prev1, p, next1, out
    CK_P_N1_FLAGS,      // p, next1, out, pFlags
    CK_CUR_N1_FLAGVAL,  // cur, next1, out, value of *pFlags
    CK_CUR_N1_ONE,      // cur, next1, out, 1
    CK_PRINT,           // prev1, cur, next1, out, value of *pFlags, mode 0
    CK_CUR_FLAGVAL,     // cur, out, value of *pFlags
    CK_P2_P1_P_N1_N2,   // prev2, prev1, p, next1, next2, out
    CK_PLAIN_CUR,       // prev3, prev2, prev1, cur, next1, next2, next3, out
    // Zarnegar-input converters: flag value, Zarnegar mode, symbol font, then out
    CK_ZAR_CUR_N1_N2_N3,     // cur, next1, next2, next3, ...
    CK_ZAR_CUR_N1_N2,        // cur, next1, next2, ...
    CK_ZAR_P1_P_N1_N2_N3,    // prev1, p, next1, next2, next3, ...
    CK_ZAR_P1_CUR_N1_N2,     // prev1, cur, next1, next2, ...
    CK_ZAR_P1_CUR_N1_N2_N3,  // prev1, cur, next1, next2, next3, ...
};

// The converter types of the kinds, in the same order.
typedef int (*PFNCONTEXT_FLAGS)(BYTE, BYTE, BYTE, const BYTE*, BYTE, BYTE, BYTE, LPSTR, int*);
typedef int (*PFNCONTEXT)(BYTE, BYTE, BYTE, const BYTE*, BYTE, BYTE, BYTE, LPSTR);
typedef int (*PFNCONTEXT_ARG)(BYTE, BYTE, BYTE, const BYTE*, BYTE, BYTE, BYTE, LPSTR, int);
typedef int (*PFNP1_P_N1_N2_ARG)(BYTE, const BYTE*, BYTE, BYTE, LPSTR, int);
typedef int (*PFNCUR)(BYTE, LPSTR);
typedef int (*PFNCUR_N1AFTER)(BYTE, LPSTR, BYTE);
typedef int (*PFNP_N1)(const BYTE*, BYTE, LPSTR);
typedef int (*PFNP_N1_N2_FLAGS)(const BYTE*, BYTE, BYTE, LPSTR, int*);
typedef int (*PFNP1_CUR)(BYTE, BYTE, LPSTR);
typedef int (*PFNP_N1_N2)(const BYTE*, BYTE, BYTE, LPSTR);
typedef int (*PFNCUR_N1)(BYTE, BYTE, LPSTR);
typedef int (*PFNP1_P)(BYTE, const BYTE*, LPSTR);
typedef int (*PFNP1_CUR_N1)(BYTE, BYTE, BYTE, LPSTR);
typedef int (*PFNP1_P_N1_FLAGS)(BYTE, const BYTE*, BYTE, LPSTR, int*);
typedef int (*PFNP_N1_N2_ARG)(const BYTE*, BYTE, BYTE, LPSTR, int);
typedef int (*PFNP2_P1_CUR_N1_N2)(BYTE, BYTE, BYTE, BYTE, BYTE, LPSTR);
typedef int (*PFNP3_P2_P1_CUR)(BYTE, BYTE, BYTE, BYTE, LPSTR);
typedef int (*PFNP2_P1_CUR)(BYTE, BYTE, BYTE, LPSTR);
typedef int (*PFNP1_P_N1_N2)(BYTE, const BYTE*, BYTE, BYTE, LPSTR);
typedef int (*PFNP2_P1_CUR_N1)(BYTE, BYTE, BYTE, BYTE, LPSTR);
typedef int (*PFNP2_P1_P_N1)(BYTE, BYTE, const BYTE*, BYTE, LPSTR);
typedef int (*PFNP1_P_N1_N2_FLAGS)(BYTE, const BYTE*, BYTE, BYTE, LPSTR, int*);
typedef int (*PFNLASTIARG)(BYTE, BYTE, BYTE, BYTE, BYTE, LPSTR, int);
typedef int (*PFNP1_P_N1)(BYTE, const BYTE*, BYTE, LPSTR);
typedef int (*PFNP_N1_FLAGS)(const BYTE*, BYTE, LPSTR, int*);
typedef int (*PFNCUR_N1_FLAGVAL)(BYTE, BYTE, LPSTR, int);
typedef int (*PFNCUR_N1_ONE)(BYTE, BYTE, LPSTR, int);
typedef int (*PFNPRINT)(BYTE, BYTE, BYTE, LPSTR, int, int);
typedef int (*PFNCUR_FLAGVAL)(BYTE, LPSTR, int);
typedef int (*PFNP2_P1_P_N1_N2)(BYTE, BYTE, const BYTE*, BYTE, BYTE, LPSTR);
typedef int (*PFNPLAIN_CUR)(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, LPSTR);
typedef int (*PFNZAR_CUR_N1_N2_N3)(BYTE, BYTE, BYTE, BYTE, int, int, int, LPSTR);
typedef int (*PFNZAR_CUR_N1_N2)(BYTE, BYTE, BYTE, int, int, int, LPSTR);
typedef int (*PFNZAR_P1_P_N1_N2_N3)(BYTE, const BYTE*, BYTE, BYTE, BYTE, int, int, int, LPSTR);
typedef int (*PFNZAR_P1_CUR_N1_N2)(BYTE, BYTE, BYTE, BYTE, int, int, int, LPSTR);
typedef int (*PFNZAR_P1_CUR_N1_N2_N3)(BYTE, BYTE, BYTE, BYTE, BYTE, int, int, int, LPSTR);

typedef void (*PFNCONVERTER)(void);  // stored in the code table, called through its kind's type

// A code's loop over its plain bytes: see ConvertRun.
typedef int (*PFNRUN)(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, LPSTR out,
                      int nOutSize, int* pFlags, int* pnOut);

struct CONVENTRY
{
    CONVKIND nKind;
    PFNCONVERTER pfn;  // NULL: no converter yet, the code converts nothing
    PFNRUN pfnRun;     // NULL: the code has no loop over plain bytes
};

const int CONV_CODES = 94;
extern const CONVENTRY aConvEntries[CONV_CODES];
extern const CONVENTRY aConvZarEntries[7];  // codes 87-93 for input with the Zarnegar signature

// The dispatcher. The last four arguments are the converter object's fields: its last \i
// argument, the Zarnegar-input flag, the Zarnegar mode flag and the symbol-font flag.
int ConvertChar(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                BYTE next3, LPSTR out, int nCode, int* pFlags, int nArg, int nLastIArg = 0,
                int bZarInput = 0, int bZarMode = 0, int bSymbolFont = 0);

// The bytes from p on that the code converts each alone, by a table, in one loop instead of a
// call of ConvertChar each: stops before pEnd, the first 0, the first byte that needs a step of
// its own, and before its output (zero-terminated, *pnOut bytes) would pass nOutSize. Gives the
// bytes consumed, 0 for a code without such a loop; the output and the flags word are those of
// the calls it stands for. pStart is the first byte of the input (the neighbours before it are
// blanks, as the drivers give them).
int ConvertRun(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, LPSTR out, int nOutSize,
               int nCode, int* pFlags, int bZarInput, int* pnOut);

// The entry of a code: the Zarnegar-input converters of 87-93 while bZarInput is set; NULL for a
// code outside 0-93.
const CONVENTRY* FindConverter(int nCode, int bZarInput);

// A count cut at the terminating 0 after p (the current byte itself is always consumed).
int ClampCount(const BYTE* p, int nCount);

// Calls one table entry; unknown kinds and empty entries give 0 and touch nothing.
int CallConverter(const CONVENTRY& entry, BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p,
                  BYTE next1, BYTE next2, BYTE next3, LPSTR out, int* pFlags, int nArg,
                  int nLastIArg, int bZarMode, int bSymbolFont);

// Contextual shaping.
int ConvertChar00(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out, int* pFlags);
int ConvertChar01(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out, int* pFlags);
int ConvertChar02(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar03(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out, int nArg);
int ConvertChar81(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out, int* pFlags);
int ConvertChar82(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out, int* pFlags);
int ConvertChar83(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out, int* pFlags);
int ConvertChar84(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar85(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out, int* pFlags);
int ConvertChar86(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertRun01(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, LPSTR out, int nOutSize, int* pFlags, int* pnOut);
int ConvertRun83(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, LPSTR out, int nOutSize, int* pFlags, int* pnOut);

// Digit runs.
int ConvertChar10(const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags);
int ConvertChar36(BYTE prev1, const BYTE* p, BYTE next1, LPSTR out, int* pFlags);
int ConvertChar38(const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags);
int ConvertChar53(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags);
int ConvertChar54(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags);
int ConvertChar72(const BYTE* p, BYTE next1, LPSTR out, int* pFlags);

// Latin runs framed with markers.
int ConvertChar04(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int nArg);
int ConvertChar11(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar37(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar61(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar73(const BYTE* p, BYTE next1, LPSTR out);

// Letters in one form with Latin runs framed by markers (codes 87-93), and the same codes for
// input with the Zarnegar signature. Each code keeps a Latin-run flag and a held-run count
// between calls; the drivers reset them at the start of every conversion.
extern int nRunCount90;  // held run of code 90, shared by its two converters
void ResetMarkedRuns();  // Latin-run flags and held-run counts
void ResetZarRuns();     // held-run counts only
// Writes the held run reversed (with CR LF when bLineEnd), empties it and gives 0.
int WriteHeldRun(int* pCount, BOOL bLineEnd, LPSTR out);
int ConvertChar87(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar88(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar89(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar90(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar91(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar92(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar93(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, LPSTR out);
int ConvertChar87Zar(BYTE cur, BYTE next1, BYTE next2, BYTE next3, int nRun, int nMode, int bSymbolFont, LPSTR out);
int ConvertChar88Zar(BYTE cur, BYTE next1, BYTE next2, int nRun, int nMode, int bSymbolFont, LPSTR out);
int ConvertChar89Zar(BYTE cur, BYTE next1, BYTE next2, int nRun, int nMode, int bSymbolFont, LPSTR out);
int ConvertChar90Zar(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, int nRun, int nMode, int bSymbolFont, LPSTR out);
int ConvertChar91Zar(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, int nRun, int nMode, int bSymbolFont, LPSTR out);
int ConvertChar92Zar(BYTE cur, BYTE next1, BYTE next2, int nRun, int nMode, int bSymbolFont, LPSTR out);
int ConvertChar93Zar(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, int nRun, int nMode, int bSymbolFont, LPSTR out);

// Markup, edit text and MLS.
int ConvertChar44(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out);
int ConvertChar64(BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out, int nLastIArg);
int ConvertChar76(BYTE cur, BYTE next1, LPSTR out, int nFlags);
int ConvertChar77(BYTE cur, BYTE next1, LPSTR out, int nFlags);
int ConvertChar78(BYTE prev1, BYTE cur, BYTE next1, LPSTR out, int nFlags, int nMode);
int ConvertChar79(BYTE cur, LPSTR out, int nFlags);

// Zarnegar text (code 55): the plain form and the document form of its file converter.
int ConvertChar55(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar55Zar(BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out);
// Byte maps with small rules (codes 5-35); 8, 19, 25, 32 load the editor's formats 4104, 4103,
// 4102, 4098.
int ConvertChar05(BYTE cur, LPSTR out);
int ConvertChar06(BYTE cur, LPSTR out);
int ConvertChar07(BYTE cur, LPSTR out);
int ConvertChar08(BYTE cur, LPSTR out, BYTE next1);
int ConvertChar09(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar12(BYTE cur, LPSTR out);
int ConvertChar13(BYTE prev1, BYTE cur, LPSTR out);
int ConvertChar14(BYTE cur, LPSTR out);
int ConvertChar15(const BYTE* p, BYTE next1, BYTE next2, LPSTR out);
int ConvertChar16(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar17(BYTE prev1, BYTE cur, LPSTR out);
int ConvertChar18(BYTE prev1, BYTE cur, LPSTR out);
int ConvertChar19(BYTE prev1, BYTE cur, LPSTR out);
int ConvertChar20(BYTE prev1, const BYTE* p, LPSTR out);
int ConvertChar21(BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ConvertChar22(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar23(BYTE cur, LPSTR out);
int ConvertChar24(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar25(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar26(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar27(BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ConvertChar29(BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ConvertChar30(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar31(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar32(BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ConvertChar33(BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ConvertChar34(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar35(BYTE prev1, BYTE cur, BYTE next1, LPSTR out);

// Byte maps: saves of the text editor's older formats and other layouts.
int ConvertChar39(const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int nArg);
int ConvertChar40(BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out);
int ConvertChar41(BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out);
int ConvertChar42(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, LPSTR out);
int ConvertChar43(BYTE prev2, BYTE prev1, BYTE cur, LPSTR out);
int ConvertChar45(BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, LPSTR out);
int ConvertChar51(BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, LPSTR out);

// Byte maps with pairs, markers and joining forms; code 70 loads the editor's format 4101.
int ConvertChar57(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar58(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar59(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar60(const BYTE* p, BYTE next1, BYTE next2, LPSTR out);
int ConvertChar62(BYTE cur, LPSTR out);
int ConvertChar63(BYTE cur, BYTE next1, LPSTR out);
int ConvertChar65(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar66(BYTE prev1, const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar67(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar68(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar69(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar70(const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar71(BYTE prev1, const BYTE* p, BYTE next1, LPSTR out);
int ConvertChar74(BYTE cur, LPSTR out);
int ConvertChar75(BYTE cur, LPSTR out);
int ConvertChar80(BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out);
