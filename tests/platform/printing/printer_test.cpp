// The emulated printers: device capabilities, where drawing lands on the spooled sheet, the job
// protocol and its failures, EnumPrinters and the host's printer settings.
#include <windows.h>

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host.h"
#include "../../support/faults.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

host::PrinterSetup Printer(const char* pszName, int nDpi, int cx, int cy, bool bColor = true, int nMargin = 0)
{
    host::PrinterSetup p;
    p.name = pszName;
    p.nDpiX = p.nDpiY = nDpi;
    p.nPaperWidth = cx;
    p.nPaperHeight = cy;
    p.bColor = bColor;
    p.nMargin = nMargin;
    return p;
}

// A spooled page read back with libpng.
struct Sheet {
    int cx = 0, cy = 0;
    std::vector<png_byte> rgb;
    explicit Sheet(const std::string& path)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            return;
        cx = int(image.width);
        cy = int(image.height);
    }
    COLORREF At(int x, int y) const
    {
        const png_byte* p = &rgb[(size_t(y) * size_t(cx) + size_t(x)) * 3];
        return RGB(p[0], p[1], p[2]);
    }
    bool Black(int x, int y) const { return At(x, y) == RGB(0, 0, 0); }
    bool White(int x, int y) const { return At(x, y) == RGB(255, 255, 255); }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

DOCINFO Doc(const char* pszName)
{
    DOCINFO di = {};
    di.cbSize = 20;   // the 32-bit size callers pass
    di.lpszDocName = pszName;
    return di;
}

// A filled black rectangle, in logical units.
void Block(HDC hdc, int l, int t, int r, int b)
{
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    SelectObject(hdc, GetStockObject(NULL_PEN));
    Rectangle(hdc, l, t, r, b);
    SelectObject(hdc, hOld);
}

TEST(PrinterCaps, FollowResolutionPaperAndMargin)
{
    host::TemporaryRoot root;
    struct {
        host::PrinterSetup setup;
        int nPhysW, nPhysH, nOffX, nOffY, nHorzRes, nVertRes, nHorzSize, nVertSize, nColors, nBits;
    } cases[] = {
        {Printer("A4 300", 300, 2100, 2970), 2480, 3508, 0, 0, 2480, 3508, 210, 297, 256, 24},
        {Printer("A4 600 mono", 600, 2100, 2970, false, 50), 4961, 7016, 118, 118, 4725, 6780, 200, 287, 2, 1},
        {Printer("Letter 300", 300, 2159, 2794), 2550, 3300, 0, 0, 2550, 3300, 216, 279, 256, 24},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.setup.name);
        host::AddPrinter(t.setup);
        HDC hdc = CreateDC("WINSPOOL", t.setup.name.c_str(), nullptr, nullptr);
        ASSERT_NE(nullptr, hdc);
        EXPECT_EQ(DT_RASPRINTER, GetDeviceCaps(hdc, TECHNOLOGY));
        EXPECT_EQ(t.setup.nDpiX, GetDeviceCaps(hdc, LOGPIXELSX));
        EXPECT_EQ(t.setup.nDpiY, GetDeviceCaps(hdc, LOGPIXELSY));
        EXPECT_EQ(t.nPhysW, GetDeviceCaps(hdc, PHYSICALWIDTH));
        EXPECT_EQ(t.nPhysH, GetDeviceCaps(hdc, PHYSICALHEIGHT));
        EXPECT_EQ(t.nOffX, GetDeviceCaps(hdc, PHYSICALOFFSETX));
        EXPECT_EQ(t.nOffY, GetDeviceCaps(hdc, PHYSICALOFFSETY));
        EXPECT_EQ(t.nHorzRes, GetDeviceCaps(hdc, HORZRES));
        EXPECT_EQ(t.nVertRes, GetDeviceCaps(hdc, VERTRES));
        EXPECT_EQ(t.nHorzSize, GetDeviceCaps(hdc, HORZSIZE));
        EXPECT_EQ(t.nVertSize, GetDeviceCaps(hdc, VERTSIZE));
        // Palettes are picked by NUMCOLORS > 2: colour printers must answer more than 2.
        EXPECT_EQ(t.nColors, GetDeviceCaps(hdc, NUMCOLORS));
        EXPECT_EQ(t.nBits, GetDeviceCaps(hdc, BITSPIXEL));
        // A tenth of a millimetre per unit: 100 mm is dpi x 100 / 25.4 pixels, within a pixel.
        SetMapMode(hdc, MM_LOMETRIC);
        POINT pt = {1000, -1000};
        LPtoDP(hdc, &pt, 1);
        EXPECT_NEAR(t.setup.nDpiX * 100 / 25.4, pt.x, 1.0);
        EXPECT_NEAR(t.setup.nDpiY * 100 / 25.4, pt.y, 1.0);
        EXPECT_TRUE(DeleteDC(hdc));
    }
}

