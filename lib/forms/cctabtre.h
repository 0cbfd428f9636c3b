// cctabtre.h - the form item of the outline tree: the chart item's state and settings with the
// outline's own (lines, state icons, indent, ticks, the start it falls back to).
#pragma once
#include <afxwin.h>
#include "cctabgen.h"

class CCTabTree : public CCTabGenealogy
{
public:
    enum { kKind = 15, kIndent = 20 };

    CCTabTree(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, CCTreeSource* pSource,
              CCImage* pImageStrip, CCTabScrollBar* pHScroll, CCTabScrollBar* pVScroll,
              short nFont, int nLanguage, int nId);
    ~CCTabTree() override;

    int  GetKind() override { return kKind; }
    void Inform(WORD nEvent) override;

    int  GetCurData();
    void ToggleCheck(int nRecord);
    void CheckAll();
    void UncheckAll();
    void InvertChecks();
    void CollapseLevel();
    int  FindVisibleText(const char* pszText, BYTE byFromStart);
    LPCSTR GetPath();                      // null while detached
    int  GetChildCount(int nRecord);       // -1 while detached
    int  CountChildren(int nRecord);       // 0 while detached
    int  GetParentRecord(int* pnRecord);   // 0 while detached
    void ToggleIndent();
    void SetShowLines(BOOL bShow) { bShowLines = bShow != 0; }
    void SetDefaultStart(int nRecord) { nDefaultStart = nRecord; }
    // Three images of the item's own, cut from the image at the rectangles (exclusive edges).
    void SetStateImages(CCImage* pImage, RECT rcOpen, RECT rcLeaf, RECT rcClosed);
    int  AppOperation8(int nArg1, int nArg2);
    // A new image of the part of pImage at rc.
    static CCImage* CutImage(CCImage* pImage, const RECT& rc);

    BYTE     bShowLines;
    CCImage* pClosedStateImage;   // owned
    CCImage* pOpenStateImage;     // owned; its size is the icon size
    CCImage* pLeafStateImage;     // owned
    int      nDefaultStart;
    short    nIndent;

protected:
    int GetDefaultCurRec() const override { return 1; }
    int GetDefaultStart() const override { return nDefaultStart; }
    void FreeStateImages();
};
