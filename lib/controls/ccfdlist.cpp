// ccfdlist.cpp - the shell folder list of the file dialog.
#include "ccfdlist.h"
#include "ccfdcomb.h"
#include "ccedit.h"
#include "ccfntman.h"
#include "ccsprscr.h"
#include "ccutils.h"
#include <mbstring.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <stdio.h>

// The list control is created with this id in OnCreate, and the message map routes its
// notifications by the same id, so both have to change together.
#define FDLIST_CHILD 100

// The right-to-left font a name in Arabic script is drawn in (language 0).
static const short kArabicFont = 0;

static const char s_szNewFolder[] = "New Folder";
// NewFolder puts a number from 1 to 255 here. The longest result, "New Folder (255)", is 16
// characters, well within its 64-byte name buffer.
static const char s_szNewFolderNumbered[] = "New Folder (%d)";
static const char s_szDeleteTitle[] = "Deleting file or directory";

BEGIN_MESSAGE_MAP(CCFDList, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_MESSAGE(CCM_SCROLL, OnScroll)
    ON_NOTIFY(NM_DBLCLK, FDLIST_CHILD, OnNmDblClk)
    ON_NOTIFY(LVN_ITEMCHANGED, FDLIST_CHILD, OnItemChanged)
    ON_NOTIFY(LVN_GETDISPINFO, FDLIST_CHILD, OnGetDispInfo)
    ON_NOTIFY(LVN_BEGINLABELEDIT, FDLIST_CHILD, OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, FDLIST_CHILD, OnEndLabelEdit)
    ON_NOTIFY(NM_RCLICK, FDLIST_CHILD, OnRClick)
    ON_NOTIFY(LVN_KEYDOWN, FDLIST_CHILD, OnKeyDownList)
    ON_NOTIFY(LVN_DELETEALLITEMS, FDLIST_CHILD, OnDeleteAllItems)
    ON_NOTIFY(NM_CUSTOMDRAW, FDLIST_CHILD, OnCustomDraw)
END_MESSAGE_MAP()

CCFDList::CCFDList(BOOL bShowFiles, int nViewMode, CCSuperScrollBar* pHorzBar, CCSuperScrollBar* pVertBar,
                   CCColor clrBack, CCColor clrText)
    : bAtDesktop(TRUE), bShowFiles(bShowFiles), bImageLists(FALSE), clrBack(clrBack), clrText(clrText),
      pCombo(NULL), nViewMode(nViewMode), pNameEdit(NULL), lsFilters(10), pListCtrl(new CListCtrl),
      pHorzBar(pHorzBar), pVertBar(pVertBar), szView(0, 0), nScrollPos(0), nScrollRange(0), nPerLine(1),
      pMalloc(NULL), pFolder(NULL), pidlCurrent(NULL)
{
    achSelPath[0] = 0;
    achFolderPath[0] = 0;
    // Grows by 1024 records at a time, so filling a large folder does not reallocate the array for
    // each row.
    arRecords.SetSize(0, 1024);
    cxVScroll = GetSystemMetrics(SM_CXVSCROLL);
    cyHScroll = GetSystemMetrics(SM_CYHSCROLL);
    if (FAILED(SHGetMalloc(&pMalloc)))
        pMalloc = NULL;
    // The list starts at the desktop. From here on pFolder and pidlCurrent must name the same
    // folder: the rows' lists are relative to pFolder, and absolute lists are made by appending
    // them to pidlCurrent.
    if (FAILED(SHGetDesktopFolder(&pFolder)))
        pFolder = NULL;
    if (FAILED(SHGetSpecialFolderLocation(NULL, CSIDL_DESKTOP, &pidlCurrent)))
        pidlCurrent = NULL;
}

CCFDList::~CCFDList()
{
    // The rows' records go with the window, which must still see the whole object.
    if (m_hWnd)
        DestroyWindow();
    // Deleted after the window has gone, because OnDestroy still reaches the control through
    // ClearItems.
    delete pListCtrl;
    // OnDestroy has already emptied the history if there was a window. Entries can be left here
    // when there was none, since PushHistory works without one. Each entry owns a folder reference
    // and a list.
    while (!ocListStack.IsEmpty()) {
        ListStackStruct entry = ocListStack.RemoveTail();
        entry.pFolder->Release();
        pMalloc->Free(entry.pidl);
    }
    if (pFolder)
        pFolder->Release();
    if (pidlCurrent)
        pMalloc->Free(pidlCurrent);
    // Released last, as the loops and lines above free their item-ID lists through it.
    if (pMalloc)
        pMalloc->Release();
    // The system's image lists belong to the system.
    imlLarge.Detach();
    imlSmall.Detach();
}

BOOL CCFDList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Makes the window and, through OnCreate, the list control in it. No rows are read here: they
    // come with the first call that runs Fill, which needs the control to exist.
    return CWnd::Create(NULL, "CCFDList", dwStyle, rect, pParentWnd, nID);
}

// Registers a window for the events sent by Inform. The pointer is kept and its handle is looked
// up at each event, so the window may be created later, but the object must live as long as events
// can be sent. To get the event 3 sent from OnCreate it has to be registered before Create.
void CCFDList::AddInformWnd(CWnd* pWnd)
{
    CCInformData data = {pWnd, 0};
    arInformData.Add(data);
}

// Sends an event to the registered windows, with this list as lParam. The codes sent are 1 for a
// file opened by double-click or Enter, 2 for a folder added to the history, 3 for an empty
// history, and 4 or 5 for a finished fill away from or at the desktop. SendMessage waits, so a
// receiver runs inside the method that called this one.
void CCFDList::Inform(WPARAM nCode)
{
    for (int i = 0; i < arInformData.GetSize(); i++)
        ::SendMessage(((CWnd*)arInformData[i].pTarget)->GetSafeHwnd(), CCM_FDLISTEVENT, nCode, (LPARAM)this);
}

// ---- creation and destruction -----------------------------------------------------------------

int CCFDList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    rcCreate.SetRect(lpCreateStruct->x, lpCreateStruct->y, lpCreateStruct->x + lpCreateStruct->cx,
                     lpCreateStruct->y + lpCreateStruct->cy);
    GetClientRect(&rcClient);
    static const DWORD s_adwViews[] = {LVS_LIST, LVS_REPORT, LVS_ICON, LVS_SMALLICON};
    // The view mode is an index into the table: 0 list, 1 report, 2 icon, 3 small icon. Another
    // value takes the list style.
    DWORD dwStyle = s_adwViews[nViewMode >= 0 && nViewMode < 4 ? nViewMode : 0];
    // With bars of its own the list control reaches past the window, so its own bars are hidden.
    if (pVertBar) {
        pVertBar->AddInformWnd(this);
        rcClient.bottom += cyHScroll;
    }
    if (pHorzBar) {
        pHorzBar->AddInformWnd(this);
        rcClient.right += cxVScroll;
    }
    // The system's image lists are shared: the list control must not destroy them with itself.
    dwStyle |= WS_CHILD | WS_VISIBLE | LVS_SINGLESEL | LVS_AUTOARRANGE | LVS_EDITLABELS | LVS_NOCOLUMNHEADER |
               LVS_SHAREIMAGELISTS;
    // With external bars the control reaches past this window, so a border of its own would be
    // partly cut off.
    DWORD dwExStyle = (pHorzBar || pVertBar) ? 0 : WS_EX_CLIENTEDGE;
    if (!pListCtrl->CreateEx(dwExStyle, dwStyle, rcClient, this, FDLIST_CHILD))
        return -1;
    // A report view shows its rows through columns, so it needs one even though the header is
    // hidden by LVS_NOCOLUMNHEADER.
    if (nViewMode == 1)
        pListCtrl->InsertColumn(0, "", LVCFMT_LEFT, rcClient.Width());
    pListCtrl->SetBkColor(clrBack);
    pListCtrl->SetTextBkColor(clrBack);
    pListCtrl->SetTextColor(clrText);
    // The history is empty at creation, which is what event 3 tells.
    Inform(3);
    return 0;
}

