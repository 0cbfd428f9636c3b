// ccchart.h - the chart window: shows a chart data source as pies, vertical or horizontal bars
// or a list, flat or with 3-D depth. The window keeps the settings, the grouping and one
// renderer for its kind; the renderers draw, scroll and print. In item mode it is lent to a
// CCTabChart and takes the item's settings on attach and gives them back on detach.
#pragma once
#include <afxwin.h>
#include "ccchsdat.h"
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccgroup.h"
#include "ccinform.h"
#include "ccmsg.h"
#include "ccrect.h"

#include <functional>

class CCHBarChart;
class CCHintWnd;
class CCImage;
class CCListChart;
class CCPieChart;
class CCScrollBar;
class CCSuperScrollBar;
class CCTabChart;
class CCTabScrollBar;
class CCVBarChart;

// A value as the chart shows it: "%5.1f", or exponent form where that would be longer than a
// label, so any double (NaN and infinities too) fits pszOut. nSize of 32 always suffices.
void FormatChartValue(double dValue, char* pszOut, int nSize);
// A figure holding letters (the exponent form, "inf", "nan"). Right to left it stays as it is
// and is written in a Latin face, on screen and on paper: the number conversion turned its
// letters into Persian glyphs, and "1e+300" read as a word.
bool IsLatinFigure(const char* pszFigure);
// The English font of the screen's Latin face nearest in height to font nFont of nLang: the face
// such a figure is written in beside that font. -1 in English or when there is none.
int LatinFigureFont(int nFont, int nLang);
// A line of label runs (CCGroup::ShapeLabel) side by side on one baseline, the text in the DC's
// font (measured by measureText when given), the figures in pLatin (the DC's font when NULL):
// PlaceLabelRuns gives where each run stands and the line's size, LabelRunsOut writes them.
CSize PlaceLabelRuns(CDC* pDC, const std::vector<CCLabelRun>& runs, CFont* pLatin,
                     std::vector<CPoint>* pAt,
                     const std::function<CSize(const std::string&)>& measureText = nullptr);
void  LabelRunsOut(CDC* pDC, int x, int y, const std::vector<CCLabelRun>& runs, CFont* pLatin,
                   const std::vector<CPoint>& at);

// pFont selected into pDC while the object lives; nothing when pFont is NULL (the DC's font).
class CCSelectedFont {
public:
    CCSelectedFont(CDC* pDC, CFont* pFont) : dc(pDC), pOld(pFont ? pDC->SelectObject(pFont) : NULL) {}
    ~CCSelectedFont()
    {
        if (pOld)
            dc->SelectObject(pOld);
    }
    CCSelectedFont(const CCSelectedFont&) = delete;
    CCSelectedFont& operator=(const CCSelectedFont&) = delete;

private:
    CDC*   dc;
    CFont* pOld;
};

class CCChart : public CWnd {
public:
    enum { kColors = 255, kDefaultColors = 15, kHintTimer = 100, kHintDelay = 500,
           kHScrollId = 4000, kVScrollId = 4001, kHintId = 4002 };

    CCChart(CCChartSuperData* pData, int nKind, CCSuperScrollBar* pHScroll,
            CCSuperScrollBar* pVScroll, short nFont, CCColor clrLine, CCColor clrText,
            CCColor clrBack, int nLang, int nHelpId);
    // Item mode: the pool makes the window; each attach lays it out.
    CCChart();
    ~CCChart() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL         SetChartKind(int nNewKind);
    int          GetChartKind() const { return nKind; }
    CCGroupNode* BuildGroups(CCBitSet* pGroupAttribs, CCBitSet* pSeriesAttribs,
                             char* lpstrGroupFormat, char* lpstrRecordFormat);
    void         Refresh();
    void         SetSelectedItem(int nRecord);
    int          GetFirstVisible();
    BOOL         HitTest(int x, int y, char* pszHint);
    void         SetHintStyle(short nNewFont, CCColor clrNewBack, CCColor clrNewText);
    void         AddInformWnd(CWnd* pTarget, WORD wMask);
    int          Inform(int nEvent);
    void         InformOwner(int nEvent);