TEST(PrinterCaps, DevModeChangesPaperOrientationResolutionAndColour)
{
    host::TemporaryRoot root;
    DEVMODE dm = {};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_COLOR;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DMPAPER_A5;
    dm.dmPrintQuality = 600;
    dm.dmColor = DMCOLOR_MONOCHROME;
    HDC hdc = CreateDC(nullptr, "office printer", nullptr, &dm);   // names match without case
    ASSERT_NE(nullptr, hdc);
    EXPECT_EQ(600, GetDeviceCaps(hdc, LOGPIXELSX));
    EXPECT_EQ(4961, GetDeviceCaps(hdc, PHYSICALWIDTH));   // A5 across: 210 mm
    EXPECT_EQ(3496, GetDeviceCaps(hdc, PHYSICALHEIGHT));  // 148 mm
    EXPECT_EQ(2, GetDeviceCaps(hdc, NUMCOLORS));
    DeleteDC(hdc);
}

// Device (0,0) is the printable area's top-left, PHYSICALOFFSET pixels into the sheet; MM_LOMETRIC
// counts tenths of a millimetre from there, y growing upwards.
TEST(PrinterPage, MetricDrawingLandsWhereTheMappingPutsIt)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Laser", 300, 2100, 2970, true, 50));
    HDC hdc = CreateDC(nullptr, "Laser", nullptr, nullptr);
    ASSERT_NE(nullptr, hdc);
    int nOff = GetDeviceCaps(hdc, PHYSICALOFFSETX);
    ASSERT_EQ(59, nOff);
    DOCINFO di = Doc("PrintDoc");
    ASSERT_GT(StartDoc(hdc, &di), 0);
    ASSERT_GT(StartPage(hdc), 0);
    SetMapMode(hdc, MM_LOMETRIC);
    Block(hdc, 100, -200, 300, -400);   // 10-30 mm across, 20-40 mm down
    // Ink outside the printable area is cut off: nothing reaches the unprintable margin.
    Block(hdc, -100, 100, 0, 0);
    // Text at printer resolution: a 12-point face is 4.2 mm (50 pixels) high, drawn from its
    // baseline 60 mm down.
    LOGFONT lf = {};
    lf.lfHeight = -42;
    strcpy(lf.lfFaceName, "Arial");
    HFONT hFont = CreateFontIndirect(&lf);
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(hdc, &tm));
    EXPECT_NEAR(42, tm.tmHeight - tm.tmInternalLeading, 1);
    SetTextAlign(hdc, TA_BASELINE | TA_LEFT);
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, 100, -600, "HHHH", 4);
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
    ASSERT_GT(EndPage(hdc), 0);
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);

    std::vector<host::PrintJob> jobs = host::PrintJobs();
    ASSERT_EQ(1u, jobs.size());
    ASSERT_EQ(1u, jobs[0].pages.size());
    Sheet sheet(jobs[0].pages[0]);
    ASSERT_EQ(2480, sheet.cx);
    ASSERT_EQ(3508, sheet.cy);
    double dPx = 300 / 254.0;   // pixels per tenth of a millimetre
    int x0 = nOff + int(100 * dPx + 0.5), x1 = nOff + int(300 * dPx + 0.5);
    int y0 = nOff + int(200 * dPx + 0.5), y1 = nOff + int(400 * dPx + 0.5);
    for (int d : {2, (x1 - x0) / 2}) {
        EXPECT_TRUE(sheet.Black(x0 + d, y0 + 2)) << d;
        EXPECT_TRUE(sheet.Black(x1 - d, y1 - 2)) << d;
    }
    EXPECT_TRUE(sheet.White(x0 - 2, y0 + 5));
    EXPECT_TRUE(sheet.White(x1 + 2, y0 + 5));
    EXPECT_TRUE(sheet.White(x0 + 5, y0 - 2));
    EXPECT_TRUE(sheet.White(x0 + 5, y1 + 2));
    for (int i = 0; i < nOff; ++i)
        EXPECT_TRUE(sheet.White(i, i)) << i;
    // The capitals' ink sits on the baseline and reaches up about 70% of the em.
    int yBase = nOff + int(600 * dPx + 0.5), nTop = yBase, nBottom = 0;
    for (int y = yBase - 60; y < yBase + 20; ++y)
        for (int x = x0; x < x0 + 150; ++x)
            if (!sheet.White(x, y)) {
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
    EXPECT_NEAR(yBase - 1, nBottom, 1);
    EXPECT_NEAR(36, nBottom - nTop + 1, 4);
}