void CCFDList::OnDestroy()
{
    // WM_DESTROY reaches this window before its children are destroyed, so the list control can
    // still take the deletion of its rows.
    ClearItems();
    while (!ocListStack.IsEmpty()) {
        ListStackStruct entry = ocListStack.RemoveTail();
        entry.pFolder->Release();
        pMalloc->Free(entry.pidl);
    }
    CWnd::OnDestroy();
}

void CCFDList::OnSetFocus(CWnd*)
{
    pListCtrl->SetFocus();
}

// Frees the records of the rows. arRecords owns them, while the control holds bare pointers to
// them as item data. After this call a CCFDItemData pointer taken from a row is dangling, and Fill
// begins with this call.
void CCFDList::ClearItems()
{
    // The rows go first, so that the control cannot hand out a pointer to a record already freed,
    // for instance when it asks for an icon.
    if (pListCtrl->GetSafeHwnd())
        pListCtrl->DeleteAllItems();
    for (INT_PTR i = 0; i < arRecords.GetSize(); i++) {
        pMalloc->Free(arRecords[i]->pidl);
        delete arRecords[i];
    }
    arRecords.RemoveAll();
}

// The records are freed with the rows by ClearItems: no note is wanted per row.
void CCFDList::OnDeleteAllItems(NMHDR*, LRESULT* pResult)
{
    *pResult = TRUE;
}

// Gives the record stored as the row's item data. The pointer belongs to arRecords and lasts until
// the next Fill.
CCFDItemData* CCFDList::GetRowData(int nRow)
{
    return (CCFDItemData*)pListCtrl->GetItemData(nRow);
}

// Gives the selected row or -1. The control is made with LVS_SINGLESEL, so the first match is the
// whole selection.
int CCFDList::GetSelectedRow()
{
    return pListCtrl->GetNextItem(-1, LVNI_SELECTED);
}

// Gets the ANSI name of an item of the current folder; pidl is relative to pFolder. The buffer
// must hold MAX_PATH bytes. It is emptied first, so after a failure the caller finds an empty
// string there.
BOOL CCFDList::GetName(const ITEMIDLIST* pidl, DWORD uFlags, char* pszBuffer)
{
    pszBuffer[0] = 0;
    STRRET sr;
    if (FAILED(pFolder->GetDisplayNameOf(pidl, uFlags, &sr)))
        return FALSE;
    char* psz = NULL;
    ocShell.StrRetToBufA((ITEMIDLIST*)pidl, &sr, psz);
    if (psz) {
        // At most 259 bytes are copied, which leaves room for the closing zero.
        size_t n = strnlen(psz, MAX_PATH - 1);   // cut to the buffer
        memcpy(pszBuffer, psz, n);
        pszBuffer[n] = 0;
        // The text is a block of its own, to be freed here, just for STRRET_WSTR. For the other
        // kinds it is not this method's to free.
        if (sr.uType == STRRET_WSTR)
            pMalloc->Free(psz);
    }
    return psz != NULL;
}

// The item's name as the shell has it, wide: a name the ANSI code page cannot hold stays whole.
BOOL CCFDList::GetWideName(const ITEMIDLIST* pidl, DWORD uFlags, WCHAR* pwszBuffer)
{
    pwszBuffer[0] = 0;
    STRRET sr;
    if (FAILED(pFolder->GetDisplayNameOf(pidl, uFlags, &sr)))
        return FALSE;
    // StrRetToBufW also frees the string the shell may have allocated in sr, so nothing is
    // released here. An empty name counts as a failure.
    return SUCCEEDED(StrRetToBufW(&sr, pidl, pwszBuffer, MAX_PATH)) && pwszBuffer[0];
}

// No file name holds a wildcard: where one shows, the ANSI code page lacked a letter.
static BOOL HoldsWildcard(const WCHAR* pwsz)
{
    for (; *pwsz; pwsz++)
        if (*pwsz == '?' || *pwsz == '*')
            return TRUE;
    return FALSE;
}

// Whether the ANSI text of a name is the name itself: no letter the code page lacks (shown
// as '?', or as a near letter) and no wildcard.
static BOOL IsHeldByAnsi(const WCHAR* pwsz)
{
    // Without WC_NO_BEST_FIT_CHARS the conversion would replace a letter by a near one without
    // setting bLost: on code page 1252 an "a" with a macron would pass as a plain "a". The call
    // writes no text, it just measures and sets the flag.
    BOOL bLost = FALSE;
    if (!WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pwsz, -1, NULL, 0, NULL, &bLost))
        return FALSE;
    return !bLost && !HoldsWildcard(pwsz);
}

// Makes the folder current; the history holds references of its own, so the one replaced is
// always released here.
void CCFDList::ReplaceFolder(IShellFolder* pNewFolder, ITEMIDLIST* pidlNew)
{
    if (pFolder)
        pFolder->Release();
    pFolder = pNewFolder;
    if (pidlCurrent)
        pMalloc->Free(pidlCurrent);
    pidlCurrent = pidlNew;
}

// ---- filling ------------------------------------------------------------------------------------

int CALLBACK CCFDList::CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    CCFDList* pList = (CCFDList*)lParamSort;
    CCFDItemData* p1 = (CCFDItemData*)lParam1;
    CCFDItemData* p2 = (CCFDItemData*)lParam2;
    HRESULT hr = pList->pFolder->CompareIDs(0, p1->pidl, p2->pidl);
    if (FAILED(hr))
        return 0;
    // The order is the sign of the low 16 bits of the result, so they are read as a signed short:
    // 0xFFFF gives -1, and the first row comes before the second.
    short nOrder = (short)HRESULT_CODE(hr);
    return nOrder < 0 ? -1 : nOrder > 0 ? 1 : 0;
}

