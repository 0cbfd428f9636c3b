// ccmapitm.h - what an image-map form item hands to the map it borrows (CCM_ATTACH, lParam = a
// pointer to this base). The item owns the regions, the tooltip and two scroll-bar items whose
// borrowed windows are the map's bars; the map writes its offsets back on CCM_DETACH.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccrect.h"

class CCImage;
class CCToolTip;
class CCScrollItemData;

class CCMapItemData {
public:
    CCMapItemData()
        : bShowImage(1), nRegionCount(0), nFrameStyle(0), clrBack(clrWhite), nLang(2),
          pImage(NULL), pHScrollItem(NULL), pVScrollItem(NULL), pToolTip(NULL), nHOffset(0),
          nVOffset(0), nFont(0), hRegionCursor(NULL), hPanCursor(NULL) {}
    virtual ~CCMapItemData() {}

    // CCM_MAPEVENT with the event and the item to the item's listeners that take it.
    virtual void Inform(WORD nEvent) = 0;

    BYTE              bShowImage;
    CArray<CCRect, CCRect&> arRegions;   // view coordinates
    short             nRegionCount;
    int               nFrameStyle;
    CCColor           clrBack;
    int               nLang;
    CCImage*          pImage;            // not owned
    CCScrollItemData* pHScrollItem;
    CCScrollItemData* pVScrollItem;
    CCToolTip*        pToolTip;          // one tool per region, id = region index + 1
    short             nHOffset;
    short             nVOffset;
    short             nFont;
    HCURSOR           hRegionCursor;
    HCURSOR           hPanCursor;
    CCRect            rc;                // exclusive right and bottom
};