TEST(PrinterJob, ThreePagesMakeACompletedJobWithThreeSheets)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Small", 100, 500, 500));   // 50 mm square: 197 pixels
    HDC hdc = CreateDC(nullptr, "Small", nullptr, nullptr);
    DOCINFO di = Doc("ChartPrn");
    int nJob = StartDoc(hdc, &di);
    ASSERT_GT(nJob, 0);
    for (int nPage = 0; nPage < 3; ++nPage) {
        ASSERT_GT(StartPage(hdc), 0);
        Block(hdc, 20 + 40 * nPage, 20, 40 + 40 * nPage, 40);   // each page marked at its own place
        ASSERT_GT(EndPage(hdc), 0);
    }
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);

    host::PrintJob job;
    ASSERT_TRUE(host::FindPrintJob(nJob, &job));
    EXPECT_EQ("ChartPrn", job.document);
    EXPECT_EQ("Small", job.printer);
    EXPECT_EQ("completed", job.status);
    ASSERT_EQ(3u, job.pages.size());
    for (int nPage = 0; nPage < 3; ++nPage) {
        Sheet sheet(job.pages[size_t(nPage)]);
        ASSERT_EQ(197, sheet.cx);
        for (int nMark = 0; nMark < 3; ++nMark)   // fresh white sheet each page
            EXPECT_EQ(nMark == nPage, sheet.Black(30 + 40 * nMark, 30)) << nPage << " " << nMark;
    }
    // The job's record on disk, for people and for tests outside the process.
    std::string json = ReadFile(job.folder + "/job.json");
    EXPECT_NE(std::string::npos, json.find("\"document\": \"ChartPrn\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"status\": \"completed\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"pages\": [\"page-001.png\", \"page-002.png\", \"page-003.png\"]")) << json;
    EXPECT_EQ(host::SpoolFolder() + "/0001-ChartPrn", job.folder);
}

// The spooled sheet holds exactly what was drawn, whatever the number of colours (the palette
// at 1, 2, 4 and 8 bits a pixel, or plain colour past 256), and its grey levels on a monochrome
// printer: columns of every colour above, and below, rows of one colour with one pixel of
// another at each place across (long runs are passed over in blocks).
TEST(PrinterPage, SheetsOfAnyNumberOfColoursComeBackExact)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Colour", 100, 500, 500, true));
    host::AddPrinter(Printer("Mono", 100, 500, 500, false));
    auto Colour = [](int i) { return RGB(i & 0xFF, (i * 7) & 0xFF, (i >> 8) * 128 + 11); };
    auto Expected = [](COLORREF c, bool bColor) {
        if (bColor)
            return c;
        int g = (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 + 500) / 1000;
        return RGB(g, g, g);
    };
    for (bool bColor : {true, false})
        for (int nColours : {1, 2, 3, 5, 17, 256, 300}) {
            SCOPED_TRACE(std::to_string(nColours) + (bColor ? " colour" : " mono"));
            HDC hdc = CreateDC(nullptr, bColor ? "Colour" : "Mono", nullptr, nullptr);
            DOCINFO di = Doc("Colours");
            ASSERT_GT(StartDoc(hdc, &di), 0);
            ASSERT_GT(StartPage(hdc), 0);
            int cx = GetDeviceCaps(hdc, HORZRES), cy = GetDeviceCaps(hdc, VERTRES);
            auto Want = [&](int x, int y) {
                if (y < cy / 2)
                    return Colour(x % nColours);
                return Colour(x == y % cx ? nColours - 1 : 0);
            };
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < cx; ++x)
                    SetPixelV(hdc, x, y, Want(x, y));
            ASSERT_GT(EndPage(hdc), 0);
            ASSERT_GT(EndDoc(hdc), 0);
            DeleteDC(hdc);
            std::vector<host::PrintJob> jobs = host::PrintJobs();
            Sheet sheet(jobs.back().pages[0]);
            ASSERT_EQ(cx, sheet.cx);
            int nWrong = 0;
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < cx; ++x)
                    if (sheet.At(x, y) != Expected(Want(x, y), bColor) && nWrong++ < 3)
                        ADD_FAILURE() << x << "," << y << ": " << std::hex << sheet.At(x, y);
            EXPECT_EQ(0, nWrong);
        }
}

