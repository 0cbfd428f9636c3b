// Printing a 100-page markup document at 300 dpi to the spool: the whole print job (pages per
// second), and the same pages timed by phase: layout (pagination), rasterising (drawing each
// page) and PNG encoding (ending each page, which spools it as a picture). The text is Debian's
// Persian word list through the converter (code 1, then the print code 46), justified, with
// headers and footers. Then 100 short documents each at another font size: the process's peak
// memory above the first one (the font engine keeps no more than its cache's bound). And one
// page's end (its PNG spooled) beside libpng writing the same page, already packed to one bit a
// pixel, at the spool's settings (level 1, no row filter).
#include <benchmark/benchmark.h>
#include <afxwin.h>
#include "persian_text.h"
#include "ccconvrt.h"
#include "ccprint.h"
#include "host.h"

#include <png.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

const int kPages = 100;

std::string FontFolder() { return std::string("Z:") + ZELK_BUILD_DIR + "/fonts/"; }

void SetUpMachine()
{
    static bool bDone = false;
    if (bDone)
        return;
    bDone = true;
    host::PrinterSetup p;
    p.name = "Bench Printer";
    p.nDpiX = p.nDpiY = 300;
    host::AddPrinter(p);
    host::SetDefaultPrinter("Bench Printer");
    host::SetSpoolFolder((std::filesystem::temp_directory_path() / "zelk-print-bench").string());
}

CDC* PrinterDC()
{
    static CDC dc;
    if (!dc.m_hDC)
        dc.Attach(CreateDC("WINSPOOL", "Bench Printer", NULL, NULL));
    return &dc;
}

// Paragraphs of 60 words, cut after the paragraph that ends page 100.
const std::string& Document()
{
    static std::string doc;
    if (!doc.empty())
        return doc;
    const std::string& text = PersianText();
    std::string body = "\\he\\fe\\AF\\fa0@\\fs14@\\GS75@\\p}";
    std::vector<char> e0(40000), e1(160000);
    size_t nPos = 0;
    while (body.size() < 3000000 && nPos < text.size()) {
        std::string para;
        for (int w = 0; w < 60 && nPos < text.size(); w++) {
            size_t nEnd = text.find_first_of(" \r\n", nPos);
            if (nEnd == std::string::npos)
                nEnd = text.size();
            if (nEnd > nPos)
                para += text.substr(nPos, nEnd - nPos) + " ";
            nPos = nEnd + 1;
        }
        g_Convert.Convert(para.c_str(), e0.data(), 1, 0, 0, 0, int(e0.size()));
        g_Convert.Convert(e0.data(), e1.data(), 46, 1, 0, 0, int(e1.size()));
        body += std::string(e1.data()) + "\\p}";
    }
    CCStream s(body.c_str(), int(body.size()));
    CCPageManager pm;
    CCMargins m = {200, 200, 200, 250};   // the job's
    pm.Init(PrinterDC(), &s, &m, NULL);
    pm.Paginate();
    int nCut = pm.GetPageCount() > kPages ? pm.GetBreak(kPages).nPos : int(body.size());
    size_t nAfter = body.find("\\p}", size_t(nCut));
    doc = body.substr(0, nAfter == std::string::npos ? body.size() : nAfter + 3);
    return doc;
}

class Fonts {
public:
    Fonts() : m_job(7001, NULL, 0, FontFolder().c_str()) { m_job.Init(); }
    ~Fonts() { m_job.RemoveFonts(); }
    CCPrint m_job;
};

