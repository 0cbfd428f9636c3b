// cctabcht.h - the chart form item (kind 1): keeps every chart setting, the colour table and
// the grouping while its page is hidden, and lends them to the chart window it borrows while
// the page is shown. It keeps nothing in the profile.
#pragma once
#include "cctabitm.h"
#include "ccchsdat.h"
#include "cccolor.h"
#include "ccgroup.h"

class CCChart;
class CCImage;
class CCTabScrollBar;

class CCTabChart : public CCTabItem {
public:
    enum { kKind = 1 };

    CCTabChart(CCSuperItemBank* pBank, CCRect rc, CCChartSuperData* pData, int nKind,
               CCTabScrollBar* pHScrollItem, CCTabScrollBar* pVScrollItem, short nFont,
               CCColor clrLine, CCColor clrText, CCColor clrBack, int nLang, int nId);
    // An item still attached is detached first, so the window keeps no pointer to it and the
    // group comes back to be freed.
    ~CCTabChart() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override;
    int  GetKind() override { return kKind; }

    void Inform(int nEvent);
    BOOL AddInformItem(CCTabItem* pItem) { return listeners.AddItem(pItem, 0); }
    BOOL AddInformWnd(CWnd* pTarget) { return listeners.AddWnd(pTarget, 0); }

    CCGroupNode* BuildGroups(CCBitSet* pGroupAttribs, CCBitSet* pSeriesAttribs,
                             char* lpstrGroupFormat, char* lpstrRecordFormat);
    void Refresh();
    void SetSelectedItem(int nRecord);
    int  GetFirstVisible();
    BOOL SetChartKind(int nNewKind);
    // 0 without touching the DC while detached.
    int  Print(CDC* pDC, int nLength, CCRect rcMargins, char* lpstrTitle, char* lpstrMiddle);

    BOOL     AddColor(COLORREF clr);
    BOOL     SetColor(int i, COLORREF clr);
    COLORREF GetColor(int i);
    void     ClearColors();
    void     InitColors();
    int      GetColorCount();
    int      GetLanguage() const { return nLang; }

    void SetBorder(int n);
    void SetDirection(int n);
    void SetDepthPercent(int n);
    void SetGrid(BOOL b);
    void SetGroupGap(int n);
    void SetHintStyle(short nNewFont, CCColor clrNewBack, CCColor clrNewText);
    void SetBarThickness(int n);
    void SetBackImage(CCImage* pImage);
    void SetLabels(BOOL bValues, BOOL bGroups);
    void SetLogScale(BOOL b);
    void SetBarDepthPercent(int n);
    void SetUseColorTable(BOOL b);
    void SetScrollKey(BOOL b);
    void SetScrollCursor(HCURSOR h);
    void SetZoomKey(BOOL b);
    void SetZoomCursor(HCURSOR h);

    CCChart* GetChart() const { return (CCChart*)pWnd; }

    // The chart window copies these on attach and writes most of them back on detach.
    BOOL              bGrid;
    BOOL              bGroupLabels;
    BOOL              bLogScale;
    BOOL              bValueLabels;
    BOOL              bUseColorTable;
    BOOL              bScrollKey;
    BOOL              bScrollCursor;
    BOOL              bFixedGap;
    BOOL              bZoomKey;
    BOOL              bZoomCursor;
    CCItemListeners   listeners;
    int               nBorder;
    CCChartSuperData* pData;
    int               nKind;
    CCColor           clrBack;
    CCColor           clrLine;
    CCColor           clrHintBack;
    CCColor           clrHintText;
    CCColor           clrText;
    int               nDirection;
    CCGroup*          pGroup;        // owned while detached
    CCImage*          pBackImage;    // not owned
    int               nLang;
    CCTabScrollBar*   pHScrollItem;  // not owned
    CCTabScrollBar*   pVScrollItem;
    COLORREF          adwColors[255];
    HCURSOR           hScrollCursor;
    HCURSOR           hZoomCursor;
    int               nBarThickness;
    int               nFont;
    int               nDepthPercent;
    int               nGroupGap;
    int               nHintFont;
    int               nColorCount;
    int               nBarDepthPercent;
    int               nListIndex;
    int               nScrollPos;
};
