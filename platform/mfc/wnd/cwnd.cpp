// CWnd: handle maps, creation through the CBT hook, the framework's window procedure, message-map
// dispatch with reflection, and the wrappers of the window calls.
// windowsx.h first: the framework's headers take its SubclassWindow macro out of the way.
#include <windowsx.h>
#include <afxwin.h>

#include "msgmap.h"

#include <map>

namespace {

// The maps are never destroyed: static CWnd objects (wndBottom, a program's own globals) are
// destroyed after any function-local map, and their destructors still look themselves up.
std::map<HWND, CWnd*>& PermanentMap()
{
    static auto* m = new std::map<HWND, CWnd*>;
    return *m;
}

std::map<HWND, CWnd*>& TemporaryMap()
{
    static auto* m = new std::map<HWND, CWnd*>;
    return *m;
}

// The message being processed, for Default() and reflection.
thread_local MSG t_lastMsg = {};
// The object CreateEx attaches to the next window made on this thread.
thread_local CWnd* t_pWndInit = NULL;
// Set while at least one HookFrame is on the chain, and NULL again once the last one is popped.
thread_local HHOOK t_hhkCreate = NULL;
// What an outer AfxHookWindowCreate had set, restored by the matching unhook. The hook itself is
// installed once: a second copy would call the first through the same handle, forever. A chain
// of frames, not a container: a thread-local object with a destructor needs a call Windows 2000
// lacks (docs/decisions/windows-build.md).
struct HookFrame {
    // The object this hook was set for. AfxUnhookWindowCreate compares it with t_pWndInit to tell
    // whether a window took it.
    CWnd* pWnd;
    // What t_pWndInit held before. It is NULL when nothing was waiting, or when the outer object
    // already has its window.
    CWnd* pOldInit;
    HookFrame* pOuter;
};
thread_local HookFrame* t_pHookFrame = NULL;

// Runs inside ::CreateWindowEx, when the window exists but has had no message yet. Changing the
// procedure here lets the object see its window's messages from the first one on, which
// subclassing after the call returns could not do.
LRESULT CALLBACK CreateHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && t_pWndInit) {
        HWND hWnd = (HWND)wParam;
        CWnd* pWnd = t_pWndInit;
        // Cleared before anything else runs: attaching or creating may make further windows on
        // this thread, and those must not be given the same object.
        t_pWndInit = NULL;
        // Attached before PreSubclassWindow, so that an override already has a valid m_hWnd, and
        // before the procedure is replaced, so that AfxWndProc finds the object at the first
        // message.
        pWnd->Attach(hWnd);
        pWnd->PreSubclassWindow();
        WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
        // If AfxWndProc were stored as its own predecessor, DefWindowProc would call back into it
        // for the same message without end.
        if (pfnOld != AfxWndProc)
            *pWnd->GetSuperWndProcAddr() = pfnOld;
    }
    return CallNextHookEx(t_hhkCreate, nCode, wParam, lParam);
}

// The macros keep the sign of each half. With lParam 0x0014FFF6 the point is (-10, 20); unsigned
// halves would give x as 65526. Negative values do occur, as on a monitor left of the main one.
CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

} // namespace

// Calls nest and must be paired with AfxUnhookWindowCreate on the same thread, since the frames
// and the waiting object are thread data.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    // The new frame reads the old t_pWndInit and the old chain head before either is overwritten,
    // so this line must come before the next.
    t_pHookFrame = new HookFrame{pWnd, t_pWndInit, t_pHookFrame};
    t_pWndInit = pWnd;
    if (!t_hhkCreate)
        t_hhkCreate = ::SetWindowsHookEx(WH_CBT, CreateHook, NULL, ::GetCurrentThreadId());
}

// Pops one frame and says whether a window took the object. CreateHook clears t_pWndInit when it
// attaches, so finding the object still waiting means that no window was made for it.
BOOL AFXAPI AfxUnhookWindowCreate()
{
    if (!t_pHookFrame)
        return FALSE;
    // Copied out because the frame is deleted before its fields are used.
    HookFrame f = *t_pHookFrame;
    delete t_pHookFrame;
    t_pHookFrame = f.pOuter;
    BOOL bAttached = t_pWndInit != f.pWnd;
    // Covers a caller that hooks for an object and then calls its CreateEx, which hooks for the
    // same one. The inner frame then has pOldInit equal to pWnd. Putting it back would offer an
    // object that already has a window to the next window made, so NULL is put back instead.
    t_pWndInit = f.pOldInit == f.pWnd ? NULL : f.pOldInit;
    // The hook goes with the outermost frame. Removing it earlier would leave an outer creation
    // without its hook.
    if (!t_pHookFrame && t_hhkCreate) {
        ::UnhookWindowsHookEx(t_hhkCreate);
        t_hhkCreate = NULL;
    }
    return bAttached;
}