// A page read as black and white until a colour shows on its last rows (or at the end of its
// last row) is packed again at the depth the colours need, and still comes back exact: the
// writer packs one bit a pixel as it reads and starts over when a third colour shows.
TEST(PrinterPage, AColourLateOnTheSheetComesBackExact)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Late", 100, 500, 500, true));
    struct {
        int nRowFromEnd, nColumnFromEnd;
        COLORREF clr;
    } cases[] = {{1, 1, RGB(200, 0, 0)}, {1, 40, RGB(0, 0, 200)}, {30, 0, RGB(10, 200, 10)}};
    for (const auto& t : cases) {
        SCOPED_TRACE(std::to_string(t.nRowFromEnd) + "," + std::to_string(t.nColumnFromEnd));
        HDC hdc = CreateDC(nullptr, "Late", nullptr, nullptr);
        DOCINFO di = Doc("Late");
        ASSERT_GT(StartDoc(hdc, &di), 0);
        ASSERT_GT(StartPage(hdc), 0);
        int cx = GetDeviceCaps(hdc, HORZRES), cy = GetDeviceCaps(hdc, VERTRES);
        int xColour = cx - 1 - t.nColumnFromEnd, yColour = cy - t.nRowFromEnd;
        auto Want = [&](int x, int y) {
            if (x == xColour && y == yColour)
                return t.clr;
            return (x / 3 + y / 5) % 4 == 0 || x % 37 == y % 37 ? RGB(0, 0, 0) : RGB(255, 255, 255);
        };
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if (Want(x, y) != RGB(255, 255, 255))
                    SetPixelV(hdc, x, y, Want(x, y));
        ASSERT_GT(EndPage(hdc), 0);
        ASSERT_GT(EndDoc(hdc), 0);
        DeleteDC(hdc);
        Sheet sheet(host::PrintJobs().back().pages[0]);
        ASSERT_EQ(cx, sheet.cx);
        int nWrong = 0;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if (sheet.At(x, y) != Want(x, y) && nWrong++ < 3)
                    ADD_FAILURE() << x << "," << y << ": " << std::hex << sheet.At(x, y);
        EXPECT_EQ(0, nWrong);
    }
}

