// ccprint.cpp - the print job: fonts, pagination, the progress dialog and the spooler's calls.
#include "ccprint.h"

#include <afxstat_.h>

namespace {

// The position in this table is the font number that GetFontFileName takes, 0 to 6, so the order
// is part of its contract.
const char* const alpstrTTF[7] = {
    "ZelkLotus.Ttf", "ZelkTraffic.Ttf", "ZelkKoodak.Ttf", "ZelkYaghut.Ttf",
    "ZelkBadr.Ttf", "ZelkSymbol.Ttf", "ZelkTitr.Ttf"
};

const char achDocName[] = "PrintDoc";

} // namespace

// One pointer for all jobs: Print sets it once it has a printer DC, and EndPrint clears it.
CCPrint* CCPrint::m_pCurrent = NULL;

// The dialog passed in stays the caller's: EndPrint destroys its window but not the object, so it
// must outlive the job.
CCPrint::CCPrint(CCPrnAbort* pDialog, short nExtraFonts, CString strFontFolder)
    : m_bOwnDialog(FALSE), m_bImageFlag(FALSE), m_bReady(FALSE), m_bBusy(FALSE), m_pAbortDlg(pDialog),
      m_strFontFolder(strFontFolder), m_pParentWnd(NULL), m_nExtraFonts(nExtraFonts), m_nFirstPage(1),
      m_nLastPage(1), m_nTemplate(0), m_nPageWidth(0), m_nPageHeight(0)
{
    ASSERT(pDialog != NULL);
    m_osMargins.nBottom = m_osMargins.nLeft = m_osMargins.nRight = m_osMargins.nTop = 0;
}

// The dialog is made anew by each Print and deleted by EndPrint, so m_pAbortDlg, and with it
// GetAbortDlg, is NULL outside a job.
CCPrint::CCPrint(WORD wTemplate, CWnd* pParent, short nExtraFonts, CString strFontFolder)
    : m_bOwnDialog(TRUE), m_bImageFlag(FALSE), m_bReady(FALSE), m_bBusy(FALSE), m_pAbortDlg(NULL),
      m_strFontFolder(strFontFolder), m_pParentWnd(pParent), m_nExtraFonts(nExtraFonts), m_nFirstPage(1),
      m_nLastPage(1), m_nTemplate(wTemplate), m_nPageWidth(0), m_nPageHeight(0)
{
    m_osMargins.nBottom = m_osMargins.nLeft = m_osMargins.nRight = m_osMargins.nTop = 0;
}

CCPrint::~CCPrint()
{
    // Another job may be the current one, so only its own entry is cleared.
    if (m_pCurrent == this)
        m_pCurrent = NULL;
}

void CCPrint::OnBeginPrinting(CDC*, CPrintInfo*, int) {}
void CCPrint::OnEndPrinting(CDC*, CPrintInfo*, int) {}
void CCPrint::ReportError(int, int) {}

CString CCPrint::GetFontFileName(int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < 7);
    // ASSERT is gone from release builds, so the range is tested again here. A derived class that
    // asks for extra fonts has to override this and name the files from index 7 on.
    if (nIndex < 0 || nIndex >= 7)
        return CString();
    // The folder is joined as it stands, so it must end with its separator.
    return m_strFontFolder + alpstrTTF[nIndex];
}

// Every file is tried: one that is missing does not keep the others out.
void CCPrint::Init()
{
    // Seven fonts plus the extra ones: with m_nExtraFonts 2 the indices run from 0 to 8.
    for (int i = 0; i <= 6 + m_nExtraFonts; i++)
        if (AddFontResource(GetFontFileName(i)) == 0)
            ReportError(2, 0);
    // These defaults replace whatever the margins were, so SetMargins has to come after Init.
    m_osMargins.nBottom = 200;
    m_osMargins.nLeft = 200;
    m_osMargins.nRight = 200;
    m_osMargins.nTop = 250;
    m_bReady = TRUE;
}

// Windows counts the additions of a font resource, so each call here undoes one by Init. The
// folder and the number of extra fonts must be the same in both.
void CCPrint::RemoveFonts()
{
    for (int i = 0; i <= 6 + m_nExtraFonts; i++)
        RemoveFontResource(GetFontFileName(i));
}