HWND CWnd::GetSafeHwnd() const
{
    // A compiler may assume that this is not NULL and drop a plain test. Reading the pointer
    // through a volatile variable makes it keep the test.
    const void* volatile p = this;   // callers rely on a NULL window giving NULL
    return p ? m_hWnd : NULL;
}

// The handle of a window object that may be NULL, for the calls below.
static HWND SafeHwnd(const CWnd* pWnd) { return pWnd ? pWnd->m_hWnd : NULL; }

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// CWnd's own table: the reflecting defaults and the framework's end of a window.
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }
// A search starts at the most derived class's map and comes here last but for CCmdTarget, so an
// entry in a derived class hides the one here. A derived handler that replaces a reflecting one
// must call the CWnd version if controls are still to get their messages. The AfxSig_end entry
// stops FindEntry; without it the search would run past the table.
const AFX_MSGMAP* PASCAL CWnd::GetThisMessageMap()
{
    typedef CWnd ThisClass;
    AFX_MSGMAP_CASTS_BEGIN
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
        ON_WM_NCDESTROY()
        ON_WM_CTLCOLOR()
        ON_WM_HSCROLL()
        ON_WM_VSCROLL()
        ON_WM_DRAWITEM()
        ON_WM_MEASUREITEM()
        {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    AFX_MSGMAP_CASTS_END
    static const AFX_MSGMAP messageMap = {&CCmdTarget::GetThisMessageMap, &_messageEntries[0]};
    return &messageMap;
}

// These carry a special HWND value in place of a window's handle, for use as SetWindowPos's first
// argument. They are not in the permanent map, so their destructors leave the handle alone.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0) {}
// Takes the handle without entering the permanent map, so the object does not receive the window's
// messages and does not destroy the window when it dies. FromHandle's temporary objects are made
// this way.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0) {}

// The window is destroyed only if the permanent map names this very object, so a temporary object
// for the same handle can go without harm to the window. The derived parts are already gone here:
// virtual calls made while the window dies reach CWnd's versions, and a derived class that needs
// its own handlers at the end must destroy the window earlier.
CWnd::~CWnd()
{
    if (m_hWnd && PermanentMap().count(m_hWnd) && PermanentMap()[m_hWnd] == this) {
        // A window outliving its object would call a dead object: destroy it, as the framework does.
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        // OnNcDestroy normally clears m_hWnd during the call above. This removes the map entry
        // when that did not happen, for instance because the window was already gone.
        if (m_hWnd)
            Detach();
    }
}

// Finds only objects joined to their window by Attach and makes none, so NULL means that the
// window has no lasting CWnd.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? NULL : it->second;
}

// Gives NULL for a NULL handle and otherwise an object, made on the spot if need be. A caller must
// not keep the pointer beyond the current message, because DeleteTempMap may delete a temporary
// one. The permanent map is asked first, so once Attach has run, the real object is found and no
// longer the temporary one.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return NULL;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    // A reference to the map's slot: operator[] adds a NULL entry for a new handle, and the
    // assignment below fills it without a second search.
    CWnd*& pTemp = TemporaryMap()[hWnd];
    if (!pTemp) {
        pTemp = new CWnd(hWnd);
        pTemp->m_nFlags |= WF_TEMPORARY;
    }
    return pTemp;
}

// Every temporary pointer handed out by FromHandle is dead after this, so it must not run while a
// handler still uses one.
void PASCAL CWnd::DeleteTempMap()
{
    // The map is emptied by the swap before the deletions start, so a FromHandle call made during
    // them adds to a fresh map and does not disturb this loop.
    std::map<HWND, CWnd*> m;
    m.swap(TemporaryMap());
    for (auto& p : m) {
        // The object was just a view of the handle: with NULL in it the destructor skips its
        // window clean-up.
        p.second->m_hWnd = NULL;
        delete p.second;
    }
}

// Fails for NULL and for a handle that already has a permanent object, even this one. One window
// thus has at most one permanent object.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || FromHandlePermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    PermanentMap()[hWndNew] = this;
    auto it = TemporaryMap().find(hWndNew);
    if (it != TemporaryMap().end()) {
        // A temporary object made earlier stays valid until idle time, but points nowhere.
        it->second->m_hWnd = hWndNew;
    }
    return TRUE;
}

// Parts object and window without destroying the window, and returns the handle to the caller. The
// entry is erased only if it names this object, so calling this on a temporary object leaves the
// permanent one in place.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        auto it = PermanentMap().find(hWnd);
        if (it != PermanentMap().end() && it->second == this)
            PermanentMap().erase(it);
    }
    m_hWnd = NULL;
    return hWnd;
}

