// ccfntman.cpp - the font manager: font files, the font cache and width-based measuring.
#include "ccfntman.h"
#include "ccutils.h"
#include <crtdbg.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// Serves screen fonts by number and language from a cache of 20 GDI fonts, and measures and
// right-aligns text with the cached widths. GetFont is the centre: on a miss it takes a slot
// without holders, has CreateTableFont add the font file and create the font, reads the widths,
// then fills the caller's record through GetFontMetrics. That record points into the cache, so a
// caller that keeps it takes a use and returns it with ReleaseFont. FreeAllFonts is a separate
// step before destruction, because the destructor releases only the diacritic data.
CCFontManager* g_pFontManager = NULL;

// Formats into a fixed buffer, so a text over 511 characters is cut. Both the report and the
// assertion vanish in a release build and control returns here in any case, so callers still have
// to handle the failure themselves.
void FontManagerReport(LPCSTR lpszFormat, ...)
{
    char achText[512];
    va_list args;
    va_start(args, lpszFormat);
    vsnprintf(achText, sizeof(achText), lpszFormat, args);
    va_end(args);
    // The finished text goes through "%s" so that a percent sign in a file name is not read as a
    // format again.
    _RPTF1(_CRT_ERROR, "%s", achText);
    ASSERT(FALSE);
}

static LPCSTR LanguageName(int nLang)
{
    return nLang == 2 ? "English" : "Farsi";
}

// Copies a folder and ends it with a backslash; a folder that would not leave room for a file
// name is refused (reported, left empty) rather than cut to a wrong folder.
static void SetFolder(char* pszDest, LPCSTR lpszFolder)
{
    size_t n = lpszFolder ? strlen(lpszFolder) : 0;
    // 78 characters are the longest folder accepted: with the added backslash and the NUL they
    // fill the 80 bytes exactly.
    if (n > CCFontManager::kNameLen - 2) {
        FontManagerReport("Font Error : Folder name too long\nFolder : %s", lpszFolder);
        n = 0;
    }
    memcpy(pszDest, lpszFolder, n);
    if (n > 0 && pszDest[n - 1] != '\\')
        pszDest[n++] = '\\';
    pszDest[n] = 0;
}

CCFontManager::CCFontManager(LPCSTR lpszFontFolder, LPCSTR lpszErabFolder)
    : pErabFile1(NULL), pErabFile2(NULL), bErabLoaded(false), nYoungest(-1), chVariant(0)
{
    achPath[0] = 0;
    SetFolder(achFontFolder, lpszFontFolder);
    SetFolder(achErabFolder, lpszErabFolder);
    memset(abRtlGroupAdded, 0, sizeof(abRtlGroupAdded));
    memset(abEnglishGroupAdded, 0, sizeof(abEnglishGroupAdded));
    // Zeroing gives each slot a NULL pFont and no holders; the lookup and the choice of a free
    // slot both rely on that.
    memset(aCache, 0, sizeof(aCache));
    BuildFontTables();
    DetectRtlSystem();
}

CCFontManager::~CCFontManager()
{
    for (CCFontRow& row : aRtlRows) {
        delete[] row.pErab;
        row.pErab = NULL;
    }
    // bErabLoaded stands for both files: once it is set, neither pointer may be NULL.
    if (bErabLoaded) {
        pErabFile1->Close();
        delete pErabFile1;
        pErabFile2->Close();
        delete pErabFile2;
    }
}

// Builds the name in achPath, which the next call overwrites, so the result has to be used or
// copied before another name is made. A missing file is reported, but its name is still returned,
// and the caller finds out when GDI refuses it.
LPCSTR CCFontManager::MakeFileName(LPCSTR lpszFormat, LPCSTR lpszFolder, int nArg1, int nArg2)
{
    int n = snprintf(achPath, sizeof(achPath), lpszFormat, lpszFolder, nArg1, nArg2);
    // snprintf returns the length it needed, so 80 or more means the name was cut. An empty name
    // replaces it, so that a wrong file is not opened.
    if (n >= (int)sizeof(achPath)) {
        FontManagerReport("Font Error : File name too long\nFilename : %s", achPath);
        achPath[0] = 0;
    }
    if (achPath[0] == 0 || GetFileAttributesA(achPath) == INVALID_FILE_ATTRIBUTES)
        FontManagerReport("Font Error : This font file not found\nFilename : %s", achPath);
    return achPath;
}

LPCSTR CCFontManager::GetEnglishFontFile(int nGroup)
{
    // Groups count from 0 and files from 01, so group 0 gives 0102XX01.Fon. The last argument is
    // unused by this format.
    return MakeFileName("%s0102XX%02d.Fon", achFontFolder, nGroup + 1, 0);
}