// Reads the current folder into the list: clears the rows, works out the path, adds the items that
// pass, refills the combo, sorts, sets the bars and sends event 4 or 5. The rows are cleared
// before the folder is read, so a failure after that leaves the list empty or partly filled. It
// does not touch the history.
BOOL CCFDList::Fill(BOOL bShowFilesNow)
{
    ASSERT(pListCtrl->GetSafeHwnd());
    if (!pListCtrl->GetSafeHwnd() || !pFolder || !pidlCurrent)
        return FALSE;
    ClearItems();
    achFolderPath[0] = 0;
    // A folder that has no file system path leaves the string empty. Otherwise the path ends with
    // a backslash: "C:\" has it already, "C:\Data" gets one.
    if (SHGetPathFromIDListA(pidlCurrent, achFolderPath)) {
        size_t n = strlen(achFolderPath);
        if (n && achFolderPath[n - 1] != '\\' && n + 1 < sizeof(achFolderPath))
            strcat(achFolderPath, "\\");
    }
    bShowFiles = bShowFilesNow;

    // Done at the first fill only. The handles are those of the system's shared lists, so the
    // call's icon index is of no interest, and the combo gets the same small list as the rows.
    if (!bImageLists) {
        SHFILEINFOA sfi;
        HIMAGELIST hSmall = (HIMAGELIST)SHGetFileInfoA("C:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        HIMAGELIST hLarge = (HIMAGELIST)SHGetFileInfoA("C:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX);
        imlSmall.Attach(hSmall);
        pListCtrl->SetImageList(&imlSmall, LVSIL_SMALL);
        if (pCombo)
            pCombo->SetImageList(&imlSmall);
        imlLarge.Attach(hLarge);
        pListCtrl->SetImageList(&imlLarge, LVSIL_NORMAL);
        bImageLists = TRUE;
    }

    // At the desktop when the current list holds no item.
    ITEMIDLIST* pidlCopy = ocShell.MakeCopy(pidlCurrent);
    IShellFolder* pParent = NULL;
    const ITEMIDLIST* pidlLast = NULL;
    HRESULT hr = ocShell.SHBindToParent(pidlCopy, IID_IShellFolder, (void**)&pParent, &pidlLast);
    bAtDesktop = hr == E_POINTER;
    if (SUCCEEDED(hr)) {
        // Only the result code was wanted. The parent folder and the separate last item that came
        // with it are the caller's to release.
        pParent->Release();
        pMalloc->Free((void*)pidlLast);
    }
    if (pidlCopy)
        pMalloc->Free(pidlCopy);

    IEnumIDList* pEnum = NULL;
    // The enumerator is tested too, because a shell folder may answer with S_FALSE, which is not a
    // failure code, and give no enumerator.
    if (FAILED(pFolder->EnumObjects(m_hWnd, bShowFiles ? SHCONTF_FOLDERS | SHCONTF_NONFOLDERS : SHCONTF_FOLDERS,
                                    &pEnum)) || !pEnum)
        return FALSE;
    HCURSOR hOldCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    // The rows are drawn once, when they are all in and sorted.
    pListCtrl->SendMessage(WM_SETREDRAW, FALSE, 0);

    BOOL bOk = TRUE;
    int nRows = pListCtrl->GetItemCount();
    ITEMIDLIST* pidlItem = NULL;
    ULONG nFetched = 0;
    while (pEnum->Next(1, &pidlItem, &nFetched) == S_OK) {
        // The call takes the attributes of interest and gives back those the item has, so the mask
        // has to be set again for each item.
        ULONG ulAttrs = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_BROWSABLE | SFGAO_LINK;
        if (FAILED(pFolder->GetAttributesOf(1, (LPCITEMIDLIST*)&pidlItem, &ulAttrs))) {
            pMalloc->Free(pidlItem);
            bOk = FALSE;
            break;
        }
        BOOL bFolder = (ulAttrs & SFGAO_FOLDER) != 0;
        BOOL bShow;
        // At the desktop the one test is whether the item can lead to file system folders,
        // whatever bShowFiles says. Elsewhere a folder needs to be in the file system, lead to it
        // or be a link, and a file must be in the file system and match a pattern.
        if (bAtDesktop)
            bShow = (ulAttrs & SFGAO_FILESYSANCESTOR) != 0;
        else if (bFolder)
            bShow = (ulAttrs & (SFGAO_FILESYSTEM | SFGAO_LINK | SFGAO_FILESYSANCESTOR)) != 0;
        else if (!(ulAttrs & SFGAO_FILESYSTEM))
            bShow = FALSE;
        else if (lsFilters.IsEmpty())   // every file passes: its parsing name is not needed
            bShow = TRUE;
        else {
            char achName[MAX_PATH];
            // The parsing name keeps the extension even where the user's settings hide it from the
            // displayed name. A pattern such as "*.txt" needs it.
            GetName(pidlItem, SHGDN_FORPARSING | SHGDN_INFOLDER, achName);
            bShow = MatchFilter(achName);
        }
        if (!bShow) {
            pMalloc->Free(pidlItem);
            continue;
        }
        // The name as the shell shows it; the icon is looked up when the row is drawn, so a
        // folder of thousands asks for the few on screen.
        char achText[MAX_PATH];
        GetName(pidlItem, SHGDN_NORMAL, achText);
        // From here the record owns pidlItem, and arRecords owns the record once the row is in.
        CCFDItemData* pData = new CCFDItemData;
        pData->pidl = pidlItem;
        pData->bFile = !bFolder;
        // The record goes in with the row: setting it afterwards is a second change to tell.
        // The external bars are set once, when all the rows are in.
        LVITEM lvi;
        memset(&lvi, 0, sizeof(lvi));
        lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_NORECOMPUTE;
        lvi.iItem = nRows;
        lvi.pszText = achText;
        // I_IMAGECALLBACK makes the control ask for the icon through LVN_GETDISPINFO, which
        // OnGetDispInfo answers.
        lvi.iImage = I_IMAGECALLBACK;
        lvi.lParam = (LPARAM)pData;
        // A refused row has no place in arRecords, so ClearItems would not find its record: both
        // parts are freed here.
        if (pListCtrl->InsertItem(&lvi) < 0) {
            pMalloc->Free(pidlItem);
            delete pData;
        } else {
            arRecords.Add(pData);
            nRows++;
        }
    }
    pEnum->Release();
    // The item whose attributes could not be read was freed in the loop. Drawing and the cursor
    // must be restored on this way out as well, or the control would stay frozen.
    if (!bOk) {
        pListCtrl->SendMessage(WM_SETREDRAW, TRUE, 0);
        SetCursor(hOldCursor);
        return FALSE;
    }

    if (pCombo) {
        int nSel = 0;
        pCombo->FillPath(pidlCurrent, nSel);
        pCombo->SetCurSel(nSel);
    }
    // Runs after the loop, because the rows were added in the order of the enumeration. The order
    // is the shell's own, through CompareRows.
    pListCtrl->SortItems(CompareRows, (DWORD_PTR)this);
    if (pHorzBar)
        SetBars();
    pListCtrl->SendMessage(WM_SETREDRAW, TRUE, 0);
    pListCtrl->Invalidate();
    // The first row gets the focus mark but is not selected, so Enter and Delete do nothing until
    // the user selects a row.
    if (pListCtrl->GetItemCount()) {
        pListCtrl->SetFocus();
        pListCtrl->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    Inform(bAtDesktop ? 5 : 4);
    SetCursor(hOldCursor);
    Invalidate();
    return TRUE;
}

// Adds a single row and brings the external bars up to date. Fill inserts straight into the
// control instead, so that the bars are computed once and not per row.
int CCFDList::InsertItem(LVITEM* pItem)
{
    int nRow = pListCtrl->InsertItem(pItem);
    if (nRow >= 0 && pHorzBar)
        SetBars();
    return nRow;
}

// The external bars take the range the list control would have shown.
void CCFDList::SetBars()
{
    GetClientRect(&rcClient);
    CRect rcLast, rcFirst;
    int nCount = pListCtrl->GetItemCount();
    pListCtrl->GetItemRect(nCount - 1, &rcLast, LVIR_BOUNDS);
    pListCtrl->GetItemRect(0, &rcFirst, LVIR_BOUNDS);
    szView = pListCtrl->ApproximateViewRect(CSize(-1, -1), -1);
    CRect rcList;
    pListCtrl->GetClientRect(&rcList);
    if (nViewMode == 0) {
        // The max calls keep the divisors from being zero, as an empty list has no item rectangle
        // to measure.
        int cxColumn = max(1, pListCtrl->GetColumnWidth(0));
        nScrollRange = szView.cx / cxColumn;
        nPerLine = max(1, szView.cy / max(1, rcLast.Height()));
        // Positions are the columns less those visible, plus one. With a view 1000 wide, columns
        // of 200 and a control 600 wide, 5 - (3 - 1) gives 3, and the bar runs from 0 to 2.
        nScrollRange -= rcList.Width() / cxColumn - 1;
    } else {
        int cyRow = max(1, rcFirst.Height());
        nScrollRange = szView.cy / cyRow;
        // nScrollRange still holds the total number of lines here, before the visible ones are
        // taken off: 12 items on 4 lines give 3 a line. The order of these statements matters.
        nPerLine = max(1, nCount / max(1, nScrollRange));
        nScrollRange -= rcList.Height() / cyRow;
    }
    // The control is made larger than the window by the size of its own bar, which pushes that bar
    // out of sight beneath the edge, where the external one takes its place.
    CRect rcGrown = rcClient;
    BOOL bShown = FALSE;
    if (szView.cx > rcClient.Width()) {
        rcGrown.bottom += cyHScroll;
        pHorzBar->SetRange(0, max(0, nScrollRange - 1), FALSE);
        pHorzBar->ShowWindow(SW_SHOW);
        bShown = TRUE;
    } else {
        pHorzBar->ShowWindow(SW_HIDE);
    }
    if (pVertBar) {
        if (szView.cy > rcClient.Height() && nViewMode != 0) {
            rcGrown.right += cxVScroll;
            pVertBar->SetRange(0, max(0, nScrollRange - 1), FALSE);
            pVertBar->ShowWindow(SW_SHOW);
            bShown = TRUE;
        } else {
            pVertBar->ShowWindow(SW_HIDE);
        }
    }
    if (bShown)
        pListCtrl->MoveWindow(&rcGrown);
}

// ---- navigation ---------------------------------------------------------------------------------

// The next component of a path with a backslash after it: "C:\", then "name\" for each folder.
BOOL CCFDList::NextPathPart(LPCSTR& p, char* pszPart)
{
    while (*p == '\\')
        p++;
    if (!*p)
        return FALSE;
    int n = 0;
    // At most 258 characters are taken, so that the backslash and the zero still fit in a buffer
    // of MAX_PATH.
    while (*p && *p != '\\' && n < MAX_PATH - 2)
        pszPart[n++] = *p++;
    pszPart[n++] = '\\';
    pszPart[n] = 0;
    if (*p == '\\')
        p++;
    return TRUE;
}

// Walks the path from the desktop, one folder at a time, building the absolute list beside it. A
// part that cannot be parsed ends the walk at the folder reached so far, while a part that cannot
// be opened as a folder makes the call fail with the current folder unchanged. The history gets no
// entry.
BOOL CCFDList::SetFolderPath(LPCSTR lpszPath, BOOL bFill)
{
    // The path is kept in a MAX_PATH buffer, and the shell takes no longer one.
    if (!lpszPath || strlen(lpszPath) >= MAX_PATH || !pMalloc)
        return FALSE;
    IShellFolder* pDesktop = NULL;
    if (FAILED(SHGetDesktopFolder(&pDesktop)))
        return FALSE;
    IShellFolder* pWalk = pDesktop;
    // pWalk holds a reference of its own from the start, so each step can release it the same way,
    // and pDesktop is released separately.
    pWalk->AddRef();
    ITEMIDLIST* pidlAbs = NULL;
    LPCSTR p = lpszPath;
    char achPart[MAX_PATH];
    BOOL bFailed = FALSE;
    while (NextPathPart(p, achPart)) {
        WCHAR awsz[MAX_PATH];
        if (!MultiByteToWideChar(CP_ACP, 0, achPart, -1, awsz, MAX_PATH))
            break;
        ITEMIDLIST* pidlItem = NULL;
        ULONG cchEaten = 0;
        if (FAILED(pWalk->ParseDisplayName(m_hWnd, NULL, awsz, &cchEaten, &pidlItem, NULL)))
            break;
        IShellFolder* pNext = NULL;
        if (FAILED(pWalk->BindToObject(pidlItem, NULL, IID_IShellFolder, (void**)&pNext))) {
            pMalloc->Free(pidlItem);
            bFailed = TRUE;
            break;
        }
        // The parsed item is relative to the folder it was parsed in, so it is appended to the
        // list built so far. The first item is relative to the desktop and is already absolute.
        ITEMIDLIST* pidlNew = pidlAbs ? ocShell.Append(pidlAbs, pidlItem) : ocShell.MakeCopy(pidlItem);
        pMalloc->Free(pidlItem);
        if (pidlAbs)
            pMalloc->Free(pidlAbs);
        pidlAbs = pidlNew;
        pWalk->Release();
        pWalk = pNext;
        if (!pidlAbs) {
            bFailed = TRUE;
            break;
        }
    }
    pDesktop->Release();
    // An empty path, or one whose first part was not recognised, ends with no list and is refused
    // as well.
    if (bFailed || !pidlAbs) {
        pWalk->Release();
        if (pidlAbs)
            pMalloc->Free(pidlAbs);
        return FALSE;
    }
    ReplaceFolder(pWalk, pidlAbs);
    lstrcpyn(achFolderPath, lpszPath, MAX_PATH);
    // With bFill FALSE the rows still belong to the folder just replaced, and their lists are
    // relative to it. The caller must run Fill before the rows are used.
    return bFill ? Fill(bShowFiles) : TRUE;
}

// Opens the folder of an absolute list and puts the one left into the history. pidl stays the
// caller's: it is copied and not read after that.
BOOL CCFDList::SetFolderByID(const ITEMIDLIST* pidl)
{
    // Bound first, so that a folder that cannot be opened leaves the list and its history alone.
    ITEMIDLIST* pidlCopy = ocShell.MakeCopy(pidl);
    if (!pidlCopy)
        return FALSE;
    IShellFolder* pParent = NULL;
    const ITEMIDLIST* pidlLast = NULL;
    IShellFolder* pNew = NULL;
    HRESULT hr = ocShell.SHBindToParent(pidlCopy, IID_IShellFolder, (void**)&pParent, &pidlLast);
    // E_POINTER means that the list holds no item, so it stands for the desktop, which has no
    // parent to bind through.
    if (hr == E_POINTER) {
        hr = SHGetDesktopFolder(&pNew);
    } else if (SUCCEEDED(hr)) {
        hr = pParent->BindToObject(pidlLast, NULL, IID_IShellFolder, (void**)&pNew);
        pParent->Release();
        pMalloc->Free((void*)pidlLast);
    }
    pMalloc->Free(pidlCopy);
    if (FAILED(hr))
        return FALSE;
    // A second copy is needed, because SHBindToParent cut the first one to the parent's list.
    ITEMIDLIST* pidlNew = ocShell.MakeCopy(pidl);
    if (!pidlNew) {
        pNew->Release();
        return FALSE;
    }
    PushHistory();
    ReplaceFolder(pNew, pidlNew);
    return Fill(bShowFiles);
}

// Saves the current folder for GoBack. It has to run before ReplaceFolder, which releases what is
// saved here.
void CCFDList::PushHistory()
{
    ListStackStruct entry;
    entry.pidl = ocShell.MakeCopy(pidlCurrent);
    entry.pFolder = pFolder;
    if (!entry.pidl || !pFolder)
        return;
    // The entry holds a reference of its own, so the folder survives the release in ReplaceFolder.
    pFolder->AddRef();
    ocListStack.AddTail(entry);
    Inform(2);
}

// Returns to the folder saved last. TRUE means that there was an entry to go back to, whatever
// Fill made of it.
BOOL CCFDList::GoBack()
{
    if (ocListStack.IsEmpty())
        return FALSE;
    ListStackStruct entry = ocListStack.RemoveTail();
    // The entry's reference and list pass to the current folder as they are, so there is neither
    // an AddRef nor a copy.
    ReplaceFolder(entry.pFolder, entry.pidl);
    Fill(bShowFiles);
    // Sent after the fill, when the last entry has been used, so that a receiver knows there is
    // nothing left to go back to.
    if (ocListStack.IsEmpty())
        Inform(3);
    return TRUE;
}

// Opens the parent folder without adding to the history. bAtDesktop comes from the last Fill, and
// SHBindToParent does both jobs here: it gives the parent folder and shortens pidlCurrent to
// match.
void CCFDList::GoUp()
{
    if (bAtDesktop || !pidlCurrent)
        return;
    IShellFolder* pParent = NULL;
    const ITEMIDLIST* pidlLast = NULL;
    if (FAILED(ocShell.SHBindToParent(pidlCurrent, IID_IShellFolder, (void**)&pParent, &pidlLast)))
        return;
    // pidlCurrent has been cut to the parent's list in place.
    pMalloc->Free((void*)pidlLast);
    // ReplaceFolder would free pidlCurrent, which already is the parent's list, so just the folder
    // is exchanged.
    if (pFolder)
        pFolder->Release();
    pFolder = pParent;
    Fill(bShowFiles);
}

// Opens the selected row, for a double-click as for Enter. A folder becomes the current one; a
// file has its full path put in achSelPath before event 1, so that a receiver can read it with
// GetSelectedPath.
void CCFDList::OnDblClk()
{
    int nRow = GetSelectedRow();
    if (nRow < 0)
        return;
    CCFDItemData* pData = GetRowData(nRow);
    if (!pData)
        return;
    ULONG ulAttrs = SFGAO_FOLDER;
    if (FAILED(pFolder->GetAttributesOf(1, (LPCITEMIDLIST*)&pData->pidl, &ulAttrs)))
        return;
    if (!(ulAttrs & SFGAO_FOLDER)) {
        GetName(pData->pidl, SHGDN_FORPARSING, achSelPath);
        Inform(1);
        return;
    }
    OpenRow(pData);
}

// A folder row is opened by its item, not by its path, which the ANSI code page may not hold.
BOOL CCFDList::OpenRow(const CCFDItemData* pData)
{
    IShellFolder* pNew = NULL;
    if (FAILED(pFolder->BindToObject(pData->pidl, NULL, IID_IShellFolder, (void**)&pNew)))
        return FALSE;
    // The item's own list is relative to the current folder, so it is joined to pidlCurrent before
    // that is replaced.
    ITEMIDLIST* pidlNew = ocShell.Append(pidlCurrent, pData->pidl);
    if (!pidlNew) {
        pNew->Release();
        return FALSE;
    }
    PushHistory();
    ReplaceFolder(pNew, pidlNew);
    // Fill frees the records, pData among them, so pData must not be used after this line.
    Fill(bShowFiles);
    return TRUE;
}

// TRUE tells that the selected row was a folder, not that it could be opened. With no selection or
// a file the answer is FALSE and nothing is done.
BOOL CCFDList::OpenSelected()
{
    int nRow = GetSelectedRow();
    CCFDItemData* pData = nRow >= 0 ? GetRowData(nRow) : NULL;
    if (!pData || pData->bFile)
        return FALSE;
    OpenRow(pData);
    return TRUE;
}

void CCFDList::GetFolder(char* pszBuffer)
{
    strcpy(pszBuffer, achFolderPath);
}

// The wide form of the current folder's path, ending with a backslash. The buffer must hold
// MAX_PATH characters. A folder without a file system path gives an empty string.
void CCFDList::GetWideFolder(WCHAR* pwszBuffer)
{
    pwszBuffer[0] = 0;
    if (!pidlCurrent || !SHGetPathFromIDListW(pidlCurrent, pwszBuffer))
        return;
    int n = 0;
    while (pwszBuffer[n])
        n++;
    if (n && pwszBuffer[n - 1] != '\\' && n + 1 < MAX_PATH) {
        pwszBuffer[n] = '\\';
        pwszBuffer[n + 1] = 0;
    }
}

// Copies the path of the file last selected or opened. Selecting a folder does not change it. The
// buffer must have room for a path of MAX_PATH bytes.
void CCFDList::GetSelectedPath(char* pszBuffer)
{
    strcpy(pszBuffer, achSelPath);
}

void CCFDList::GetSelectedName(char* pszBuffer)
{
    const char* pszSlash = strrchr(achSelPath, '\\');
    strcpy(pszBuffer, pszSlash ? pszSlash + 1 : achSelPath);
}

// ---- changes through the shell ------------------------------------------------------------------

BOOL CCFDList::NewFolder()
{
    char achName[64];
    strcpy(achName, s_szNewFolder);
    LVFINDINFO lvfi;
    memset(&lvfi, 0, sizeof(lvfi));
    lvfi.flags = LVFI_STRING;
    lvfi.psz = achName;
    // The names are looked up among the rows, not on the disk. lvfi points at achName, so each new
    // number is searched for without setting the structure again. With "New Folder" and "New
    // Folder (1)" present, the loop stops at 2.
    if (pListCtrl->FindItem(&lvfi) >= 0) {
        for (int n = 1; n <= 255; n++) {
            sprintf(achName, s_szNewFolderNumbered, n);
            if (pListCtrl->FindItem(&lvfi) < 0)
                break;
        }
    }

    IShellFolder* pDesktop = NULL;
    if (FAILED(SHGetDesktopFolder(&pDesktop)))
        return FALSE;
    STRRET sr;
    char achFolder[MAX_PATH] = "";
    // The current folder is named by the desktop, since pidlCurrent is absolute, that is, relative
    // to the desktop. pFolder can only name the items in it.
    if (SUCCEEDED(pDesktop->GetDisplayNameOf(pidlCurrent, SHGDN_FORPARSING, &sr))) {
        char* psz = NULL;
        ocShell.StrRetToBufA(pidlCurrent, &sr, psz);
        if (psz) {
            lstrcpyn(achFolder, psz, MAX_PATH);
            if (sr.uType == STRRET_WSTR)
                pMalloc->Free(psz);
        }
    }
    pDesktop->Release();
    size_t n = strlen(achFolder);
    // A drive's path already ends with a backslash: "C:\" is cut to "C:", and the line that builds
    // achPath gives "C:\New Folder".
    if (n && achFolder[n - 1] == '\\')
        achFolder[n - 1] = 0;
    char achPath[MAX_PATH + 64];
    sprintf(achPath, "%s\\%s", achFolder, achName);
    // The buffer is larger than MAX_PATH so that the joined path fits whole, and its length is
    // tested before use.
    if (strlen(achPath) >= MAX_PATH || !CreateDirectoryA(achPath, NULL))
        return FALSE;
    SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA, achPath, NULL);

    WCHAR awsz[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, achName, -1, awsz, MAX_PATH);
    ITEMIDLIST* pidlItem = NULL;
    ULONG cchEaten = 0;
    // The row needs the new item's list relative to the current folder, which is what parsing the
    // bare name through pFolder gives.
    if (FAILED(pFolder->ParseDisplayName(m_hWnd, NULL, awsz, &cchEaten, &pidlItem, NULL)))
        return FALSE;
    CCFDItemData* pData = new CCFDItemData;
    pData->pidl = pidlItem;
    pData->bFile = FALSE;
    LVITEM lvi;
    memset(&lvi, 0, sizeof(lvi));
    lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_NORECOMPUTE;
    lvi.iItem = pListCtrl->GetItemCount();
    lvi.pszText = achName;
    // The row is about to be shown, so its icon is looked up now and not through the callback that
    // Fill sets.
    lvi.iImage = ocShell.GetIconIndex(CString(achPath));
    lvi.lParam = (LPARAM)pData;
    int nRow = InsertItem(&lvi);
    if (nRow < 0) {
        pMalloc->Free(pidlItem);
        delete pData;
        return FALSE;
    }
    arRecords.Add(pData);
    pListCtrl->SetFocus();
    // OnBeginLabelEdit is asked first and can still refuse the edit.
    pListCtrl->EditLabel(nRow);
    return TRUE;
}