void BM_PrintJob(benchmark::State& state)
{
    SetUpMachine();
    CWinApp* pApp = AfxGetApp();
    static CWinApp app("ZelkPrintBench");
    (void)pApp;
    Fonts fonts;
    const std::string& doc = Document();
    int nPages = 0;
    for (auto _ : state) {
        int nResult = fonts.m_job.Print(doc.c_str(), int(doc.size()), 0, 0);
        if (nResult != PR_PRINTED)
            state.SkipWithError("the print failed");
        nPages = fonts.m_job.GetPageManager().GetPageCount();
        state.PauseTiming();
        std::filesystem::remove_all(host::SpoolFolder());
        host::ClearPrintJobs();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * nPages);
    state.counters["pages"] = nPages;
    state.counters["pages_per_s"] = benchmark::Counter(double(nPages) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintJob)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The job's phases, timed apart with the same calls the job makes.
void BM_PrintPhases(benchmark::State& state)
{
    SetUpMachine();
    Fonts fonts;
    const std::string& doc = Document();
    using Clock = std::chrono::steady_clock;
    double fLayout = 0, fRaster = 0, fEncode = 0;
    int nPages = 0;
    for (auto _ : state) {
        CDC* pDC = PrinterDC();
        CCStream s(doc.c_str(), int(doc.size()));
        CCPageManager pm;
        auto t0 = Clock::now();
        CCMargins m = {200, 200, 200, 250};
        pm.Init(pDC, &s, &m, NULL);
        pm.Paginate();
        fLayout += std::chrono::duration<double>(Clock::now() - t0).count();
        nPages = pm.GetPageCount();
        DOCINFO di = {};
        di.cbSize = 20;
        di.lpszDocName = "PrintDoc";
        pDC->StartDoc(&di);
        for (int p = 1; p <= nPages; p++) {
            pDC->StartPage();
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextAlign(TA_BASELINE);
            pDC->SetMapMode(MM_LOMETRIC);
            auto t1 = Clock::now();
            pm.PrintPage(p);
            auto t2 = Clock::now();
            pDC->EndPage();
            auto t3 = Clock::now();
            fRaster += std::chrono::duration<double>(t2 - t1).count();
            fEncode += std::chrono::duration<double>(t3 - t2).count();
        }
        pDC->EndDoc();
        state.PauseTiming();
        std::filesystem::remove_all(host::SpoolFolder());
        host::ClearPrintJobs();
        state.ResumeTiming();
    }
    double fAll = fLayout + fRaster + fEncode;
    state.counters["pages"] = nPages;
    state.counters["layout_share"] = fLayout / fAll;
    state.counters["raster_share"] = fRaster / fAll;
    state.counters["png_share"] = fEncode / fAll;
    state.counters["layout_ms"] = fLayout * 1000 / state.iterations();
    state.counters["raster_ms"] = fRaster * 1000 / state.iterations();
    state.counters["png_ms"] = fEncode * 1000 / state.iterations();
}
BENCHMARK(BM_PrintPhases)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The long document laid out, and a job open on the printer for pages to be printed into.
struct OpenJob {
    OpenJob() : s(Document().c_str(), int(Document().size()))
    {
        SetUpMachine();
        CCMargins m = {200, 200, 200, 250};
        pm.Init(PrinterDC(), &s, &m, NULL);
        pm.Paginate();
        DOCINFO di = {};
        di.cbSize = 20;
        di.lpszDocName = "PrintDoc";
        PrinterDC()->StartDoc(&di);
    }
    ~OpenJob()
    {
        PrinterDC()->EndDoc();
        std::filesystem::remove_all(host::SpoolFolder());
        host::ClearPrintJobs();
    }
    void Print(int nPage)
    {
        CDC* pDC = PrinterDC();
        pDC->StartPage();
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextAlign(TA_BASELINE);
        pDC->SetMapMode(MM_LOMETRIC);
        pm.PrintPage(nPage);
    }
    Fonts fonts;
    CCStream s;
    CCPageManager pm;
};

constexpr int kSpoolPages = 10;

void BM_EndPage(benchmark::State& state)
{
    OpenJob job;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        job.Print(1 + n++ % kSpoolPages);
        state.ResumeTiming();
        PrinterDC()->EndPage();
    }
}
BENCHMARK(BM_EndPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page packed to one bit a pixel (white 1), as the reference writer takes it.
struct PackedPage {
    int cx = 0, cy = 0, nStride = 0;
    std::vector<png_byte> bits;
};

void BM_EndPageLibpng(benchmark::State& state)
{
    std::vector<PackedPage> pages;
    {
        OpenJob job;
        for (int p = 1; p <= kSpoolPages; p++) {
            job.Print(p);
            host::Pixels px;
            host::ReadDC(PrinterDC()->m_hDC, &px);
            PackedPage pk;
            pk.cx = px.cx, pk.cy = px.cy, pk.nStride = (px.cx + 7) / 8;
            pk.bits.assign(size_t(pk.nStride) * pk.cy, 0);
            for (int y = 0; y < px.cy; y++)
                for (int x = 0; x < px.cx; x++)
                    if ((px.aPixels[size_t(y) * px.cx + x] & 0xFFFFFF) == 0xFFFFFF)
                        pk.bits[size_t(y) * pk.nStride + x / 8] |= png_byte(0x80 >> (x & 7));
            pages.push_back(std::move(pk));
            PrinterDC()->EndPage();
        }
    }
    std::filesystem::create_directories(host::SpoolFolder());
    std::string strPath = host::SpoolFolder() + "/reference.png";
    png_color pal[2] = {{0, 0, 0}, {255, 255, 255}};
    int n = 0;
    for (auto _ : state) {
        const PackedPage& pk = pages[n++ % kSpoolPages];
        FILE* f = fopen(strPath.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng failed");
            break;
        }
        png_init_io(png, f);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(png, info, png_uint_32(pk.cx), png_uint_32(pk.cy), 1, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, pal, 2);
        png_write_info(png, info);
        for (int y = 0; y < pk.cy; y++)
            png_write_row(png, &pk.bits[size_t(y) * pk.nStride]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        fclose(f);
    }
    std::filesystem::remove_all(host::SpoolFolder());
}
BENCHMARK(BM_EndPageLibpng)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's peak resident memory so far, MB.
double PeakMb()
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

// The first paragraphs of the long document (half a page at 14 points) under a size of nSize.
std::string SizedDocument(int nSize)
{
    const std::string& doc = Document();
    size_t nStart = doc.find("\\p}") + 3;
    size_t nEnd = doc.find("\\p}", nStart + 1500);
    return "\\he\\fe\\AF\\fa0@\\fs" + std::to_string(nSize) + "@\\GS75@\\p}"
           + doc.substr(nStart, nEnd + 3 - nStart);
}

// Run alone (--benchmark_filter=PrintSizes) for the peak to be this job's.
void BM_PrintSizes(benchmark::State& state)
{
    SetUpMachine();
    static CWinApp app("ZelkPrintBench");
    Fonts fonts;
    double fFirst = 0;
    int nPages = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; i++) {
            std::string doc = SizedDocument(8 + i);
            if (fonts.m_job.Print(doc.c_str(), int(doc.size()), 0, 0) != PR_PRINTED)
                state.SkipWithError("the print failed");
            nPages += fonts.m_job.GetPageManager().GetPageCount();
            state.PauseTiming();
            std::filesystem::remove_all(host::SpoolFolder());
            host::ClearPrintJobs();
            if (i == 0 && fFirst == 0)
                fFirst = PeakMb();
            state.ResumeTiming();
        }
    }
    state.counters["pages"] = nPages;
    state.counters["peak_first_MB"] = fFirst;
    state.counters["peak_MB"] = PeakMb();
    state.counters["above_first_MB"] = PeakMb() - fFirst;
}
BENCHMARK(BM_PrintSizes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
