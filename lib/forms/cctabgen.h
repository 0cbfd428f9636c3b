// cctabgen.h - the form item of the family chart: it holds the record source, the model's bit
// sets, every display setting and the view position while its page is hidden, and lends them to
// the chart window it borrows. The outline's item (CCTabTree) adds its own settings to these.
#pragma once
#include <afxwin.h>
#include "ccbitset.h"
#include "cccolor.h"
#include "cctabbtn.h"
#include "cctabitm.h"

class CCImage;
class CCImageArray;
class CCSuperTree;
class CCTreeSource;

class CCTabGenealogy : public CCTabItem
{
public:
    enum { kKind = 20, kLevels = 100 };

    // rect with inclusive right and bottom; the source is required (its record count sizes the
    // sets). The item listens to both scroll-bar items.
    CCTabGenealogy(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, CCTreeSource* pSource,
                   CCImage* pImageStrip, CCTabScrollBar* pHScroll, CCTabScrollBar* pVScroll,
                   short nFont, int nLanguage, int nId);
    ~CCTabGenealogy() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override;
    int  GetKind() override { return kKind; }

    int  SetSource(CCTreeSource* pNewSource);
    void CollapseAll();
    void ExpandAll();
    void ExpandAllLocked();
    void SetRecordOpenable(int nRecord, BOOL bOpenable);
    void SetCurRecord(int nRecord);
    void SetStartRecord(int nRecord);
    int  GetStartRecord() const { return nStartRec; }
    int  GetCurRecord();
    int  GetCurRecordLevel(short* pnLevel);
    int  GetCurData();
    LPCSTR GetLabel(int nRecord, short nLimit);
    void Reload();
    int  FindText(const char* pszText, BYTE byFromStart);
    int  GoNextAtLevel(short nLevel);
    int  GoPrevAtLevel(short nLevel);
    int  ExpandLevel();
    int  ToggleLevel();
    int  ToggleCurRecord();
    void SetCloseLevel(short nLevels);
    void SetColumnWidth(short nWidth);
    void SetShowTree(BOOL bShow);
    void AddLevelColor(COLORREF clr);
    // The fourth colour is the current row's text with and without the focus, as the windows'
    // own four-colour form takes it.
    void SetColors(CCColor clrBack, CCColor clrSelFocused, CCColor clrSelUnfocused, CCColor clrSelText);
    void SetColors5(CCColor clrBack, CCColor clrSelFocused, CCColor clrSelUnfocused,
                    CCColor clrTextFocused, CCColor clrTextUnfocused);
    void SetTicks(CCBitSet* pTicks, CCImage* pTicked, CCImage* pUnticked, BOOL bCascade);
    void SetBoxImages(CCImage* pOpenBox, CCImage* pClosedBox);
    void SetBackImage(CCImage* pImage) { pBackImage = pImage; }
    void SetBackImages(CCImageArray* pImages) { pBackImages = pImages; }
    void SetFrameStyle(int nStyle) { nFrameStyle = nStyle; }
    void SetFixedWidth(short nWidth) { nFixedWidth = nWidth; }
    void SetCursors(HCURSOR hHover, HCURSOR hDrag);

    int AppOperation1(int nArg);
    int AppOperation2();
    int AppOperation3();
    int AppOperation4();
    int AppOperation5(int nArg1, int nArg2);
    int AppOperation6();
    int AppOperation7(int nArg1, int nArg2, BYTE byFlag);

    BOOL AddInformItem(CCTabItem* pItem, WORD wMask) { return listeners.AddItem(pItem, wMask); }
    BOOL AddInformWnd(CWnd* pTarget, WORD wMask) { return listeners.AddWnd(pTarget, wMask); }
    // CCM_TREEEVENT (event, this item) to the listeners whose mask shares a bit with it.
    virtual void Inform(WORD nEvent);

    // What the window takes at attach and gives back at detach.
    BYTE            bCollapsePending;
    BYTE            bTickCascade;
    BYTE            bExpandPending;
    BYTE            bShowTree;
    CCBitSet*       pExpandedSet;      // owned; the window clears it at attach
    CCBitSet*       pOpenableSet;      // owned; one bit per record id
    CCBitSet*       pTickSet;          // the caller's
    int             nFrameStyle;
    CCColor         aclrLevel[kLevels];
    CCColor         clrBack;
    CCColor         clrSelBackFocused;
    CCColor         clrSelBackUnfocused;
    CCColor         clrSelTextFocused;
    CCColor         clrSelTextUnfocused;
    int             nLanguage;
    CCImage*        pClosedBoxImage;
    CCImage*        pImageStrip;
    CCImage*        pTickedImage;
    CCImage*        pBackImage;
    CCImage*        pOpenBoxImage;
    CCImage*        pUntickedImage;
    CCImageArray*   pBackImages;
    CCTabScrollBar* pHScrollItem;
    CCTabScrollBar* pVScrollItem;
    CCTreeSource*   pSource;
    int             anCloseRecords[kLevels];
    int             anCloseRows[kLevels];    // -1: no open node on that level
    int             nCurRec;
    int             nDeltaV;
    int             nRowCount;
    int             nCurRow;
    int             nStartRec;
    short           nLevelColorCount;
    short           nDeltaH;
    short           nFontNumber;
    short           nCloseLevel;             // 0-100
    short           nFixedWidth;             // -1: measured
    short           nColumnWidth;
    HCURSOR         hHoverCursor;
    HCURSOR         hDragCursor;

protected:
    // The window's operations while one is held.
    CCSuperTree* GetTree();
    void MakeSets();
    void ReadState();
    void WriteState();
    void WriteProfile(LPCSTR lpszKey, int nValue);
    virtual int GetDefaultCurRec() const { return 0; }
    virtual int GetDefaultStart() const { return nStartRec; }

    CCItemListeners listeners;
};