// Deletes the selected item through the shell, which may ask the user, and refills the list. FALSE
// if nothing is selected, the item has no usable path, or the operation failed or was stopped.
BOOL CCFDList::DeleteSelected()
{
    int nRow = GetSelectedRow();
    CCFDItemData* pData = nRow >= 0 ? GetRowData(nRow) : NULL;
    if (!pData)
        return FALSE;
    // By the item's wide path: in its ANSI form a letter the code page lacks is a '?', which
    // the shell takes as a wildcard, and the item's neighbours went with it.
    WCHAR awszFrom[MAX_PATH + 1];
    if (!GetWideName(pData->pidl, SHGDN_FORPARSING, awszFrom) || HoldsWildcard(awszFrom))
        return FALSE;
    int n = 0;
    while (awszFrom[n])
        n++;
    // GetWideName writes at most 260 characters with the zero, so n is at most 259 and the second
    // zero lands on index 260, the last of the 261.
    awszFrom[n + 1] = 0;   // the list of names ends with a second zero
    // sizeof counts the bytes of the ANSI text with its zero, 27 here, which is also the number of
    // wide characters needed.
    WCHAR awszTitle[sizeof(s_szDeleteTitle)];
    MultiByteToWideChar(CP_ACP, 0, s_szDeleteTitle, -1, awszTitle, sizeof(s_szDeleteTitle));
    // Read now, because Fill frees the record before the change is told.
    BOOL bFile = pData->bFile;
    SHFILEOPSTRUCTW op;
    memset(&op, 0, sizeof(op));
    op.hwnd = m_hWnd;
    op.wFunc = FO_DELETE;
    op.pFrom = awszFrom;
    op.pTo = NULL;
    // FOF_ALLOWUNDO asks the shell to keep the item recoverable, in the Recycle Bin, where it can.
    op.fFlags = FOF_ALLOWUNDO;
    op.lpszProgressTitle = awszTitle;
    if (SHFileOperationW(&op) != 0 || op.fAnyOperationsAborted)
        return FALSE;
    Fill(bShowFiles);
    SHChangeNotify(bFile ? SHCNE_DELETE : SHCNE_RMDIR, SHCNF_PATHW, awszFrom, NULL);
    return TRUE;
}

