// setupargs.cpp - the install engine's command line and the data file names.
#include "setupargs.h"

#include <ctype.h>
#include <string.h>

#include "ccfstrm.h"

namespace {

bool IsWordChar(char ch)
{
    return isalnum((unsigned char)ch) || ch == '_';
}

// The text of a string argument: from p up to the next double quote or the end.
LPCSTR ScanToQuote(LPCSTR p)
{
    while (*p && *p != '"')
        p++;
    return p;
}

CString DoubledBackslashes(LPCSTR lpszBegin, LPCSTR lpszEnd)
{
    CString s;
    for (LPCSTR p = lpszBegin; p < lpszEnd; p++) {
        s += *p;
        if (*p == '\\')
            s += '\\';
    }
    return s;
}

} // namespace

CSetupArgs::CSetupArgs() : chLang(0), chMode(0) {}

char CSetupArgs::ParseCommandLine()
{
    return Parse(GetCommandLineA());
}

char CSetupArgs::Parse(LPCSTR lpszCommandLine)
{
    chLang = chMode = 0;
    s0.Empty();
    s1.Empty();
    s2.Empty();
    s3.Empty();
    s4.Empty();

    LPCSTR p = lpszCommandLine ? lpszCommandLine : "";
    // The program path: from its first letter or digit to its closing quote.
    while (*p && !isalnum((unsigned char)*p))
        p++;
    p = ScanToQuote(p);
    while (*p && !IsWordChar(*p))
        p++;

    // The fixed offsets of the engine's form: "L""M""S0"... with nothing between the items. Each
    // step checks the characters it passes, so a short line never reads past its end.
    LPCSTR pLang = p;
    chLang = *pLang;
    size_t nLeft = strlen(pLang);
    if (nLeft > 3)
        chMode = pLang[3];
    if (nLeft > 6) {
        LPCSTR pS0 = pLang + 6;
        LPCSTR pEnd = ScanToQuote(pS0);
        s0 = CString(pS0, (int)(pEnd - pS0));
        p = pEnd;
        CString* apRest[4] = {&s1, &s2, &s3, &s4};
        for (CString* ps : apRest) {
            // p is at the closing quote of the previous string (or the end).
            if (!*p || !p[1])
                break;
            p++;
            if (*p == '$')
                continue;
            LPCSTR pBegin = p + 1;
            LPCSTR pStop = ScanToQuote(pBegin);
            *ps = DoubledBackslashes(pBegin, pStop);
            p = pStop;
        }
    }
    if (!chMode)
        chMode = '1';
    return chMode;
}

LPCSTR CSetupArgs::DataFileName(int n)
{
    m_strName.Format("%sEr%05d.cdf", (LPCSTR)CString(MakeLibPath("")), n);
    return m_strName;
}

LPCSTR CSetupArgs::ProgramFolderFile(LPCSTR lpszName)
{
    m_strName.Format("%s%s", (LPCSTR)CString(MakeLibPath("")), lpszName);
    return m_strName;
}

void CSetupArgs::SetProgramFolder()
{
    // A buffer beyond any Windows path, so that a long path is not cut to a wrong folder; the
    // library refuses a folder too long for its names.
    char achPath[4 * MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(AfxGetInstanceHandle(), achPath, sizeof(achPath));
    if (n >= sizeof(achPath))
        achPath[0] = 0;
    if (char* pSlash = strrchr(achPath, '\\'))
        *pSlash = 0;
    SetLibFolder(achPath);
}

LPCSTR CSetupArgs::ProgramFolder()
{
    return MakeLibPath("");
}

LPCSTR CSetupArgs::UtilityInfFile()
{
    return MakeLibPath("Utility\\Utility.inf");
}

LPCSTR CSetupArgs::UtilityFolder()
{
    return MakeLibPath("Utility\\");
}
