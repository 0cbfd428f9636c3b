// The thread's message loop as the framework runs it: idle time, pre-translation, translation
// and dispatch. WM_QUIT ends a pump and is left for whoever runs the outer loop.
#include <afxwin.h>

namespace {
thread_local MSG t_msgCur = {};   // for a thread without a CWinThread object
}

MSG* AFXAPI AfxGetCurrentMessage()
{
    CWinThread* pThread = AfxGetThread();
    return pThread ? &pThread->m_msgCur : &t_msgCur;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->PreTranslateMessage(pMsg) : AfxInternalPreTranslateMessage(pMsg);
}

static BOOL PumpInto(MSG& msg)
{
    if (!::GetMessage(&msg, NULL, 0, 0))
        return FALSE;
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

BOOL AFXAPI AfxPumpMessage()
{
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->PumpMessage() : PumpInto(t_msgCur);
}

BOOL CWinThread::PumpMessage() { return PumpInto(m_msgCur); }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) { return AfxInternalPreTranslateMessage(pMsg); }

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount >= 1)
        CWnd::DeleteTempMap();
    return lCount < 1;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // A mouse move to where the mouse already was, a paint or a caret blink does not restart idling.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        while (bIdle && !::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::InitApplication() { return TRUE; }

int CWinApp::Run()
{
    // Without a main window nothing would ever end the loop.
    if (!m_pMainWnd)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

int AFXAPI AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int nCmdShow)
{
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    if (!pThread)
        return -1;
    if (pApp) {
        pApp->m_nCmdShow = nCmdShow;
        if (!pApp->InitApplication())
            return -1;
    }
    if (!pThread->InitInstance()) {
        if (pThread->m_pMainWnd)
            pThread->m_pMainWnd->DestroyWindow();
        return pThread->ExitInstance();
    }
    return pThread->Run();
}
