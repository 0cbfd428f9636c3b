// The framework's list control and extended combo box.
#include <afxcmn.h>

// Wraps the list view and extended combo box windows. Most methods pack their arguments into an
// LVITEM or LVCOLUMN on the stack and send it as a message; the structure need only live for the
// call, because SendMessage returns after the control has processed it. Windows that a control
// creates internally are reached through one kept object per control, which KeptObject creates on
// first use and moves to the current handle, and which the destructor drops.
IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// The object of a window the control made itself (its inner combo, its label editor): one kept by
// the control and moved to the window of the moment, rather than a temporary CWnd cast to the class.
template <class T>
T* KeptObject(T*& pKept, HWND hwnd)
{
    // With no window the result is NULL, but a kept object stays for later use.
    if (!hwnd)
        return NULL;
    if (!pKept)
        pKept = new T;
    // Detach releases the old handle without destroying its window. Callers get the same object
    // each time, so a pointer from an earlier call follows the move, and they must not delete it.
    if (pKept->m_hWnd != hwnd) {
        pKept->Detach();
        pKept->Attach(hwnd);
    }
    return pKept;
}

template <class T>
void DropKeptObject(T*& pKept)
{
    if (!pKept)
        return;
    // Must come before delete: the CWnd destructor would otherwise destroy a window that belongs
    // to the control.
    pKept->Detach();
    delete pKept;
    pKept = NULL;
}

} // namespace

CComboBoxEx::~CComboBoxEx() { DropKeptObject(m_pComboBox); }

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_COMBOBOXEX, NULL, dwStyle, rect, pParentWnd, nID);
}

CComboBox* CComboBoxEx::GetComboBoxCtrl()
{
    return KeptObject(m_pComboBox, (HWND)SendMessage(CBEM_GETCOMBOCONTROL, 0, 0));
}

CListCtrl::~CListCtrl() { DropKeptObject(m_pLabelEdit); }

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEW, NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEW, NULL, dwStyle, rect, pParentWnd, nID);
}

namespace {

// Fills every field given; the control looks only at those named in nMask, so callers pass 0 for
// the rest.
LVITEM Item(UINT nMask, int nItem, int nSubItem, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
            LPARAM lParam)
{
    LVITEM item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.state = nState;
    item.stateMask = nStateMask;
    // The cast drops const because LVITEM serves for reading as well. Setting and inserting only
    // read the text.
    item.pszText = (LPSTR)lpszItem;
    item.iImage = nImage;
    item.lParam = lParam;
    return item;
}

} // namespace

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEM item = Item(nMask, nItem, nSubItem, lpszItem, nImage, nState, nStateMask, lParam);
    return SetItem(&item);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    // Subitem is fixed at 0, since a list view inserts whole items; the other columns are set
    // afterwards.
    LVITEM item = Item(nMask, nItem, 0, lpszItem, nImage, nState, nStateMask, lParam);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEM item = {};
    // The item index travels in wParam, so iItem and mask stay zero.
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXT, (WPARAM)nItem, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    char sz[1024];
    // Leaves an empty string if the control writes nothing. Text longer than 1023 characters is
    // cut to fit the buffer with its NUL.
    sz[0] = 0;
    GetItemText(nItem, nSubItem, sz, (int)sizeof sz);
    return CString(sz);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM item = {};
    item.iSubItem = nSubItem;
    item.pszText = (LPSTR)lpszText;
    return (BOOL)SendMessage(LVM_SETITEMTEXT, (WPARAM)nItem, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    // Zeroed first, so a failed GetItem returns 0, which looks the same as a stored 0.
    LVITEM item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    GetItem(&item);
    return (DWORD_PTR)item.lParam;
}

// nMask selects the bits to change and nState gives their new values: state 0 with mask
// LVIS_SELECTED deselects the item and leaves its focus alone.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM item = {};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The message reads the wanted part of the item from left, then overwrites the structure with
    // the rectangle.
    lpRect->left = (LONG)nCode;
    return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO hti = {};
    hti.pt = pt;
    int n = HitTest(&hti);
    // The flags are optional; they tell which part of the control was hit.
    if (pFlags)
        *pFlags = hti.flags;
    return n;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN col = {};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = (LPSTR)lpszColumnHeading;
    col.fmt = nFormat;
    // -1 means not given: the mask bit stays off and the control ignores the field. A width of 0
    // is still sent.
    if (nWidth != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = nWidth;
    }
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
}

CEdit* CListCtrl::GetEditControl() const
{
    HWND hwnd = (HWND)::SendMessageA(m_hWnd, LVM_GETEDITCONTROL, 0, 0);
    // The cast lets this const method create or move the kept object. The result is NULL while no
    // label is being edited.
    return KeptObject(const_cast<CListCtrl*>(this)->m_pLabelEdit, hwnd);
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    // The reply serves only as a success test; GetEditControl then asks for the handle and wraps
    // it.
    if (!SendMessage(LVM_EDITLABEL, (WPARAM)nItem, 0))
        return NULL;
    return GetEditControl();
}
