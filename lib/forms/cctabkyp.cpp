// cctabkyp.cpp - the key-pad form item: the pad's model while the page is hidden, the pad's own
// operations while it is shown, and the lock and enable sets kept in the profile.
#include "cctabkyp.h"
#include "cckeypad.h"
#include "ccsprlng.h"
#include "ccsprlst.h"
#include "cctoltip.h"

#include <crtdbg.h>
#include <string.h>

namespace {

// Value names under the profile section named by GetName(). The constructors read both and the
// destructor writes both, so changing a string leaves users' stored sets unread.
const char s_szLock[] = "BitSetLock";
const char s_szEnable[] = "BitSetEnable";

} // namespace

CCTabKeyPad::CCTabKeyPad(CCSuperItemBank* pBank, CCRect rc, LPCSTR lpszName, CCImage* pDisabled,
                         CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage,
                         CCSuperList* pLabelList, CCColor clrUp, CCColor clrDown,
                         BYTE bPagingMode, int nId, BOOL bTipFlag)
    : CCTabItem(pBank, rc, lpszName, nId, NULL), nColumns(0), nRows(0), nUserValue(0)
{
    Init(pDisabled, pUp, pDown, nFontNo, nLanguage, pLabelList, clrUp, clrDown, bPagingMode,
         bTipFlag);
    // Both sets are read before any key or code has been added, so the stored bits are not
    // compared with the key or code counts here.
    ReadSet(s_szLock, setLock);
    ReadSet(s_szEnable, setEnable);
}

CCTabKeyPad::CCTabKeyPad(CCSuperItemBank* pBank, CCRect rc, LPCSTR lpszName, CCImage* pDisabled,
                         CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage,
                         short nGridRows, short nGridColumns, CCSuperList* pLabelList,
                         CCColor clrUp, CCColor clrDown, BYTE bPagingMode, int nId, BOOL bTipFlag)
    : CCTabItem(pBank, rc, lpszName, nId, NULL), nColumns(nGridColumns), nRows(nGridRows),
      nUserValue(0)
{
    // A debug trace only: construction carries on with the pointers as they were given.
    if (!pDisabled || !pUp || !pDown)
        _RPTF0(_CRT_WARN, "KeyPad Error : a grid pad needs its three images\n");
    // Init has to come before the grid loop, because AddKey reads pLabels and bPaging and calls
    // pToolTip.
    Init(pDisabled, pUp, pDown, nFontNo, nLanguage, pLabelList, clrUp, clrDown, bPagingMode,
         bTipFlag);
    if (nRows > 0 && nColumns > 0) {
        // Integer division drops the remainder: a width of 100 over 3 columns gives keys 33 wide,
        // the last ending at 99. Key rectangles start at 0,0, not at the corner of rect.
        int w = rect.Width() / nColumns, h = rect.Height() / nRows;
        // AddKey's result is not looked at, so once the labels run out the remaining grid keys are
        // refused without a message. No codes are added here; they come from AddCode.
        for (int r = 0; r < nRows; r++)
            for (int c = 0; c < nColumns; c++)
                AddKey(CCRect(c * w, r * h, (c + 1) * w, (r + 1) * h), NULL, CCRect(-1, -1, 0, 0));
    }
    ReadSet(s_szLock, setLock);
    ReadSet(s_szEnable, setEnable);
}

// Shared by both constructors. The image and label pointers are stored without a copy and the
// destructor does not delete them, so they must outlive their use here; the tool tip is the item's
// own.
void CCTabKeyPad::Init(CCImage* pDisabled, CCImage* pUp, CCImage* pDown, short nFontNo,
                       int nLanguage, CCSuperList* pLabelList, CCColor clrUp, CCColor clrDown,
                       BYTE bPagingMode, BOOL bTipFlag)
{
    pImageDisabled = pDisabled;
    pImageUp = pUp;
    pImageDown = pDown;
    nFont = nFontNo;
    nLang = nLanguage;
    pLabels = pLabelList;
    clrUpLabel = clrUp;
    clrDownLabel = clrDown;
    bPaging = bPagingMode;
    // Language 2 stands in when there is no global language object yet.
    pToolTip = new CCToolTip(94, 0, g_pSuperLang ? g_pSuperLang->GetLang() : 2, bTipFlag);
    pToolTip->SetFonts(89, 0);
    pToolTip->SetDelayTime(1, 700);
    pToolTip->SetDelayTime(2, 2000);
    pToolTip->SetDelayTime(3, 1000);
}

CCTabKeyPad::~CCTabKeyPad()
{
    // Lock bits go by a code's position in arCodes, so the code count says how many to keep; the
    // enable set is cut by the key count.
    WriteSet(s_szLock, setLock, nCodeCount);
    WriteSet(s_szEnable, setEnable, nKeyCount);
    delete pToolTip;
}

