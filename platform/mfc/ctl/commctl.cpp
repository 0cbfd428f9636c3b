// The framework's progress bar and image list classes.
#include <afxcmn.h>

#include <map>

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNCREATE(CImageList, CObject)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
}

namespace {

// The permanent objects of attached lists, for FromHandle. Never destroyed: a static list object
// still detaches itself after any function-local map would be gone.
std::map<HIMAGELIST, CImageList*>& Attached()
{
    static auto* m = new std::map<HIMAGELIST, CImageList*>;
    return *m;
}

} // namespace

CImageList::~CImageList() { DeleteImageList(); }

HIMAGELIST CImageList::GetSafeHandle() const
{
    const CImageList* p = this;
    return p ? m_hImageList : NULL;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    HBITMAP hbm = LoadBitmapA(AfxGetResourceHandle(), lpszBitmapID);
    if (!hbm)
        return FALSE;
    BITMAP bm;
    GetObjectA(hbm, sizeof(bm), &bm);
    BOOL bOk = Create(cx, bm.bmHeight, crMask == CLR_NONE ? ILC_COLOR : ILC_MASK, bm.bmWidth / (cx ? cx : 1), nGrow);
    if (bOk)
        ImageList_AddMasked(m_hImageList, hbm, crMask);
    DeleteObject(hbm);
    return bOk;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (!hImageList || m_hImageList)
        return FALSE;
    m_hImageList = hImageList;
    Attached()[hImageList] = this;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (h)
        Attached().erase(h);
    m_hImageList = NULL;
    return h;
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    if (!hImageList)
        return NULL;
    auto it = Attached().find(hImageList);
    if (it != Attached().end())
        return it->second;
    // A temporary object for a list nobody attached, kept for the list's handle.
    // Never destroyed: the lists are not ours to free.
    static std::map<HIMAGELIST, CImageList*>* s_temp = new std::map<HIMAGELIST, CImageList*>;
    CImageList*& pTemp = (*s_temp)[hImageList];
    if (!pTemp) {
        pTemp = new CImageList;
        pTemp->m_hImageList = hImageList;
    }
    return pTemp;
}