void CCPrint::SetMargins(int nLeft, int nRight, int nTop, int nBottom)
{
    m_osMargins.nLeft = nLeft;
    m_osMargins.nRight = nRight;
    m_osMargins.nTop = nTop;
    m_osMargins.nBottom = nBottom;
}

void CCPrint::SetPageRange(short nFirst, short nLast)
{
    m_nFirstPage = nFirst;
    m_nLastPage = nLast;
}

void CCPrint::SetPageSize(int nWidth, int nHeight)
{
    m_nPageWidth = nWidth;
    m_nPageHeight = nHeight;
}

HDC CCPrint::GetPrinterDC()
{
    PRINTDLG osPrnDlg;
    memset(&osPrnDlg, 0, sizeof osPrnDlg);
    osPrnDlg.lStructSize = sizeof osPrnDlg;
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || !pApp->GetPrinterDeviceDefaults(&osPrnDlg))
        return 0;
    return AfxCreateDC(osPrnDlg.hDevNames, osPrnDlg.hDevMode);
}

void CCPrint::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    ASSERT(pDC != NULL);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_BASELINE);
    pDC->SetMapMode(MM_LOMETRIC);
    // With a known page count printing goes on after each page. With the maximum still 0xFFFF,
    // which MFC uses for an unknown count, it goes on only past page 1.
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CCPrint::OnPrint(CDC* pDC, CPrintInfo* pInfo, int)
{
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_BASELINE);
    // Units are tenths of a millimetre with y growing upwards, so places below the origin have
    // negative y.
    pDC->SetMapMode(MM_LOMETRIC);
    if ((int)pInfo->m_nCurPage <= m_oPageManager.GetPageCount())
        m_oPageManager.PrintPage(pInfo->m_nCurPage);
}

// Keeps the user interface alive while the spooler works, so that Cancel is seen.
BOOL CALLBACK CCPrint::AbortProc(HDC, int)
{
    MSG msg;
    // The message is only peeked at, because AfxPumpMessage takes it from the queue itself. It
    // returns FALSE on WM_QUIT, which ends the job too.
    while (!_afxWinState->m_bUserAbort && ::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE))
        if (!AfxPumpMessage())
            return FALSE;
    return !_afxWinState->m_bUserAbort;
}

