// The application object and the framework's global accessors.
#include "afxwin.h"

#include <string.h>
#include <string>

namespace {

// Keeps the one application object and answers the framework's global questions from it. The
// CWinApp constructor stores itself in a file-level pointer, which the accessors and message box
// functions read, so they also have to cope with no application existing. Names, instance handle
// and command line are filled in on demand by InitNames, and ownership flags record which strings
// the destructor must free. The printer selection is a pair of global handles owned by the
// application, found by UpdatePrinterSelection and turned into a DC by AfxCreateDC.
CWinApp* g_pApp = NULL;
HINSTANCE g_hResource = NULL;

// Returns a new[] copy including the terminator, so "Paint" takes 6 bytes. The owner must release
// it with delete[], and psz must not be null.
char* DupString(const char* psz)
{
    size_t n = strlen(psz) + 1;
    char* p = new char[n];
    memcpy(p, psz, n);
    return p;
}

} // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinThread::CWinThread() : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(TRUE) {}

BOOL CWinThread::InitInstance() { return FALSE; }
int CWinThread::ExitInstance() { return 0; }

// The name passed in is kept as a pointer, not copied, and its ownership flag stays FALSE, so the
// caller's string must stay valid while the application uses it.
CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(lpszAppName), m_pszExeName(NULL), m_pszProfileName(NULL), m_pszRegistryKey(NULL),
      m_pszHelpFilePath(NULL), m_hInstance(NULL), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL),
      m_hDevMode(NULL), m_hDevNames(NULL), m_bOwnProfileName(FALSE), m_bOwnRegistryKey(FALSE),
      m_bOwnAppName(FALSE)
{
    ASSERT(g_pApp == NULL);   // one application object
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (m_bOwnAppName)
        delete[] m_pszAppName;
    // Needs no ownership flag because InitNames always allocates this name; anything else stored
    // here must come from new[] too.
    delete[] m_pszExeName;
    if (m_bOwnProfileName)
        delete[] m_pszProfileName;
    if (m_bOwnRegistryKey)
        delete[] m_pszRegistryKey;
    if (m_hDevMode)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames)
        ::GlobalFree(m_hDevNames);
    if (g_pApp == this)
        g_pApp = NULL;
}

// The names are set up lazily, the first time something needs them, so that an application
// object constructed before the platform is configured still sees the configured module name.
void CWinApp::InitNames()
{
    // Each step runs only while its field is still null, so repeated calls cost little and values
    // set beforehand are kept.
    if (!m_hInstance)
        m_hInstance = ::GetModuleHandleA(NULL);
    if (!m_lpCmdLine)
        m_lpCmdLine = AfxGetCommandLineArguments();
    if (!m_pszExeName) {
        char szModule[MAX_PATH];
        ::GetModuleFileNameA(NULL, szModule, MAX_PATH);
        std::string name = szModule;
        // "C:\Tools\Paint.exe" becomes "Paint.exe" here and "Paint" below. Only the last dot
        // counts, so "a.b.exe" gives "a.b".
        size_t slash = name.find_last_of("\\/:");
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name = name.substr(0, dot);
        m_pszExeName = DupString(name.c_str());
    }
    if (!m_pszAppName) {
        // A second copy rather than a shared pointer, since the destructor frees both names
        // separately.
        m_pszAppName = DupString(m_pszExeName);
        m_bOwnAppName = TRUE;
    }
    if (!m_pszProfileName) {
        m_pszProfileName = DupString((std::string(m_pszExeName) + ".INI").c_str());
        m_bOwnProfileName = TRUE;
    }
}

BOOL CWinApp::InitInstance()
{
    InitNames();
    return TRUE;
}

int CWinApp::ExitInstance() { return 0; }

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    // Must come first: the application name copied into the profile name below may not exist yet.
    InitNames();
    if (m_bOwnRegistryKey)
        delete[] m_pszRegistryKey;
    m_pszRegistryKey = DupString(lpszRegistryKey ? lpszRegistryKey : "");
    m_bOwnRegistryKey = TRUE;
    // As in MFC, the profile name becomes the application name once the registry is used.
    if (m_bOwnProfileName)
        delete[] m_pszProfileName;
    m_pszProfileName = DupString(m_pszAppName);
    m_bOwnProfileName = TRUE;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString str;
    VERIFY(str.LoadString(nIDRegistryKey));
    SetRegistryKey(str);
}