// Leaves the set as it was when there is no application object, no item name or no stored value.
void CCTabKeyPad::ReadSet(LPCSTR lpszKey, CCBitSet& set)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !GetName())
        return;
    BYTE* pData = NULL;
    UINT nBytes = 0;
    if (pApp->GetProfileBinary(GetName(), lpszKey, &pData, &nBytes) && pData && nBytes > 0) {
        // The set reads one byte past its last whole byte.
        CArray<BYTE, BYTE> arPadded;
        arPadded.SetSize(nBytes + 1);
        memset(arPadded.GetData(), 0, nBytes + 1);
        memcpy(arPadded.GetData(), pData, nBytes);
        set.SetBits(arPadded.GetData(), (int)nBytes * 8);
    }
    // GetProfileBinary allocates the buffer and leaves it to the caller to free; deleting NULL is
    // harmless when nothing was found.
    delete[] pData;
}

void CCTabKeyPad::WriteSet(LPCSTR lpszKey, CCBitSet& set, int nCount)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !GetName())
        return;
    // Rounds up to whole bytes, so 10 codes take 2 bytes and ReadSet later hands back 16 bits. The
    // second limit stops the write from reading past the set's own storage.
    int nBytes = (nCount + 7) / 8;
    if (nBytes > (set.GetSize() + 7) / 8)
        nBytes = (set.GetSize() + 7) / 8;
    pApp->WriteProfileBinary(GetName(), lpszKey, set.GetBits(), (UINT)nBytes);
}

BOOL CCTabKeyPad::Attach(CWnd* pParent)
{
    rc = rect;
    // The cast to the second base must be made before the conversion to LPARAM: that base lies at
    // another address than the item, and a plain integer from this would lose the adjustment.
    return AttachWith(pParent, (LPARAM)static_cast<CCKeyPadItemData*>(this));
}

BOOL CCTabKeyPad::AddKey(const CCRect& rcKey, LPCSTR lpszTip, const CCRect& rcFace)
{
    if (pWnd) {
        // The pad appends to the item's arrays in place.
        if (!Pad()->AddKey(rcKey, lpszTip, rcFace))
            return FALSE;
        // Only the count is left to update on this path; the limits and the tool tip below belong
        // to the hidden item.
        nKeyCount++;
        return TRUE;
    }
    if (nKeyCount >= kMaxKeys)
        return FALSE;
    if (pLabels) {
        int nLabels = pLabels->GetCount();
        // With paging, the labels are shared among nCodeCount + 1 pages: 30 labels and 2 codes
        // allow 30 / 3 = 10 keys, and the 11th is refused. Without paging each key needs one
        // label. The codes present at this moment set the limit, so codes added earlier lower it.
        if (bPaging ? nKeyCount + 1 > nLabels / (nCodeCount + 1) : nKeyCount + 1 > nLabels)
            return FALSE;
    }
    CCRect rcKeyCopy(rcKey);
    CCRect rcFaceCopy(rcFace == CCRect(-1, -1, 0, 0) ? rcKey : rcFace);
    arKeyRects.Add(rcKeyCopy);
    arFrameRects.Add(rcFaceCopy);
    nKeyCount++;
    // The count has already gone up, so tool numbers start at 1 for the first key.
    pToolTip->AddTool(NULL, lpszTip, &rcKeyCopy, nKeyCount);
    return TRUE;
}

BOOL CCTabKeyPad::AddCode(short nKey)
{
    if (pWnd) {
        if (!Pad()->AddCode(nKey))
            return FALSE;
        nCodeCount++;
        return TRUE;
    }
    if (nCodeCount >= kMaxKeys)
        return FALSE;
    // The position taken here is the index that LockKey, UnlockKey and IsKeyLocked expect, not the
    // code's value.
    arCodes.Add(nKey);
    nCodeCount++;
    return TRUE;
}

void CCTabKeyPad::LockKey(int nCode)
{
    if (pWnd) {
        Pad()->LockKey(nCode);
        return;
    }
    // Under single lock the first lock found is released before the new one is set: with position
    // 3 locked, LockKey(5) clears 3 and sets 5. Stopping there is enough while no more than one is
    // held.
    if (bSingleLock)
        for (int i = 0; i < nCodeCount; i++)
            if (setLock.IsSet(i)) {
                setLock.Set(i, FALSE);
                break;
            }
    setLock.Set(nCode, TRUE);
}

void CCTabKeyPad::UnlockKey(int nCode)
{
    if (pWnd) {
        Pad()->UnlockKey(nCode);
        return;
    }
    // Looks for a lock other than this one and refuses quietly if there is none. With only 4
    // locked, UnlockKey(4) does nothing; with 4 and 6 locked it clears 4.
    if (bKeepOneLocked) {
        BOOL bOther = FALSE;
        for (int i = 0; i < nCodeCount && !bOther; i++)
            bOther = i != nCode && setLock.IsSet(i);
        if (!bOther)
            return;
    }
    setLock.Set(nCode, FALSE);
}

void CCTabKeyPad::LockAllKeys()
{
    // Tested ahead of pWnd, so the refusal holds whether the pad is shown or hidden.
    if (bSingleLock)
        return;
    if (pWnd) {
        Pad()->LockAllKeys();
        return;
    }
    for (int i = 0; i < nCodeCount; i++)
        if (!setLock.IsSet(i))
            setLock.Set(i, TRUE);
}

