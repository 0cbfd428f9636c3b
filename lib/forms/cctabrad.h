// cctabrad.h - the radio-strip and picture-map form items.
#pragma once
#include "cctabitm.h"
#include "ccmapitm.h"
#include "ccraditm.h"

// Keeps the state of two kinds of control, an option strip and a pannable picture, in form items
// that outlive the windows they use. On attach each item hands its data base class to the window,
// which then works on that record. The strip's option is read from the profile at construction and
// written at destruction, while the map's offsets are read at attach and written at detach.
// Setters change the record and, where a window must know at once, call it too. Inform passes
// events on to the registered listeners.
class CCImage;
class CCTabScrollBar;

class CCTabRadioBtn : public CCTabItem, public CCRadioItemData {
public:
    enum { kKind = 11 };

    // The face strip's frame count is the animation's length; the back strip is drawn first.
    CCTabRadioBtn(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszName, CCImage* pFaceStrip,
                  CCImage* pBackStrip, short nGroup, short nOptions, short nGridRows,
                  short nGridColumns, BOOL bRightToLeft, short nFontNo, int nId, BOOL bCycleOnClick,
                  BOOL bAnimated, char* lpszToolText, short nDefault);
    ~CCTabRadioBtn() override;

    BOOL Attach(CWnd* pParent) override;
    // The strip writes each new option into the item as it goes; nothing is handed back.
    BOOL Detach() override;
    int  GetKind() override { return kKind; }

    short GetCurItem() const { return nCurItem; }
    short GetGroupId() const { return nGroupId; }
    void  SetCurItem(short nItem);
    void  AddString(LPCSTR lpszText);
    // Stored in the record only; a strip already attached is not told.
    void  SetColors(CCColor clrCur, CCColor clrLabel) { clrCurrent = clrCur; clrOther = clrLabel; }

    // Registers with a mask of 0, whereas the map below lets the caller choose one.
    BOOL AddInformWnd(CWnd* pWnd) { return listeners.AddWnd(pWnd, 0); }
    BOOL AddInformItem(CCTabItem* pItem) { return listeners.AddItem(pItem, 0); }
    void Inform() override;

protected:
    CCItemListeners listeners;
    short           nGroupId;
};

class CCTabMap : public CCTabItem, public CCMapItemData {
public:
    enum { kKind = 9 };

    CCTabMap(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, CCImage* pPicture,
             CCTabScrollBar* pHScroll, CCTabScrollBar* pVScroll, short nFontNo, int nLanguage,
             int nId);
    // Frees the tip window only; the picture and the scroll bars belong to others.
    ~CCTabMap() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override;
    int  GetKind() override { return kKind; }

    // Picture coordinates; the tool id is the new region count.
    BOOL AddRegion(const CCRect& rcRegion, LPCSTR lpszTip);
    void SetImage(CCImage* pPicture);
    void ShowImage(BOOL bShow);
    BOOL CenterOn(int x, int y);
    void SetBackColor(CCColor clr) { clrBack = clr; }
    // Both handles are kept as given and not destroyed by this class, so they must stay valid
    // while the item can use them.
    void SetCursors(HCURSOR hHover, HCURSOR hDrag) { hRegionCursor = hHover; hPanCursor = hDrag; }
    short GetRegionCount() const { return nRegionCount; }
    short GetHOffset() const { return nHOffset; }
    short GetVOffset() const { return nVOffset; }

    BOOL AddInformWnd(CWnd* pWnd, WORD wMask) { return listeners.AddWnd(pWnd, wMask); }
    BOOL AddInformItem(CCTabItem* pItem, WORD wMask) { return listeners.AddItem(pItem, wMask); }
    void Inform(WORD nEvent) override;

protected:
    CCItemListeners listeners;
};