// Decides whether a label may be edited: the record must exist, the shell must allow renaming, and
// the ANSI label must hold the name exactly. A TRUE result stops the edit.
void CCFDList::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVDISPINFO* pInfo = (NMLVDISPINFO*)pNMHDR;
    CCFDItemData* pData = GetRowData(pInfo->item.iItem);
    ULONG ulAttrs = SFGAO_CANRENAME;
    BOOL bCan = pData && SUCCEEDED(pFolder->GetAttributesOf(1, (LPCITEMIDLIST*)&pData->pidl, &ulAttrs)) &&
                (ulAttrs & SFGAO_CANRENAME);
    // The label is ANSI text: a name it cannot hold whole would be renamed to what it shows.
    WCHAR awszName[MAX_PATH];
    bCan = bCan && GetWideName(pData->pidl, SHGDN_INFOLDER, awszName) && IsHeldByAnsi(awszName);
    *pResult = !bCan;
}

void CCFDList::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVDISPINFO* pInfo = (NMLVDISPINFO*)pNMHDR;
    *pResult = FALSE;
    CCFDItemData* pData = GetRowData(pInfo->item.iItem);
    // The text is null when the user cancelled the edit.
    if (!pInfo->item.pszText || !pData)
        return;
    WCHAR awsz[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, pInfo->item.pszText, -1, awsz, MAX_PATH))
        return;
    ITEMIDLIST* pidlNew = NULL;
    if (FAILED(pFolder->SetNameOf(m_hWnd, pData->pidl, awsz, SHGDN_INFOLDER, &pidlNew)) || !pidlNew)
        return;
    // The row shows the name the item has now, which need not be the text typed (the shell drops
    // trailing dots and blanks): it is set here, and the edit's own text not taken.
    char achShown[MAX_PATH];
    if (!GetName(pidlNew, SHGDN_INFOLDER, achShown))
        lstrcpyn(achShown, pInfo->item.pszText, MAX_PATH);
    pListCtrl->SetItemText(pInfo->item.iItem, 0, achShown);
    // The change is told with whole lists, which is what SHCNF_IDLIST means.
    ITEMIDLIST* pidlOldAbs = ocShell.Append(pidlCurrent, pData->pidl);
    ITEMIDLIST* pidlNewAbs = ocShell.Append(pidlCurrent, pidlNew);
    SHChangeNotify(pData->bFile ? SHCNE_RENAMEITEM : SHCNE_RENAMEFOLDER, SHCNF_IDLIST, pidlOldAbs, pidlNewAbs);
    if (pidlOldAbs)
        pMalloc->Free(pidlOldAbs);
    if (pidlNewAbs)
        pMalloc->Free(pidlNewAbs);
    pMalloc->Free(pData->pidl);
    // The shell allocated pidlNew for the caller, and the record now owns it. The old list is
    // freed just before, so the row points at the item under its new name.
    pData->pidl = pidlNew;
}

