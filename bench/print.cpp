// Printing a 100-page markup document at 300 dpi to the spool: the whole print job (pages per
// second), and the same pages timed by phase: layout (pagination), rasterising (drawing each
// page) and PNG encoding (ending each page, which spools it as a picture). The text is Debian's
// Persian word list through the converter (code 1, then the print code 46), justified, with
// headers and footers.
#include <benchmark/benchmark.h>
#include <afxwin.h>
#include "persian_text.h"
#include "ccconvrt.h"
#include "ccprint.h"
#include "host.h"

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

} // namespace

BENCHMARK_MAIN();
