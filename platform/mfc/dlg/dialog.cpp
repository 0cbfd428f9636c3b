// CDialog: the window is the dialog manager's, subclassed by the framework while it is created
// so that the dialog object sees WM_CREATE before WM_INITDIALOG.
#include <afxwin.h>

namespace {

// An integer ID made by MAKEINTRESOURCE works as well as a string name. NULL comes back both when
// the resource is not found and when it cannot be loaded, so callers test the one result. A locked
// resource needs no unlock; its memory belongs to the module.
LPCDLGTEMPLATE LockTemplate(LPCTSTR lpszTemplateName)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hrsrc = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    if (!hrsrc)
        return NULL;
    HGLOBAL h = ::LoadResource(hInst, hrsrc);
    return h ? (LPCDLGTEMPLATE)::LockResource(h) : NULL;
}

} // namespace

// FALSE leaves each message to the dialog manager's default handling. The messages themselves are
// handled earlier, in the message map of the subclassed window.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_nIDHelp(0), m_lpDialogTemplate(NULL), m_hDialogTemplate(NULL),
      m_pParentWnd(NULL), m_lpDialogInit(NULL)
{
}

// Only the pointer is kept, so a string name has to stay valid until DoModal looks it up.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    // An integer ID travels in the low 16 bits of the pointer: MAKEINTRESOURCE(102) gives help ID
    // 102. A string name has no such number and leaves the help ID at 0.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog()
{
    // The derived parts of the object are already gone here, so messages sent during the
    // destruction no longer reach a derived class's handlers.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    if (!lpDialogTemplate)
        return FALSE;
    // The hook attaches the object to the dialog itself, the first window made, before its controls.
    AfxHookWindowCreate(this);
    HWND hWndParent = pParentWnd ? pParentWnd->m_hWnd : NULL;
    HWND hWnd = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), lpDialogTemplate, hWndParent, AfxDlgProc, 0);
    // Unhooked on success and failure alike. If no window was made, the hook would otherwise still
    // be waiting and could catch the next unrelated window.
    AfxUnhookWindowCreate();
    if (!hWnd) {
        // The hook may have attached the object before the creation failed. The dead handle is
        // dropped so that the object does not go on pointing at it.
        if (m_hWnd && !::IsWindow(m_hWnd))
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A help ID that is already set wins over the template's number.
    if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp)
        m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
    return CreateIndirect(LockTemplate(lpszTemplateName), pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogInit = lpDialogInit;
    // The parent given to the constructor is the fallback. Unlike DoModal, this path does not go
    // on to the main window, so a modeless dialog can be without an owner.
    if (!pParentWnd)
        pParentWnd = m_pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    return CreateIndirect((LPCDLGTEMPLATE)::GlobalLock(hDialogTemplate), pParentWnd);
}

// Stores the template for a later DoModal and creates nothing yet, so the memory has to live until
// then. The other two sources are cleared because DoModal prefers a name, then a handle, then this
// pointer.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = NULL;
    m_hDialogTemplate = NULL;
    m_lpDialogInit = lpDialogInit;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return lpDialogTemplate != NULL;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    m_hDialogTemplate = hDialogTemplate;
    m_lpszTemplateName = NULL;
    m_lpDialogTemplate = NULL;
    // A NULL argument keeps the parent from the constructor.
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return hDialogTemplate != NULL;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    if (m_lpszTemplateName)
        lpTemplate = LockTemplate(m_lpszTemplateName);
    else if (m_hDialogTemplate)
        lpTemplate = (LPCDLGTEMPLATE)::GlobalLock(m_hDialogTemplate);
    // Left before the owner is disabled, so there is nothing to undo.
    if (!lpTemplate)
        return -1;

    // The owner is the top-level window of the parent (or of the main window); it is disabled
    // while the dialog runs.
    CWnd* pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // The main window can be this very dialog, which cannot own itself; it then runs without an
    // owner.
    HWND hWndParent = pParent && pParent != this ? pParent->GetSafeHwnd() : NULL;
    // The top-level window by the child chain (GetAncestor came with Windows 98 and 2000).
    while (hWndParent && (::GetWindowLong(hWndParent, GWL_STYLE) & WS_CHILD))
        hWndParent = ::GetParent(hWndParent);
    BOOL bEnableParent = FALSE;
    // An owner that was already disabled is left alone and is not enabled at the end either. With
    // nested modal dialogs it is the outer one that restores it.
    if (hWndParent && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    // Both have to be set before the creation, because OnInitDialog runs inside it and may already
    // call EndDialog. The -1 is also the answer when the creation fails.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent))) {
        // EndDialog in OnInitDialog leaves nothing to run.
        if (m_nFlags & WF_CONTINUEMODAL) {
            DWORD dwFlags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG)
                dwFlags |= MLF_NOIDLEMSG;
            RunModalLoop(dwFlags);
        }
        if (m_hWnd)
            SetWindowPos(NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The owner is enabled before the dialog is destroyed. Windows cannot activate a disabled
    // window and would otherwise bring another application to the front.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // WF_CONTINUEMODAL covers a call from OnInitDialog, when the loop has not started yet. The
    // window outlives this call; DoModal destroys it after the loop.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

// The result answers WM_INITDIALOG: TRUE lets the dialog manager set the first focus, FALSE says
// that OnInitDialog has set it itself.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Keys go to the dialog manager once the controls' own PreTranslateMessage had them.
BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return PreTranslateInput(pMsg);
    return FALSE;
}

BOOL CDialog::PreTranslateInput(LPMSG lpMsg)
{
    // Keys for windows outside this dialog are left to their own handling.
    if (lpMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, lpMsg->hwnd))
        return FALSE;
    // Nonzero means that the message has been dealt with, so the caller must not translate or
    // dispatch it again.
    return ::IsDialogMessage(m_hWnd, lpMsg);
}

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
// The nonzero last argument makes WM_NEXTDLGCTL read the first as a window handle rather than a
// direction. Unlike a plain SetFocus, the message also keeps the default button's border right.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->GetSafeHwnd(), 1L); }
void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
// The ID is in the low word and DC_HASDEFID in the high word; 0 means that there is no default
// button.
DWORD CDialog::GetDefID() const { return (DWORD)::SendMessage(m_hWnd, DM_GETDEFID, 0, 0); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