// Shows the shell's own menu for the row at its centre and runs the command chosen. A click beside
// the rows does nothing.
void CCFDList::OnRClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    NMITEMACTIVATE* pActivate = (NMITEMACTIVATE*)pNMHDR;
    int nRow = pActivate->iItem;
    CCFDItemData* pData = nRow >= 0 ? GetRowData(nRow) : NULL;
    if (!pData)
        return;
    IContextMenu* pMenu = NULL;
    if (FAILED(pFolder->GetUIObjectOf(m_hWnd, 1, (LPCITEMIDLIST*)&pData->pidl, IID_IContextMenu, NULL,
                                      (void**)&pMenu)) || !pMenu)
        return;
    HMENU hMenu = CreatePopupMenu();
    // The ids start at 1, because TrackPopupMenu returns 0 when nothing is chosen.
    pMenu->QueryContextMenu(hMenu, 0, 1, 0x7FFF, CMF_EXPLORE);
    CRect rcRow;
    pListCtrl->GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    CPoint pt = rcRow.CenterPoint();
    pListCtrl->ClientToScreen(&pt);
    UINT nCmd = TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, NULL);
    if (nCmd) {
        CMINVOKECOMMANDINFO ici;
        memset(&ici, 0, sizeof(ici));
        ici.cbSize = sizeof(ici);
        ici.hwnd = m_hWnd;
        // The shell wants the command as an offset from the first id, so 1 is taken off again: id
        // 1 is command 0.
        ici.lpVerb = MAKEINTRESOURCE(nCmd - 1);
        ici.nShow = SW_SHOWNORMAL;
        pMenu->InvokeCommand(&ici);
        // The shell's Delete and Create Shortcut change the folder.
        if (nCmd == 17 || nCmd == 18)
            Fill(bShowFiles);
    }
    DestroyMenu(hMenu);
    pMenu->Release();
}

// ---- patterns -----------------------------------------------------------------------------------

BOOL CCFDList::SetFilter(LPCSTR lpszText, BOOL bParse)
{
    lsFilters.RemoveAll();
    if (bParse) {
        CString strText(lpszText);
        strText.Trim();
        int nStart = 0;
        for (;;) {
            int nOpen = strText.Find('(', nStart);
            if (nOpen < 0)
                break;
            int nClose = strText.Find(')', nOpen + 1);
            if (nClose < 0)
                break;
            CString strPattern = strText.Mid(nOpen + 1, nClose - nOpen - 1);
            strPattern.Trim();
            lsFilters.AddTail(strPattern);
            nStart = nClose + 1;
        }
    } else {
        lsFilters.AddTail(lpszText);
    }
    for (POSITION pos = lsFilters.GetHeadPosition(); pos;) {
        const CString& strPattern = lsFilters.GetNext(pos);
        // A pattern that lets every file through makes the others pointless. An empty list means
        // the same, and it spares Fill the parsing name of each file.
        if (strPattern == "*" || strPattern == "*.*") {
            lsFilters.RemoveAll();
            break;
        }
    }
    return Fill(bShowFiles);
}

