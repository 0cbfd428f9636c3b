// ccfdcomb.cpp - the folder combo of the file dialog and its inner part.
#include "ccfdcomb.h"
#include "ccfdlist.h"
#include "ccbutton.h"
#include "ccmsg.h"

// Shows a folder's place in the shell tree as an indented drop-down list. The outer window holds
// an optional button and an inner window, which wraps the real CComboBoxEx. FillPath walks from a
// folder up to the desktop and down again, collects the entries in arrays and hands them to the
// box once all have been made. Each of these entries carries an absolute item list that the outer
// combo frees in ResetContent, so the box must still exist then. A choice travels from the box to
// the inner window, on to the outer one as CCM_FDCOMBOSELECT, and from there to the folder list.
#define FDCOMBO_CHILD   100
#define FDCOMBO_BUTTON  101

// ---- CCFDCombo2 ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCFDCombo2, CWnd)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCFDCombo2::CCFDCombo2(BOOL bHasButton)
    : bHasButton(bHasButton), pComboEx(new CComboBoxEx)
{
}

CCFDCombo2::~CCFDCombo2()
{
    delete pComboEx;
}

BOOL CCFDCombo2::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(NULL, "CCFDCombo2", dwStyle | WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

int CCFDCombo2::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rcClient;
    GetClientRect(&rcClient);
    // CBS_DROPDOWNLIST lets the user pick an entry but not type one. If the box cannot be made, -1
    // makes the creation of this window fail too.
    if (!pComboEx->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rcClient, this, FDCOMBO_CHILD))
        return -1;
    CRect rcCombo;
    pComboEx->GetClientRect(&rcCombo);
    // A closed combo box sets its own height, whatever was asked for, so this window shrinks to
    // fit it. CCFDCombo::OnCreate reads that height afterwards.
    SetWindowPos(NULL, 0, 0, lpCreateStruct->cx, rcCombo.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

HBRUSH CCFDCombo2::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    // Set after the base class's call, so that nothing done there to the device context replaces
    // the colour and mode.
    pDC->SetTextColor(RGB(255, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    return hbr;
}

BOOL CCFDCombo2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // CBN_SELENDOK comes when the user accepts an entry, not while the arrow keys move through the
    // open list, so browsing the list changes no folder.
    if (LOWORD(wParam) == FDCOMBO_CHILD && HIWORD(wParam) == CBN_SELENDOK) {
        Choose();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CCFDCombo2::Choose()
{
    // The list closes first because the message is sent, not posted: the folder change it starts
    // can refill the box before SendMessage returns.
    pComboEx->ShowDropDown(FALSE);
    GetParent()->SendMessage(CCM_FDCOMBOSELECT, 0, 0);
}

// Sees keys before the box does. Enter chooses even when the list is closed, while Escape is taken
// only to close an open list and otherwise passes on. Down opens a closed list instead of stepping
// to the next entry.
BOOL CCFDCombo2::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        BOOL bDropped = pComboEx->GetDroppedState();
        switch (pMsg->wParam) {
        case VK_RETURN:
            Choose();
            return TRUE;
        case VK_ESCAPE:
            if (bDropped) {
                pComboEx->ShowDropDown(FALSE);
                return TRUE;
            }
            break;
        case VK_UP:
            // A closed list does not step to the entry above: only the drop-down moves.
            if (!bDropped)
                return TRUE;
            break;
        case VK_DOWN:
            if (!bDropped) {
                pComboEx->ShowDropDown(TRUE);
                return TRUE;
            }
            break;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CCFDCombo2::AddItem(LPCSTR lpszText, ITEMIDLIST* pidl, int nIcon, int nIndent)
{
    COMBOBOXEXITEM cbei;
    memset(&cbei, 0, sizeof(cbei));
    cbei.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    // The current count as index puts the entry at the end, so the order of the calls is the order
    // in the list.
    cbei.iItem = pComboEx->GetCount();
    cbei.pszText = (LPSTR)lpszText;
    cbei.iImage = nIcon;
    cbei.iSelectedImage = nIcon;
    cbei.iIndent = nIndent;
    // The box stores the bare pointer and never frees it; CCFDCombo::ResetContent does.
    cbei.lParam = (LPARAM)pidl;
    pComboEx->InsertItem(&cbei);
}

// ---- CCFDCombo -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCFDCombo, CWnd)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_MESSAGE(CCM_FDCOMBOSELECT, OnComboSelect)
    ON_MESSAGE(CCM_BUTTONCOMMAND, OnButtonCommand)
END_MESSAGE_MAP()

CCFDCombo::CCFDCombo(CCButton* pButton, CRect rcButton, CCColor clrBack, CCColor clrText)
    : pButton(pButton), clrComboBack(clrBack), clrComboText(clrText), pInner(NULL), pList(NULL),
      rcButton(rcButton), pMalloc(NULL), pDesktop(NULL)
{
    pInner = new CCFDCombo2(TRUE);
    // Failure leaves NULL in either pointer, and FillPath then refuses to run, which is why the
    // code it calls uses pMalloc untested.
    if (FAILED(SHGetDesktopFolder(&pDesktop)))
        pDesktop = NULL;
    if (FAILED(SHGetMalloc(&pMalloc)))
        pMalloc = NULL;
}

CCFDCombo::~CCFDCombo()
{
    // The window has to go while this object is still whole: OnDestroy frees the entries' lists,
    // and for that it needs pInner and pMalloc, which are released below.
    if (m_hWnd)
        DestroyWindow();
    delete pInner;
    if (pDesktop)
        pDesktop->Release();
    if (pMalloc)
        pMalloc->Release();
}

BOOL CCFDCombo::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Stored before the call because OnCreate runs inside it and needs the position to turn
    // rcButton into client coordinates.
    rcWindow = rect;
    return CWnd::Create(NULL, "CCFDCombo", dwStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParentWnd, nID);
}

int CCFDCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rcInner;
    GetClientRect(&rcInner);
    // An all-zero rcButton means no given place, so a strip as wide as a scroll bar is kept free
    // at the right. Otherwise the inner part ends where the button begins: a window at left 100
    // and a button at left 280 give a right edge of 180.
    if (rcButton.IsRectNull())
        rcInner.right -= GetSystemMetrics(SM_CXVSCROLL);
    else
        rcInner.right = rcButton.left - rcWindow.left;
    if (!pInner->Create(0x50000803, rcInner, this, 0))
        return -1;
    CRect rcInnerClient;
    // By now the inner window has shrunk to the height of its combo box, so this height, not the
    // requested one, sizes the button and the outer window.
    pInner->GetClientRect(&rcInnerClient);
    if (pButton) {
        CRect rc;
        if (rcButton.IsRectNull())
            rc.SetRect(rcInner.right, rcInner.top, rcInner.right + GetSystemMetrics(SM_CXVSCROLL),
                       rcInner.top + rcInnerClient.Height());
        else
            rc = rcButton - rcWindow.TopLeft();
        pButton->Create(WS_CHILD | WS_VISIBLE, rc, this, FDCOMBO_BUTTON);
        pButton->AddInformWnd(this, 3);
    }
    SetWindowPos(NULL, 0, 0, lpCreateStruct->cx, rcInnerClient.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

HBRUSH CCFDCombo::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

// The entries' lists are the combo's: they go before the combo box does.
void CCFDCombo::OnDestroy()
{
    // A parent gets WM_DESTROY before its child windows are destroyed, so the item data can still
    // be read here.
    ResetContent();
    CWnd::OnDestroy();
}

void CCFDCombo::OnSetFocus(CWnd*)
{
    GetComboBoxEx()->SetFocus();
}

LRESULT CCFDCombo::OnComboSelect(WPARAM, LPARAM)
{
    CComboBoxEx* pCombo = GetComboBoxEx();
    int nSel = pCombo->GetCurSel();
    // Without a selection GetCurSel gives -1 and pidl stays NULL. GetItemData reports failure as
    // CB_ERR, so that value is ruled out as well before it is used as a pointer.
    ITEMIDLIST* pidl = nSel >= 0 ? (ITEMIDLIST*)pCombo->GetItemData(nSel) : NULL;
    if (pList && pidl && pidl != (ITEMIDLIST*)CB_ERR)
        pList->SetFolderByID(pidl);   // refills this combo: pidl is gone after the call
    SetFocus();
    return 0;
}

LRESULT CCFDCombo::OnButtonCommand(WPARAM wParam, LPARAM)
{
    // The focus first: a combo box closes its list when the focus leaves it, also for its
    // own frame.
    if (wParam == 2) {
        GetComboBoxEx()->SetFocus();
        GetComboBoxEx()->ShowDropDown(TRUE);
    }
    return 0;
}

void CCFDCombo::SetCurSel(int nIndex)
{
    GetComboBoxEx()->SetCurSel(nIndex);
}

void CCFDCombo::SetImageList(CImageList* pImageList)
{
    GetComboBoxEx()->SetImageList(pImageList);
}

void CCFDCombo::AddItem(LPCSTR lpszText, ITEMIDLIST* pidl, int nIcon, int nIndent)
{
    pInner->AddItem(lpszText, pidl, nIcon, nIndent);
}

// Frees the item lists first, since the box forgets the pointers when it is emptied. A failed
// GetCount gives -1 and the loop does not run.
void CCFDCombo::ResetContent()
{
    CComboBoxEx* pCombo = GetComboBoxEx();
    int nCount = pCombo->GetCount();
    for (int i = 0; i < nCount; i++) {
        void* pidl = (void*)pCombo->GetItemData(i);
        if (pidl && pidl != (void*)CB_ERR && pMalloc)
            pMalloc->Free(pidl);
    }
    pCombo->ResetContent();
}

// For levels that have not gone to the box. Once AddItem has passed a list on, freeing it here as
// well would free it twice.
void CCFDCombo::FreeLevels(CArray<Level, Level&>& arLevels)
{
    for (int i = 0; i < arLevels.GetSize(); i++)
        if (arLevels[i].pidl && pMalloc)
            pMalloc->Free(arLevels[i].pidl);
    arLevels.RemoveAll();
}

// Appends the file-system ancestors among the folder's sub-folders, with absolute lists, to
// arBefore until one's text equals strNextName (that one is put in *pMatch and arBefore), and
// the rest to arAfter. A child named strSkip is left out. FALSE when the shell fails.
BOOL CCFDCombo::AddChildren(IShellFolder* pFolder, const ITEMIDLIST* pidlFolder, int nIndent,
                            const CString& strSkip, CArray<Level, Level&>& arBefore,
                            CArray<Level, Level&>& arAfter, Level* pMatch)
{
    IEnumIDList* pEnum = NULL;
    // The shell can report success without an enumerator when there is nothing to list, so the
    // pointer is tested too.
    if (FAILED(pFolder->EnumObjects(NULL, SHCONTF_FOLDERS, &pEnum)) || !pEnum)
        return FALSE;
    BOOL bOk = TRUE;
    BOOL bMatched = FALSE;
    ITEMIDLIST* pidlChild = NULL;
    ULONG nFetched = 0;
    while (pEnum->Next(1, &pidlChild, &nFetched) == S_OK) {
        ULONG ulAttrs = 0x70000000;   // file system, folder, file-system ancestor
        HRESULT hr = pFolder->GetAttributesOf(1, (LPCITEMIDLIST*)&pidlChild, &ulAttrs);
        if (FAILED(hr)) {
            pMalloc->Free(pidlChild);
            bOk = FALSE;
            break;
        }
        if (ulAttrs & SFGAO_FILESYSANCESTOR) {
            Level level;
            // Append makes a new absolute list, so the relative child is freed at the end of each
            // pass while the level keeps its own.
            level.pidl = ocShell.Append(pidlFolder, pidlChild);
            char achText[MAX_PATH];
            level.nIcon = ocShell.GetIconIndex(level.pidl, 0, achText, CCIconOpen);
            level.strText = achText;
            level.nIndent = nIndent;
            if (level.strText == strSkip && !strSkip.IsEmpty()) {
                pMalloc->Free(level.pidl);
            } else if (bMatched) {
                // Children after the match are held back so that the deeper levels can go directly
                // below it. With A:, C: and D: and C: as the match, arBefore gets A: and C:, and
                // arAfter gets D:.
                arAfter.Add(level);
            } else {
                arBefore.Add(level);
                if (pMatch && !strNextName.IsEmpty() && level.strText == strNextName) {
                    *pMatch = level;
                    bMatched = TRUE;
                }
            }
        }
        pMalloc->Free(pidlChild);
    }
    pEnum->Release();
    return bOk;
}

// Returns the index of the folder's entry in nSelection but leaves selecting it to the caller. On
// failure the box is empty and nSelection is 0. The given pidl must not be one of the box's own
// lists, because ResetContent frees those before the copy is made.
BOOL CCFDCombo::FillPath(const ITEMIDLIST* pidl, int& nSelection)
{
    ResetContent();
    strNextName = "";
    nSelection = 0;
    if (!pMalloc || !pDesktop || !pidl)
        return FALSE;

    // Up from the folder to the desktop: each level's item and its name in its parent.
    ocTempList.RemoveAll();
    ITEMIDLIST* pidlWalk = ocShell.MakeCopy(pidl);
    BOOL bOk = pidlWalk != NULL;
    // A list of just the two-byte terminator is the desktop, where the climb ends. Nothing else in
    // the loop changes pidlWalk, so it relies on ocShell.SHBindToParent to take off the item it
    // returns.
    while (bOk && CCShellExt::GetSize(pidlWalk) > sizeof(USHORT)) {
        IShellFolder* pParent = NULL;
        const ITEMIDLIST* pidlLast = NULL;
        if (FAILED(ocShell.SHBindToParent(pidlWalk, IID_IShellFolder, (void**)&pParent, &pidlLast))) {
            bOk = FALSE;
            break;
        }
        Level level;
        level.pidl = (ITEMIDLIST*)pidlLast;
        level.nIndent = 0;
        level.nIcon = 0;
        STRRET sr;
        if (SUCCEEDED(pParent->GetDisplayNameOf(pidlLast, SHGDN_NORMAL, &sr))) {
            char* psz = NULL;
            ocShell.StrRetToBufA((ITEMIDLIST*)pidlLast, &sr, psz);
            level.strText = psz ? psz : "";
            if (sr.uType == STRRET_WSTR && psz)
                pMalloc->Free(psz);
        }
        pParent->Release();
        ocTempList.Add(level);
    }
    if (pidlWalk)
        pMalloc->Free(pidlWalk);
    if (bOk) {
        Level desktop;
        desktop.strText = "Desktop";
        desktop.pidl = NULL;
        desktop.nIndent = 0;
        desktop.nIcon = 0;
        bOk = SUCCEEDED(SHGetSpecialFolderLocation(NULL, CSIDL_DESKTOP, &desktop.pidl));
        ocTempList.Add(desktop);
    }

    // Down again from the desktop, making the entries.
    CArray<Level, Level&> arEntries, arHeld;
    IShellFolder* pFolder = pDesktop;
    // Each step down releases the folder it leaves, so the first one needs a reference of its own
    // or the member pDesktop would lose its.
    pFolder->AddRef();
    ITEMIDLIST* pidlAbs = NULL;
    CString strTop;
    int nIndent = 0;
    int nRecord = 0;
    while (bOk && ocTempList.GetSize()) {
        // The array serves as a stack, deepest level first. For C:\Work it holds Work, C:, the
        // computer, Desktop. Desktop comes off as record 1 with indent 0 and the computer as
        // record 2 with indent 1; C: is then found among the children at indent 2, and Work
        // follows as record 3 with indent 3.
        Level rec = ocTempList[ocTempList.GetSize() - 1];
        ocTempList.RemoveAt(ocTempList.GetSize() - 1);
        nRecord++;
        Level entry;
        entry.pidl = nRecord == 1 ? ocShell.MakeCopy(rec.pidl) : ocShell.Append(pidlAbs, rec.pidl);
        if (nRecord > 1) {
            // The folder descends into the level's item.
            IShellFolder* pChild = NULL;
            HRESULT hr = pFolder->BindToObject(rec.pidl, NULL, IID_IShellFolder, (void**)&pChild);
            pFolder->Release();
            pFolder = SUCCEEDED(hr) ? pChild : NULL;
        }
        // The record has left ocTempList, so the clean-up at the end would miss its list; the
        // entry has a copy of its own.
        pMalloc->Free(rec.pidl);
        if (!entry.pidl || !pFolder) {
            if (entry.pidl)
                pMalloc->Free(entry.pidl);
            bOk = FALSE;
            break;
        }
        // Borrowed: arEntries owns the list, and pidlAbs just marks the parent that the next level
        // is appended to.
        pidlAbs = entry.pidl;
        char achText[MAX_PATH];
        entry.nIcon = ocShell.GetIconIndex(entry.pidl, 0, achText, CCIconOpen);
        entry.strText = achText;
        entry.nIndent = nIndent;
        if (nRecord == 2) {
            // The top-level folder (the computer): its children are listed, and the next level
            // down is found among them by its name.
            strTop = entry.strText;
            if (ocTempList.GetSize()) {
                Level next = ocTempList[ocTempList.GetSize() - 1];
                ocTempList.RemoveAt(ocTempList.GetSize() - 1);
                // AddChildren compares this name with the text from GetIconIndex, so both sources
                // must name the folder alike for the path to go on.
                strNextName = next.strText;
                pMalloc->Free(next.pidl);
            }
        }
        arEntries.Add(entry);
        nSelection = (int)arEntries.GetSize() - 1;
        if (nRecord == 2) {
            nIndent++;
            CArray<Level, Level&> arBefore;
            Level match;
            match.pidl = NULL;
            if (!AddChildren(pFolder, pidlAbs, nIndent, CString(), arBefore, arHeld, &match)) {
                FreeLevels(arBefore);
                bOk = FALSE;
                break;
            }
            for (int i = 0; i < arBefore.GetSize(); i++)
                arEntries.Add(arBefore[i]);
            if (match.pidl) {
                // The matched child (the last of arBefore) is the parent of the levels below.
                nSelection = (int)arEntries.GetSize() - 1;
                // The match has an absolute list, but BindToObject wants the item relative to
                // pFolder. Skipping the parent's size less its terminator gets there: a parent
                // list of 22 bytes puts the child's item at offset 20.
                const ITEMIDLIST* pidlItem = (const ITEMIDLIST*)((const BYTE*)match.pidl +
                                                                 CCShellExt::GetSize(pidlAbs) - sizeof(USHORT));
                IShellFolder* pChild = NULL;
                HRESULT hr = pFolder->BindToObject(pidlItem, NULL, IID_IShellFolder, (void**)&pChild);
                pFolder->Release();
                pFolder = SUCCEEDED(hr) ? pChild : NULL;
                if (!pFolder) {
                    bOk = FALSE;
                    break;
                }
                pidlAbs = match.pidl;
            } else if (!strNextName.IsEmpty()) {
                bOk = FALSE;   // the level below is not among the top-level folder's children
                break;
            }
        }
        nIndent++;
    }
    if (pFolder)
        pFolder->Release();
    if (bOk) {
        // The held children follow the deepest level. Entries added from here on stand behind the
        // folder's own, so nSelection stays right.
        for (int i = 0; i < arHeld.GetSize(); i++)
            arEntries.Add(arHeld[i]);
        arHeld.RemoveAll();
        CArray<Level, Level&> arTop, arNone;
        const ITEMIDLIST* pidlDesktop = arEntries[0].pidl;
        // The desktop's other children come last at indent 1. strTop leaves out the top-level
        // folder already listed; it is empty when the path is the desktop itself, and then nothing
        // is left out.
        bOk = AddChildren(pDesktop, pidlDesktop, 1, strTop, arTop, arNone, NULL);
        // Done even after a failure, so that FreeLevels(arEntries) below releases these lists too.
        for (int i = 0; i < arTop.GetSize(); i++)
            arEntries.Add(arTop[i]);
    }
    FreeLevels(ocTempList);
    FreeLevels(arHeld);
    if (!bOk) {
        FreeLevels(arEntries);
        nSelection = 0;
        return FALSE;
    }

    // From here the box's entries own the lists, which is why arEntries is not freed on success.
    for (int i = 0; i < arEntries.GetSize(); i++)
        AddItem(arEntries[i].strText, arEntries[i].pidl, arEntries[i].nIcon, arEntries[i].nIndent);

    // The dropped list shows every entry.
    CRect rcInner;
    pInner->GetClientRect(&rcInner);
    // A combo box's window height includes its dropped list. With an inner height of 22 and 10
    // entries it becomes 44 + 180 = 224.
    GetComboBoxEx()->MoveWindow(rcInner.left, rcInner.top, rcInner.Width() + (pButton ? 22 : 0),
                                2 * rcInner.Height() + 18 * (int)arEntries.GetSize());
    Invalidate();
    return TRUE;
}
