// The message queue: sending, posting, retrieval in Windows' order (posted, input, quit, paint,
// timers), waiting on the host clock, hooks, timers and the default window procedure.
#include "controls/ctl_common.h"
#include "dialog/dialog_state.h"
#include "wnd_state.h"

#include <host_clock.h>
#include <host_display.h>
#include <host_input.h>
#include <host_script.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <cstring>

namespace wnd {

LRESULT DefNcCalcSize(HWND hwnd, LPARAM lParam);
LRESULT DefNcHitTest(HWND hwnd, LPARAM lParam);
LRESULT DefText(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void    DefPosChanging(HWND hwnd, WINDOWPOS* pwp);
void    DefPosChanged(HWND hwnd, const WINDOWPOS* pwp);
LRESULT DefPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled);
LRESULT DefInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled);
bool    ComposeForHost(host::Pixels* pOut);

namespace {

std::thread::id g_uiThread = std::this_thread::get_id();   // the thread that starts the program
std::mutex g_waitMutex;

// A message another thread sends: the UI thread runs it when it next looks at its queue, and the
// sender waits for the result, as on Windows.
struct CrossSend {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool bDone = false;
};
std::mutex g_sendMutex;
std::condition_variable g_sendDone;
std::deque<CrossSend*> g_sends;

void RunCrossSends()
{
    for (;;) {
        CrossSend* p;
        {
            std::lock_guard<std::mutex> lock(g_sendMutex);
            if (g_sends.empty())
                return;
            p = g_sends.front();
            g_sends.pop_front();
        }
        LRESULT r = Send(p->hwnd, p->msg, p->wParam, p->lParam);
        {
            std::lock_guard<std::mutex> lock(g_sendMutex);
            p->result = r;
            p->bDone = true;
        }
        g_sendDone.notify_all();
    }
}
std::condition_variable g_wake;
bool g_bWoken = false;

void Wake()
{
    {
        std::lock_guard<std::mutex> lock(g_waitMutex);
        g_bWoken = true;
    }
    g_wake.notify_all();
}

void QuitFromHost(int nCode) { PostQuitMessage(nCode); }

void CloseFromHost(bool bWindowMenu)
{
    HWND hwnd = S().hwndActive;
    if (!hwnd && !S().pDesktop->children.empty())
        hwnd = S().pDesktop->children.front()->hwnd;
    if (hwnd && bWindowMenu)
        PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (hwnd)
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    else
        PostQuitMessage(0);
}

LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

State* Start()
{
    State* s = new State;
    auto c = std::make_unique<WndClass>();
    c->strName = "#32769";
    c->atom = 32769;
    c->pfnProc = DesktopProc;
    auto d = std::make_unique<Window>();
    d->hwnd = (HWND)(uintptr_t)0x10010;
    d->pClass = c.get();
    d->pfnProc = DesktopProc;
    d->dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    s->pDesktop = d.release();
    c->nWindows = 1;
    s->classes["#32769"] = std::move(c);
    s->ptCursor = POINT{0, 0};
    return s;
}

bool MatchesFilter(const MSG& m, HWND hwndFilter, UINT uMin, UINT uMax)
{
    if (uMin || uMax) {
        if (m.message < uMin || m.message > uMax)
            return false;
    }
    if (hwndFilter == (HWND)(LONG_PTR)-1)
        return m.hwnd == nullptr;
    if (hwndFilter && m.hwnd != hwndFilter && !IsChild(hwndFilter, m.hwnd))
        return false;
    return true;
}

bool TakePosted(MSG& msg, HWND hwndFilter, UINT uMin, UINT uMax, bool bRemove)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mPosted);
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (!MatchesFilter(*it, hwndFilter, uMin, uMax))
            continue;
        msg = *it;
        if (bRemove)
            s.posted.erase(it);
        return true;
    }
    return false;
}

// Whether a timer's WM_TIMER is owed at the time given (the tick count wraps).
bool Due(const Timer& t, DWORD now) { return (LONG)(now - t.dwDue) >= 0; }

Timer* DueTimer(HWND hwndFilter, UINT uMin, UINT uMax)
{
    State& s = S();
    DWORD now = Now();
    Timer* pBest = nullptr;
    for (Timer& t : s.timers) {
        if (!Due(t, now))
            continue;
        MSG m = {};
        m.hwnd = t.hwnd;
        m.message = WM_TIMER;
        if (!MatchesFilter(m, hwndFilter, uMin, uMax))
            continue;
        if (!pBest || (LONG)(t.dwDue - pBest->dwDue) < 0)
            pBest = &t;
    }
    return pBest;
}