// TRUE if the name matches one of the patterns, or if there are none. Both sides are put in upper
// case first, as MatchFileWildcard compares exact bytes; _mbsupr leaves double-byte characters
// whole.
BOOL CCFDList::MatchFilter(LPCSTR lpszName)
{
    if (lsFilters.IsEmpty())
        return TRUE;
    CString strName(lpszName);
    _mbsupr((unsigned char*)strName.GetBuffer(0));
    strName.ReleaseBuffer();
    for (POSITION pos = lsFilters.GetHeadPosition(); pos;) {
        CString strPattern = lsFilters.GetNext(pos);
        _mbsupr((unsigned char*)strPattern.GetBuffer(0));
        strPattern.ReleaseBuffer();
        if (MatchFileWildcard(strPattern, strName))
            return TRUE;
    }
    return FALSE;
}

// Compares a name with a pattern, where '?' stands for one character and '*' is handled by
// MatchStar, which moves both pointers on. "*.TXT" and "A.TXT": the star takes "A", then ".TXT" is
// compared with ".TXT", and both end together.
BOOL CCFDList::MatchFileWildcard(LPCSTR lpszPattern, LPCSTR lpszName)
{
    LPCSTR p = lpszPattern;
    LPCSTR n = lpszName;
    BOOL r = TRUE;
    while (*p && *n && r) {
        if (*p == '*') {
            r = MatchStar(p, n);
            continue;
        }
        if (*p != '?')
            r = *p == *n;
        n++;
        p++;
    }
    // Stars left at the end of the pattern can stand for nothing, so they are skipped before
    // testing that both strings are used up.
    while (r && *p == '*')
        p++;
    // With "*." and "README" the star takes the whole name and "." is left of the pattern, which
    // is accepted here.
    if (!*n && strcmp(p, ".") == 0)
        return TRUE;   // a pattern ending in a dot matches a name without extension
    return r && !*p && !*n;
}

// p is at a star. The star takes characters of the name up to the first dot at most; p and n are
// left where the comparison goes on.
BOOL CCFDList::MatchStar(LPCSTR& p, LPCSTR& n)
{
    p++;
    // Wildcards following the star are used up first: each '?' takes one character of the name,
    // and further stars add nothing.
    while (*n && (*p == '?' || *p == '*')) {
        if (*p == '?')
            n++;
        p++;
    }
    while (*p == '*')
        p++;
    if (!*n)
        return !*p;
    // Tries the rest of the pattern at the present place. MatchFileWildcard gets its own copies of
    // the pointers, so a failed try does not move p or n.
    BOOL r = MatchFileWildcard(p, n);
    if (!r && *n == '.')
        r = TRUE;   // the star took nothing: the comparison goes on from the dot
    while (!r) {
        n++;
        // Skips to the next place where the rest could begin: its first character, a dot or the
        // end of the name.
        while (*n && *n != '.' && *n != *p)
            n++;
        if (*n == '.') {
            r = TRUE;
            break;
        }
        r = MatchFileWildcard(p, n);
        if (!r && !*n)
            break;
    }
    if (!*p && !*n)
        return TRUE;
    return r;
}

// ---- input ----------------------------------------------------------------------------------------

void CCFDList::OnNmDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnDblClk();
}

// Keeps achSelPath and the name field in step with the selection. It acts just when a row turns
// from unselected to selected, because the control reports other state changes here too, such as
// the focus mark.
void CCFDList::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    NMLISTVIEW* pNM = (NMLISTVIEW*)pNMHDR;
    if (!(pNM->uChanged & LVIF_STATE) || !(pNM->uNewState & LVIS_SELECTED) || (pNM->uOldState & LVIS_SELECTED))
        return;
    CCFDItemData* pData = (CCFDItemData*)pNM->lParam;
    if (!pData)
        pData = GetRowData(pNM->iItem);
    // Selecting a folder leaves the path and the name field as they were.
    if (!pData || !pData->bFile)
        return;
    // Must come before GetSelectedName, which takes the name from achSelPath.
    GetName(pData->pidl, SHGDN_FORPARSING, achSelPath);
    if (pNameEdit) {
        char achName[MAX_PATH];
        GetSelectedName(achName);
        pNameEdit->SetText(achName);
    }
}

// A row's icon, asked for when the row is drawn (or read), looked up once.
void CCFDList::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    NMLVDISPINFO* pInfo = (NMLVDISPINFO*)pNMHDR;
    if (!(pInfo->item.mask & LVIF_IMAGE))
        return;
    CCFDItemData* pData = (CCFDItemData*)pInfo->item.lParam;
    if (!pData)
        pData = GetRowData(pInfo->item.iItem);
    if (!pData)
        return;
    pInfo->item.iImage = IconOf(pData);
}

// A negative nIcon means not looked up yet. The result is kept in the record, since the control
// asks again whenever it draws the row. If the absolute list cannot be made, icon 0 is used and
// kept.
int CCFDList::IconOf(CCFDItemData* pData)
{
    if (pData->nIcon < 0) {
        ITEMIDLIST* pidlAbs = ocShell.Append(pidlCurrent, pData->pidl);
        pData->nIcon = pidlAbs ? ocShell.GetIconIndex(pidlAbs, 0, NULL, CCIconSmall) : 0;
        if (pidlAbs)
            pMalloc->Free(pidlAbs);
    }
    return pData->nIcon;
}

// The list control draws a row's text as ANSI text, where a name in Arabic script reads as '?'s
// or as the Latin letters of its code page 1256 bytes: such a row is drawn here, its name in the
// right-to-left font (language 0's font 0), laid from the label's left as a right-to-left name
// stands in a left-to-right list. Its icon and selection are drawn as the control draws them.
void CCFDList::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* pDraw = (NMLVCUSTOMDRAW*)pNMHDR;
    *pResult = CDRF_DODEFAULT;
    // The control sends the per-row stages only if it is asked to here, at the start of the
    // painting.
    if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    CCFDItemData* pData = (CCFDItemData*)pDraw->nmcd.lItemlParam;
    WCHAR awszName[MAX_PATH];
    // The icon view (mode 2) is left to the control, as its labels do not stand to the right of
    // the icon, where DrawArabicRow puts them.
    if (pDraw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT || nViewMode == 2 || !pData ||
        !GetWideName(pData->pidl, SHGDN_NORMAL, awszName))
        return;
    int n = 0;
    BOOL bArabic = FALSE;
    // The Arabic block, and the range with the Arabic presentation forms. One such letter is
    // enough for the whole name to be drawn here.
    for (; awszName[n]; n++)
        bArabic |= (awszName[n] >= 0x0600 && awszName[n] <= 0x06FF) || (awszName[n] >= 0xFB50 && awszName[n] <= 0xFEFC);
    char achGlyphs[MAX_PATH * 6];
    if (!bArabic || !WideToGlyphs(awszName, n, achGlyphs, sizeof(achGlyphs), kArabicFont, 0))
        return;
    DrawArabicRow(CDC::FromHandle(pDraw->nmcd.hdc), (int)pDraw->nmcd.dwItemSpec, achGlyphs);
    *pResult = CDRF_SKIPDEFAULT;
}