// Aborted jobs keep the pages ended before the abort; a page still open is dropped.
TEST(PrinterJob, AbortsKeepTheEndedPages)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Small", 100, 300, 300));
    struct {
        const char* pszHow;
        size_t nPages;
    } cases[] = {{"AbortDoc", 1}, {"DeleteDC", 1}, {"abort procedure", 2}};
    static bool s_bContinue;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.pszHow);
        HDC hdc = CreateDC(nullptr, "Small", nullptr, nullptr);
        s_bContinue = true;
        // The job calls its abort procedure from EndPage; FALSE ends the job there.
        ASSERT_GT(SetAbortProc(hdc, [](HDC, int) -> BOOL { return s_bContinue; }), 0);
        DOCINFO di = Doc("PrintDoc");
        int nJob = StartDoc(hdc, &di);
        ASSERT_GT(nJob, 0);
        ASSERT_GT(StartPage(hdc), 0);
        ASSERT_GT(EndPage(hdc), 0);
        ASSERT_GT(StartPage(hdc), 0);
        if (std::string(t.pszHow) == "AbortDoc") {
            EXPECT_GT(AbortDoc(hdc), 0);
            EXPECT_EQ(SP_ERROR, EndPage(hdc));   // the job is gone
            DeleteDC(hdc);
        } else if (std::string(t.pszHow) == "DeleteDC") {
            DeleteDC(hdc);
        } else {
            s_bContinue = false;   // as the progress dialog's Cancel during page 2
            EXPECT_EQ(SP_APPABORT, EndPage(hdc));
            EXPECT_EQ(SP_ERROR, StartPage(hdc));
            EXPECT_EQ(SP_ERROR, AbortDoc(hdc));
            DeleteDC(hdc);
        }
        host::PrintJob job;
        ASSERT_TRUE(host::FindPrintJob(nJob, &job));
        EXPECT_EQ("aborted", job.status);
        EXPECT_EQ(t.nPages, job.pages.size());
        EXPECT_NE(std::string::npos, ReadFile(job.folder + "/job.json").find("\"status\": \"aborted\""));
    }
}

TEST(PrinterJob, SwitchesAndMisuseFail)
{
    host::TemporaryRoot root;
    DOCINFO di = Doc("PrintDoc");
    struct {
        const char* pszWhat;
        std::function<void()> setUp;
        int nFailingCall;   // 0 StartDoc, n StartPage of page n, -n EndPage of page n
    } cases[] = {
        {"StartDoc switch", [] { host::SetStartDocFails(); }, 0},
        {"StartPage switch", [] { host::SetStartPageFails(2); }, 2},
        {"EndPage switch", [] { host::SetEndPageFails(1); }, -1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.pszWhat);
        host::ResetPrinters();
        host::AddPrinter(Printer("Small", 100, 300, 300));
        t.setUp();
        HDC hdc = CreateDC(nullptr, "Small", nullptr, nullptr);
        int nJob = StartDoc(hdc, &di);
        if (t.nFailingCall == 0) {
            EXPECT_EQ(SP_ERROR, nJob);
            EXPECT_EQ(DWORD(ERROR_NOT_READY), GetLastError());
            EXPECT_TRUE(host::PrintJobs().empty());
            DeleteDC(hdc);
            continue;
        }
        ASSERT_GT(nJob, 0);
        for (int nPage = 1; nPage <= 2; ++nPage) {
            int n = StartPage(hdc);
            if (nPage == t.nFailingCall) {
                EXPECT_LE(n, 0);
                break;
            }
            ASSERT_GT(n, 0);
            n = EndPage(hdc);
            if (-nPage == t.nFailingCall) {
                EXPECT_LE(n, 0);
                break;
            }
            ASSERT_GT(n, 0);
        }
        EXPECT_GT(AbortDoc(hdc), 0);
        DeleteDC(hdc);
        host::PrintJob job;
        ASSERT_TRUE(host::FindPrintJob(nJob, &job));
        EXPECT_EQ("aborted", job.status);
        EXPECT_EQ(size_t(t.nFailingCall > 0 ? t.nFailingCall - 1 : 0), job.pages.size());
    }

    // Calls out of order, and document calls on a DC that is no printer's.
    host::ResetPrinters();
    HDC hdc = CreateDC(nullptr, "Office Printer", nullptr, nullptr);
    EXPECT_EQ(SP_ERROR, StartPage(hdc));
    EXPECT_EQ(SP_ERROR, EndDoc(hdc));
    ASSERT_GT(StartDoc(hdc, &di), 0);
    EXPECT_EQ(SP_ERROR, StartDoc(hdc, &di));
    EXPECT_EQ(SP_ERROR, EndPage(hdc));
    EXPECT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    HDC hdcMem = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SP_ERROR, StartDoc(hdcMem, &di));
    EXPECT_EQ(SP_ERROR, SetAbortProc(hdcMem, nullptr));
    DeleteDC(hdcMem);
}