// Takes over a window that exists already, where CreateHook does it for one being made. The steps
// follow the same order: attach, PreSubclassWindow, then the procedure. It fails if the handle is
// no window or has a permanent object.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    // The old procedure is what DefWindowProc calls for messages left unhandled. A window that
    // already runs AfxWndProc keeps m_pfnSuper as it was, as a self-reference would recurse
    // without end.
    if (pfnOld != AfxWndProc)
        m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWnd = ::GetDlgItem(SafeHwnd(pParent), (int)nID);
    return hWnd ? SubclassWindow(hWnd) : FALSE;
}

// Without a stored procedure the window keeps AfxWndProc, which passes its messages to
// ::DefWindowProc once Detach has removed the object.
HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

// ---- creation ----------------------------------------------------------------------------------------
LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One class per combination, named after it as the framework does.
    static char s_szName[4][64];
    static int s_nNext;
    // Four buffers are used in turn: calls 0 to 3 fill slots 0 to 3 and call 4 writes over slot 0.
    // The returned name must be used or copied before four more calls are made.
    char* pszName = s_szName[s_nNext++ & 3];
    // The same arguments give the same name, so the look-up below finds the class made for them
    // earlier and it is registered once.
    wsprintf(pszName, "Afx:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), nClassStyle, (void*)hCursor,
             (void*)hbrBackground, (void*)hIcon);
    WNDCLASS wc;
    if (::GetClassInfo(AfxGetInstanceHandle(), pszName, &wc))
        return pszName;
    wc = WNDCLASS();
    wc.style = nClassStyle;
    // The class itself has no framework procedure. CreateHook puts AfxWndProc into each window
    // made through CreateEx, and ::DefWindowProc then becomes that window's m_pfnSuper.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = pszName;
    ::RegisterClass(&wc);
    return pszName;
}

static void RegisterDefaultClass()
{
    WNDCLASS wc;
    if (::GetClassInfo(AfxGetInstanceHandle(), AFX_WND, &wc))
        return;
    wc = WNDCLASS();
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = AFX_WND;
    ::RegisterClass(&wc);
}

// A derived class may change cs here before the window is made, or return FALSE to stop CreateEx.
// An override that sets no class name must call this version, which supplies the default class.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        RegisterDefaultClass();
        cs.lpszClass = AFX_WND;
    }
    return TRUE;
}

// The other CreateEx and Create end here. The object is joined to its window by CreateHook during
// ::CreateWindowEx, so handlers for WM_NCCREATE and WM_CREATE already run on it before this
// returns.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // No window will come, so no WM_NCDESTROY either. Calling PostNcDestroy here lets a class
        // that deletes itself there do so now; the object may be gone when the caller sees FALSE.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    if (!hWnd) {
        // Drops a handle that the hook attached but that is no longer a window. Left in the map,
        // it would lead a later window with the same handle value to this object.
        if (m_hWnd && !::IsWindow(m_hWnd))
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The rectangle is in edges and the call below wants sizes: left 10 and right 110 give a width
    // of 100. For a child window the menu argument carries the control's id.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, SafeHwnd(pParentWnd), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, (LPVOID)pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// The last message a window gets, and the point where object and window part. The order matters:
// Default needs m_hWnd and m_pfnSuper, Detach clears the handle, and PostNcDestroy comes last
// because an override may delete the object.
void CWnd::OnNcDestroy()
{
    CWinThread* pThread = AfxGetThread();
    // Cleared first, so that code running during the rest of the clean-up does not find a dying
    // main window.
    if (pThread && pThread->m_pMainWnd == this) {
        // The end of the main window is the end of the program's loop.
        pThread->m_pMainWnd = NULL;
        AfxPostQuitMessage(0);
    }
    Default();
    if (m_pfnSuper && ::IsWindow(m_hWnd))
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    Detach();
    // Nothing may touch a member after this call. OnWndMsg, WindowProc and AfxCallWndProc keep to
    // that: on the way back they use just their locals and the thread's data.
    PostNcDestroy();
}

// ---- the window procedure ------------------------------------------------------------------------------
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Sent messages can still arrive after Detach, or before an object is attached. They have no
    // CWnd to go to and get the system's default treatment.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Messages nest. If a WM_SIZE handler sends WM_SETTEXT to another window and then calls
    // Default(), the default must get WM_SIZE again and not WM_SETTEXT. So the outer message is
    // saved here and put back after the inner call.
    MSG saved = t_lastMsg;
    t_lastMsg.hwnd = hWnd;
    t_lastMsg.message = nMsg;
    t_lastMsg.wParam = wParam;
    t_lastMsg.lParam = lParam;
    LRESULT r = pWnd->WindowProc(nMsg, wParam, lParam);
    t_lastMsg = saved;
    return r;
}

