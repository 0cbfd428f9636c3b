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

BOOL CSetupArgs::SetProgramFolder()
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
    if (HoldsData())
        return TRUE;

    // A folder name the ANSI code page cannot hold comes with '?' for its letters, and leads
    // nowhere. Its short form, from the wide name, is plain ASCII where the volume keeps one.
    WCHAR awchPath[4 * MAX_PATH] = {}, awchShort[4 * MAX_PATH] = {};
    n = GetModuleFileNameW(AfxGetInstanceHandle(), awchPath, 4 * MAX_PATH);
    if (n == 0 || n >= 4 * MAX_PATH)
        return FALSE;
    while (n && awchPath[n - 1] != '\\')
        n--;
    if (!n)
        return FALSE;
    awchPath[n - 1] = 0;
    n = GetShortPathNameW(awchPath, awchShort, 4 * MAX_PATH);
    char achShort[4 * MAX_PATH] = {};
    BOOL bLost = FALSE;
    if (n == 0 || n >= 4 * MAX_PATH ||
        !WideCharToMultiByte(CP_ACP, 0, awchShort, -1, achShort, sizeof(achShort), NULL, &bLost) || bLost)
        return FALSE;
    SetLibFolder(achShort);
    if (HoldsData())
        return TRUE;
    SetLibFolder(achPath);
    return FALSE;
}

BOOL CSetupArgs::HoldsData()
{
    // The strips of every language's skin.
    return GetFileAttributesA(DataFileName(320)) != INVALID_FILE_ATTRIBUTES;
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
