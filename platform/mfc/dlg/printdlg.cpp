// The print dialog, the print information of a job and the user-abort flag.
#include <afxext.h>
#include <afxstat_.h>

#include <string.h>

namespace {
_AFX_WIN_STATE g_winState = {FALSE};
}

// The pointer is constant, the state behind it is not: whoever includes the declaration reads and
// writes the same flag.
_AFX_WIN_STATE* const _afxWinState = &g_winState;

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_pd(m_pdActual)
{
    // m_pd is a reference to m_pdActual, so this clears the very fields set below and has to come
    // first. PrintDlg checks lStructSize and fails without it.
    memset(&m_pdActual, 0, sizeof m_pdActual);
    m_pd.lStructSize = sizeof m_pdActual;
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {}

// The system runs the whole dialog, so none of CDialog's template or modal loop code is used. A
// failure of PrintDlg also comes back as IDCANCEL.
INT_PTR CPrintDialog::DoModal()
{
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_pd.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : NULL;
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    // PrintDlg refuses to fill handles it was given.
    if (m_pd.hDevMode)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames)
        ::GlobalFree(m_pd.hDevNames);
    m_pd.hDevMode = m_pd.hDevNames = NULL;
    m_pd.hDC = NULL;
    // With this flag PrintDlg fills in the default printer without showing a dialog. It is taken
    // off again below so that a later DoModal does show one.
    m_pd.Flags |= PD_RETURNDEFAULT;
    BOOL bResult = ::PrintDlg(&m_pd);
    m_pd.Flags &= ~DWORD(PD_RETURNDEFAULT);
    return bResult;
}

HDC CPrintDialog::GetPrinterDC() const
{
    ASSERT(m_pd.Flags & PD_RETURNDC);
    return m_pd.hDC;
}

HDC CPrintDialog::CreatePrinterDC()
{
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

CString CPrintDialog::NameAt(WORD DEVNAMES::*pOffset) const
{
    if (m_pd.hDevNames == NULL)
        return CString();
    auto* p = static_cast<const char*>(::GlobalLock(m_pd.hDevNames));
    // The offsets in DEVNAMES count characters from the start of the structure, so one member
    // pointer is enough to choose the name. The CString takes its copy before the memory is
    // unlocked.
    CString s(p + reinterpret_cast<const DEVNAMES*>(p)->*pOffset);
    ::GlobalUnlock(m_pd.hDevNames);
    return s;
}

CString CPrintDialog::GetDeviceName() const { return NameAt(&DEVNAMES::wDeviceOffset); }
CString CPrintDialog::GetDriverName() const { return NameAt(&DEVNAMES::wDriverOffset); }
CString CPrintDialog::GetPortName() const { return NameAt(&DEVNAMES::wOutputOffset); }

LPDEVMODE CPrintDialog::GetDevMode() const
{
    return m_pd.hDevMode ? static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode)) : NULL;
}

int CPrintDialog::GetCopies() const
{
    // With this flag the number of copies is in the printer's DEVMODE and not in nCopies. Without
    // a DEVMODE it counts as 1.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODE pdm = GetDevMode();
        return pdm ? pdm->dmCopies : 1;
    }
    return m_pd.nCopies;
}

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)), m_bDocObject(FALSE),
      m_dwFlags(0), m_nOffsetPage(0), m_bDirect(FALSE), m_bPreview(FALSE), m_bContinuePrinting(TRUE),
      m_nCurPage(1), m_nNumPreviewPages(0), m_lpUserData(NULL), m_rectDraw(0, 0, 0, 0), m_nJobNumber(-1)
{
    // The range is as wide as the WORD page fields allow, 1 to 65535, until the real page count is
    // known.
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    // The printer DC belongs to this object, since the dialog's own destructor does not release
    // it. It has to go before the dialog that holds the handle.
    if (m_pPD != NULL && m_pPD->m_pd.hDC != NULL) {
        ::DeleteDC(m_pPD->m_pd.hDC);
        m_pPD->m_pd.hDC = NULL;
    }
    delete m_pPD;
}