void Stamp(MSG& msg);

bool TakeTimer(MSG& msg, HWND hwndFilter, UINT uMin, UINT uMax, bool bRemove)
{
    Timer* t = DueTimer(hwndFilter, uMin, uMax);
    if (!t)
        return false;
    msg = MSG{};
    msg.hwnd = t->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = t->id;
    msg.lParam = (LPARAM)t->pfnProc;
    t->dwDue = Now() + t->uElapse;   // one pending WM_TIMER per timer, however late
    t->bSeen = false;
    if (!bRemove) {
        // A look that shows it queues it among the posted messages, as on Windows: what is posted
        // after the look comes after it, what was posted before still comes first.
        Stamp(msg);
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mPosted);
        s.posted.push_back(msg);
    }
    return true;
}

// Posted and input messages carry the time and cursor of their making; those made at retrieval
// (timers, paint, quit) take them now.
void Stamp(MSG& msg)
{
    if (msg.time)
        return;
    msg.time = Now();
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST)
        msg.pt = S().ptCursor;
}

bool Retrieve(MSG& msg, HWND hwndFilter, UINT uMin, UINT uMax, UINT uRemove)
{
    State& s = S();
    bool bRemove = (uRemove & PM_REMOVE) != 0;
    if (s.nInProc == 0)
        s.dead.clear();
    RunCrossSends();
    host::PollDisplay();
    DrainHostInput();
    CheckPointerWindow();
    UpdateCaret();
    if (TakePosted(msg, hwndFilter, uMin, uMax, bRemove))
        return true;
    if (RetrieveInput(msg, hwndFilter, uMin, uMax, bRemove))
        return true;
    // Input that went nowhere may have posted something (WM_MOUSELEAVE).
    if (TakePosted(msg, hwndFilter, uMin, uMax, bRemove))
        return true;
    if (s.bQuit) {
        msg = MSG{};
        msg.message = WM_QUIT;
        msg.wParam = (WPARAM)s.nQuitCode;
        if (bRemove)
            s.bQuit = false;
        return true;
    }
    if (FindPaintWindow(hwndFilter, msg) && MatchesFilter(msg, hwndFilter, uMin, uMax))
        return true;
    if (TakeTimer(msg, hwndFilter, uMin, uMax, bRemove))
        return true;
    return false;
}

bool NextTimerDue(DWORD& dwDue)
{
    bool bAny = false;
    DWORD now = Now();
    for (const Timer& t : S().timers) {
        if (!bAny || (LONG)(t.dwDue - dwDue) < 0)
            dwDue = t.dwDue;
        bAny = true;
    }
    if (bAny && (LONG)(dwDue - now) < 0)
        dwDue = now;
    return bAny;
}

// Nothing to retrieve: let time pass. On the virtual clock the script goes first, then the next
// timer; on the real clock the thread sleeps until input, a post or the next timer.
void Block()
{
    PresentIfChanged();
    DWORD dwTimer = 0;
    bool bTimer = NextTimerDue(dwTimer);
    if (host::IsVirtualClock()) {
        DWORD dwDeadline;
        if (host::ScriptWaitDeadline(dwDeadline)) {
            if (bTimer && (LONG)(dwTimer - dwDeadline) <= 0)
                host::SetClockMs(std::max<DWORD>(dwTimer, Now()));
            else {
                host::SetClockMs(dwDeadline);
                host::EndScriptWait();
            }
            return;
        }
        if (host::ScriptActive()) {
            if (!host::RunScriptStep())
                host::FailRun("a message loop would block with no script step left");
            return;
        }
        if (bTimer) {
            host::SetClockMs(std::max<DWORD>(dwTimer, Now()));
            return;
        }
        // Only another thread could still post: give it a while of real time.
        std::unique_lock<std::mutex> lock(g_waitMutex);
        if (!g_wake.wait_for(lock, std::chrono::seconds(5), [] { return g_bWoken; }))
            host::FailRun("a message loop would block for ever: no input, no timer, no script step");
        g_bWoken = false;
        return;
    }
    DWORD dwWait = 0x7FFFFFFF;
    if (bTimer)
        dwWait = dwTimer - Now();
    DWORD dwBlink;
    if (NextCaretBlink(dwBlink))
        dwWait = std::min<DWORD>(dwWait, (LONG)(dwBlink - Now()) > 0 ? dwBlink - Now() : 0);
    if (dwWait == 0)
        return;
    if (host::CurrentDisplay() == host::DisplayKind::Sdl) {
        host::WaitDisplay(std::min<DWORD>(dwWait, 20));
        return;
    }
    std::unique_lock<std::mutex> lock(g_waitMutex);
    g_wake.wait_for(lock, std::chrono::milliseconds(dwWait), [] { return g_bWoken; });
    g_bWoken = false;
}

} // namespace

