// The print dialog answered by the host, the framework's print dialog and print information, the
// application's printer and the DC's document calls.
#include <afxext.h>
#include <afxstat_.h>

#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace {

// Describes a printer with the same resolution in both directions. It has no effect until it is
// passed to host::AddPrinter.
host::PrinterSetup Printer(const char* pszName, int nDpi)
{
    host::PrinterSetup p;
    p.name = pszName;
    p.nDpiX = p.nDpiY = nDpi;
    return p;
}

std::string DeviceOf(HGLOBAL hDevNames, WORD* pwDefault = nullptr)
{
    auto* p = static_cast<const char*>(GlobalLock(hDevNames));
    if (!p)
        return "<none>";
    auto* pdn = reinterpret_cast<const DEVNAMES*>(p);
    std::string s = p + pdn->wDeviceOffset;
    if (pwDefault)
        *pwDefault = pdn->wDefault;
    GlobalUnlock(hDevNames);
    return s;
}

// Zeroes the whole structure, so both handles start as null; PD_RETURNDEFAULT refuses a structure
// that already carries one.
PRINTDLG Dlg(DWORD dwFlags)
{
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    pd.Flags = dwFlags;
    return pd;
}

} // namespace

TEST(PrintDlg, ReturnDefaultNamesTheDefaultPrinterWithoutAsking)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Fine", 600));
    ASSERT_TRUE(host::SetDefaultPrinter("Fine"));

    PRINTDLG pd = Dlg(PD_RETURNDEFAULT | PD_RETURNDC);
    ASSERT_TRUE(PrintDlg(&pd));
    WORD wDefault = 0;
    EXPECT_EQ("Fine", DeviceOf(pd.hDevNames, &wDefault));
    EXPECT_EQ(DN_DEFAULTPRN, wDefault);
    auto* pdm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    ASSERT_NE(nullptr, pdm);
    EXPECT_EQ(600, pdm->dmPrintQuality);
    GlobalUnlock(pd.hDevMode);
    EXPECT_EQ(600, GetDeviceCaps(pd.hDC, LOGPIXELSY)) << "the DC is the default printer's";
    EXPECT_TRUE(host::PrintDialogRecords().empty()) << "nobody was asked";
    // The DC and the two memory blocks belong to the caller after a successful call. The blocks
    // are kept a little longer because the next check needs a handle that is not null.
    DeleteDC(pd.hDC);

    // Handles given in are refused; no default printer is its own error.
    PRINTDLG again = Dlg(PD_RETURNDEFAULT);
    again.hDevNames = pd.hDevNames;
    EXPECT_FALSE(PrintDlg(&again));
    EXPECT_EQ(DWORD(PDERR_RETDEFFAILURE), CommDlgExtendedError());
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);

    host::SetDefaultPrinter("");
    PRINTDLG none = Dlg(PD_RETURNDEFAULT);
    EXPECT_FALSE(PrintDlg(&none));
    EXPECT_EQ(DWORD(PDERR_NODEFAULTPRN), CommDlgExtendedError());
    EXPECT_EQ(nullptr, none.hDevNames);
}

