// afxext.h - the framework's extension classes used here: CPrintInfo, the state of a print job
// as the framework's view printing keeps it.
#pragma once
#include <afxwin.h>
#include <afxdlgs.h>

struct CPrintInfo {
    CPrintInfo();     // a print dialog for pages 1 to 0xFFFF (unknown), continuing
    ~CPrintInfo();    // deletes the dialog and the DC it holds

    CPrintDialog* m_pPD;
    BOOL m_bDocObject;
    DWORD m_dwFlags;
    UINT m_nOffsetPage;
    BOOL m_bDirect;
    BOOL m_bPreview;
    BOOL m_bContinuePrinting;   // a page loop stops when it is cleared
    UINT m_nCurPage;
    UINT m_nNumPreviewPages;
    CString m_strPageDesc;
    LPVOID m_lpUserData;
    CRect m_rectDraw;
    int m_nJobNumber;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetOffsetPage() const { return m_nOffsetPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
    void SetHelpID(UINT nIDHelp) { m_pPD->m_nIDHelp = nIDHelp; }
};