State& S()
{
    static State* s = nullptr;
    if (!s) {
        s = Start();
        host::WindowManagerHooks hooks;
        hooks.pfnCompose = ComposeForHost;
        hooks.pfnQuit = QuitFromHost;
        hooks.pfnClose = CloseFromHost;
        hooks.pfnKeyScan = VkKeyScanA;
        host::RegisterWindowManager(hooks);
        host::SetInputListener(Wake);
        StartPaintHooks();
        ctl::RegisterControlClasses();
        dlg::RegisterDialogClass();
    }
    return *s;
}

DWORD Now() { return host::ClockMs(); }

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = GetQuiet(hwnd);
    if (!w || w->bDead || !w->pfnProc)
        return 0;
    State& s = S();
    s.nInProc++;
    LRESULT r = w->pfnProc(hwnd, msg, wParam, lParam);
    s.nInProc--;
    return r;
}

void PurgeMessages(HWND hwnd)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mPosted);
    s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                   s.posted.end());
}

LRESULT CallHooks(int idHook, int nCode, WPARAM wParam, LPARAM lParam)
{
    State& s = S();
    // The newest hook of the kind runs; it reaches the others through CallNextHookEx.
    for (auto& h : s.hooks)
        if (h->idHook == idHook)
            return h->pfnProc(nCode, wParam, lParam);
    return 0;
}

// ---- timers ------------------------------------------------------------------------------------
void KillWindowTimers(HWND hwnd)
{
    auto& v = S().timers;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), v.end());
}

} // namespace wnd

using namespace wnd;

// ---- sending and posting -------------------------------------------------------------------------
LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> v;
        for (Window* k : S().pDesktop->children)
            v.push_back(k->hwnd);
        for (HWND h : v)
            Send(h, msg, wParam, lParam);
        return 1;
    }
    if (std::this_thread::get_id() != g_uiThread) {
        CrossSend send{hwnd, msg, wParam, lParam};
        {
            std::lock_guard<std::mutex> lock(g_sendMutex);
            g_sends.push_back(&send);
        }
        Wake();
        std::unique_lock<std::mutex> lock(g_sendMutex);
        g_sendDone.wait(lock, [&] { return send.bDone; });
        return send.result;
    }
    if (!Get(hwnd))
        return 0;
    return Send(hwnd, msg, wParam, lParam);
}

// A system message whose parameters point to data (a text, a structure to read or fill) is only
// sent and waited for, never posted: the data may be gone when the message arrives. Windows
// refuses it whatever the parameters hold; WM_DEVICECHANGE carries data from 0x8000 on.
static bool SendOnly(UINT msg, WPARAM wParam)
{
    switch (msg) {
    case WM_CREATE: case WM_NCCREATE: case WM_SETTEXT: case WM_GETTEXT: case WM_SETTINGCHANGE:
    case WM_GETMINMAXINFO: case WM_DRAWITEM: case WM_MEASUREITEM: case WM_DELETEITEM:
    case WM_COMPAREITEM: case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED: case WM_HELP:
    case WM_STYLECHANGING: case WM_STYLECHANGED: case WM_NCCALCSIZE: case WM_GETDLGCODE:
    case WM_MOVING:
    case EM_GETSEL: case EM_GETRECT: case EM_SETRECT: case EM_SETRECTNP: case EM_REPLACESEL:
    case EM_GETLINE:
    case SBM_GETRANGE: case SBM_SETSCROLLINFO: case SBM_GETSCROLLINFO:
    case CB_GETEDITSEL: case CB_ADDSTRING: case CB_DIR: case CB_GETLBTEXT: case CB_INSERTSTRING:
    case CB_FINDSTRING: case CB_SELECTSTRING: case CB_GETDROPPEDCONTROLRECT: case CB_FINDSTRINGEXACT:
    case LB_ADDSTRING: case LB_INSERTSTRING: case LB_GETTEXT: case LB_SELECTSTRING: case LB_DIR:
    case LB_FINDSTRING: case LB_GETSELITEMS: case LB_SETTABSTOPS: case LB_ADDFILE: case LB_GETITEMRECT:
    case LB_FINDSTRINGEXACT:
        break;
    case WM_DEVICECHANGE:
        if (wParam & 0x8000)
            break;
        return false;
    default:
        return false;
    }
    SetError(ERROR_MESSAGE_SYNC_ONLY);
    return true;
}

