// ccpfnmng.cpp - printer fonts: a cache of ten fonts with their widths, made in MM_LOMETRIC.
#include "ccpfnmng.h"

#include <string.h>

// Keeps up to ten printer fonts with the widths of their 256 characters, so text can be measured
// from stored numbers. Choosing a font looks it up by key and scale, builds and measures it on a
// miss, and makes it the current entry that the width and metric queries read. Attach must come
// first, because fonts are created for its device context; two stacks of keys let a caller save a
// font and return to it.
const CCPrintFace aPrintFaces[16] = {
    { 1, "ZelkLotus" }, { 1, "ZelkTraffic" }, { 1, "ZelkKoodak" }, { 1, "ZelkYaghout" },
    { 1, "ZelkBadr" }, { 0, "ZelkSymbol_2" }, { 1, "ZelkTitr" }, { 0, "Reserved" },
    { 0, "Reserved" }, { 1, "Quran1" }, { 0, "Quran2" }, { 0, "Quran3" },
    { 0, "WingDing" }, { 0, "PrnTimes" }, { 0, "Courier New" }, { 0, "Times New Roman" }
};

namespace {

// Faces outside the table print in face 0.
int FaceIndex(int nFace) { return nFace >= 0 && nFace < 16 ? nFace : 0; }

} // namespace

void CCFontKeyStack::Push(const CCFontKey& key)
{
    ASSERT(nTop < 49);
    if (nTop >= 49)
        return;
    aKeys[++nTop] = key;
}

// An empty stack gives a key with face -1, which SelectFont refuses, so one pop too many leaves
// the current font in place.
CCFontKey CCFontKeyStack::Pop()
{
    CCFontKey osUnderFlow = { -1, -1, -1 };
    if (nTop < 0)
        return osUnderFlow;
    return aKeys[nTop--];
}

CCPrintFontManager::CCPrintFontManager()
    : m_bSelect(FALSE), m_pDC(NULL), m_nCount(0), m_nCurrent(-1), m_nDefaultScale(100), m_nScale(100)
{
    memset(m_aEntry, 0, sizeof m_aEntry);
}

CCPrintFontManager::~CCPrintFontManager()
{
    for (int i = 0; i < CACHE && m_aEntry[i].pFont; i++)
        delete m_aEntry[i].pFont;
}

void CCPrintFontManager::Attach(CDC* pDC)
{
    ASSERT(pDC != NULL);
    m_pDC = pDC;
    // The entries are forgotten but their fonts stay allocated: SelectFont deletes each when its
    // slot is filled again, and the destructor takes the rest.
    m_nCount = 0;
    m_nCurrent = -1;
    m_bSelect = FALSE;
    ClearStacks();
}

BOOL CCPrintFontManager::SelectFont(CCFontKey key)
{
    ASSERT(m_pDC != NULL);
    if (m_pDC == NULL)
        return FALSE;
    m_pDC->SetMapMode(MM_LOMETRIC);
    if (key.nFace == -1)
        return FALSE;

    int nHit = -1;
    for (int i = 0; i < m_nCount; i++) {
        // The scale is part of the match, as the widths depend on it. Each call ages the other
        // entries, so nAge counts the calls since a font was last used, and the highest one is
        // replaced when the cache is full.
        if (nHit < 0 && m_aEntry[i].osKey == key && m_aEntry[i].nScale == m_nScale) {
            nHit = i;
            m_aEntry[i].nAge = 0;
        } else
            m_aEntry[i].nAge++;
    }
    if (nHit < 0) {
        if (m_nCount == CACHE) {
            nHit = 0;
            for (int i = 1; i < CACHE; i++)
                if (m_aEntry[i].nAge > m_aEntry[nHit].nAge)
                    nHit = i;
        } else
            nHit = m_nCount++;
        CCFontEntry& e = m_aEntry[nHit];
        e.osKey = key;
        e.nScale = m_nScale;
        CFont* pReplaced = e.pFont;
        e.pFont = CreateFont(key);

        // Widths and metrics are read from the font selected in the device, so the new one goes in
        // even when select mode is off; a failed width query stores zeros.
        CFont* pOld = m_pDC->SelectObject(e.pFont);
        int anWidth[256];
        if (m_pDC->GetCharWidth(0, 255, anWidth))
            memcpy(e.anWidth, anWidth, sizeof anWidth);
        else
            memset(e.anWidth, 0, sizeof e.anWidth);
        TEXTMETRIC tm;
        memset(&tm, 0, sizeof tm);
        m_pDC->GetTextMetrics(&tm);
        e.nAscent = tm.tmAscent;
        e.nDescent = tm.tmDescent;
        // The font replaced may be the one selected: the new one stays in its place, as a
        // selected font cannot be deleted.
        if (pOld && !(pReplaced && pOld->m_hObject == pReplaced->m_hObject))
            m_pDC->SelectObject(pOld);
        delete pReplaced;
        e.nAge = 0;
    }
    m_nCurrent = nHit;
    if (m_bSelect && m_pDC->SelectObject(m_aEntry[m_nCurrent].pFont) == NULL)
        return FALSE;
    return TRUE;
}