LPCSTR CCFontManager::GetFarsiFontFile(int nGroup)
{
    return MakeFileName("%s%c100XX%02d.Fon", achFontFolder, '0' + chVariant, nGroup + 1);
}

// Chooses the first digit of the right-to-left file names. RemoveFontFiles builds those names
// again, so the variant must not change while such files are added.
void CCFontManager::DetectRtlSystem()
{
    static const LANGID s_awRtlLangs[] = {
        1025, 1037, 1056, 1065, 2049, 2080, 3073, 4097, 5121, 6145,
        7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337, 15361, 16385,
    };
    chVariant = 0;
    int nVersion = GetWindowsVersion();
    if (nVersion == 8) {
        chVariant = 1;
    } else if (nVersion == 1) {
        LANGID wLang = GetSystemDefaultLangID();
        for (LANGID w : s_awRtlLangs)
            if (w == wLang)
                chVariant = 1;
    }
}

void CCFontManager::AddFontFile(int nFont, int nLang)
{
    int nGroup = GroupOfFont(nFont, nLang);
    if (nGroup < 0)
        return;
    // The flag belongs to the group, not the font: fonts that share a file add it to the system
    // once.
    bool* pbAdded = nLang == 2 ? &abEnglishGroupAdded[nGroup] : &abRtlGroupAdded[nGroup];
    if (*pbAdded)
        return;
    LPCSTR lpszFile = nLang == 2 ? GetEnglishFontFile(nGroup) : GetFarsiFontFile(nGroup);
    if (AddFontResourceA(lpszFile) == 0) {
        if (nLang == 2)
            FontManagerReport("Font Error : This font file can not added to system\nFilename : %s",
                              GetEnglishFontFile(nGroup));
        else
            FontManagerReport("Font Error : This font file can not be added to system\nFilename : %s",
                              GetFarsiFontFile(nGroup));
    }
    // A file that failed is not tried again.
    *pbAdded = true;
}

void CCFontManager::RemoveFontFiles()
{
    for (int g = 0; g < kRtlGroups; g++) {
        if (!abRtlGroupAdded[g])
            continue;
        if (!RemoveFontResourceA(GetFarsiFontFile(g)))
            FontManagerReport("Font Error : This font file can not remove from system\nFilename : %s",
                              GetFarsiFontFile(g));
        // With the flag cleared, the next CreateTableFont for this group adds the file again.
        abRtlGroupAdded[g] = false;
    }
    for (int g = 0; g < kEnglishGroups; g++) {
        if (!abEnglishGroupAdded[g])
            continue;
        if (!RemoveFontResourceA(GetEnglishFontFile(g)))
            FontManagerReport("Font Error : This font file can not remove from system\nFilename : %s",
                              GetEnglishFontFile(g));
        abEnglishGroupAdded[g] = false;
    }
}

// Language 2 selects the English table and other values the right-to-left one. The row belongs to
// the manager; NULL means the number is outside the table.
const CCFontRow* CCFontManager::GetRow(int nFont, int nLang) const
{
    if (!IsValidFont(nFont, nLang))
        return NULL;
    return nLang == 2 ? &aEnglishRows[nFont] : &aRtlRows[nFont];
}

bool CCFontManager::IsSameLanguage(int nLang1, int nLang2)
{
    return nLang1 == nLang2 || (nLang1 == 0 && nLang2 == 1) || (nLang1 == 1 && nLang2 == 0);
}

int CCFontManager::FindCachedFont(int nFont, int nLang)
{
    // The pFont test is needed because a zeroed slot reads as font 0 in language 0 and would
    // otherwise match that font.
    for (int i = 0; i < kCacheSize; i++)
        if (aCache[i].nFont == nFont && IsSameLanguage(aCache[i].nLang, nLang) && aCache[i].pFont)
            return i;
    return -1;
}

CFont* CCFontManager::CreateTableFont(int nFont, int nLang)
{
    const CCFontRow* pRow = GetRow(nFont, nLang);
    if (!pRow)
        return NULL;
    // The file has to be added first. GDI substitutes another face for one it does not know, so
    // creation can succeed with the wrong font.
    AddFontFile(nFont, nLang);
    LOGFONTA lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = pRow->nHeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Face names of the tables are shorter than LF_FACESIZE.
    size_t nFace = strnlen(pRow->achFace, LF_FACESIZE - 1);
    memcpy(lf.lfFaceName, pRow->achFace, nFace);
    CFont* pFont = new CFont;
    // A font GDI would not create is no font: the caller reports it instead of caching NULL.
    if (!pFont->CreateFontIndirect(&lf)) {
        delete pFont;
        return NULL;
    }
    return pFont;
}