BOOL WINAPI SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // It does not wait when the window is another thread's, so it takes what posting takes.
    if (SendOnly(msg, wParam))
        return FALSE;
    if (!Get(hwnd) && hwnd != HWND_BROADCAST)
        return FALSE;
    SendMessageA(hwnd, msg, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nID, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND h = GetDlgItem(hDlg, nID);
    return h ? SendMessageA(h, msg, wParam, lParam) : 0;
}

static void Post(const MSG& m)
{
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mPosted);
        s.posted.push_back(m);
        s.dwQueueNew |= QS_POSTMESSAGE;
    }
    Wake();
}

void wnd::MarkQueueNew(DWORD dwQs)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mPosted);
    s.dwQueueNew |= dwQs;
}

// A look at the queue (a retrieval, whatever it takes) has seen all that came before it.
static void SeenQueue(DWORD dwQs)
{
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mPosted);
        s.dwQueueNew &= ~dwQs;
    }
    if (dwQs & QS_TIMER) {
        DWORD now = Now();
        for (Timer& t : s.timers)
            if (Due(t, now))
                t.bSeen = true;
    }
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (SendOnly(msg, wParam))
        return FALSE;
    if (hwnd == HWND_BROADCAST || hwnd == HWND_TOPMOST) {
        // To every top-level window but child style ones; a private message (WM_USER up to the
        // registered ones) is broadcast to none.
        if (msg >= WM_USER && msg < 0xC000)
            return TRUE;
        for (Window* k : S().pDesktop->children)
            if ((k->dwStyle & (WS_CHILD | WS_POPUP)) != WS_CHILD)
                PostMessageA(k->hwnd, msg, wParam, lParam);
        return TRUE;
    }
    // Other threads may post, but the window tree is the UI thread's to look at.
    if (hwnd && std::this_thread::get_id() == g_uiThread && !Get(hwnd))
        return FALSE;
    MSG m = {};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Now();
    m.pt = S().ptCursor;
    Post(m);
    return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (idThread == 0) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return PostMessageA(nullptr, msg, wParam, lParam);
}

VOID WINAPI PostQuitMessage(int nExitCode)
{
    State& s = S();
    s.bQuit = true;
    s.nQuitCode = nExitCode;
    MarkQueueNew(QS_POSTMESSAGE);
    Wake();
}

BOOL WINAPI InSendMessage() { return FALSE; }
LONG WINAPI GetMessageTime() { return (LONG)S().current.time; }
DWORD WINAPI GetMessagePos() { return (DWORD)MAKELONG((WORD)(short)S().current.pt.x, (WORD)(short)S().current.pt.y); }
LPARAM WINAPI GetMessageExtraInfo() { return 0; }

// ---- retrieval --------------------------------------------------------------------------------------
// A filter of -1 takes only the messages posted to no window; Windows reads HWND_BOTTOM (1) and
// HWND_BROADCAST (0xffff) as that filter too.
static HWND QueueFilter(HWND hwnd)
{
    if (hwnd == HWND_BOTTOM || hwnd == HWND_BROADCAST)
        return (HWND)(LONG_PTR)-1;
    return hwnd;
}

BOOL WINAPI PeekMessageA(LPMSG pMsg, HWND hwnd, UINT uMin, UINT uMax, UINT uRemove)
{
    if (!pMsg)
        return FALSE;
    hwnd = QueueFilter(hwnd);
    if (hwnd && hwnd != (HWND)(LONG_PTR)-1 && !Get(hwnd))
        return FALSE;
    MSG m = {};
    bool bFound = Retrieve(m, hwnd, uMin, uMax, uRemove);
    SeenQueue(0xFFFF);
    if (!bFound)
        return FALSE;
    Stamp(m);
    // The hook sees, and may change, the message before the caller does.
    CallHooks(WH_GETMESSAGE, HC_ACTION, (uRemove & PM_REMOVE) ? PM_REMOVE : PM_NOREMOVE, (LPARAM)&m);
    *pMsg = m;
    if (uRemove & PM_REMOVE)
        S().current = m;
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG pMsg, HWND hwnd, UINT uMin, UINT uMax)
{
    if (!pMsg)
        return -1;
    hwnd = QueueFilter(hwnd);
    if (hwnd && hwnd != (HWND)(LONG_PTR)-1 && !Get(hwnd))
        return -1;
    while (!PeekMessageA(pMsg, hwnd, uMin, uMax, PM_REMOVE))
        Block();
    return pMsg->message != WM_QUIT;
}