    // The colour table of the series. Entries beyond the table are neither written nor read:
    // a 256th colour is refused and a read outside gives black.
    BOOL     AddColor(COLORREF clr);
    BOOL     SetColor(int i, COLORREF clr);
    COLORREF GetColor(int i) const;
    void     ClearColors() { nColorCount = 0; }
    void     InitColors();
    int      GetColorCount() const { return nColorCount; }

    CCChartSuperData* GetData() const { return pData; }
    int               GetLanguage() const { return nLang; }
    BOOL              IsLogScale() const { return bLogScale; }
    CCRect            GetMarkupRect() const { return rMarkup; }
    CCGroup*          GetGroup() const { return pGroup; }
    CCHintWnd*        GetHintWnd() const { return pHintWnd; }
    CCListChart*      GetListChart() const { return pListChart; }
    BOOL              IsReady() const { return bReady; }
    LPCSTR            GetHintText() const { return achHint; }

    // Drawing services of the renderers.
    void   DrawOver(CDC* pDC, CCRect rcDest, CDC* pSrcDC, CCRect rcSrc, int nCutBottom);
    void   DrawFrame();
    int    FitText(char* pszText, int nWidth);
    int    FitTextDC(CDC* pDC, char* pszText, int nWidth);
    float  GetPlotValue(double dValue) const;
    int    GetNumberWidth(CCFontInfo fi, int n);
    void   DrawMarkupText(CDC* pDC, char* lpstrText, CCRect rcArea, int cx, int cy);
    void   PrintLabels(CDC* pDC, CCRect rcArea, CFont* pLatinFont = NULL);
    // Takes the DC over: it is deleted when the document is done.
    void   Print(CDC* pDC, int nLength, CCRect rcMargins, char* lpstrTitle, char* lpstrMiddle);
    HDC    ChoosePrinter();
    // A figure in display form: as it stands in English or when IsLatinFigure, else converted
    // with code 52 and nArg.
    void   GetDisplayText(const char* pszText, char* pszOut, int nSize, int nArg) const;
    // The Latin screen font a figure in display form is written in, when it is not the chart
    // font (right to left, a figure with letters), else NULL. NumberWidth and NumberOut measure
    // and write a figure in the DC, which holds the chart font, in that font.
    CFont* GetNumberFont(const char* pszView) const;
    // The Latin screen font beside the chart font right to left (LatinFigureFont), else NULL.
    CFont* GetLatinFont() const;
    // Right to left, a group label holding figures with letters is written run by run
    // (CCGroup::SplitLabel): true and its runs. Any other label is one run of the chart font.
    bool   GroupLabelRuns(const char* pszLabel, std::vector<CCLabelRun>* pRuns) const;
    // Where such runs stand in pDC (holding the chart font) and their size, the figures in
    // GetLatinFont.
    CSize  PlaceGroupLabel(CDC* pDC, const std::vector<CCLabelRun>& runs,
                           std::vector<CPoint>* pAt) const;
    // Cuts runs from their start until they fit nWidth beside the ellipsis (the screen's,
    // bScreen, or the printer's), as FitText and FitTextDC cut one text; the runs measured in
    // pDC, the figures in pLatin. Fills pAt and returns the offset that centres what is left.
    int    FitLabelRuns(CDC* pDC, std::vector<CCLabelRun>* pRuns, int nWidth, CFont* pLatin,
                        BOOL bScreen, std::vector<CPoint>* pAt) const;
    // A group label cut to nWidth and centred in it from x, at y, in pDC holding the chart font.
    void   GroupLabelOut(CDC* pDC, int x, int y, const char* pszLabel, int nWidth) const;
    int    NumberWidth(CDC* pDC, const char* pszView) const;
    void   NumberOut(CDC* pDC, int x, int y, const char* pszView) const;
    // Width and height of a text in the chart font.
    CSize  MeasureText(const char* pszText) const;
    // Selects the chart font (filling pInfo when given), transparent mode and the text colour;
    // returns the font that was selected before, or null.
    CFont* SelectChartFont(CDC* pDC, CCFontInfo* pInfo = NULL) const;
    // The background image at its own size, or the back colour over rc.
    void   PaintBackground(CDC* pDC, const CRect& rc);

