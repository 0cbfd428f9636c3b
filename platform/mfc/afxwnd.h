// afxwnd.h - the application classes: command targets, threads and the application object.
// The window manager adds message maps, CWnd and the message loop to these classes.
#pragma once
#include <windows.h>
#include "afx.h"
#include "afxmsg.h"

class CWnd;
class CDC;

// The root of message maps: commands (WM_COMMAND, WM_NOTIFY and their reflections) are looked
// up in the object's table, then its base classes' tables.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() {}
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    DECLARE_MESSAGE_MAP()
};

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: idle processing while the queue is empty, then PumpMessage until WM_QUIT.
    virtual int Run();
    virtual BOOL PumpMessage();                 // FALSE on WM_QUIT
    virtual BOOL PreTranslateMessage(MSG* pMsg);  // walks from the message's window to the main window
    virtual BOOL OnIdle(LONG lCount);           // TRUE for more idle time; frees temporary objects
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;
    MSG m_msgCur = {};
    POINT m_ptCursorLast = {-1, -1};
    UINT m_nMsgLast = 0;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;   // ends at once when InitInstance made no main window

    // Where the profile goes: the registry under HKEY_CURRENT_USER\Software\<key>\<app name>
    // once a registry key is set, otherwise the private profile file m_pszProfileName.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = NULL);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);

    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // The printer of the application: the system's default until one is selected. FALSE when
    // there is none; the handles stay the application's.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    BOOL CreatePrinterDC(CDC& dc);   // a DC of that printer attached to dc; FALSE without one
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    void UpdatePrinterSelection(BOOL bForceDefaults);

    // Resources of the program's own module, by number.
    HICON LoadIcon(UINT nIDResource) const;
    HCURSOR LoadCursor(UINT nIDResource) const;

    LPCSTR m_pszAppName;
    LPCSTR m_pszExeName;
    LPCSTR m_pszProfileName;
    LPCSTR m_pszRegistryKey;
    LPCSTR m_pszHelpFilePath;
    HINSTANCE m_hInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    HGLOBAL m_hDevMode;    // the selected printer, NULL until one is found
    HGLOBAL m_hDevNames;

private:
    friend LPCSTR AFXAPI AfxGetAppName();
    void InitNames();
    BOOL m_bOwnProfileName;
    BOOL m_bOwnRegistryKey;
    BOOL m_bOwnAppName;
};

CWinApp* AFXAPI AfxGetApp();
// A DC for the printer a DEVNAMES/DEVMODE pair names; NULL when there is none.
HDC AFXAPI AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode);
CWinThread* AFXAPI AfxGetThread();
LPCSTR AFXAPI AfxGetAppName();
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
CWnd* AFXAPI AfxGetMainWnd();
// The command line after the program's name, as WinMain receives it.
LPSTR AFXAPI AfxGetCommandLineArguments();
// The framework's start: InitApplication, InitInstance, Run (WinMain of an MFC program calls it).
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// Both go to the application's DoMessageBox, which the host answers (host_messagebox.h).
int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
