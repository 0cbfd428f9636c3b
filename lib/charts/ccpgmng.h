// ccpgmng.h - CCPageManager: lays a print-markup document out on pages once, remembers where
// each page ends in the text, and draws any page on request with its header, sub-header,
// footer and frame.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccparmng.h"
#include "ccstream.h"

// Margins in tenths of a millimetre, in this order.
struct CCMargins
{
    int nBottom;
    int nLeft;
    int nRight;
    int nTop;
};

// Where page p ends: in the paragraph at nPos, after its line nLastLine (0: just before it).
struct CCPageBreak
{
    int nPos;
    int nLastLine;
};

class CCPageManager
{
public:
    CCPageManager();
    ~CCPageManager();

    void Init(CDC* pDC, CCStream* pStream, CCMargins* pMargins, SIZE* pPageSize);
    void Paginate();
    int  GetPageCount() const { return m_nPageCount; }
    SIZE* GetPageSize(SIZE* pOut) const;
    CCMargins* GetMargins(CCMargins* pOut) const;
    void PrintPage(int nPage);
    void EnableHeader(BOOL bEnable) { m_bHeader = (BYTE)bEnable; }
    void EnableFooter(BOOL bEnable) { m_bFooter = (BYTE)bEnable; }
    void SetHeaderTexts(const char* lpszOdd, const char* lpszEven);
    void SetFooterTexts(const char* lpszOdd, const char* lpszEven);
    void SetSubHeaderTexts(const char* lpszOdd, const char* lpszEven);
    void GetDefPara(CCParaFormat* pOut) const { m_oBody.GetDefPara(pOut); }
    void SetDefPara(const CCParaFormat& osFormat) { m_oBody.SetDefPara(osFormat); }
    void SetFontScale(int nPercent) { m_oBody.SetFontScale(nPercent); }

    // Called by the body's paragraph manager.
    void FormFeed(int n);
    void SuppressHeaderFooter();
    int  GetBreakIndex() const { return m_nBreakIndex; }
    BOOL IsPaginating() const { return m_bPaginating; }

    // The frame flag (GE) is one for the process: the paragraph drawing reads it.
    static BOOL IsFrameOn() { return m_bFrame; }

    // The page-break table, for readers of the layout: entry 0 is {0, 0}, entry p ends page p.
    int GetBreakCount() const { return (int)m_aBreaks.GetSize(); }
    CCPageBreak GetBreak(int i) const { return m_aBreaks[i]; }
    const char* GetSubHeaderText(int nPage) const { return nPage % 2 ? m_achSubOdd : m_achSubEven; }

    enum { TEXT_SIZE = 1000 };

protected:
    virtual int PrePrintPage(int nPage) { (void)nPage; return 0; }

private:
    BOOL AddPageBreak(int nPos, int nLastLine);
    void ScanDefaults();
    int  FindParaInf(int* pMesraNo, int* pFrameWidth);
    int  MeasureHeader(int nPage);
    int  DrawHeader(int nPage);
    int  DrawSubHeader(int nPage);
    int  DrawFooter(int nPage);
    void DrawFrame();
    char* PageText(const char* lpszTemplate, int nPage, BOOL bFooter) const;
    int  HeaderLines(CCParaManager& oManager, const char* lpszText, int y, BOOL bDraw);

    static BOOL m_bFrame;

    BYTE m_bInit;
    BYTE m_bSkipHeader;
    BYTE m_bPaginating;
    char m_achHeaderOdd[TEXT_SIZE];
    char m_achHeaderEven[TEXT_SIZE];
    char m_achSubOdd[TEXT_SIZE];
    char m_achSubEven[TEXT_SIZE];
    char m_achFooterOdd[TEXT_SIZE];
    char m_achFooterEven[TEXT_SIZE];
    CArray<CCParaInf, const CCParaInf&> m_aParaInf;
    CCMargins m_osMargins;
    // Grows with the document: pages past the 999th are printed too.
    CArray<CCPageBreak, const CCPageBreak&> m_aBreaks;
    CCParaManager m_oBody;
    CCParaManager m_oFooter;
    CCParaManager m_oHeader;
    BYTE m_bFooter;
    BYTE m_bHeader;
    CCStream* m_pStream;
    CDC* m_pDC;
    int  m_nPageWidth;
    int  m_nPageHeight;
    int  m_nRemain;
    int  m_nBreakIndex;
    int  m_nPageCount;
    int  m_nBodyHeight;
    int  m_nBodyWidth;
};
