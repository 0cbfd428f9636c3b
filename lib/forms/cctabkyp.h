// cctabkyp.h - the key-pad form item. It owns the pad's model (keys, codes, the lock and
// enable sets), which the pad it borrows works on in place, so a user's lock is in the item
// the moment it is made.
#pragma once
#include "cctabitm.h"
#include "cckeyitm.h"

class CCImage;
class CCSuperList;

class CCTabKeyPad : public CCTabItem, public CCKeyPadItemData {
public:
    enum { kKind = 7 };

    CCTabKeyPad(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszName, CCImage* pDisabled,
                CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage, CCSuperList* pLabelList,
                CCColor clrUp, CCColor clrDown, BYTE bPagingMode, int nId, BOOL bTipFlag);
    // A grid of rows x columns keys over the rectangle, added row by row.
    CCTabKeyPad(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszName, CCImage* pDisabled,
                CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage, short nGridRows,
                short nGridColumns, CCSuperList* pLabelList, CCColor clrUp, CCColor clrDown,
                BYTE bPagingMode, int nId, BOOL bTipFlag);
    ~CCTabKeyPad() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override { return DetachWith((LPARAM)this); }
    int  GetKind() override { return kKind; }

    // A face rectangle of (-1, -1, 0, 0) takes the key rectangle; 0 when the labels cannot
    // cover another key.
    BOOL AddKey(const CCRect& rcKey, LPCSTR lpszTip, const CCRect& rcFace);
    BOOL AddCode(short nKey);

    void      LockKey(int nCode);
    void      UnlockKey(int nCode);
    void      SetKeyLock(int nCode, BOOL bLock) { (bLock & 0xFF) ? LockKey(nCode) : UnlockKey(nCode); }
    void      LockAllKeys();
    BOOL      IsKeyLocked(int nCode);
    BOOL      AreAllLocked();
    BOOL      AreNoneLocked();
    short     GetLockedCode(BOOL bOnlyEnabled);
    CCBitSet& CopyLockSet(CCBitSet& set);
    CCBitSet* GetLockSet() { return &setLock; }
    void      SetLockBytes(const BYTE* pBytes, int nBits);
    void      EnableKey(int nKey, BOOL bEnable);
    void      EnableAllKeys(BOOL bEnable);
    void      SetKeepOneLocked(BOOL bKeep);
    short     CountEnabledKeys(int n);
    short     GetNthEnabledCode(int n);
    short     GetFocusKey();
    short     GetPressedKey();
    BOOL      IsKeyDown(int nKey);
    void      SetFocusKey(int nKey);
    void      SetKeyImages(CCImage* pDisabled, CCImage* pUp, CCImage* pDown);
    void      SetFocusImages(CCImage* pFocusUp, CCImage* pFocusDown);
    void      SetReadOnly(BOOL bRead);
    void      SetLabels(CCSuperList* pLabelList);
    // Stored only: the pad takes them at the next attach.
    void      SetSingleLock(BOOL bSingle) { bSingleLock = (BYTE)bSingle; }
    void      SetKeyFrame(CCColor clr, BYTE nStyle) { clrFrame = clr; bDottedFrame = nStyle; }
    void      SetKeyFaces(CCKeyFace* pFaces) { pKeyFaces = pFaces; }
    void      SetUserValue(int nValue) { nUserValue = nValue; }

    short GetKeyCount() const { return nKeyCount; }
    short GetCodeCount() const { return nCodeCount; }

    BOOL AddInformWnd(CWnd* pWnd, WORD wMask) { return listeners.AddWnd(pWnd, wMask); }
    BOOL AddInformItem(CCTabItem* pItem, WORD wMask) { return listeners.AddItem(pItem, wMask); }
    void Inform(WORD nEvent) override;

protected:
    void Init(CCImage* pDisabled, CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage,
              CCSuperList* pLabelList, CCColor clrUp, CCColor clrDown, BYTE bPagingMode,
              BOOL bTipFlag);
    void ReadSet(LPCSTR lpszKey, CCBitSet& set);
    void WriteSet(LPCSTR lpszKey, CCBitSet& set, int nCount);
    class CCKeyPad* Pad() { return (class CCKeyPad*)pWnd; }

    CCItemListeners listeners;
    short           nColumns;
    short           nRows;
    int             nUserValue;
};
