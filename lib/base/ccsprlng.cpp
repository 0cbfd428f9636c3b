// ccsprlng.cpp - the language switch.
#include "ccsprlng.h"
#include "ccutils.h"

CCSuperLang* g_pSuperLang = NULL;

static const char s_szNameKey[] = "Name";

CCSuperLang::CCSuperLang(LPCSTR lpszSection)
    : bLoaded(FALSE), nLang(3), pszSection(DupString(lpszSection)), nExtra1(0), nExtra2(0)
{
}

CCSuperLang::~CCSuperLang()
{
    if (pszSection) {
        if (CWinApp* pApp = AfxGetApp())
            pApp->WriteProfileInt(pszSection, s_szNameKey, nLang);
        delete[] pszSection;
    }
}

BOOL CCSuperLang::SetLang(int nNewLang)
{
    // Language-indexed tables everywhere have three entries: anything else is refused.
    if (nNewLang == nLang || nNewLang < 0 || nNewLang > 2)
        return FALSE;
    // Stored first: the derived class already sees the new language while it switches.
    nLang = nNewLang;
    if (nNewLang == 0)
        OnLang0();
    else if (nNewLang == 1)
        OnLang1();
    else
        OnLang2();
    return TRUE;
}

BOOL CCSuperLang::Load(short nDefaultLang)
{
    // The profile is applied once; a second load is the caller's mistake, reported and then
    // carried out as the first.
    ASSERT(!bLoaded);
    int n = nDefaultLang;
    if (pszSection) {
        CWinApp* pApp = AfxGetApp();
        int nRead = pApp ? (int)pApp->GetProfileInt(pszSection, s_szNameKey, nDefaultLang)
                         : nDefaultLang;
        if (nRead >= 0 && nRead <= 2)
            n = nRead;
    }
    bLoaded = TRUE;
    return SetLang(n);
}