    // The scroll bar a renderer drives: the item's scroll-bar item in item mode, else the plain
    // bar. bVert picks the vertical one.
    int  GetBarPos(BOOL bVert);
    BOOL IsOwnBar(BOOL bVert, LPARAM lBar);
    void SetBarRange(BOOL bVert, int nMax, BOOL bReset);
    void SetBarPos(BOOL bVert, int nPos);
    void SetBarSteps(BOOL bVert, int nLine, int nPage);

    // Settings, read (and some written) by the renderers, the grouping and the chart item.
    BOOL              bReady;
    BOOL              bGroupLabels;
    BOOL              bGrid;
    BOOL              bDragging;
    BOOL              bLogScale;
    BOOL              bValueLabels;
    BOOL              bUseColorTable;
    BOOL              bScrollKey;
    BOOL              bScrollCursor;
    BOOL              bScrollMode;
    BOOL              bFixedGap;
    BOOL              bItemMode;
    BOOL              bZoomMode;
    BOOL              bZoomKey;
    BOOL              bZoomCursor;
    CCInformArray     aInformData;
    short             nInformCount;
    CBitmap           bmpBack;
    // DrawOver's scratch pictures, kept at the composed size between paints.
    CBitmap           bmOverMask, bmOverInverse, bmOverComp, bmOverSource;
    int               nBorder;
    CCListChart*      pListChart;
    CCChartSuperData* pData;
    int               nKind;
    CCColor           clrBack;
    CCColor           clrLine;
    CCColor           clrHintBack;
    CCColor           clrHintText;
    CCColor           clrText;
    int               nDirection;
    CCGroup*          pGroup;
    CCHBarChart*      pHBarChart;
    CCHintWnd*        pHintWnd;
    int               nLang;
    CCImage*          pBackImage;
    CCPieChart*       pPieChart;
    CCRect            rMarkup;
    CCSuperScrollBar* pHScroll;
    CCSuperScrollBar* pVScroll;
    CCTabScrollBar*   pHScrollItem;
    CCTabScrollBar*   pVScrollItem;
    CCTabChart*       pItem;
    CCVBarChart*      pVBarChart;
    char              achHint[260];
    COLORREF          adwColors[kColors];
    HCURSOR           hOldCursor;
    HCURSOR           hScrollCursor;
    HCURSOR           hZoomCursor;
    int               nDepthPercent;
    int               nSelected;
    int               nFont;
    int               nGroupGap;
    int               nHelpId;
    int               nHintFont;
    int               nBarThickness;
    int               nColorCount;
    int               nBarDepthPercent;
    int               nDragScrollPos;
    int               nScrollPos;
    POINT             ptHint;
    POINT             ptDrag;

protected:
    // The plain bars the window made itself when a layout was refused; it deletes them.
    CCScrollBar* pOwnHScroll;
    CCScrollBar* pOwnVScroll;

    void SetDefaults();
    int  LayoutRenderer(CCRect rect);
    void MakeRenderer();
    void DeleteRenderer();
    int  CreateRenderer(const CCRect& rect);
    void CreateScrollBars(const CCRect& rect);
    void MakeHintWnd();
    void DestroyHintWnd();
    void ScrollDrag(int x, int y);
    void ZoomDrag(int x, int y);
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnKeyUp(UINT nChar);
    void EndDragMode(BOOL bZoom);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnPaint();
    afx_msg void    OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnScrollMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The 15 colours every chart and chart item starts with.
extern const COLORREF g_adwChartColors[CCChart::kDefaultColors];