CFont* CCPrintFontManager::CreateFont(CCFontKey key)
{
    m_pDC->SetMapMode(MM_LOMETRIC);
    int nFace = FaceIndex(key.nFace);
    LOGFONT lf;
    memset(&lf, 0, sizeof lf);
    strncpy(lf.lfFaceName, aPrintFaces[nFace].lpszName, LF_FACESIZE - 1);
    lf.lfCharSet = nFace >= 13 ? ANSI_CHARSET : DEFAULT_CHARSET;
    // The height is in tenths of a point: size 14 gives 140 at scale 100 and 112 at scale 80.
    lf.lfHeight = key.nSize * 10 * m_nScale / 100;
    lf.lfItalic = (key.nStyle & FK_ITALIC) ? 1 : 0;
    lf.lfUnderline = (key.nStyle & FK_UNDERLINE) ? 1 : 0;
    lf.lfWeight = (key.nStyle & FK_BOLD) ? FW_BOLD : 0;
    lf.lfStrikeOut = (key.nStyle & FK_STRIKEOUT) ? 1 : 0;
    CFont* pFont = new CFont;
    pFont->CreatePointFontIndirect(&lf, m_pDC);
    return pFont;
}

int CCPrintFontManager::GetWidth(int c) const
{
    if (m_nCurrent < 0 || c < 0 || c > 255)
        return 0;
    return m_aEntry[m_nCurrent].anWidth[c];
}

int CCPrintFontManager::GetAscent() const { return m_nCurrent < 0 ? 0 : m_aEntry[m_nCurrent].nAscent; }
int CCPrintFontManager::GetDescent() const { return m_nCurrent < 0 ? 0 : m_aEntry[m_nCurrent].nDescent; }

CCFontKey CCPrintFontManager::GetFontKey() const
{
    CCFontKey none = { -1, -1, -1 };
    return m_nCurrent < 0 ? none : m_aEntry[m_nCurrent].osKey;
}

BOOL CCPrintFontManager::IsStretchable() const
{
    return m_nCurrent >= 0 && aPrintFaces[FaceIndex(m_aEntry[m_nCurrent].osKey.nFace)].nStretchable;
}

void CCPrintFontManager::PushFont(int nStack)
{
    if (nStack == 1)
        m_osStack1.Push(GetFontKey());
    else if (nStack == 2)
        m_osStack2.Push(GetFontKey());
}

void CCPrintFontManager::PopFont(int nStack)
{
    if (nStack == 1)
        SelectFont(m_osStack1.Pop());
    else if (nStack == 2)
        SelectFont(m_osStack2.Pop());
}

void CCPrintFontManager::ClearStacks()
{
    m_osStack1.Clear();
    m_osStack2.Clear();
}

void CCPrintFontManager::DeleteFonts()
{
    m_nCount = 0;
    m_nCurrent = -1;
    // Slots fill from 0 upwards, so the first NULL ends the search. The pointers are followed
    // rather than the count, as Attach clears the count without freeing anything, and they must be
    // set to NULL afterwards or the destructor would delete the fonts again.
    for (int i = 0; i < CACHE && m_aEntry[i].pFont; i++)
        delete m_aEntry[i].pFont;
    for (int i = 0; i < CACHE; i++)
        m_aEntry[i].pFont = NULL;
}