void CCFontManager::DeleteSlotFont(CCFontCacheSlot& slot)
{
    if (!slot.pFont)
        return;
    slot.pFont->DeleteObject();
    delete slot.pFont;
    slot.pFont = NULL;
}

// Without bTakeUse the pointers in pInfo last only until a later miss reuses the slot. With it the
// slot cannot be chosen for reuse until a matching ReleaseFont.
bool CCFontManager::GetFont(int nFont, CCFontInfo* pInfo, bool bTakeUse, int nLang)
{
    if (!IsValidFont(nFont, nLang)) {
        FontManagerReport("Font Error : Font is not correct\nFont number : %d\nLanguage : %s",
                          nFont, LanguageName(nLang));
        return false;
    }
    // A font is cached in one slot at most, so the slot handed out last, when it holds the
    // font, is the one the search would find.
    int nSlot = -1;
    if (nYoungest >= 0) {
        const CCFontCacheSlot& last = aCache[nYoungest];
        if (last.nFont == nFont && last.pFont && IsSameLanguage(last.nLang, nLang))
            nSlot = nYoungest;
    }
    if (nSlot < 0)
        nSlot = FindCachedFont(nFont, nLang);
    if (nSlot < 0) {
        // Takes the oldest slot without holders, the lowest index on a tie. Ages start equal and
        // grow together, so empty slots go first: slot 0 is filled, the others become 1, and the
        // next miss takes slot 1.
        for (int i = 0; i < kCacheSize; i++)
            if (aCache[i].nUse == 0 && (nSlot < 0 || aCache[i].nAge > aCache[nSlot].nAge))
                nSlot = i;
        if (nSlot < 0) {
            FontManagerReport("Font Error : There is not enough font for allocate\n"
                              "Font number : %d\nLanguage : %s", nFont, LanguageName(nLang));
            return false;
        }
        CCFontCacheSlot& slot = aCache[nSlot];
        DeleteSlotFont(slot);
        slot.pFont = CreateTableFont(nFont, nLang);
        slot.nFont = nFont;
        slot.nLang = nLang;
        slot.nUse = 0;
        // The slot now carries the number of a font it does not have; both lookups skip it because
        // pFont is NULL.
        if (!slot.pFont) {
            FontManagerReport("Font Error : This font can not be created\nFont number : %d\n"
                              "Language : %s", nFont, LanguageName(nLang));
            return false;
        }
        if (nLang != 2 && bErabLoaded && !aRtlRows[nFont].pErab)
            LoadErabRecord(nFont);
        CWindowDC dc(NULL);
        CFont* pOld = dc.SelectObject(slot.pFont);
        if (!::GetCharWidthA(dc.m_hDC, 0, 255, aanCacheWidths[nSlot]))
            memset(aanCacheWidths[nSlot], 0, sizeof(aanCacheWidths[nSlot]));
        // The old font goes back before the DC closes, since a font still selected into a DC
        // cannot be deleted properly.
        dc.SelectObject(pOld);
    }
    CCFontCacheSlot& slot = aCache[nSlot];
    if (bTakeUse)
        slot.nUse++;
    pInfo->pFont = slot.pFont;
    pInfo->pCharWidths = aanCacheWidths[nSlot];
    GetFontMetrics(nFont, pInfo, nLang);
    // Ages are only compared: the youngest slot handed out again leaves their order as it is.
    if (nSlot != nYoungest) {
        for (CCFontCacheSlot& s : aCache)
            s.nAge++;
        slot.nAge = 0;
        nYoungest = nSlot;
    }
    return true;
}

// Fills the record from the font table alone, without GDI or the cache; pFont and pCharWidths are
// left untouched.
bool CCFontManager::GetFontMetrics(int nFont, CCFontInfo* pInfo, int nLang)
{
    const CCFontRow* pRow = GetRow(nFont, nLang);
    if (!pRow) {
        FontManagerReport("Font Error : Font is not correct\nFont number : %d\nLanguage : %s",
                          nFont, LanguageName(nLang));
        return false;
    }
    pInfo->nFont = nFont;
    pInfo->nAscent = pRow->nAscent;
    pInfo->nHeight = pRow->nHeight;
    pInfo->nOverhangA = pRow->nOverhangA;
    pInfo->nOverhangB = pRow->nOverhangB;
    // Right alignment leaves a right-to-left font's marks uncounted; English rows and the
    // editor rows skip nothing.
    if (nLang != 2 && pRow->nFirst >= 0) {
        pInfo->nFirstSkip = pRow->nFirst;
        pInfo->nLastSkip = pRow->nLast;
    } else {
        // With both bounds at -1, every code from 0 to 255 lies above the range, so RightAlignText
        // counts them all.
        pInfo->nFirstSkip = -1;
        pInfo->nLastSkip = -1;
    }
    return true;
}