int CCPrint::Print(const char* lpszText, int nLength, int nReserved, int nUser)
{
    (void)nReserved;
    // A print started from a message pumped during another is refused, and says so.
    if (m_bBusy)
        return PR_BUSY;
    m_bBusy = TRUE;
    ASSERT(m_bReady);
    m_oStream.SetBuffer(lpszText, nLength);
    int nResult = PR_PRINTED;
    BOOL bError = FALSE;

    BOOL bOwnDC = FALSE;
    if (m_oDC.m_hDC == NULL) {
        PRINTDLG osPrnDlg;
        memset(&osPrnDlg, 0, sizeof osPrnDlg);
        osPrnDlg.lStructSize = sizeof osPrnDlg;
        CWinApp* pApp = AfxGetApp();
        if (pApp && pApp->GetPrinterDeviceDefaults(&osPrnDlg))
            bOwnDC = pApp->CreatePrinterDC(m_oDC);
    }
    if (m_oDC.m_hDC == NULL) {
        // Nothing else needs undoing yet: the main window is still enabled and no dialog exists,
        // so EndPrint is not called.
        m_bBusy = FALSE;
        return PR_NOPRINTER;
    }
    // Set before pagination, so that GetCurrentJob answers during the layout as well as during the
    // drawing.
    m_pCurrent = this;

    m_oDC.m_bPrinting = TRUE;
    m_oPageManager.Init(&m_oDC, &m_oStream, &m_osMargins, NULL);
    SIZE size;
    m_oPageManager.GetPageSize(&size);
    m_nPageWidth = size.cx;
    m_nPageHeight = size.cy;
    // The page manager needs the DC, the text and the margins before it can paginate, and the page
    // count read next is valid only after this.
    m_oPageManager.Paginate();
    int nPages = m_oPageManager.GetPageCount();
    m_oPrintInfo.SetMaxPage(nPages);
    m_nFirstPage = 1;
    m_nLastPage = (short)nPages;
    m_oPrintInfo.m_nCurPage = 1;
    m_oPrintInfo.m_bContinuePrinting = TRUE;

    // GDI wants the abort procedure installed before StartDoc.
    m_oDC.SetAbortProc(AbortProc);
    CWnd* pMain = AfxGetMainWnd();
    // AbortProc pumps messages while the job runs; the disabled window keeps the user from working
    // in it meanwhile.
    if (pMain)
        pMain->EnableWindow(FALSE);
    if (m_bOwnDialog)
        m_pAbortDlg = new CCPrnAbort(m_nTemplate, m_pParentWnd, CCPrnAbort::PART_ALL);
    // A dialog that cannot be opened does not stop the job.
    if (m_pAbortDlg->Open()) {
        m_pAbortDlg->ShowWindow(SW_SHOW);
        m_pAbortDlg->UpdateWindow();
    }

    DOCINFO ocDocInfo;
    memset(&ocDocInfo, 0, sizeof ocDocInfo);
    ocDocInfo.cbSize = 20;
    ocDocInfo.lpszDocName = achDocName;
    // Called before StartDoc. When that fails, EndPrint still calls OnEndPrinting, so the two
    // hooks stay paired.
    OnBeginPrinting(&m_oDC, &m_oPrintInfo, nUser);
    if (m_oDC.StartDoc(&ocDocInfo) <= 0) {
        EndPrint(nUser, bOwnDC);
        return PR_NODOCUMENT;
    }

    int nStep = m_nLastPage >= m_nFirstPage ? 1 : -1;
    m_pAbortDlg->SetPageRange(m_nFirstPage, m_oPrintInfo.GetMaxPage());
    // The flag belongs to the framework and outlives a job. A caller's dialog can serve several
    // prints, so its constructor alone would not clear an earlier cancel.
    _afxWinState->m_bUserAbort = FALSE;
    // A document of no pages has m_nLastPage 0, so the body is skipped and the job still ends as
    // printed.
    for (short nPage = m_nFirstPage; nPage <= m_nLastPage; nPage = (short)(nPage + nStep)) {
        m_oPrintInfo.m_nCurPage = nPage;
        if (!m_oPrintInfo.m_bContinuePrinting)
            break;
        m_pAbortDlg->SetPage(nPage);
        if (m_oDC.StartPage() <= 0) {
            bError = TRUE;
            nResult = PR_NOPAGE;
            break;
        }
        OnPrepareDC(&m_oDC, &m_oPrintInfo);
        OnPrint(&m_oDC, &m_oPrintInfo, nUser);
        // The direct call handles the waiting messages after each page, so a click on Cancel
        // counts even if the spooler never called AbortProc.
        if (m_oDC.EndPage() <= 0 || !AbortProc(m_oDC.m_hDC, 0)) {
            bError = TRUE;
            nResult = PR_CANCELLED;
            break;
        }
    }
    if (bError)
        m_oDC.AbortDoc();
    else
        m_oDC.EndDoc();
    EndPrint(nUser, bOwnDC);
    return nResult;
}

// Every way out after the main window was disabled: it is enabled again, the dialog closed, and
// a DC the job made is deleted (an attached one stays the caller's).
void CCPrint::EndPrint(int nUser, BOOL bOwnDC)
{
    CWnd* pMain = AfxGetMainWnd();
    // Enabled before the dialog goes: with its main window still disabled, the application could
    // lose the activation to another one.
    if (pMain)
        pMain->EnableWindow(TRUE);
    OnEndPrinting(&m_oDC, &m_oPrintInfo, nUser);
    if (m_pAbortDlg) {
        if (m_pAbortDlg->GetSafeHwnd())
            m_pAbortDlg->DestroyWindow();
        if (m_bOwnDialog) {
            delete m_pAbortDlg;
            m_pAbortDlg = NULL;
        }
    }
    // Detached first, since the CDC destructor would delete a handle it still held, even one the
    // job did not make. The empty m_oDC also makes the next Print fetch a new printer DC.
    HDC hDC = m_oDC.Detach();
    if (bOwnDC && hDC)
        ::DeleteDC(hDC);
    m_pCurrent = NULL;
    // Cleared last, so a Print called from OnEndPrinting or while the dialog is destroyed is still
    // refused.
    m_bBusy = FALSE;
}
