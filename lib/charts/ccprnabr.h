// ccprnabr.h - CCPrnAbort, the modeless progress dialog of a print job: page counter, progress
// bar, percentage and a Cancel button that sets the framework's user-abort flag.
#pragma once
#include <afxwin.h>
#include <afxcmn.h>

class CCPrnAbort : public CDialog
{
public:
    CCPrnAbort(UINT nTemplate, CWnd* pParent, WORD wPartMask);
    ~CCPrnAbort() override;

    BOOL Open();
    void SetParentWnd(CWnd* pParent) { m_pParentWnd = pParent; }

    virtual void CreateControls();
    virtual void SetupWindow();
    virtual void SetPageRange(int nFirst, int nLast);
    virtual void SetPage(int nPage);

    // Which controls exist.
    enum { PART_PROGRESS = 1, PART_CANCEL = 2, PART_PERCENT = 4, PART_PAGE = 8, PART_ALL = 0xFFFF };
    enum { IDC_CANCELPRINT = 1000, IDC_PROGRESS = 1001, IDC_PAGETEXT = 1002, IDC_PERCENT = 1003 };

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnCancelPrint();
    DECLARE_MESSAGE_MAP()

private:
    BYTE m_bCreated;
    BYTE m_bRangeSet;
    CButton* m_pCancel;
    CFont m_oFont;
    CProgressCtrl* m_pProgress;
    CStatic* m_pPageText;
    CStatic* m_pPercent;
    CWnd* m_pParent;
    int  m_nLastPage;
    WORD m_wPartMask;
    UINT m_nTemplate;
};