void CCFontManager::FreeAllFonts()
{
    // Fonts go before their files, so that no cached font still uses a resource being removed.
    for (CCFontCacheSlot& slot : aCache)
        DeleteSlotFont(slot);
    RemoveFontFiles();
}

// Only lowers the count: the font stays cached and a later GetFont can find it again, until a miss
// needs the slot.
bool CCFontManager::ReleaseFont(int nFont, int nLang)
{
    // Languages 0 and 1 share cached fonts, so they share releases too: an exact match would
    // leave a font taken in one and cached for the other held for ever.
    for (CCFontCacheSlot& slot : aCache) {
        if (slot.nFont == nFont && IsSameLanguage(slot.nLang, nLang)) {
            if (slot.nUse > 0)
                slot.nUse--;
            return true;
        }
    }
    return false;
}

// Drops all holders at once. With bDeleteFonts, pointers handed out earlier become invalid, while
// the font files stay added, unlike in FreeAllFonts.
void CCFontManager::ResetCache(bool bDeleteFonts)
{
    for (CCFontCacheSlot& slot : aCache) {
        slot.nUse = 0;
        if (bDeleteFonts)
            DeleteSlotFont(slot);
    }
}

// Counts the characters that fit in nLimit. Non-spacing codes are passed over, so the count is not
// a byte offset into a text that contains them. The outputs are not set when the result is false.
bool CCFontManager::GetFitCount(int nLimit, LPCSTR lpszText, int nFont, int nLang, int* pnCount,
                                int* pnWidth)
{
    CCFontInfo info;
    if (!GetFont(nFont, &info, false, nLang))
        return false;
    *pnCount = 0;
    *pnWidth = 0;
    int nLast = 0;
    for (const char* p = lpszText; *p && *pnWidth < nLimit; p++) {
        BYTE by = (BYTE)*p;
        if (IsNonSpacingCode(by, nFont, nLang))
            continue;
        nLast = info.pCharWidths[by] - info.nOverhangA - info.nOverhangB;
        *pnWidth += nLast;
        (*pnCount)++;
    }
    // The loop stops at or past the limit, so at most the last character is too much. With widths
    // of 10 and a limit of 25 it reaches 30 and steps back to 2 characters and 20; a limit of 20
    // is met exactly and keeps both.
    if (*pnWidth > nLimit && *pnCount > 0) {
        *pnWidth -= nLast;
        (*pnCount)--;
    }
    return true;
}

LPSTR CCFontManager::RightAlignText(int nWidth, const CCFontInfo* pInfo, LPCSTR lpszText,
                                    LPSTR lpszBuf, int nBufLen)
{
    int nSum = 0;
    int nLen = 0;
    for (const char* p = lpszText; *p; p++, nLen++) {
        BYTE by = (BYTE)*p;
        if (by < pInfo->nFirstSkip || by > pInfo->nLastSkip)
            nSum += pInfo->pCharWidths[by] - pInfo->nOverhangA - pInfo->nOverhangB;
    }
    // The blank is taken at its GDI width, without the overhangs subtracted.
    int nBlank = pInfo->pCharWidths[32];
    // Division rounds down, so the padding does not push the text past nWidth: 100 wide, a text of
    // 62 and a blank of 8 give 4 blanks, with 6 left over. The test for a positive width also
    // covers the zeroed widths GetFont stores when GDI cannot supply them.
    int nBlanks = nBlank > 0 ? (nWidth - nSum) / nBlank : 0;
    if (nBlanks < 0)
        nBlanks = 0;
    if (nBufLen <= 0)
        return lpszBuf;
    // A short buffer takes fewer blanks, then a cut text, and always its NUL.
    ASSERT(nBlanks + nLen + 1 <= nBufLen);
    // For a buffer of 10, a text of 7 cuts 5 blanks to 2; a text of 12 gets no blanks and is
    // itself cut to 9 below.
    if (nBlanks > nBufLen - 1 - nLen)
        nBlanks = nBufLen - 1 - nLen > 0 ? nBufLen - 1 - nLen : 0;
    if (nLen > nBufLen - 1 - nBlanks)
        nLen = nBufLen - 1 - nBlanks;
    memset(lpszBuf, ' ', nBlanks);
    memmove(lpszBuf + nBlanks, lpszText, nLen);
    lpszBuf[nBlanks + nLen] = 0;
    return lpszBuf;
}
