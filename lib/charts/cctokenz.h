// cctokenz.h - CCMarkupTokenizer, which reads the two-letter print markup token by token from a
// CCStream, and CCFormatParam, the record of the latest token.
#pragma once
#include <afxwin.h>
#include "ccstream.h"

// Token classes.
enum {
    MT_CHAR = 0,        // a character: plain bytes, "\\" and S@
    MT_FONT = 2,        // FA FS BE BD IE ID SE SD UE UD UF OF
    MT_PARA = 3,        // paragraph format, and PM
    MT_PAGE = 4,        // page and document settings
    MT_UNUSED5 = 5,     // P1-P4
    MT_PARAEND = 8,     // P}
    MT_TEXTEND = 9,     // S}
    MT_COLOR = 12,      // CF CB UC OC
    MT_UNKNOWN = 13,    // unknown command or unreadable argument
    MT_PEN = 14,        // SH X1 X2 XX LM RM
    MT_BLOCK = 16,      // PB PE TB TE
    MT_UNUSED17 = 17    // FN
};

// Command codes (the character field of a token of a class other than 0).
enum {
    MC_DT = 1, MC_DB = 2, MC_DR = 3, MC_SH = 4, MC_DW = 5, MC_PI = 6, MC_AC = 7, MC_AF = 8, MC_AL = 9,
    MC_AR = 10, MC_GD = 11, MC_GS = 12, MC_PT = 13, MC_PV = 14, MC_OF = 15, MC_UF = 16, MC_RD = 17,
    MC_FA = 18, MC_FS = 19, MC_BE = 20, MC_BD = 21, MC_IE = 22, MC_ID = 23, MC_UE = 24, MC_UD = 25,
    MC_SE = 26, MC_SD = 27, MC_X1 = 28, MC_X2 = 29, MC_XX = 30, MC_LM = 31, MC_RM = 32, MC_CF = 33,
    MC_CB = 34, MC_UC = 35, MC_OC = 36, MC_HE = 37, MC_HD = 38, MC_FE = 39, MC_FD = 40, MC_HO = 41,
    MC_HV = 42, MC_FO = 43, MC_FV = 44, MC_PB = 45, MC_PE = 46, MC_P1 = 47, MC_P2 = 48, MC_P3 = 49,
    MC_P4 = 50, MC_TB = 51, MC_TE = 52, MC_LR = 53, MC_RL = 54, MC_IG = 60, MC_H1 = 61, MC_H2 = 62,
    MC_FF = 63, MC_PM = 64, MC_DH = 65, MC_GE = 66
};

struct CCFormatParam
{
    int  nCode;          // class 0: the byte; other classes: the command code
    int  anArg[5];       // '#' numbers, '$' bytes, 0 for '*'
    char achText[1000];  // the latest '*' text
};

class CCMarkupTokenizer
{
public:
    CCMarkupTokenizer();
    explicit CCMarkupTokenizer(CCStream* pStream);
    ~CCMarkupTokenizer() {}

    void SetStream(CCStream* pStream) { m_pStream = pStream; }
    int  NextToken();                       // the token's class
    int  GetClass() const { return m_nClass; }
    CCFormatParam* GetParam(CCFormatParam* pOut) const;
    const CCFormatParam& Param() const { return m_osFormatParam; }   // read in place
    int  ScanBlockKind();
    void SkipCommands();

    // A number argument longer than this saturates here, so no reader meets an overflowed value.
    enum { MAX_NUMBER = 9999 };

private:
    int  ReadCommand();
    BOOL ReadArgs(const char* lpszPattern);
    int  ReadNumber();
    const char* ReadString();
    BOOL IsStringEnd();
    int  FindCommand(const char* lpszName);

    CCFormatParam m_osFormatParam;
    int m_nClass;
    CCStream* m_pStream;
};