BOOL WINAPI WaitMessage()
{
    MSG m;
    while (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE))
        Block();
    return TRUE;
}

// The high word: the kinds of message in the queue; the low word: those of them that came since
// GetQueueStatus last asked for the kind or a retrieval looked. Asking clears the kinds asked for.
DWORD WINAPI GetQueueStatus(UINT uFlags)
{
    State& s = S();
    const UINT kKnown = QS_ALLINPUT | 0x0100 | 0x0400 | 0x8000;   // and QS_ALLPOSTMESSAGE, QS_RAWINPUT, QS_SMRESULT
    if (uFlags & ~kKnown) {
        SetError(ERROR_INVALID_FLAGS);
        return 0;
    }
    DrainHostInput();
    DWORD dw = 0, dwNew;
    {
        std::lock_guard<std::mutex> lock(s.mPosted);
        if (!s.posted.empty() || s.bQuit)
            dw |= QS_POSTMESSAGE;
        dwNew = s.dwQueueNew;
    }
    MSG m;
    if (RetrieveInput(m, nullptr, 0, 0, false))
        dw |= m.message == WM_MOUSEMOVE ? QS_MOUSEMOVE
            : (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ? QS_MOUSEBUTTON : QS_KEY;
    if (FindPaintWindow(nullptr, m))
        dw |= QS_PAINT;
    DWORD now = Now();
    for (const Timer& t : s.timers)
        if (Due(t, now)) {
            dw |= QS_TIMER;
            if (!t.bSeen)
                dwNew |= QS_TIMER;
        }
    SeenQueue(uFlags);
    dw &= uFlags;
    return MAKELONG(dwNew & dw, dw);
}

LRESULT WINAPI DispatchMessageA(const MSG* pMsg)
{
    if (!pMsg)
        return 0;
    if (pMsg->message == WM_TIMER && pMsg->lParam) {
        // Only a timer that still exists runs its procedure.
        for (const Timer& t : S().timers)
            if (t.hwnd == pMsg->hwnd && t.id == pMsg->wParam && (LPARAM)t.pfnProc == pMsg->lParam) {
                S().nInProc++;
                t.pfnProc(pMsg->hwnd, WM_TIMER, pMsg->wParam, Now());
                S().nInProc--;
                return 0;
            }
        return 0;
    }
    if (!pMsg->hwnd || !GetQuiet(pMsg->hwnd))
        return 0;
    // Until it calls BeginPaint, the window's WM_PAINT is not given again to a loop it runs.
    Window* pPaint = pMsg->message == WM_PAINT ? GetQuiet(pMsg->hwnd) : nullptr;
    bool bWasDispatched = pPaint && pPaint->bPaintDispatched;
    if (pPaint)
        pPaint->bPaintDispatched = true;
    LRESULT r = Send(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
    if (pPaint && (pPaint = GetQuiet(pMsg->hwnd)))
        pPaint->bPaintDispatched = bWasDispatched;
    // A WM_PAINT that left the frame invalid (no BeginPaint) has the frame and background done here.
    Window* w = pMsg->message == WM_PAINT ? GetQuiet(pMsg->hwnd) : nullptr;
    if (w && w->bNcPaint)
        RedrawWindow(pMsg->hwnd, nullptr, nullptr, RDW_NOINTERNALPAINT | RDW_ERASENOW | RDW_NOCHILDREN);
    return r;
}

// ---- keyboard translation (US layout) ---------------------------------------------------------------
namespace {

// Characters of the US layout for a key, without and with Shift; 0 when the key makes none.
void UsChars(UINT vk, char& cPlain, char& cShift)
{
    static const char kDigitsShift[] = ")!@#$%^&*(";
    cPlain = cShift = 0;
    if (vk >= 'A' && vk <= 'Z') {
        cPlain = (char)(vk - 'A' + 'a');
        cShift = (char)vk;
    } else if (vk >= '0' && vk <= '9') {
        cPlain = (char)vk;
        cShift = kDigitsShift[vk - '0'];
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        cPlain = cShift = (char)('0' + vk - VK_NUMPAD0);
    } else {
        switch (vk) {
        case VK_SPACE: cPlain = cShift = ' '; break;
        case VK_BACK: cPlain = cShift = 8; break;
        case VK_TAB: cPlain = cShift = 9; break;
        case VK_RETURN: cPlain = cShift = 13; break;
        case VK_ESCAPE: cPlain = cShift = 27; break;
        case VK_OEM_1: cPlain = ';'; cShift = ':'; break;
        case VK_OEM_PLUS: cPlain = '='; cShift = '+'; break;
        case VK_OEM_COMMA: cPlain = ','; cShift = '<'; break;
        case VK_OEM_MINUS: cPlain = '-'; cShift = '_'; break;
        case VK_OEM_PERIOD: cPlain = '.'; cShift = '>'; break;
        case VK_OEM_2: cPlain = '/'; cShift = '?'; break;
        case VK_OEM_3: cPlain = '`'; cShift = '~'; break;
        case VK_OEM_4: cPlain = '['; cShift = '{'; break;
        case VK_OEM_5: cPlain = '\\'; cShift = '|'; break;
        case VK_OEM_6: cPlain = ']'; cShift = '}'; break;
        case VK_OEM_7: cPlain = '\''; cShift = '"'; break;
        case VK_MULTIPLY: cPlain = cShift = '*'; break;
        case VK_ADD: cPlain = cShift = '+'; break;
        case VK_SUBTRACT: cPlain = cShift = '-'; break;
        case VK_DECIMAL: cPlain = cShift = '.'; break;
        case VK_DIVIDE: cPlain = cShift = '/'; break;
        default: break;
        }
    }
}

// The character a key makes under a key state, as ToAscii; 0 for none.
int KeyChar(UINT vk, const BYTE* state)
{
    char cPlain, cShift;
    UsChars(vk, cPlain, cShift);
    bool bShift = (state[VK_SHIFT] & 0x80) != 0;
    bool bCtrl = (state[VK_CONTROL] & 0x80) != 0;
    bool bAlt = (state[VK_MENU] & 0x80) != 0;
    bool bCaps = (state[VK_CAPITAL] & 0x01) != 0;
    if (bCtrl && !bAlt) {
        if (vk >= 'A' && vk <= 'Z')
            return (int)(vk - 'A' + 1);
        switch (vk) {
        case VK_OEM_4: return 27;
        case VK_OEM_5: return 28;
        case VK_OEM_6: return 29;
        case VK_RETURN: return bShift ? 0 : 10;   // Shift with it makes no character
        case VK_BACK: return 127;
        case VK_SPACE: return ' ';
        case VK_ESCAPE: return 27;
        default: return 0;
        }
    }
    if (bCtrl && bAlt)
        return 0;
    bool bUpper = bShift;
    if (vk >= 'A' && vk <= 'Z' && bCaps)
        bUpper = !bUpper;
    return (unsigned char)(bUpper ? cShift : cPlain);
}

} // namespace

BOOL WINAPI TranslateMessage(const MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    UINT msg = pMsg->message;
    if (msg != WM_KEYDOWN && msg != WM_SYSKEYDOWN)
        return FALSE;
    int c = KeyChar((UINT)pMsg->wParam, S().keySync);
    if (!c)
        return TRUE;
    MSG m = *pMsg;
    m.message = msg == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    m.wParam = (WPARAM)c;
    // The character comes next, ahead of anything posted before.
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mPosted);
        s.posted.push_front(m);
        s.dwQueueNew |= QS_POSTMESSAGE;
    }
    return TRUE;
}