void CCFDList::DrawArabicRow(CDC* pDC, int nRow, LPCSTR lpszGlyphs)
{
    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    if (!g_pFontManager || !g_pFontManager->GetFont(kArabicFont, &fi, false, 0) || !fi.pFont)
        return;
    // Placed from the icon and the row's top, by the font's own height: the same on every
    // system, whatever height and label margins its list control gives rows.
    CRect rcIcon, rcRow;
    pListCtrl->GetItemRect(nRow, &rcIcon, LVIR_ICON);
    pListCtrl->GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    BOOL bSelected = (pListCtrl->GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    BOOL bFocus = ::GetFocus() == pListCtrl->m_hWnd;
    // Without the focus a selection shows only under LVS_SHOWSELALWAYS, as the control itself does
    // it; then it takes the button colours instead of the highlight.
    BOOL bShowSel = bSelected && (bFocus || (pListCtrl->GetStyle() & LVS_SHOWSELALWAYS));
    CCFDItemData* pData = GetRowData(nRow);
    if (pData && imlSmall.GetSafeHandle())
        ImageList_Draw(imlSmall.GetSafeHandle(), IconOf(pData), pDC->m_hDC, rcIcon.left, rcIcon.top,
                       ILD_TRANSPARENT | (bShowSel && bFocus ? ILD_SELECTED : 0));
    CFont* pOld = pDC->SelectObject(fi.pFont);
    int nLen = (int)strlen(lpszGlyphs);
    CSize sz = pDC->GetTextExtent(lpszGlyphs, nLen);
    const int kMargin = 2;
    // With the icon ending at 20 and a text 50 wide, the box runs from 22 to 76 and the text
    // starts at 24, so two pixels are left on either side.
    CRect rcText(rcIcon.right + kMargin, rcRow.top, rcIcon.right + kMargin + sz.cx + 2 * kMargin,
                 rcRow.top + sz.cy + 2);
    COLORREF clrBackNow = bShowSel ? GetSysColor(bFocus ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : (COLORREF)clrBack;
    COLORREF clrTextNow = bShowSel ? GetSysColor(bFocus ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT) : (COLORREF)clrText;
    pDC->FillSolidRect(&rcText, clrBackNow);
    pDC->SetTextColor(clrTextNow);
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(rcText.left + kMargin, rcText.top + 1, lpszGlyphs, nLen);
    // The font belongs to the font manager and the device context to the control, so the old font
    // goes back before the method ends.
    pDC->SelectObject(pOld);
    if (bFocus && (pListCtrl->GetItemState(nRow, LVIS_FOCUSED) & LVIS_FOCUSED))
        pDC->DrawFocusRect(&rcText);
}

// Takes the list's keys before the control sees them. MFC passes a message up from the window it
// is meant for, so keys for the list control and for its label edit both come through here. TRUE
// means the key is used up.
BOOL CCFDList::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        BOOL bEditing = pListCtrl->GetEditControl() != NULL;
        switch (pMsg->wParam) {
        case VK_BACK:
            // While a label is edited Backspace belongs to the edit field.
            if (bEditing)
                break;
            GoUp();
            return TRUE;
        case VK_RETURN:
            if (bEditing)
                break;
            OnDblClk();
            return TRUE;
        case VK_DELETE:
            if (bEditing)
                break;
            DeleteSelected();
            return TRUE;
        case VK_F2: {
            int nRow = GetSelectedRow();
            if (nRow >= 0 && !bEditing)
                pListCtrl->EditLabel(nRow);
            // F2 is used up even with no row selected or an edit already open.
            return TRUE;
        }
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- external bars -----------------------------------------------------------------------------

LRESULT CCFDList::OnScroll(WPARAM wParam, LPARAM lParam)
{
    if (pHorzBar && lParam == (LPARAM)pHorzBar)
        ScrollColumns((UINT)wParam);
    else if (pVertBar && lParam == (LPARAM)pVertBar)
        ScrollRows((UINT)wParam);
    return 0;
}

// Moves the list by whole columns, which is the unit LVM_SCROLL takes in list view. nScrollPos
// follows along and is held between 0 and nScrollRange - 1, the range SetBars gave the bar.
void CCFDList::ScrollColumns(UINT nCode)
{
    switch (nCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
        pListCtrl->Scroll(CSize(-1, 0));
        if (nScrollPos > 0)
            nScrollPos--;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        pListCtrl->Scroll(CSize(1, 0));
        if (nScrollPos < nScrollRange - 1)
            nScrollPos++;
        break;
    case SB_THUMBTRACK:
        // The control scrolls by a distance, not to a place: from position 2 with the bar at 5 it
        // moves 3 columns.
        pListCtrl->Scroll(CSize(pHorzBar->GetPos() - nScrollPos, 0));
        nScrollPos = pHorzBar->GetPos();
        break;
    case SB_ENDSCROLL:
        pHorzBar->GetPos();
        return;
    default:
        return;
    }
    pHorzBar->SetPos(nScrollPos, TRUE, TRUE);
}

void CCFDList::ScrollRows(UINT nCode)
{
    CRect rcTop(0, 0, 0, 0);
    int nTop = pListCtrl->GetTopIndex();
    if (nTop >= 0)
        pListCtrl->GetItemRect(nTop, &rcTop, LVIR_BOUNDS);
    // In these views the control scrolls by pixels, so a step of one position is the height of the
    // top row.
    int cyRow = rcTop.Height();
    switch (nCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
        pListCtrl->Scroll(CSize(0, -cyRow));
        if (nScrollPos > 0)
            nScrollPos--;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        pListCtrl->Scroll(CSize(0, cyRow));
        if (nScrollPos < nScrollRange - 1)
            nScrollPos++;
        break;
    case SB_THUMBTRACK:
        // The difference has to be taken before nScrollPos is set to the bar's new position.
        pListCtrl->Scroll(CSize(0, (pVertBar->GetPos() - nScrollPos) * cyRow));
        nScrollPos = pVertBar->GetPos();
        break;
    case SB_ENDSCROLL:
        pVertBar->GetPos();
        return;
    default:
        return;
    }
    pVertBar->SetPos(nScrollPos, TRUE, TRUE);
}

// Keeps the external bars in step with the keyboard. The notification arrives before the control
// has moved the selection, so the row the key leads to is worked out here and its line scrolled
// into place.
void CCFDList::OnKeyDownList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!pHorzBar && !pVertBar)
        return;
    int i = GetSelectedRow();
    if (i < 0)
        return;
    NMLVKEYDOWN* pKey = (NMLVKEYDOWN*)pNMHDR;
    int nCount = pListCtrl->GetItemCount();
    int nPer = max(1, nPerLine);
    int nTarget = i;
    switch (pKey->wVKey) {
    case VK_END: nTarget = nCount - 1; break;
    case VK_HOME: nTarget = 0; break;
    // Left and right move by nPer items, one column in list view, and stay where they are if that
    // would leave the list.
    case VK_LEFT: if (i - nPer >= 0) nTarget = i - nPer; break;
    case VK_UP: if (i > 0) nTarget = i - 1; break;
    case VK_RIGHT: if (i + nPer < nCount) nTarget = i + nPer; break;
    case VK_DOWN: if (i + 1 < nCount) nTarget = i + 1; break;
    }
    // With 20 rows a column, Right on row 45 leads to row 65, in column 3. If nScrollPos is 2, the
    // list moves one column.
    int nLine = nTarget / nPer;
    if (nViewMode == 0) {
        pListCtrl->Scroll(CSize(nLine - nScrollPos, 0));
        nScrollPos = nLine;
        if (pHorzBar)
            pHorzBar->SetPos(nScrollPos, TRUE, TRUE);
    } else {
        CRect rcTop(0, 0, 0, 0);
        int nTop = pListCtrl->GetTopIndex();
        if (nTop >= 0)
            pListCtrl->GetItemRect(nTop, &rcTop, LVIR_BOUNDS);
        pListCtrl->Scroll(CSize(0, (nLine - nScrollPos) * rcTop.Height()));
        nScrollPos = nLine;
        if (pVertBar)
            pVertBar->SetPos(nScrollPos, TRUE, TRUE);
    }
}