// The pointer is to the thread's own record, which the next message overwrites: copy it to keep
// it. Time and position come from the last message taken off the queue, so for a sent message they
// are not its own.
const MSG* PASCAL CWnd::GetCurrentMessage()
{
    t_lastMsg.time = (DWORD)::GetMessageTime();
    DWORD dwPos = ::GetMessagePos();
    t_lastMsg.pt = CPoint(GET_X_LPARAM(dwPos), GET_Y_LPARAM(dwPos));
    return &t_lastMsg;
}

// The route of a message: the message map first through OnWndMsg, and DefWindowProc if nobody
// handled it.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// For a subclassed control m_pfnSuper is the control's own procedure, so unhandled messages keep
// its normal behaviour. ::CallWindowProc is needed because the stored value may be a handle for
// ANSI and Unicode conversion and no plain function address.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Sends on the message as it arrived, from t_lastMsg. A handler that changes its own parameters
// does not change what the default sees; to pass other values it must call DefWindowProc itself.
LRESULT CWnd::Default()
{
    return DefWindowProc(t_lastMsg.message, t_lastMsg.wParam, t_lastMsg.lParam);
}

// Returns TRUE if the message was handled, with its result in *pResult. On FALSE the caller still
// has to give it to the default. Commands and notifications branch off first, since they are
// looked up by code and control id as well.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }
    UINT nCtlColor = 0;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The seven colour messages share one handler, told apart by a type from 0 to 6:
        // WM_CTLCOLORSTATIC is 0x138 and WM_CTLCOLORMSGBOX 0x132, so a static control gives 6.
        // Only the local message number changes; t_lastMsg keeps the original, which Default and
        // the reflection need.
        nCtlColor = message - WM_CTLCOLORMSGBOX;
        message = WM_CTLCOLOR;
    }
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
    // Item messages go to the control only when the parent has no entry for them, so a parent's
    // own handler comes first.
    if (!pEntry)
        return ReflectOwnerItem(message, wParam, lParam, pResult);
    MessageMapFunctions mmf;
    mmf.pfn = pEntry->pfn;
    // In an entry for a registered message nSig is the address of the variable with the message
    // number, as FindEntry reads it, and not a signature. Such handlers take wParam and lParam
    // unchanged, so their signature is set here.
    UINT_PTR nSig = pEntry->nMessage == 0xC000 ? (UINT_PTR)AfxSig_lwl : pEntry->nSig;
    // The signature decides how wParam and lParam are unpacked and which member of the union is
    // called. It must fit the handler's real parameters, because the compiler no longer checks
    // them at this point. Handlers without a return value leave lResult at 0 unless their case
    // sets it.
    switch (nSig) {
    case AfxSig_vv:
        (this->*mmf.pfn_vv)();
        break;
    case AfxSig_bv:
        lResult = (this->*mmf.pfn_bv)();
        break;
    case AfxSig_uv:
        lResult = (this->*mmf.pfn_uv)();
        break;
    case AfxSig_is:
        lResult = (this->*mmf.pfn_is)((LPCREATESTRUCT)lParam);
        break;
    case AfxSig_bD:
        lResult = (this->*mmf.pfn_bD)(CDC::FromHandle((HDC)wParam));
        break;
    case AfxSig_vD:
        (this->*mmf.pfn_vD)(CDC::FromHandle((HDC)wParam));
        break;
    case AfxSig_vwii:
        (this->*mmf.pfn_vwii)((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    case AfxSig_vii:
        (this->*mmf.pfn_vii)((short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    // WM_CAPTURECHANGED carries its window in lParam, while the other messages with this signature
    // have it in wParam.
    case AfxSig_vW:
        (this->*mmf.pfn_vW)(CWnd::FromHandle(message == WM_CAPTURECHANGED ? (HWND)lParam : (HWND)wParam));
        break;
    case AfxSig_vwww:
        (this->*mmf.pfn_vwww)((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vwp:
        (this->*mmf.pfn_vwp)((UINT)wParam, PointOf(lParam));
        break;
    case AfxSig_vwwp:
        (this->*mmf.pfn_vwwp)(LOWORD(wParam), HIWORD(wParam), PointOf(lParam));
        lResult = TRUE;
        break;
    case AfxSig_bwsp:
        lResult = (this->*mmf.pfn_bwsp)(LOWORD(wParam), (short)HIWORD(wParam), PointOf(lParam));
        break;
    // The hit-test code is signed, since HTERROR is -2; the message number beside it is not.
    case AfxSig_bWww:
        lResult = (this->*mmf.pfn_bWww)(CWnd::FromHandle((HWND)wParam), (short)LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_iWww:
        lResult = (this->*mmf.pfn_iWww)(CWnd::FromHandle((HWND)wParam), (short)LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vt:
        (this->*mmf.pfn_vt)((UINT_PTR)wParam);
        break;
    case AfxSig_hDWw:
        lResult = (LRESULT)(this->*mmf.pfn_hDWw)(CDC::FromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam),
                                                 nCtlColor);
        break;
    // The reflected form of a colour message. lParam points to the structure ReflectChildNotify
    // builds on its stack, so a handler must not keep the pointer.
    case AfxSig_hDw: {
        AFX_CTLCOLOR* pCtl = (AFX_CTLCOLOR*)lParam;
        lResult = (LRESULT)(this->*mmf.pfn_hDw)(CDC::FromHandle(pCtl->hDC), pCtl->nCtlType);
        break;
    }
    case AfxSig_vwwW:
        (this->*mmf.pfn_vwwW)(LOWORD(wParam), HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam));
        break;
    case AfxSig_vww:
        (this->*mmf.pfn_vww)(LOWORD(wParam), HIWORD(wParam));
        break;
    case AfxSig_vOWNER:
        (this->*mmf.pfn_vOWNER)((int)wParam, (void*)lParam);
        lResult = TRUE;
        break;
    case AfxSig_vs:
        (this->*mmf.pfn_vs)((void*)lParam);
        lResult = TRUE;
        break;
    case AfxSig_vbh:
        (this->*mmf.pfn_vbh)((BOOL)wParam, (DWORD)lParam);
        break;
    case AfxSig_vwWb:
        (this->*mmf.pfn_vwWb)(LOWORD(wParam), CWnd::FromHandle((HWND)lParam), (BOOL)HIWORD(wParam));
        break;
    case AfxSig_vbw:
        (this->*mmf.pfn_vbw)((BOOL)wParam, (UINT)lParam);
        break;
    case AfxSig_vb:
        (this->*mmf.pfn_vb)((BOOL)wParam);
        break;
    case AfxSig_vPOS:
        (this->*mmf.pfn_vPOS)((WINDOWPOS*)lParam);
        break;
    case AfxSig_lp:
        lResult = (this->*mmf.pfn_lp)(PointOf(lParam));
        break;
    case AfxSig_vWp:
        (this->*mmf.pfn_vWp)(CWnd::FromHandle((HWND)wParam), PointOf(lParam));
        break;
    case AfxSig_vwl:
        (this->*mmf.pfn_vwl)((UINT)wParam, lParam);
        break;
    case AfxSig_vMMI:
        (this->*mmf.pfn_vMMI)((MINMAXINFO*)lParam);
        break;
    case AfxSig_vbNCS:
        (this->*mmf.pfn_vbNCS)((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam);
        break;
    case AfxSig_viSS:
        (this->*mmf.pfn_viSS)((int)wParam, (LPSTYLESTRUCT)lParam);
        break;
    case AfxSig_lwl:
        lResult = (this->*mmf.pfn_lwl)(wParam, lParam);
        break;
    default:
        return FALSE;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

// lParam is the control's handle, or NULL for a menu item or an accelerator key, which have no
// control to reflect to.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    // A control's notification goes back to the control first.
    if (hWndCtrl && ReflectLastMsg(hWndCtrl))
        return TRUE;
    // Code and message travel in one number. An edit control's EN_CHANGE, 0x300, under WM_COMMAND,
    // 0x111, becomes 0x01110300, and OnCmdMsg splits it again into high and low word.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_COMMAND), NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (ReflectLastMsg(pNMHDR->hwndFrom, pResult))
        return TRUE;
    // OnCmdMsg reads this through an untyped pointer: the header pointer must come first, as it is
    // read for the notification code, and the result pointer second. The structures there and in
    // ReflectChildNotify must keep the same layout.
    struct {
        NMHDR* pNMHDR;
        LRESULT* pResult;
    } args = {pNMHDR, pResult};
    // The code half stays 0, because notification codes are 32-bit numbers, often negative, and do
    // not fit in it. OnCmdMsg takes the code from the header.
    return OnCmdMsg((UINT)pNMHDR->idFrom, MAKELONG(0, WM_NOTIFY), &args, NULL);
}

// Offers the parent's current message to the control it came from. It reads t_lastMsg, so it must
// be called while the parent is still handling that message. A control without a permanent object
// gives FALSE, and the parent goes on itself.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd ? pWnd->SendChildNotifyLastMsg(pResult) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    return OnChildNotify(t_lastMsg.message, t_lastMsg.wParam, t_lastMsg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the control's object with the parent's message. WM_REFLECT_BASE is added to the number
// so that the control's map can tell a message returned by its parent from one of its own.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // If the control has no entry, OnWndMsg tries ReflectOwnerItem with the raised number.
        // That matches none of its cases, so the message is not reflected a second time.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // Looked up with id 0: the control is answering for itself, so its id in the parent does
        // not matter.
        if (OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        // The handler writes its result through the pointer, so there must be a place for it even
        // when the caller wants none.
        LRESULT lDummy = 0;
        struct {
            NMHDR* pNMHDR;
            LRESULT* pResult;
        } args = {(NMHDR*)lParam, pResult ? pResult : &lDummy};
        // A handler with the AfxSig_bnotify signature can return FALSE, and then the parent's own
        // map gets the notification too. One with AfxSig_notify ends the search.
        return OnCmdMsg(0, MAKELONG(0, WM_REFLECT_BASE + WM_NOTIFY), &args, NULL);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            AFX_CTLCOLOR ctl = {m_hWnd, (HDC)wParam, message - WM_CTLCOLORMSGBOX};
            LRESULT lResult = 0;
            // A NULL brush counts as no answer, so the parent gets to choose the colours.
            if (!OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, &lResult) || !lResult)
                return FALSE;
            if (pResult)
                *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Lets the message's window and then each parent look at a message before it is dispatched, up to
// and including hWndStop; the first TRUE ends the walk. ::GetParent also gives the owner of a
// popup, so the walk can pass from a dialog to its owner. A thread message has a NULL window and
// gives FALSE at once.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // bOnlyPerm holds back the message, not the descent below: a child with a CWnd is still
        // reached when the window between has none.
        if (!bOnlyPerm || FromHandlePermanent(h))
            ::SendMessage(h, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(h))
            CWnd::FromHandle(h)->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// ---- modal loops ----------------------------------------------------------------------------------------
int CWnd::RunModalLoop(DWORD dwFlags)
{
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    // Kept in a local because Detach sets m_hWnd to NULL when the window dies, and the loop still
    // has to ask about the old handle.
    HWND hWnd = m_hWnd;
    MSG msg;
    bool bIdle = true;
    // Shown when the queue first runs dry, and only then: a window its program hides later stays
    // hidden.
    bool bShowOnIdle = (dwFlags & MLF_SHOWONIDLE) != 0;
    for (;;) {
        // PM_NOREMOVE only looks, leaving the message for AfxPumpMessage. Once the queue is empty
        // and bIdle is false, the pump below waits for the next message, so the loop does not
        // spin.
        while (bIdle && !::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (bShowOnIdle && ::IsWindow(hWnd) && !(GetStyle() & WS_VISIBLE)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
            }
            bShowOnIdle = false;
            bIdle = false;
        }
        do {
            if (!AfxPumpMessage()) {
                // WM_QUIT ends this loop and stays for the outer one.
                AfxPostQuitMessage((int)AfxGetCurrentMessage()->wParam);
                m_nFlags &= ~WF_MODALLOOP;
                return -1;
            }
            // Tested after each message and not just when the queue is empty, so that messages
            // still waiting are left to the outer loop.
            if (!ContinueModal() || !::IsWindow(hWnd))
                goto done;
        } while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE));
        bIdle = true;
    }
done:
    m_nFlags &= ~WF_MODALLOOP;
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult)
{
    // Stored before the flag is cleared, as RunModalLoop returns this value once it sees the flag
    // down.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        // RunModalLoop tests the flag after a message has been pumped. If this call comes from a
        // sent message, the pump may still be waiting for a posted one, so an empty message is
        // posted. It goes to the calling thread's queue, so the call must be made on the loop's
        // thread.
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessage(NULL, WM_NULL, 0, 0);   // wake the loop
    }
}

// ---- wrappers ----------------------------------------------------------------------------------------------
DWORD CWnd::GetStyle() const { return (DWORD)::GetWindowLong(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)::GetWindowLong(m_hWnd, GWL_EXSTYLE); }

// Returns TRUE only if the bits differ from before; with no change nothing is set and nFlags is
// ignored.
static BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = (DWORD)::GetWindowLong(hWnd, nIndex);
    // Bits are removed first and added second, so a bit in both ends up set. From 5, removing 4
    // and adding 2 gives 3.
    DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNew)
        return FALSE;
    ::SetWindowLong(hWnd, nIndex, (LONG)dwNew);
    // Windows keeps some style data, such as the frame, until SetWindowPos is told to renew it. A
    // caller passes SWP_FRAMECHANGED for that; the fixed flags keep size, place, order and
    // activation as they are.
    if (nFlags)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return (int)::SetWindowLong(m_hWnd, GWL_ID, nID); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, SafeHwnd(pWndNewParent))); }