int WINAPI ToAscii(UINT vk, UINT, const BYTE* pState, LPWORD pch, UINT)
{
    if (!pState)   // no key state: no character
        return 0;
    int c = KeyChar(vk, pState);
    if (!c || !pch)
        return 0;
    *pch = (WORD)c;
    return 1;
}

SHORT WINAPI VkKeyScanA(CHAR ch)
{
    for (UINT vk = 1; vk < 256; vk++) {
        char cPlain, cShift;
        UsChars(vk, cPlain, cShift);
        if (cPlain == ch && ch)
            return (SHORT)vk;
        if (cShift == ch && ch)
            return (SHORT)(vk | 0x100);
    }
    if (ch >= 1 && ch <= 26)
        return (SHORT)(('A' + ch - 1) | 0x200);
    return -1;
}

UINT WINAPI MapVirtualKeyA(UINT uCode, UINT uMapType)
{
    static const BYTE kScan[256] = {
        0, 0, 0, 0x46, 0, 0, 0, 0, 0x0E, 0x0F, 0, 0, 0x4C, 0x1C, 0, 0,
        0x2A, 0x1D, 0x38, 0, 0x3A, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0,
        0x39, 0x49, 0x51, 0x4F, 0x47, 0x4B, 0x48, 0x4D, 0x50, 0, 0, 0, 0x54, 0x52, 0x53, 0,
        0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0, 0, 0, 0, 0, 0,
        0, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
        0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x5B, 0x5C, 0x5D, 0, 0,
        0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x37, 0x4E, 0, 0x4A, 0x53, 0x35,
        0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58,
    };
    static const BYTE kOem[] = {0xBA, 0x27, 0xBB, 0x0D, 0xBC, 0x33, 0xBD, 0x0C, 0xBE, 0x34, 0xBF, 0x35,
                                0xC0, 0x29, 0xDB, 0x1A, 0xDC, 0x2B, 0xDD, 0x1B, 0xDE, 0x28};
    auto scan = [&](UINT vk) -> UINT {
        if (vk < 0x7C)
            return kScan[vk];
        for (size_t i = 0; i < sizeof(kOem); i += 2)
            if (kOem[i] == vk)
                return kOem[i + 1];
        return 0;
    };
    switch (uMapType) {
    case MAPVK_VK_TO_VSC:
        return scan(uCode);
    case MAPVK_VSC_TO_VK:
        for (UINT vk = 1; vk < 256; vk++)
            if (scan(vk) == uCode && uCode)
                return vk;
        return 0;
    case MAPVK_VK_TO_CHAR: {
        char cPlain, cShift;
        UsChars(uCode, cPlain, cShift);
        return uCode >= 'A' && uCode <= 'Z' ? uCode : (unsigned char)cPlain;
    }
    default:
        return 0;
    }
}