TEST(Printers, NoDefaultPrinterAndUnknownNames)
{
    host::TemporaryRoot root;
    char sz[64];
    DWORD cch = sizeof sz;
    ASSERT_TRUE(GetDefaultPrinter(sz, &cch));
    EXPECT_STREQ("Office Printer", sz);
    EXPECT_EQ(15u, cch);

    ASSERT_TRUE(host::SetDefaultPrinter(""));
    cch = sizeof sz;
    EXPECT_FALSE(GetDefaultPrinter(sz, &cch));
    EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
    DWORD cb = 0, n = 99;
    BYTE buf[512];
    EXPECT_TRUE(EnumPrinters(PRINTER_ENUM_DEFAULT, nullptr, 4, buf, sizeof buf, &cb, &n));
    EXPECT_EQ(0u, n);

    SetLastError(0);
    EXPECT_EQ(nullptr, CreateDC(nullptr, "No Such Printer", nullptr, nullptr));
    EXPECT_EQ(DWORD(ERROR_INVALID_PRINTER_NAME), GetLastError());
    host::RemoveAllPrinters();
    EXPECT_EQ(nullptr, CreateDC(nullptr, "Office Printer", nullptr, nullptr));
    // The first printer a machine without printers gets becomes its default.
    host::AddPrinter(Printer("Inkjet", 300, 2100, 2970));
    EXPECT_EQ("Inkjet", host::DefaultPrinter());
}

TEST(Printers, EnumPrintersAtEachLevel)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Laser", 600, 2159, 2794, false));
    ASSERT_TRUE(host::SetDefaultPrinter("laser"));

    DWORD cb = 0, n = 0;
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &cb, &n));
    EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    ASSERT_GT(cb, 2 * sizeof(PRINTER_INFO_2));
    std::vector<BYTE> buf(cb);
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), cb - 1, &cb, &n));
    ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), cb, &cb, &n));
    ASSERT_EQ(2u, n);
    auto* p2 = reinterpret_cast<PRINTER_INFO_2*>(buf.data());
    EXPECT_STREQ("Office Printer", p2[0].pPrinterName);
    EXPECT_EQ(0u, p2[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
    EXPECT_STREQ("Laser", p2[1].pPrinterName);
    EXPECT_NE(0u, p2[1].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
    const DEVMODE* pdm = p2[1].pDevMode;
    ASSERT_NE(nullptr, pdm);
    EXPECT_STREQ("Laser", reinterpret_cast<const char*>(pdm->dmDeviceName));
    EXPECT_EQ(DMPAPER_LETTER, pdm->dmPaperSize);
    EXPECT_EQ(600, pdm->dmPrintQuality);
    EXPECT_EQ(DMCOLOR_MONOCHROME, pdm->dmColor);
    // Everything the entries point at lies in the caller's buffer.
    for (const char* psz : {p2[1].pPrinterName, p2[1].pDriverName, p2[1].pPortName})
        EXPECT_TRUE(psz >= reinterpret_cast<char*>(buf.data()) && psz < reinterpret_cast<char*>(buf.data() + cb));

    BYTE small[512];
    ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 1, small, sizeof small, &cb, &n));
    ASSERT_EQ(2u, n);
    EXPECT_STREQ("Laser", reinterpret_cast<PRINTER_INFO_1*>(small)[1].pName);
    ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_DEFAULT, nullptr, 4, small, sizeof small, &cb, &n));
    ASSERT_EQ(1u, n);
    EXPECT_STREQ("Laser", reinterpret_cast<PRINTER_INFO_4*>(small)[0].pPrinterName);
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 3, small, sizeof small, &cb, &n));
    EXPECT_EQ(DWORD(ERROR_INVALID_LEVEL), GetLastError());
}

