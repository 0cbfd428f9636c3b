// setuplang.cpp - the installer's texts by language and its font files.
#include "setuplang.h"

#include "setupargs.h"
#include "setuptxt.h"

CSetupLang::CSetupLang()
    : CCSuperLang(NULL), pszExitQuestion(NULL), pszInstallPathNotAccessible(NULL), pszNoSpace(NULL),
      pszNoSpaceForUtility(NULL), pszRequiredLabel(NULL), pszAvailableLabel(NULL),
      pszResearchPathNotAccessible(NULL), pszRemovalQuestion(NULL),
      pszUtilityPathNotAccessible(NULL), pszScreenSize(NULL), pszCdNeeded(NULL),
      pszCdNotNeeded(NULL), nLoads(0)
{
}

CSetupLang::~CSetupLang() {}

void CSetupLang::OnLang1() { LoadTexts(1); }
void CSetupLang::OnLang2() { LoadTexts(2); }
void CSetupLang::OnLang0() { LoadTexts(0); }

void CSetupLang::LoadTexts(int nLang)
{
    // The members in the order of the tables' texts.
    static LPCSTR CSetupLang::*const kMembers[SetupTexts::TextCount] = {
        &CSetupLang::pszExitQuestion, &CSetupLang::pszInstallPathNotAccessible, &CSetupLang::pszNoSpace,
        &CSetupLang::pszNoSpaceForUtility, &CSetupLang::pszRequiredLabel, &CSetupLang::pszAvailableLabel,
        &CSetupLang::pszResearchPathNotAccessible, &CSetupLang::pszRemovalQuestion,
        &CSetupLang::pszUtilityPathNotAccessible, &CSetupLang::pszScreenSize, &CSetupLang::pszCdNeeded,
        &CSetupLang::pszCdNotNeeded,
    };
    for (int i = 0; i < SetupTexts::TextCount; i++)
        this->*kMembers[i] = SetupTexts::Text(nLang, i);
    nLoads++;
}

// The installer keeps no font folders of its own: every file is a numbered data file.
CSetupFontManager::CSetupFontManager() : CCFontManager("", "") {}

CSetupFontManager::~CSetupFontManager() {}

int CSetupFontManager::EnglishFontFile(int nGroup)
{
    // The library asks for groups 0-4; the last group is also known by its face number 11.
    switch (nGroup) {
    case 0: case 1: case 2: case 3:
        return 296 + nGroup;
    case 4: case 11:
        return 300;
    }
    return 0;
}

int CSetupFontManager::FarsiFontFile(int nGroup)
{
    if (nGroup >= 0 && nGroup <= 3)
        return 301 + nGroup;
    if (nGroup >= 11 && nGroup <= 15)
        return 305 + nGroup - 11;
    return 0;
}

int CSetupFontManager::ErabFile(int nIndex)
{
    return nIndex == 0 || nIndex == 1 ? 310 + nIndex : 0;
}

// A group without a file gets an empty name, so that nothing is added or removed for it.
LPCSTR CSetupFontManager::PathOf(int nFile)
{
    if (nFile)
        m_strPath = g_setupArgs.DataFileName(nFile);
    else
        m_strPath.Empty();
    return m_strPath;
}

LPCSTR CSetupFontManager::GetEnglishFontFile(int nGroup) { return PathOf(EnglishFontFile(nGroup)); }
LPCSTR CSetupFontManager::GetFarsiFontFile(int nGroup) { return PathOf(FarsiFontFile(nGroup)); }
LPCSTR CSetupFontManager::GetErabFile(int nIndex) { return PathOf(ErabFile(nIndex)); }
