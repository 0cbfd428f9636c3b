// ccprint.h - CCPrint: prints a print-markup document on the application's default printer with
// a progress dialog, after adding the library's printer fonts to the system.
#pragma once
#include <afxwin.h>
#include <afxext.h>
#include "ccpgmng.h"
#include "ccprnabr.h"
#include "ccstream.h"

// Results of Print.
enum {
    PR_PRINTED = 0,
    PR_CANCELLED = -1,     // ending a page failed, or the user cancelled
    PR_NOPRINTER = -2,
    PR_NODOCUMENT = -3,    // starting the document failed
    PR_NOPAGE = -4,        // starting a page failed
    PR_BUSY = -5           // a print was running already
};

class CCPrint
{
public:
    CCPrint(CCPrnAbort* pDialog, short nExtraFonts, CString strFontFolder);
    CCPrint(WORD wTemplate, CWnd* pParent, short nExtraFonts, CString strFontFolder);
    ~CCPrint();

    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int nUser);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo, int nUser);
    virtual void RemoveFonts();
    virtual CString GetFontFileName(int nIndex);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo, int nUser);

    void Init();
    int  Print(const char* lpszText, int nLength, int nReserved, int nUser);
    void SetMargins(int nLeft, int nRight, int nTop, int nBottom);
    void GetMargins(CCMargins* pOut) const { *pOut = m_osMargins; }
    void SetPageRange(short nFirst, short nLast);
    void SetPageSize(int nWidth, int nHeight);
    void SetImageFlag(BYTE bFlag) { m_bImageFlag = bFlag; }
    BYTE GetImageFlag() const { return m_bImageFlag; }
    CCPrnAbort* GetAbortDlg() const { return m_pAbortDlg; }
    void GetDefPara(CCParaFormat* pOut) const { m_oPageManager.GetDefPara(pOut); }
    void SetDefPara(const CCParaFormat& osFormat) { m_oPageManager.SetDefPara(osFormat); }
    void SetFontScale(int nPercent) { m_oPageManager.SetFontScale(nPercent); }
    HDC  GetPrinterDC();   // a new DC of the application's printer, the caller's to delete; 0 without one
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    static BOOL CALLBACK AbortProc(HDC hDC, int nCode);
    virtual void ReportError(int nCode, int nValue);

    // The job whose Print runs: the paragraph drawing reads its image option. NULL between prints.
    static CCPrint* GetCurrentJob() { return m_pCurrent; }
    CCPageManager& GetPageManager() { return m_oPageManager; }

private:
    void EndPrint(int nUser, BOOL bOwnDC);

    static CCPrint* m_pCurrent;

    BYTE m_bOwnDialog;
    BYTE m_bImageFlag;
    BYTE m_bReady;
    BYTE m_bBusy;
    CCPageManager m_oPageManager;
    CCPrnAbort* m_pAbortDlg;
    CCStream m_oStream;
    CDC m_oDC;
    CPrintInfo m_oPrintInfo;
    CString m_strFontFolder;
    CWnd* m_pParentWnd;
    short m_nExtraFonts;
    short m_nFirstPage, m_nLastPage;
    int  m_nTemplate;
    CCMargins m_osMargins;
    int  m_nPageWidth, m_nPageHeight;
};