TEST(Printers, ScriptSettingsSetUpThePrinters)
{
    host::TemporaryRoot root;
    host::ScriptFile file;
    std::string error;
    ASSERT_TRUE(host::ReadScriptFile("AddPrinter Laser 600 Letter mono 5\n"
                                     "AddPrinter Label 203 100x150\n"
                                     "SetDefaultPrinter Laser\n"
                                     "RemovePrinter \"Office Printer\"\n"
                                     "SetStartPageFails 2\nSetEndPageFails 3\nSetStartDocFails\n"
                                     "SetSpoolFolder out/spool\n",
                                     "run.txt", "/base", &file, &error))
        << error;
    for (auto& fn : file.startSettings)
        fn();
    std::vector<host::PrinterSetup> printers = host::Printers();
    ASSERT_EQ(2u, printers.size());
    EXPECT_EQ("Laser", printers[0].name);
    EXPECT_EQ(600, printers[0].nDpiY);
    EXPECT_EQ(2159, printers[0].nPaperWidth);
    EXPECT_FALSE(printers[0].bColor);
    EXPECT_EQ(50, printers[0].nMargin);
    EXPECT_EQ(203, printers[1].nDpiX);
    EXPECT_EQ(1500, printers[1].nPaperHeight);
    EXPECT_TRUE(printers[1].bColor);
    EXPECT_EQ("Laser", host::DefaultPrinter());
    EXPECT_TRUE(host::StartDocFails());
    EXPECT_EQ(2, host::StartPageFails());
    EXPECT_EQ(3, host::EndPageFails());
    EXPECT_EQ("/base/out/spool", host::SpoolFolder());

    ASSERT_TRUE(host::ReadScriptFile("SetDefaultPrinter none\nRemovePrinter all\n", "run.txt", "/base", &file, &error));
    for (auto& fn : file.startSettings)
        fn();
    EXPECT_TRUE(host::Printers().empty());
    EXPECT_EQ("", host::DefaultPrinter());
}

// The files of a job's folder, sorted, with their sizes.
std::vector<std::pair<std::string, long>> FilesOf(const std::string& folder)
{
    std::vector<std::pair<std::string, long>> files;
    if (DIR* d = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st = {};
            stat((folder + "/" + name).c_str(), &st);
            files.emplace_back(name, long(st.st_size));
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A page of many colours, whose picture does not fit in a few kilobytes.
void Noise(HDC hdc, int cx, int cy)
{
    unsigned int n = 12345;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            n = n * 1103515245u + 12345u;
            SetPixel(hdc, x, y, RGB(n >> 8, n >> 16, n >> 24));
        }
}

// A disk that fills while the pages go out: the page that does not fit fails (SP_OUTOFDISK,
// ERROR_DISK_FULL) and leaves no file; EndDoc fails too, and the job's record says aborted with
// the page that was spooled.
TEST(PrinterJob, AFullDiskFailsThePageAndTheDocument)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Small", 100, 500, 500));
    int r = faults::WithFileSizeLimit(4096, [] {
        HDC hdc = CreateDC(nullptr, "Small", nullptr, nullptr);
        DOCINFO di = Doc("Full");
        if (StartDoc(hdc, &di) <= 0 || StartPage(hdc) <= 0 || EndPage(hdc) <= 0 || StartPage(hdc) <= 0)
            return 10;
        Noise(hdc, 150, 150);
        if (EndPage(hdc) != SP_OUTOFDISK || GetLastError() != ERROR_DISK_FULL)
            return 1;
        SetLastError(0);
        if (EndDoc(hdc) > 0 || GetLastError() != ERROR_DISK_FULL)
            return 2;
        DeleteDC(hdc);
        return 0;
    });
    EXPECT_EQ(0, r) << "10: the job did not start; 1: the page; 2: EndDoc";
    const std::string folder = host::SpoolFolder() + "/0001-Full";
    std::vector<std::pair<std::string, long>> files = FilesOf(folder);
    ASSERT_EQ(2u, files.size()) << "the record and the first page, nothing else";
    EXPECT_EQ("job.json", files[0].first);
    EXPECT_EQ("page-001.png", files[1].first);
    EXPECT_GT(files[1].second, 0);
    std::string json = ReadFile(folder + "/job.json");
    EXPECT_NE(std::string::npos, json.find("\"status\": \"aborted\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"pages\": [\"page-001.png\"]")) << json;
}

