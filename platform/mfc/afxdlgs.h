// afxdlgs.h - the framework's common dialogs used here: CCommonDialog and CPrintDialog.
#pragma once
#include <afxwin.h>
#include <commdlg.h>

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog((UINT)0, pParentWnd) {}
};

// The print dialog over PrintDlg. m_pd is handed to PrintDlg as it stands; the DEVMODE and
// DEVNAMES handles and the DC it comes back with are left to the caller (an application hands
// them on with SelectPrinter; CPrintInfo deletes its dialog's DC).
class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = NULL);
    ~CPrintDialog() override;

    PRINTDLG& m_pd;

    INT_PTR DoModal() override;      // IDOK or IDCANCEL
    BOOL GetDefaults();              // the default printer without asking; FALSE when there is none
    HDC GetPrinterDC() const;        // with PD_RETURNDC: the DC PrintDlg made
    HDC CreatePrinterDC();           // a new DC for the chosen printer, kept in m_pd.hDC

    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
    LPDEVMODE GetDevMode() const;    // locked: stays valid while the dialog lives
    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

private:
    PRINTDLG m_pdActual;
    CString NameAt(WORD DEVNAMES::*pOffset) const;
};