BOOL CCTabKeyPad::IsKeyLocked(int nCode)
{
    return pWnd ? Pad()->IsKeyLocked(nCode) : setLock.IsSet(nCode);
}

BOOL CCTabKeyPad::AreAllLocked()
{
    if (pWnd)
        return Pad()->AreAllLocked();
    // With no codes the loop does not run, so a hidden item answers TRUE here and in AreNoneLocked
    // as well.
    for (int i = 0; i < nCodeCount; i++)
        if (!setLock.IsSet(i))
            return FALSE;
    return TRUE;
}

BOOL CCTabKeyPad::AreNoneLocked()
{
    if (pWnd)
        return Pad()->AreNoneLocked();
    for (int i = 0; i < nCodeCount; i++)
        if (setLock.IsSet(i))
            return FALSE;
    return TRUE;
}

short CCTabKeyPad::GetLockedCode(BOOL bOnlyEnabled)
{
    if (pWnd)
        return Pad()->GetLockedCode(bOnlyEnabled);
    for (int i = 0; i < nCodeCount; i++)
        if (setLock.IsSet(i) && (!bOnlyEnabled || setEnable.IsSet(arCodes[i])))
            return arCodes[i];
    return -1;
}

CCBitSet& CCTabKeyPad::CopyLockSet(CCBitSet& set)
{
    if (pWnd)
        Pad()->CopyLockSet(set);
    else
        set = setLock;
    return set;
}

void CCTabKeyPad::SetLockBytes(const BYTE* pBytes, int nBits)
{
    // Capped for both paths. While hidden the bits go straight into the set, without LockKey's
    // single-lock step.
    if (nBits > kMaxKeys)
        nBits = kMaxKeys;
    if (pWnd)
        Pad()->SetLockBytes(pBytes, nBits);
    else
        setLock.SetBits(pBytes, nBits);
}

// Only the low byte of bEnable counts while hidden, so 0x100 disables the key.
void CCTabKeyPad::EnableKey(int nKey, BOOL bEnable)
{
    if (pWnd)
        Pad()->EnableKey(nKey, bEnable);
    else
        setEnable.Set(nKey, (bEnable & 0xFF) != 0);
}

void CCTabKeyPad::EnableAllKeys(BOOL bEnable)
{
    if (pWnd)
        Pad()->EnableAllKeys(bEnable);
    else if (bEnable)
        setEnable.SetAll();
    else
        setEnable.ClearAll();
}

void CCTabKeyPad::SetKeepOneLocked(BOOL bKeep)
{
    bKeepOneLocked = (BYTE)bKeep;
    if (pWnd) {
        Pad()->SetKeepOneLocked(bKeep);
        return;
    }
    // Locks position 0 when nothing is locked, so that the rule UnlockKey keeps is true from the
    // start.
    if (bKeep && AreNoneLocked())
        setLock.Set(0, TRUE);
}

// These answers live in the pad alone. A 0 or FALSE may therefore just mean that the pad is
// hidden.
short CCTabKeyPad::CountEnabledKeys(int n) { return pWnd ? Pad()->CountEnabledKeys(n) : 0; }
short CCTabKeyPad::GetNthEnabledCode(int n) { return pWnd ? Pad()->GetNthEnabledCode(n) : 0; }
short CCTabKeyPad::GetFocusKey() { return pWnd ? Pad()->GetFocusKey() : 0; }
short CCTabKeyPad::GetPressedKey() { return pWnd ? Pad()->GetPressedKey() : 0; }
BOOL  CCTabKeyPad::IsKeyDown(int nKey) { return pWnd ? Pad()->IsKeyDown(nKey) : FALSE; }

void CCTabKeyPad::SetFocusKey(int nKey)
{
    if (pWnd)
        Pad()->SetFocusKey(nKey);
}

void CCTabKeyPad::SetKeyImages(CCImage* pDisabled, CCImage* pUp, CCImage* pDown)
{
    // Like the setters below, this stores first, so that the next attach finds the new values, and
    // then passes them to a pad already shown.
    pImageDisabled = pDisabled;
    pImageUp = pUp;
    pImageDown = pDown;
    if (pWnd)
        Pad()->SetKeyImages(pDisabled, pUp, pDown);
}

void CCTabKeyPad::SetFocusImages(CCImage* pFocusUp, CCImage* pFocusDown)
{
    pImageFocusUp = pFocusUp;
    pImageFocusDown = pFocusDown;
    if (pWnd)
        Pad()->SetFocusImages(pFocusUp, pFocusDown);
}

void CCTabKeyPad::SetReadOnly(BOOL bRead)
{
    bReadOnly = (BYTE)bRead;
    if (pWnd)
        Pad()->SetReadOnly(bRead);
}

void CCTabKeyPad::SetLabels(CCSuperList* pLabelList)
{
    pLabels = pLabelList;
    if (pWnd)
        Pad()->SetLabels(pLabelList);
}

void CCTabKeyPad::Inform(WORD nEvent)
{
    // The item itself travels as the lParam, which lets a receiver with several pads tell them
    // apart.
    listeners.Send(CCM_KEYPADEVENT, nEvent, (LPARAM)this, TRUE);
}