HKL WINAPI LoadKeyboardLayoutA(LPCSTR, UINT) { return (HKL)(uintptr_t)0x04090409; }
HKL WINAPI ActivateKeyboardLayout(HKL, UINT) { return (HKL)(uintptr_t)0x04090409; }
HKL WINAPI GetKeyboardLayout(DWORD) { return (HKL)(uintptr_t)0x04090409; }

UINT WINAPI RegisterWindowMessageA(LPCSTR psz)
{
    State& s = S();
    if (!psz || !*psz) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key(psz);
    for (char& c : key)
        c = (char)toupper((unsigned char)c);
    auto it = s.registeredMessages.find(key);
    if (it != s.registeredMessages.end())
        return it->second;
    return s.registeredMessages[key] = s.nNextRegistered++;
}

LRESULT WINAPI CallWindowProcA(WNDPROC pfn, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!pfn)
        return 0;
    S().nInProc++;
    LRESULT r = pfn(hwnd, msg, wParam, lParam);
    S().nInProc--;
    return r;
}

// ---- hooks ---------------------------------------------------------------------------------------
HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC pfn, HINSTANCE, DWORD dwThreadId)
{
    State& s = S();
    if (!pfn) {
        SetError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    if (idHook != WH_KEYBOARD && idHook != WH_MOUSE && idHook != WH_GETMESSAGE &&
        idHook != WH_CALLWNDPROC && idHook != WH_CBT && idHook != WH_MSGFILTER) {
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto h = std::make_unique<Hook>();
    h->hhk = (HHOOK)s.nNextHook;
    s.nNextHook += 4;
    h->idHook = idHook;
    h->pfnProc = pfn;
    h->bGlobal = dwThreadId == 0;
    HHOOK hhk = h->hhk;
    // The newest hook runs first, the thread's own hooks before the global ones.
    auto it = s.hooks.begin();
    if (h->bGlobal)
        it = std::find_if(s.hooks.begin(), s.hooks.end(), [](const std::unique_ptr<Hook>& k) { return k->bGlobal; });
    s.hooks.insert(it, std::move(h));
    return hhk;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk)
{
    auto& v = S().hooks;
    for (auto it = v.begin(); it != v.end(); ++it)
        if ((*it)->hhk == hhk) {
            v.erase(it);
            return TRUE;
        }
    SetError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

// The chain: each hook calls CallNextHookEx with its own handle to reach the next one.
LRESULT WINAPI CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    auto& v = S().hooks;
    int idHook = 0;
    size_t i = 0;
    for (; i < v.size(); i++)
        if (v[i]->hhk == hhk) {
            idHook = v[i]->idHook;
            break;
        }
    if (i == v.size())
        return 0;
    for (size_t j = i + 1; j < v.size(); j++)
        if (v[j]->idHook == idHook)
            return v[j]->pfnProc(nCode, wParam, lParam);
    return 0;
}

// ---- timers ----------------------------------------------------------------------------------------
namespace {
const size_t kMaxTimers = 10000;   // Windows' default quota of user objects per process
} // namespace

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT uElapse, TIMERPROC pfn)
{
    State& s = S();
    if (hwnd && !Get(hwnd))
        return 0;
    uElapse = std::max<UINT>(uElapse, USER_TIMER_MINIMUM);
    if (uElapse > USER_TIMER_MAXIMUM)
        uElapse = USER_TIMER_MAXIMUM;
    if (!hwnd) {
        // A thread timer: an existing id is replaced, otherwise a new id is made.
        bool bFound = false;
        for (const Timer& t : s.timers)
            if (!t.hwnd && t.id == id && id)
                bFound = true;
        if (!bFound)
            id = s.nNextThreadTimer++;
    }
    for (Timer& t : s.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.uElapse = uElapse;
            t.pfnProc = pfn;
            t.dwDue = Now() + uElapse;
            t.bSeen = false;
            return hwnd ? (id ? id : 1) : id;
        }
    // Timers are user objects on Windows: a new one past the quota of a process's objects fails.
    if (s.timers.size() >= kMaxTimers) {
        SetError(ERROR_NO_MORE_USER_HANDLES);
        return 0;
    }
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.uElapse = uElapse;
    t.pfnProc = pfn;
    t.dwDue = Now() + uElapse;
    s.timers.push_back(t);
    Wake();
    return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    State& s = S();
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            s.timers.erase(it);
            // A WM_TIMER already posted for it stays in the queue, as on Windows; none is made any more.
            return TRUE;
        }
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// ---- the default window procedure ----------------------------------------------------------------
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = GetQuiet(hwnd);
    if (!w)
        return 0;
    bool bHandled = false;
    LRESULT r = DefPaint(hwnd, msg, wParam, lParam, bHandled);
    if (bHandled)
        return r;
    r = DefInput(hwnd, msg, wParam, lParam, bHandled);
    if (bHandled)
        return r;
    switch (msg) {
    case WM_NCCREATE:
        if (lParam && ((CREATESTRUCTA*)lParam)->lpszName)
            w->strText = ((CREATESTRUCTA*)lParam)->lpszName;
        if (w->dwStyle & (WS_HSCROLL | WS_VSCROLL))
            ctl::MakeWindowBars(hwnd);
        return TRUE;
    case WM_NCCALCSIZE:
        return DefNcCalcSize(hwnd, lParam);
    case WM_NCHITTEST:
        return DefNcHitTest(hwnd, lParam);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefText(hwnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
        DefPosChanging(hwnd, (WINDOWPOS*)lParam);
        return 0;
    case WM_NCDESTROY:   // the text goes with it, as on Windows (even sent by hand)
        w->strText.clear();
        return 0;
    case WM_WINDOWPOSCHANGED:
        DefPosChanged(hwnd, (const WINDOWPOS*)lParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        if (!IsWindowEnabled(hwnd))   // a disabled window takes no system command, as on Windows
            return 0;
        if (CallHooks(WH_CBT, HCBT_SYSCOMMAND, wParam, lParam))   // the CBT hook may stop it
            return 0;
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:   // an icon may be opened unless its window says no
        return TRUE;
    case WM_SHOWWINDOW:
        // The owner is being minimized or restored: the owned window goes and comes back with it.
        if (lParam == SW_PARENTCLOSING && !wParam && (w->dwStyle & WS_VISIBLE)) {
            w->bHiddenWithOwner = true;
            ShowWindow(hwnd, SW_HIDE);
        } else if (lParam == SW_PARENTOPENING && wParam && w->bHiddenWithOwner) {
            w->bHiddenWithOwner = false;
            if (!(w->dwStyle & WS_VISIBLE))
                ShowWindow(hwnd, SW_SHOWNA);
        }
        return 0;
    case WM_GETMINMAXINFO:
    case WM_GETDLGCODE:
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC hdc = (HDC)wParam;
        bool bEdit = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(bEdit ? COLOR_WINDOW : COLOR_BTNFACE));
        return (LRESULT)GetSysColorBrush(msg == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR
                                         : bEdit ? COLOR_WINDOW : COLOR_BTNFACE);
    }
    default:
        return 0;
    }
}