// Climbs while the window is a child, and so ends at the first window that is not one. A window
// that is no child gives itself.
CWnd* CWnd::GetParentOwner() const
{
    HWND hWnd = m_hWnd;
    HWND hParent;
    while ((::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) && (hParent = ::GetParent(hWnd)) != NULL)
        hWnd = hParent;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelParent() const
{
    // With no window GetParentOwner gives NULL, GetSafeHwnd turns that into a NULL handle, and the
    // result is NULL. From there the loop follows owners, so a dialog owned by the main frame
    // leads to that frame.
    HWND hWnd = GetParentOwner()->GetSafeHwnd();
    HWND hOwner;
    while ((hOwner = ::GetWindow(hWnd, GW_OWNER)) != NULL)
        hWnd = hOwner;
    return FromHandle(hWnd);
}

// A child window has no owner in the system's sense, so its parent stands in.
CWnd* CWnd::GetOwner() const
{
    HWND h = ::GetWindow(m_hWnd, GW_OWNER);
    return h ? FromHandle(h) : GetParent();
}

// The owner is the top-level window of the one given: a control named as a tool tip's owner must
// not be offered the activation when the tip hides.
void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    HWND hwndOwner = SafeHwnd(pOwnerWnd);
    // By the child chain, as the modal dialog finds its owner (GetAncestor came with Windows 98
    // and 2000).
    while (hwndOwner && (::GetWindowLong(hwndOwner, GWL_STYLE) & WS_CHILD))
        hwndOwner = ::GetParent(hwndOwner);
    ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)hwndOwner);
}
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, SafeHwnd(pWnd)); }
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* PASCAL CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* PASCAL CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* PASCAL CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* PASCAL CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* PASCAL CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                 bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // The framework's wndTop, wndBottom, ... are CWnd objects whose handles are the HWND_ values.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : NULL, x, y, cx, cy, nFlags);
}
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// Centres on the given window, else on the parent of a child or the owner of a top-level window.
// If there is none, or it is hidden or minimised, the screen is used.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    CRect rcCenter;
    HWND hWndCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : NULL;
    if (!hWndCenter)
        hWndCenter = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect rcScreen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (hWndCenter && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter))
        ::GetWindowRect(hWndCenter, &rcCenter);
    else
        rcCenter = rcScreen;
    // The centre less half the size: edges 100 and 500 have their centre at 300, and a window 200
    // wide is placed at 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - rcWnd.Width() / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - rcWnd.Height() / 2;
    if (!(GetStyle() & WS_CHILD)) {
        // Keep a top-level window on the screen.
        if (x + rcWnd.Width() > rcScreen.right)
            x = rcScreen.right - rcWnd.Width();
        // The left and top tests come last so that they win for a window larger than the screen.
        // 1200 wide on a screen of 1024, the right edge first gives -176 and this then gives 0,
        // which keeps the title bar in reach.
        if (x < rcScreen.left)
            x = rcScreen.left;
        if (y + rcWnd.Height() > rcScreen.bottom)
            y = rcScreen.bottom - rcWnd.Height();
        if (y < rcScreen.top)
            y = rcScreen.top;
    } else {
        // The position was worked out in screen coordinates, but a child is placed in those of its
        // parent's client area.
        POINT pt = {x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &pt);
        x = pt.x;
        y = pt.y;
    }
    SetWindowPos(NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// A RECT is four numbers in the order left, top, right, bottom, so it can be converted as two
// points, the upper left and the lower right corner.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, SafeHwnd(pwndTo), lpPoint, nCount);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, SafeHwnd(pwndTo), (LPPOINT)lpRect, 2);
}
// After a successful call the system owns the region: the caller must not use or delete the handle
// any more.
int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
int CWnd::GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}
// The buffer holds one character more than the length, for the terminating zero. The reported
// length may exceed the text really copied, so ReleaseBuffer without a count finds the end by that
// zero.
void CWnd::GetWindowText(CString& rString) const
{
    int n = ::GetWindowTextLength(m_hWnd);
    char* p = rString.GetBuffer(n + 1);
    ::GetWindowText(m_hWnd, p, n + 1);
    rString.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
// The window uses the caller's font and makes no copy, so the font must live as long as the window
// draws with it. NULL brings back the system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)(pFont ? pFont->m_hObject : NULL), bRedraw);
}
CFont* CWnd::GetFont() const
{
    HFONT h = (HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0);
    return h ? CFont::FromHandle(h) : NULL;
}
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) { return (HICON)::SendMessage(m_hWnd, WM_SETICON, bBigIcon, (LPARAM)hIcon); }
HICON CWnd::GetIcon(BOOL bBigIcon) const { return (HICON)::SendMessage(m_hWnd, WM_GETICON, bBigIcon, 0); }
BOOL CWnd::SetWindowContextHelpId(DWORD dwContextHelpId) { return ::SetWindowContextHelpId(m_hWnd, dwContextHelpId); }
DWORD CWnd::GetWindowContextHelpId() const { return ::GetWindowContextHelpId(m_hWnd); }

