// ccsprlng.h - the process's user-interface language. An application derives its own class,
// switches its texts in OnLang0/1/2, and stores the one object in g_pSuperLang.
#pragma once
#include <afxwin.h>

class CCSuperLang {
public:
    // lpszSection: profile section of "Name", or NULL to keep the language out of the profile.
    explicit CCSuperLang(LPCSTR lpszSection);
    virtual void OnLang1() = 0;
    virtual void OnLang2() = 0;
    virtual void OnLang0() = 0;
    virtual ~CCSuperLang();

    int   GetLang() const { return nLang; }
    // FALSE when nothing changes: the same language, or a value outside 0-2.
    BOOL  SetLang(int nNewLang);
    BOOL  Load(short nDefaultLang);
    short GetExtra1() const { return nExtra1; }
    short GetExtra2() const { return nExtra2; }

protected:
    BOOL  bLoaded;
    int   nLang;        // 0, 1 right-to-left; 2 English; 3 not set yet
    char* pszSection;
    short nExtra1;      // English tooltip font
    short nExtra2;      // right-to-left tooltip font
};

extern CCSuperLang* g_pSuperLang;
