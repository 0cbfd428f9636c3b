// The print job: fonts added and removed, pages spooled with the progress dialog's texts, Cancel,
// refusals and failures.
#include "ccprint.h"
#include "print_test.h"
#include "raster.h"

#include <png.h>

#include <algorithm>
#include <climits>

#include <afxstat_.h>

#include <functional>

#include <string>
#include <vector>

using printtest::PrintGlyphs;

namespace {

const WORD kTemplate = 7001;
// The trailing slash matters, because file names are appended to the folder directly.
CString FontFolder() { return CString((std::string("Z:") + ZELK_BUILD_DIR + "/fonts/").c_str()); }

// One resolution serves both axes. At 100 dpi an A4 page is 827 pixels wide and a unit of 0.1 mm
// is about 0.39 pixels, which the image tests rely on.
host::PrinterSetup Printer(int nDpi, const char* pszName = "Job Printer")
{
    host::PrinterSetup p;
    p.name = pszName;
    p.nDpiX = p.nDpiY = nDpi;
    return p;
}

// A job that notes what its dialog shows on each page, and can act in the middle of a page.
class WatchedJob : public CCPrint {
public:
    using CCPrint::CCPrint;
    // The base class prints the page first, so the dialog is read with this page's texts. The hook
    // runs last but still inside the page, before it is ended.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo, int nUser) override
    {
        CCPrint::OnPrint(pDC, pInfo, nUser);
        CWnd* pDlg = GetAbortDlg();
        CString page, percent;
        // A dialog built without a part may lack its control; the string then stays empty and the
        // note reads like "Page  1  of  2|".
        if (CWnd* p = pDlg->GetDlgItem(CCPrnAbort::IDC_PAGETEXT))
            p->GetWindowText(page);
        if (CWnd* p = pDlg->GetDlgItem(CCPrnAbort::IDC_PERCENT))
            p->GetWindowText(percent);
        texts.push_back(std::string((LPCSTR)page) + "|" + std::string((LPCSTR)percent));
        visible.push_back(pDlg->IsWindowVisible() != 0);
        if (onPage)
            onPage(int(pInfo->m_nCurPage));
    }
    // Packs both numbers into one: code 2 with value 0 becomes 200. The tests can then compare a
    // whole run of errors with a plain vector.
    void ReportError(int nCode, int nValue) override { errors.push_back(nCode * 100 + nValue); }
    std::vector<std::string> texts;
    std::vector<bool> visible;
    std::vector<int> errors;
    std::function<void(int)> onPage;
};

// n pages, each a line, broken by form feeds.
std::string Pages(int n)
{
    std::string doc = "\\fa0@\\fs14@";
    for (int i = 1; i <= n; i++) {
        // The break goes between pages only; one before the first line would add a page.
        if (i > 1)
            doc += "\\ff0@";
        doc += PrintGlyphs("صفحه") + " " + std::to_string(i) + "\\p}";
    }
    return doc;
}

// Gives each test a printer of its own and a visible main window that the job can disable and
// enable. The window is declared after the application object, so it is destroyed before it.
class PrintJob : public testing::Test {
protected:
    void SetUp() override
    {
        host::AddPrinter(Printer(100));
        host::SetDefaultPrinter("Job Printer");
        m_main.CreateEx(0, AfxRegisterWndClass(0), "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300),
                        NULL, 0);
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        // MFC posts a quit message when the window in m_pMainWnd is destroyed. Clearing the
        // pointer first keeps that message out of the queue for the tests that follow.
        m_app.m_pMainWnd = NULL;
        m_main.DestroyWindow();
    }
    host::TemporaryRoot m_root;
    CWinApp m_app{"ZelkPrintJobTest"};
    CWnd m_main;
};

} // namespace