// Each device context got here or from GetWindowDC must be given back with ReleaseDC; one from
// BeginPaint ends with EndPaint instead.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, pDC ? pDC->m_hDC : NULL); }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) { ::InvalidateRgn(m_hWnd, (HRGN)(pRgn ? pRgn->m_hObject : NULL), bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::ValidateRgn(CRgn* pRgn) { ::ValidateRgn(m_hWnd, (HRGN)(pRgn ? pRgn->m_hObject : NULL)); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? (HRGN)prgnUpdate->m_hObject : NULL, flags);
}
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase) { return ::GetUpdateRgn(m_hWnd, (HRGN)(pRgn ? pRgn->m_hObject : NULL), bErase); }
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags)
{
    return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                            prgnUpdate ? (HRGN)prgnUpdate->m_hObject : NULL, lpRectUpdate, flags);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, NULL, nWidth, nHeight); }
void CWnd::CreateGrayCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, (HBITMAP)1, nWidth, nHeight); }
void CWnd::CreateCaret(CBitmap* pBitmap) { ::CreateCaret(m_hWnd, (HBITMAP)(pBitmap ? pBitmap->m_hObject : NULL), 0, 0); }
void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
void PASCAL CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }
CPoint PASCAL CWnd::GetCaretPos()
{
    CPoint pt;
    ::GetCaretPos(&pt);
    return pt;
}

