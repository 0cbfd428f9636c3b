// Shared by the font tests: where the build put the generated fonts, Windows paths of host
// folders, and a font manager that lets a test look into its cache.
#pragma once
#include <afxwin.h>

#include "ccfntman.h"

#include <string>
#include <vector>

// A host path as the emulated Windows sees it (drive Z: is the host's root).
inline std::string WinPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

inline std::string FontFolder()
{
    return WinPath(std::string(ZELK_BUILD_DIR) + "/fonts");
}

class TestFontManager : public CCFontManager {
public:
    TestFontManager(LPCSTR lpszFonts, LPCSTR lpszErab) : CCFontManager(lpszFonts, lpszErab) {}
    LPCSTR GetFarsiFontFile(int nGroup) override
    {
        anFarsiAsked.push_back(nGroup);
        return CCFontManager::GetFarsiFontFile(nGroup);
    }
    LPCSTR GetEnglishFontFile(int nGroup) override
    {
        anEnglishAsked.push_back(nGroup);
        return CCFontManager::GetEnglishFontFile(nGroup);
    }
    const CCFontCacheSlot& Slot(int i) const { return aCache[i]; }
    int UseOf(int nFont, int nLang)
    {
        int i = FindCachedFont(nFont, nLang);
        return i < 0 ? -1 : aCache[i].nUse;
    }
    bool ErabOpen() const { return bErabLoaded; }

    std::vector<int> anFarsiAsked, anEnglishAsked;
};