TEST_F(PrintJob, ThreePagesSpoolThreePicturesWithEachPagesProgress)
{
    WatchedJob job(kTemplate, &m_main, 0, FontFolder());
    job.Init();
    EXPECT_TRUE(job.errors.empty()) << "all seven fonts were added";
    // The progress dialog as a person sees it, kept in the build folder.
    job.onPage = [&](int nPage) {
        if (nPage != 2)
            return;
        // Paints what is still waiting to be drawn, children included; otherwise the picture could
        // show texts from before this page.
        job.GetAbortDlg()->RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
        host::CaptureScreen((std::string(ZELK_BUILD_DIR) + "/print-progress.png").c_str());
        // GetWindowText fills an argument, so a lambda turns it into a value that can be compared.
        EXPECT_EQ(CString("Print Progress"), [&] {
            CString s;
            job.GetAbortDlg()->GetWindowText(s);
            return s;
        }());
        EXPECT_NE(0u, job.GetAbortDlg()->GetStyle() & WS_CAPTION);
    };
    std::string doc = Pages(3);
    ASSERT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 7));
    std::vector<host::PrintJob> jobs = host::PrintJobs();
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ("PrintDoc", jobs[0].document);
    EXPECT_EQ("completed", jobs[0].status);
    EXPECT_EQ(3u, jobs[0].pages.size());
    // The percentage is cut, not rounded: page 2 of 3 gives 66 and not 67. The double spaces
    // belong to the text.
    const std::vector<std::string> expected = {"Page  1  of  3|33%", "Page  2  of  3|66%", "Page  3  of  3|100%"};
    EXPECT_EQ(expected, job.texts);
    EXPECT_EQ(std::vector<bool>(3, true), job.visible);
    EXPECT_EQ(nullptr, job.GetAbortDlg()) << "the job's own dialog lives for one print";
    // The job disables its parent while it prints, so each way out of Print has to enable it
    // again; the cancel and failure tests check the same.
    EXPECT_TRUE(m_main.IsWindowEnabled());
    CCMargins m;
    job.GetMargins(&m);
    EXPECT_EQ(250, m.nTop);
    EXPECT_EQ(200, m.nBottom);
    job.RemoveFonts();
}