// Killed at 30 moments while it prints, a job leaves its record whole (or none yet), every page
// it names whole, and no picture that is not one.
TEST(PrinterJob, AKilledJobLeavesAWholeRecordAndWholePages)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Small", 100, 500, 500));
    auto print = [] {
        HDC hdc = CreateDC(nullptr, "Small", nullptr, nullptr);
        DOCINFO di = Doc("Killed");
        if (StartDoc(hdc, &di) <= 0)
            return 1;
        for (int nPage = 0; nPage < 4; ++nPage) {
            if (StartPage(hdc) <= 0)
                return 1;
            Block(hdc, 20 + 30 * nPage, 20, 40 + 30 * nPage, 40);
            if (EndPage(hdc) <= 0)
                return 1;
        }
        return EndDoc(hdc) > 0 ? 0 : 1;
    };
    EXPECT_GE(faults::KilledAtMoments(30, print, [](int) {}), 29);
    int nRecords = 0;
    for (const auto& job : FilesOf(host::SpoolFolder())) {
        SCOPED_TRACE(job.first);
        const std::string folder = host::SpoolFolder() + "/" + job.first;
        for (const auto& file : FilesOf(folder)) {
            if (file.first == "job.json") {
                std::string json = ReadFile(folder + "/job.json");
                EXPECT_EQ(0u, json.find("{\n  \"id\": ")) << json;
                EXPECT_EQ(json.size() - 4, json.rfind("]\n}\n")) << json;
                nRecords++;
                continue;
            }
            if (file.first.find('$') != std::string::npos)
                continue;   // a page named but not yet in place when the kill came, never in the record
            Sheet sheet(folder + "/" + file.first);
            EXPECT_EQ(197, sheet.cx) << file.first << " is not a whole picture";
        }
    }
    EXPECT_GE(nRecords, 15);
}

// A process that opens a job, spools one page and waits to be killed; its id once the page is
// out, or -1.
pid_t StillPrinting(const char* pszDocument)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        HDC hdc = CreateDC(nullptr, "Small", nullptr, nullptr);
        DOCINFO di = Doc(pszDocument);
        char ch = StartDoc(hdc, &di) > 0 && StartPage(hdc) > 0 && EndPage(hdc) > 0 ? 1 : 0;
        if (write(fds[1], &ch, 1) != 1 || !ch)
            _exit(1);
        for (;;)
            pause();
    }
    close(fds[1]);
    char ch = 0;
    bool bOut = pid > 0 && read(fds[0], &ch, 1) == 1 && ch;
    close(fds[0]);
    if (!bOut && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return bOut ? pid : -1;
}

void Kill(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A job whose process ended before it (killed) is aborted with the page it spooled once the
// next job is opened in the spool, by any process; the job of a process still printing stays.
TEST(PrinterJob, AJobWhoseProcessEndedIsAbortedWhenTheNextOneOpens)
{
    host::TemporaryRoot root;
    host::AddPrinter(Printer("Small", 100, 500, 500));
    pid_t killed = StillPrinting("Killed");
    pid_t alive = StillPrinting("Alive");
    ASSERT_GT(killed, 0);
    ASSERT_GT(alive, 0);
    Kill(killed);
    const std::string spool = host::SpoolFolder();
    EXPECT_NE(std::string::npos, ReadFile(spool + "/0001-Killed/job.json").find("\"status\": \"printing\""));

    auto printOne = [] {
        HDC hdc = CreateDC(nullptr, "Small", nullptr, nullptr);
        DOCINFO di = Doc("Next");
        bool bOk = StartDoc(hdc, &di) > 0 && EndDoc(hdc) > 0;
        DeleteDC(hdc);
        return bOk;
    };
    ASSERT_TRUE(printOne());
    std::string json = ReadFile(spool + "/0001-Killed/job.json");
    EXPECT_NE(std::string::npos, json.find("\"status\": \"aborted\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"pages\": [\"page-001.png\"]")) << json;
    json = ReadFile(spool + "/0002-Alive/job.json");
    EXPECT_NE(std::string::npos, json.find("\"status\": \"printing\"")) << json;

    Kill(alive);
    ASSERT_TRUE(printOne());
    json = ReadFile(spool + "/0002-Alive/job.json");
    EXPECT_NE(std::string::npos, json.find("\"status\": \"aborted\"")) << json;
    EXPECT_NE(std::string::npos, ReadFile(spool + "/0003-Next/job.json").find("\"status\": \"completed\""));
}

} // namespace