TEST(PrintDlg, TheHostAnswersPrinterRangeCopiesOrCancel)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Draft", 150));

    // One queued answer together with what the call must return, report as error and leave in the
    // PRINTDLG. A null pszDevice stands for a call that fails.
    struct Case {
        host::PrintDialogAnswer answer;
        BOOL bResult;
        DWORD dwError;
        const char* pszDevice;
        DWORD dwRange;           // PD_PAGENUMS or 0 after the call
        int nFrom, nTo, nCopies;
    };
    auto A = [](bool bOk, const char* pszPrinter, int nFrom, int nTo, int nCopies) {
        host::PrintDialogAnswer a;
        a.bOk = bOk;
        a.printer = pszPrinter;
        a.nFromPage = nFrom;
        a.nToPage = nTo;
        a.nCopies = nCopies;
        return a;
    };
    // "draft" finds the printer regardless of case and is reported under its real name. A first
    // page of 0 means no page range, so the 12 beside it is ignored and the initial 1 to 9 stays.
    // A range of 7 to 20 is cut to 7 to 9.
    const Case cases[] = {
        {A(true, "", 0, 0, 1), TRUE, 0, "Office Printer", 0, 1, 9, 1},
        {A(true, "draft", 2, 4, 3), TRUE, 0, "Draft", PD_PAGENUMS, 2, 4, 3},
        {A(true, "Draft", 0, 12, 1), TRUE, 0, "Draft", 0, 1, 9, 1},
        {A(true, "Draft", 7, 20, 1), TRUE, 0, "Draft", PD_PAGENUMS, 7, 9, 1},   // clipped to the maximum
        {A(false, "Draft", 2, 4, 1), FALSE, 0, nullptr, 0, 1, 9, 1},
        {A(true, "Nowhere", 0, 0, 1), FALSE, PDERR_PRINTERNOTFOUND, nullptr, 0, 1, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.printer + " " + std::to_string(c.answer.nFromPage));
        host::QueuePrintDialogAnswer(c.answer);
        PRINTDLG pd = Dlg(PD_RETURNDC | PD_ALLPAGES);
        // The initial range equals the limits, so a case without a page range can be told by its
        // unchanged 1 and 9.
        pd.nMinPage = pd.nFromPage = 1;
        pd.nMaxPage = pd.nToPage = 9;
        EXPECT_EQ(c.bResult, PrintDlg(&pd));
        EXPECT_EQ(c.dwError, CommDlgExtendedError());
        if (c.pszDevice) {
            EXPECT_EQ(c.pszDevice, DeviceOf(pd.hDevNames));
            EXPECT_EQ(c.dwRange, pd.Flags & PD_PAGENUMS);
            EXPECT_EQ(c.nFrom, pd.nFromPage);
            EXPECT_EQ(c.nTo, pd.nToPage);
            EXPECT_EQ(c.nCopies, pd.nCopies);
            // The resolution tells the printers apart: Draft was added with 150, and the printer
            // already there has 300.
            EXPECT_EQ(std::string(c.pszDevice) == "Draft" ? 150 : 300, GetDeviceCaps(pd.hDC, LOGPIXELSX));
            DeleteDC(pd.hDC);
            GlobalFree(pd.hDevMode);
            GlobalFree(pd.hDevNames);
        } else
            EXPECT_EQ(nullptr, pd.hDC);
    }
    // Cancelled and failed dialogs leave a record too, so all six cases appear in the order of the
    // calls.
    std::vector<host::PrintDialogRecord> rec = host::PrintDialogRecords();
    ASSERT_EQ(6u, rec.size());
    EXPECT_EQ(1, rec[0].nMinPage);
    EXPECT_EQ(9, rec[0].nMaxPage);
    // PD_ALLPAGES has the value 0, so PD_RETURNDC is the only bit left to see in the recorded
    // flags.
    EXPECT_EQ(DWORD(PD_RETURNDC), rec[0].dwFlags);
    EXPECT_FALSE(rec[4].bOk);

    // Nothing queued: the test is told, and the dialog is cancelled.
    std::string failure;
    // The handler catches the host's complaint in a local string. It has to be removed before the
    // test ends, since it refers to that string.
    host::SetFailureHandler([&](const std::string& s) { failure = s; });
    PRINTDLG pd = Dlg(0);
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_NE(std::string::npos, failure.find("print dialog"));
    host::SetFailureHandler(nullptr);
}

TEST(PrintDlg, ScriptLinesQueueAnswers)
{
    host::TemporaryRoot root;
    host::ScriptFile file;
    std::string error;
    ASSERT_TRUE(host::ReadScriptFile("QueuePrintDialogAnswer OK \"Office Printer\" 2 3 4\nQueuePrintDialogAnswer Cancel\n",
                                     "run.txt", "/base", &file, &error))
        << error;
    EXPECT_FALSE(host::ReadScriptFile("QueuePrintDialogAnswer Maybe\n", "run.txt", "/base", &file, &error));
    // Read again after the refused line, so that the settings run below come from a successful
    // read.
    ASSERT_TRUE(host::ReadScriptFile("QueuePrintDialogAnswer OK \"Office Printer\" 2 3 4\nQueuePrintDialogAnswer Cancel\n",
                                     "run.txt", "/base", &file, &error));
    // Reading the script only collects the settings; the answers are queued when these functions
    // are called.
    for (auto& fn : file.startSettings)
        fn();
    PRINTDLG pd = Dlg(PD_RETURNDC);
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(2, pd.nFromPage);
    EXPECT_EQ(3, pd.nToPage);
    EXPECT_EQ(4, pd.nCopies);
    DeleteDC(pd.hDC);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    // The second queued answer is a cancel, which makes PrintDlg return FALSE with error 0. That
    // zero is how a caller tells a cancel from a failure.
    PRINTDLG cancelled = Dlg(0);
    EXPECT_FALSE(PrintDlg(&cancelled));
    EXPECT_EQ(0u, CommDlgExtendedError());
}

