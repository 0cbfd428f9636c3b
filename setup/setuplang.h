// setuplang.h - the installer's own message texts in its three languages, and the font manager
// that finds the library's fonts and diacritic data among the numbered data files.
#pragma once
#include <afxwin.h>

#include "ccfntman.h"
#include "ccsprlng.h"

class CSetupLang : public CCSuperLang {
public:
    CSetupLang();
    void OnLang1() override;
    void OnLang2() override;
    void OnLang0() override;
    ~CSetupLang() override;

    // Null until a language is set. Texts of languages 0 and 1 are in the library's font
    // encoding, in display order: reversed, last byte first, before they go into a view.
    LPCSTR pszExitQuestion;
    LPCSTR pszInstallPathNotAccessible;
    LPCSTR pszNoSpace;
    LPCSTR pszNoSpaceForUtility;
    LPCSTR pszRequiredLabel;
    LPCSTR pszAvailableLabel;
    LPCSTR pszResearchPathNotAccessible;
    LPCSTR pszRemovalQuestion;
    LPCSTR pszUtilityPathNotAccessible;
    LPCSTR pszScreenSize;
    LPCSTR pszCdNeeded;
    LPCSTR pszCdNotNeeded;

    int nLoads;   // loader calls so far

private:
    void LoadTexts(int nLang);
};

extern CSetupLang g_setupLang;

class CSetupFontManager : public CCFontManager {
public:
    CSetupFontManager();
    LPCSTR GetEnglishFontFile(int nGroup) override;
    LPCSTR GetFarsiFontFile(int nGroup) override;
    ~CSetupFontManager() override;
    LPCSTR GetErabFile(int nIndex) override;

    // The data file of a font group or diacritic table, 0 when there is none.
    static int EnglishFontFile(int nGroup);
    static int FarsiFontFile(int nGroup);
    static int ErabFile(int nIndex);

private:
    LPCSTR PathOf(int nFile);
    CString m_strPath;
};