// The click is only queued during page 2. The job ends that page, pumps its messages, sees the
// cancel and stops before page 3, so two pages remain in an aborted spool job.
TEST_F(PrintJob, CancelDuringPageTwoOfFiveAbortsAndEnablesTheMainWindow)
{
    WatchedJob job(kTemplate, &m_main, 0, FontFolder());
    job.Init();
    bool bDisabledWhilePrinting = false;
    job.onPage = [&](int nPage) {
        bDisabledWhilePrinting = !m_main.IsWindowEnabled();
        if (nPage != 2)
            return;
        // A person clicks Cancel: the click waits in the queue until the job pumps it.
        CRect r;
        // GetWindowRect gives screen coordinates, which the injected click uses.
        job.GetAbortDlg()->GetDlgItem(CCPrnAbort::IDC_CANCELPRINT)->GetWindowRect(&r);
        host::InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    };
    std::string doc = Pages(5);
    EXPECT_EQ(PR_CANCELLED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    EXPECT_TRUE(bDisabledWhilePrinting);
    EXPECT_EQ(2u, job.texts.size()) << "no page 3 was started";
    std::vector<host::PrintJob> jobs = host::PrintJobs();
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ("aborted", jobs[0].status);
    EXPECT_EQ(2u, jobs[0].pages.size()) << "page 2 was ended before the job stopped";
    EXPECT_TRUE(m_main.IsWindowEnabled());
    // MFC's abort flag is still set after the cancelled print, so the next Print has to clear it;
    // the second run below would stop early otherwise.
    EXPECT_TRUE(_afxWinState->m_bUserAbort);

    // The next print starts afresh.
    job.onPage = nullptr;
    // With the texts cleared and no hook, the count of five belongs to the second run alone.
    job.texts.clear();
    EXPECT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    EXPECT_EQ(5u, job.texts.size());
    job.RemoveFonts();
}

// Calls Print from inside page 1 of the same job. The inner call must return at once without a
// spool job of its own, and the outer one must still finish both pages.
TEST_F(PrintJob, APrintStartedWhileOneRunsIsRefused)
{
    WatchedJob job(kTemplate, &m_main, 0, FontFolder());
    job.Init();
    int nInner = 1;
    job.onPage = [&](int nPage) {
        if (nPage == 1)
            nInner = job.Print("x", 1, 0, 0);
    };
    std::string doc = Pages(2);
    EXPECT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    EXPECT_EQ(PR_BUSY, nInner);
    EXPECT_EQ(1u, host::PrintJobs().size());
    job.RemoveFonts();
}

// Runs one job object through each failure in turn, switching every fault off before the next, so
// it also shows that no failed print spoils a later one. The spool list grows along the way and is
// checked by position.
TEST_F(PrintJob, NoPrinterFailingCallsAndAnEmptyBody)
{
    WatchedJob job(kTemplate, &m_main, 0, FontFolder());
    job.Init();
    std::string doc = Pages(2);

    host::RemoveAllPrinters();
    EXPECT_EQ(PR_NOPRINTER, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    EXPECT_TRUE(m_main.IsWindowEnabled());
    host::AddPrinter(Printer(100, "Later"));
    EXPECT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 0)) << "a printer set up later is used";

    host::SetStartDocFails(true);
    EXPECT_EQ(PR_NODOCUMENT, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    host::SetStartDocFails(false);
    // The number picks the failing call: the second StartPage fails here, so page 1 is already
    // spooled. 0 switches the fault off.
    host::SetStartPageFails(2);
    EXPECT_EQ(PR_NOPAGE, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    host::SetStartPageFails(0);
    // A page that cannot be ended is reported with the same result as a cancel by the user, so
    // callers cannot tell the two apart.
    host::SetEndPageFails(1);
    EXPECT_EQ(PR_CANCELLED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    host::SetEndPageFails(0);
    std::vector<host::PrintJob> jobs = host::PrintJobs();
    // The three are the completed print, the one that failed at StartPage and the one that failed
    // at EndPage, in that order.
    ASSERT_EQ(3u, jobs.size()) << "the document that did not start made no job";
    EXPECT_EQ("completed", jobs[0].status);
    EXPECT_EQ("aborted", jobs[1].status);
    EXPECT_EQ(1u, jobs[1].pages.size()) << "page 1 before the page that did not start";
    EXPECT_EQ("aborted", jobs[2].status);
    EXPECT_EQ(0u, jobs[2].pages.size()) << "the page that did not end is lost";
    EXPECT_TRUE(m_main.IsWindowEnabled());

    // Margins and a header that leave no body: the document starts and ends with no pages.
    job.SetMargins(200, 200, 1420, 1420);
    doc = "\\he" + doc;
    // A document with no pages counts as printed, not as a failure.
    EXPECT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    jobs = host::PrintJobs();
    EXPECT_EQ("completed", jobs.back().status);
    EXPECT_EQ(0u, jobs.back().pages.size());
    job.RemoveFonts();
}

TEST_F(PrintJob, ExtraFontsComeFromADerivedJobAndAllAreTried)
{
    struct ExtraJob : WatchedJob {
        using WatchedJob::WatchedJob;
        // Indexes 0 to 6 are the job's own files, so extras start at 7. The 2 passed to the
        // constructor is how many there are, and every other index goes to the base class.
        CString GetFontFileName(int nIndex) override
        {
            if (nIndex == 7)
                return "Z:/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
            if (nIndex == 8)
                return "Z:/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
            return CCPrint::GetFontFileName(nIndex);
        }
    };
    // The job's files are in the font table exactly while the job has them added: removing one
    // more time than it was added fails.
    const std::string extra = "Z:/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const std::string titr = std::string((LPCSTR)FontFolder()) + "ZelkTitr.Ttf";
    // The probe removes the file once and, if that worked, adds it back, so asking leaves the
    // count of adds as it was.
    auto added = [](const std::string& path) {
        if (!RemoveFontResourceA(path.c_str()))
            return false;
        AddFontResourceA(path.c_str());
        return true;
    };
    // Makes sure the file is not already installed, as the later checks would prove nothing then.
    EXPECT_FALSE(added(titr));
    {
        ExtraJob job(kTemplate, &m_main, 2, FontFolder());
        job.Init();
        EXPECT_TRUE(job.errors.empty());
        EXPECT_TRUE(added(titr));
        EXPECT_TRUE(added(extra)) << "index 8, from the derived job";
        job.RemoveFonts();
        EXPECT_FALSE(added(titr));
        EXPECT_FALSE(added(extra));
    }
    // Every file is tried: a missing one is reported and the rest are added.
    ExtraJob job(kTemplate, &m_main, 2, "Z:/nowhere/");
    job.Init();
    // Seven errors, each with code 2 and value 0, as ReportError packs them.
    EXPECT_EQ(std::vector<int>(7, 200), job.errors);
    EXPECT_TRUE(added(extra));
    job.RemoveFonts();
}

// The caller owns this dialog and declares it before the job that points to it, so it outlives the
// job. Two runs show that its window can be created again from the same object.
TEST_F(PrintJob, ACallersDialogShowsForEveryPrintAndItsPartMask)
{
    CCPrnAbort dlg(kTemplate, &m_main, CCPrnAbort::PART_PROGRESS | CCPrnAbort::PART_PAGE | CCPrnAbort::PART_CANCEL);
    WatchedJob job(&dlg, 0, FontFolder());
    job.Init();
    std::string doc = Pages(2);
    for (int nRun = 0; nRun < 2; nRun++) {
        job.texts.clear();
        job.visible.clear();
        EXPECT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
        EXPECT_EQ(std::vector<std::string>({"Page  1  of  2|", "Page  2  of  2|"}), job.texts) << "no percent text";
        EXPECT_EQ(std::vector<bool>(2, true), job.visible);
        EXPECT_EQ(&dlg, job.GetAbortDlg());
        EXPECT_EQ(NULL, dlg.GetSafeHwnd()) << "the window closes with the print, the object stays";
    }
    job.RemoveFonts();
}

namespace {

// The red pixels' box on a spooled page, read with libpng.
RECT RedBox(const std::string& path)
{
    // Starts inside out so that the first red pixel sets all four sides. A file that cannot be
    // read, or a page without red, gives this box back, and no size check here accepts it.
    RECT r = {INT_MAX, INT_MAX, -1, -1};
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return r;
    // PNG_IMAGE_SIZE depends on the format, so the format is set before the buffer is sized. At
    // three bytes a pixel and without row padding, pixel (x, y) starts at (y * width + x) * 3.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    for (int y = 0; y < int(image.height); y++)
        for (int x = 0; x < int(image.width); x++) {
            const png_byte* p = &rgb[(size_t(y) * image.width + x) * 3];
            // The limits leave room for slightly changed reds, while white paper fails on green
            // and blue.
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
        }
    return r;
}

} // namespace

// Prints a small red image twice. At its own size it is centred on the page; scaled, it fills the
// body from 200 to 1900 units, which is pixel 79 to 748, and is half as high as wide.
TEST_F(PrintJob, ImageParagraphsAtTheirSizeOrScaledToTheBody)
{
    std::string path = printtest::RedGif("print-job-image.gif");
    std::string doc = "\\ig" + path + "\\@@";
    CCPrint job(kTemplate, &m_main, 0, FontFolder());
    job.Init();
    for (BYTE bFit : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "image option " << int(bFit));
        job.SetImageFlag(bFit);
        ASSERT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
        // Each turn adds a spool job, so the last one belongs to the current option.
        host::PrintJob j = host::PrintJobs().back();
        ASSERT_EQ(1u, j.pages.size());
        RECT r = RedBox(j.pages[0]);
        // 100 dpi: a unit is 0.1 mm, so 40 units are 16 pixels; the body is 200..1900 units.
        if (!bFit) {
            EXPECT_NEAR(827 / 2, (r.left + r.right) / 2, 2) << "centred on the page";
            EXPECT_NEAR(16, r.right - r.left, 1);
            EXPECT_NEAR(8, r.bottom - r.top, 1);
        } else {
            EXPECT_NEAR(79, r.left, 1);
            EXPECT_NEAR(748, r.right, 1);
            EXPECT_NEAR((748 - 79) / 2, r.bottom - r.top, 2) << "the height scaled alike";
        }
        // 250 units are 25 mm, or 98.4 pixels at 100 dpi.
        EXPECT_NEAR(98, r.top, 2) << "from the top margin, 250 units";
    }
    job.RemoveFonts();
}

// Each of the 200 rows becomes 1700 / 40 = 42.5 units high. A body of 2520 units holds 59 whole
// rows, so three pages take 177 rows and the fourth takes the last 23.
TEST_F(PrintJob, AnImageTallerThanAPageGoesOnPageByPage)
{
    std::string path = std::string(ZELK_BUILD_DIR) + "/print-tall-image.gif";
    CRaster img(40, 200, 24, ImageTypeGif);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 40; x++)
            img.SetPixelColor(x, y, RGB(255, 0, 0));
    // Saving goes through the Z: drive, while the document below names the same file by its plain
    // path.
    ASSERT_TRUE(img.Save(("Z:" + path).c_str(), ImageTypeGif));
    // Scaled to the body's 1700 units: 8500 units high, the body 2520 a page (A4, margins
    // 250 and 200): four pages, the first three full.
    std::string doc = "\\ig" + path + "\\@@";
    CCPrint job(kTemplate, &m_main, 0, FontFolder());
    job.Init();
    job.SetImageFlag(1);
    ASSERT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    host::PrintJob j = host::PrintJobs().back();
    ASSERT_EQ(4u, j.pages.size());
    int nTotal = 0;
    for (size_t p = 0; p < j.pages.size(); p++) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        RECT r = RedBox(j.pages[p]);
        EXPECT_NEAR(98, r.top, 2) << "each slice starts at the top of the body";
        // A full slice ends at 250 + 59 * 42.5 = 2757.5 units; the expected 2749 allows half a row
        // for the cut, and the tolerance covers the rest. The factor 254 / 100 turns pixels into
        // units.
        if (p < 3)   // to the last whole row (42.5 units) above the bottom margin
            EXPECT_NEAR(2970 - 200 - 21, r.bottom * 254 / 100, 30) << "and runs to the bottom margin";
        nTotal += r.bottom - r.top;
    }
    // 8500 units are 3346 pixels. A row printed twice or left out at a page break would move the
    // sum by about 17, well beyond the tolerance of two pixels a page.
    EXPECT_NEAR(8500 * 100 / 254, nTotal, 8) << "the whole image, once";
    job.RemoveFonts();
}
