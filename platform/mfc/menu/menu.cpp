// CMenu.
#include <afxwin.h>

#include <map>

// Ties CMenu objects to Windows menu handles. Attach and Detach keep the handle map in step with
// m_hMenu, and DestroyMenu goes through Detach. FromHandle searches that map first, then falls
// back to one temporary object per handle.
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// The permanent objects of attached menus, for FromHandle.
std::map<HMENU, CMenu*>& Attached()
{
    static std::map<HMENU, CMenu*>* m = new std::map<HMENU, CMenu*>;
    return *m;
}

} // namespace

CMenu::~CMenu() { DestroyMenu(); }

HMENU CMenu::GetSafeHmenu() const
{
    const CMenu* p = this;
    return p ? m_hMenu : NULL;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (!hMenu || m_hMenu)
        return FALSE;
    m_hMenu = hMenu;
    Attached()[hMenu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (h) {
        auto it = Attached().find(h);
        // Another object may have attached the same handle since and replaced the entry; only the
        // object the entry names may erase it.
        if (it != Attached().end() && it->second == this)
            Attached().erase(it);
    }
    m_hMenu = NULL;
    return h;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach runs first, so the map entry is gone before Windows can reuse the handle's value.
    return ::DestroyMenu(Detach());
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return NULL;
    auto it = Attached().find(hMenu);
    if (it != Attached().end())
        return it->second;
    // A stand-in for a menu nobody attached, kept for the handle; it never destroys the menu.
    static std::map<HMENU, CMenu*>* s_temp = new std::map<HMENU, CMenu*>;
    CMenu*& pTemp = (*s_temp)[hMenu];
    if (!pTemp) {
        pTemp = new CMenu;
        pTemp->m_hMenu = hMenu;
    }
    return pTemp;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // This call has no buffer and only measures; the extra 1 below holds the terminating null.
    int n = ::GetMenuStringA(m_hMenu, nIDItem, NULL, 0, nFlags);
    n = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer(n);
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