// The prompt number is not used here; it is passed for overrides. The application name serves as
// the caption.
int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    InitNames();
    return ::MessageBoxA(::GetActiveWindow(), lpszPrompt, m_pszAppName, nType);
}

// Skips the program's name, quoted or not, and the blanks after it: "C:\My App\a.exe" /p x, with
// the quotes, yields /p x. The result points into the process's own command line, so it must not
// be freed.
LPSTR AFXAPI AfxGetCommandLineArguments()
{
    char* p = ::GetCommandLineA();
    if (*p == '"') {
        p++;
        while (*p && *p != '"')
            p++;
        if (*p == '"')
            p++;
    } else {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // end the name early.
        while ((unsigned char)*p > ' ')
            p++;
    }
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}

CWinApp* AFXAPI AfxGetApp() { return g_pApp; }
CWinThread* AFXAPI AfxGetThread() { return g_pApp; }
CWnd* AFXAPI AfxGetMainWnd() { return g_pApp ? g_pApp->GetMainWnd() : NULL; }

LPCSTR AFXAPI AfxGetAppName()
{
    if (!g_pApp)
        return "";
    g_pApp->InitNames();
    return g_pApp->m_pszAppName ? g_pApp->m_pszAppName : "";
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    // The stored handle is null until InitNames has run, hence the fallback to the program's
    // module.
    if (g_pApp && g_pApp->m_hInstance)
        return g_pApp->m_hInstance;
    return ::GetModuleHandleA(NULL);
}

HINSTANCE AFXAPI AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (g_pApp)
        return g_pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxA(NULL, lpszText, "", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString str;
    if (!str.LoadString(nIDPrompt)) {
        TRACE("Error: failed to load message box prompt string 0x%04x\n", nIDPrompt);
        ASSERT(FALSE);
    }
    // The default of -1 means no separate help number, so the prompt's own number is passed on.
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox(str, nType, nIDHelp);
}

// ---- the application's printer --------------------------------------------------------------

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld)
{
    // A handle that is being selected again is not freed, as it stays in use. With bFreeOld FALSE
    // the old handles are left to the caller.
    if (bFreeOld) {
        if (m_hDevNames && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = (HGLOBAL)hDevNames;
    m_hDevMode = (HGLOBAL)hDevMode;
}

// Without a selection (or when forced) the system's default printer is asked for again, so a
// printer set up after a failed attempt is found by the next one.
void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (m_hDevNames && !bForceDefaults)
        return;
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    // Fetches the default printer without showing a dialog. Both handles in the structure must be
    // null for this, which the zero initialization ensures.
    pd.Flags = PD_RETURNDEFAULT;
    if (::PrintDlg(&pd))
        SelectPrinter(pd.hDevNames, pd.hDevMode);
    else if (bForceDefaults)
        SelectPrinter(NULL, NULL);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    // Passing TRUE only when nothing is selected leaves an existing selection untouched.
    UpdatePrinterSelection(m_hDevNames == NULL);
    if (m_hDevNames == NULL)
        return FALSE;
    ASSERT(pPrintDlg != NULL);
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

HDC AFXAPI AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (hDevNames == NULL)
        return NULL;
    auto* pNames = static_cast<const char*>(::GlobalLock(hDevNames));
    if (!pNames)
        return NULL;
    const DEVNAMES* pdn = reinterpret_cast<const DEVNAMES*>(pNames);
    const DEVMODE* pdm = hDevMode ? static_cast<const DEVMODE*>(::GlobalLock(hDevMode)) : NULL;
    // The DEVNAMES offsets count characters from the start of the block, so they are added to the
    // char pointer, not to the structure pointer.
    HDC hDC = ::CreateDC(pNames + pdn->wDriverOffset, pNames + pdn->wDeviceOffset, pNames + pdn->wOutputOffset, pdm);
    if (pdm)
        ::GlobalUnlock(hDevMode);
    ::GlobalUnlock(hDevNames);
    return hDC;
}

// Works from the handles already stored and does not look for a default printer itself;
// GetPrinterDeviceDefaults does that.
BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    HDC hDC = AfxCreateDC(m_hDevNames, m_hDevMode);
    if (hDC == NULL)
        return FALSE;
    // The old DC is dropped only once the new one exists, so a failure leaves dc as it was.
    dc.DeleteDC();
    return dc.Attach(hDC);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDResource));
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDResource));
}