TEST(PrintDialogClass, DoModalDefaultsAndThePrinterDC)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Fine", 600));

    // FALSE asks for the print dialog and not the printer setup. The page limits go straight into
    // m_pd, the PRINTDLG that DoModal hands over.
    CPrintDialog dlg(FALSE, PD_PAGENUMS | PD_RETURNDC);
    dlg.m_pd.nMinPage = dlg.m_pd.nFromPage = 1;
    dlg.m_pd.nMaxPage = dlg.m_pd.nToPage = 5;
    // bOk is not set here, so the answer relies on its default, which accepts the dialog.
    host::PrintDialogAnswer a;
    a.printer = "Fine";
    a.nFromPage = 2;
    a.nToPage = 3;
    host::QueuePrintDialogAnswer(a);
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(CString("Fine"), dlg.GetDeviceName());
    EXPECT_EQ(CString("winspool"), dlg.GetDriverName());
    EXPECT_TRUE(dlg.PrintRange());
    EXPECT_EQ(2, dlg.GetFromPage());
    EXPECT_EQ(3, dlg.GetToPage());
    EXPECT_EQ(600, GetDeviceCaps(dlg.GetPrinterDC(), LOGPIXELSX));
    DeleteDC(dlg.GetPrinterDC());

    host::PrintDialogAnswer cancel;
    cancel.bOk = false;
    host::QueuePrintDialogAnswer(cancel);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());

    // GetDefaults fills the object without a dialog, so no answer is queued for it. It did not ask
    // for a DC either; CreatePrinterDC makes one from the stored names, and the caller deletes it.
    CPrintDialog def(FALSE);
    ASSERT_TRUE(def.GetDefaults());
    EXPECT_EQ(CString("Office Printer"), def.GetDeviceName());
    EXPECT_TRUE(def.PrintAll());
    HDC hdc = def.CreatePrinterDC();
    EXPECT_EQ(300, GetDeviceCaps(hdc, LOGPIXELSX));
    DeleteDC(hdc);
}

TEST(PrintInfo, StartsAtPageOneOfAnUnknownCount)
{
    CPrintInfo info;
    EXPECT_EQ(1u, info.GetMinPage());
    EXPECT_EQ(0xFFFFu, info.GetMaxPage());
    EXPECT_EQ(1u, info.m_nCurPage);
    EXPECT_TRUE(info.m_bContinuePrinting);
    info.SetMaxPage(3);
    EXPECT_EQ(3u, info.GetMaxPage());
    EXPECT_EQ(3, info.m_pPD->m_pd.nMaxPage) << "the page range lives in the print dialog";

    // This flag is shared by the whole process, so the test puts it back to FALSE for whatever
    // runs next.
    _afxWinState->m_bUserAbort = TRUE;
    EXPECT_TRUE(_afxWinState->m_bUserAbort);
    _afxWinState->m_bUserAbort = FALSE;
}

TEST(AppPrinter, DefaultsComeFromTheSystemUntilOneIsThere)
{
    host::TemporaryRoot root;
    CWinApp app("ZelkPrintTest");
    host::RemoveAllPrinters();

    // With no printer left both requests must fail, and the failed CreatePrinterDC must leave dc
    // without a handle so that it can be used again below.
    PRINTDLG pd = Dlg(0);
    EXPECT_FALSE(app.GetPrinterDeviceDefaults(&pd));
    CDC dc;
    EXPECT_FALSE(app.CreatePrinterDC(dc));
    EXPECT_EQ(nullptr, dc.m_hDC);

    // A printer set up later is found by the next request.
    host::AddPrinter(Printer("Late", 200));
    // The earlier failure must not be remembered. The handles returned are the application's own,
    // so unlike those from PrintDlg they are not freed by the test.
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    EXPECT_EQ("Late", DeviceOf(pd.hDevNames));
    EXPECT_EQ(app.m_hDevNames, pd.hDevNames) << "the handles stay the application's";
    ASSERT_TRUE(app.CreatePrinterDC(dc));
    EXPECT_EQ(200, dc.GetDeviceCaps(LOGPIXELSX));
    EXPECT_EQ(DT_RASPRINTER, dc.GetDeviceCaps(TECHNOLOGY));

    // The wrappers run a job on the DC.
    DOCINFO di = {};
    di.cbSize = 20;
    di.lpszDocName = "Wrapped";
    ASSERT_GT(dc.StartDoc(&di), 0);
    EXPECT_GT(dc.StartPage(), 0);
    dc.TextOut(10, 10, "one", 3);
    EXPECT_GT(dc.EndPage(), 0);
    // A page with nothing drawn on it still counts, which is why the finished job has two pages.
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0);
    // This overload takes just the document name. The page is started but never ended before the
    // abort, and the job is recorded with no pages.
    ASSERT_TRUE(dc.StartDoc("Dropped") > 0);
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_GT(dc.AbortDoc(), 0);
    std::vector<host::PrintJob> jobs = host::PrintJobs();
    ASSERT_EQ(2u, jobs.size());
    EXPECT_EQ("Wrapped", jobs[0].document);
    EXPECT_EQ("completed", jobs[0].status);
    EXPECT_EQ(2u, jobs[0].pages.size());
    EXPECT_EQ("aborted", jobs[1].status);
    EXPECT_EQ(0u, jobs[1].pages.size());
    dc.DeleteDC();
}