// ---- default handlers -----------------------------------------------------------------------------------------
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// The handlers from here on ignore their parameters and call Default(), which repeats the message
// from t_lastMsg. A derived handler that calls its base version therefore gets the original
// message passed on, whatever values it hands over.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnIconEraseBkgnd(CDC*) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return (BOOL)Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnXButtonDown(UINT, UINT, CPoint) { Default(); }
void CWnd::OnXButtonUp(UINT, UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }

// The parent's defaults hand these to the control that sent them.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    // Read only after TRUE, and the colour branch of ReflectChildNotify stores the brush before it
    // returns that.
    LRESULT lResult;
    if (pWnd && pWnd->SendChildNotifyLastMsg(&lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A window's own scroll bar sends no handle, so the pointer is NULL and there is no control to
    // reflect to.
    if (pScrollBar && ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(((CWnd*)pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct) {
        // The control is found by its id: it may not have a handle the parent knows yet.
        HWND hWndCtl = ::GetDlgItem(m_hWnd, (int)lpMeasureItemStruct->CtlID);
        if (hWndCtl && ReflectLastMsg(hWndCtl))
            return;
    }
    Default();
}

// The owner's default for a list's item callbacks: the control that sent them answers.
BOOL CWnd::ReflectOwnerItem(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    // The handle sits in a structure for the compare and delete messages and directly in lParam
    // for the two key messages. If it is NULL or the control does not answer, FALSE sends the
    // message on to the default procedure.
    HWND hWndCtl = NULL;
    switch (message) {
    case WM_COMPAREITEM:
        hWndCtl = lParam ? ((LPCOMPAREITEMSTRUCT)lParam)->hwndItem : NULL;
        break;
    case WM_DELETEITEM:
        hWndCtl = lParam ? ((LPDELETEITEMSTRUCT)lParam)->hwndItem : NULL;
        break;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        hWndCtl = (HWND)lParam;
        break;
    default:
        return FALSE;
    }
    return hWndCtl && ReflectLastMsg(hWndCtl, pResult);
}

// Does nothing unless overridden. ReflectChildNotify takes a NULL brush as no answer.
HBRUSH CWnd::CtlColor(CDC*, UINT) { return NULL; }
void CWnd::HScroll(UINT, UINT) {}
void CWnd::VScroll(UINT, UINT) {}
void CWnd::DrawItem(LPDRAWITEMSTRUCT) {}
void CWnd::MeasureItem(LPMEASUREITEMSTRUCT) {}

// ---- the thread's loop -------------------------------------------------------------------------------------------
void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL AFXAPI AfxInternalPreTranslateMessage(MSG* pMsg)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    // Without a main window the stop handle is NULL, and the walk goes on until a window has no
    // parent.
    if (CWnd::WalkPreTranslateTree(SafeHwnd(pMainWnd), pMsg))
        return TRUE;
    // A modeless window outside the main window's tree still gives the main window its chance.
    if (pMainWnd && pMsg->hwnd) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        // If the chain of parents and owners ends at the main window, the walk above has normally
        // asked it already, and this test avoids asking twice. Comparing pointers works because
        // FromHandle gives the permanent object whenever there is one.
        if (pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}
