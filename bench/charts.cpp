// Charts over 10,000 records: grouping them (100 groups, a series per quarter), and each chart
// kind laying out and drawing all of them again (into the cached bitmap of every bar or pie,
// then one paint of the window; the list kind refills its rows and paints a page of them), and
// printing pies flat and with walls.
#include <afxwin.h>

#include <benchmark/benchmark.h>
#include <host.h>

#include "benchwin.h"

#include "ccchart.h"
#include "ccchsdat.h"
#include "ccfntman.h"

#include <host_files.h>
#include <host_printers.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kRecords = 10000;
constexpr int kGroups = 100;

// Sales: attribute 0 the region (a text, 100 of them), attribute 1 the quarter.
class Sales : public CCChartSuperData {
public:
    explicit Sales(int nRecords = kRecords) : texts(2)
    {
        nAttribCount = 2;
        nRecordCount = nRecords;
        texts.Set(0, TRUE);
        pTextAttribs = &texts;
    }
    double GetRecord(int n, DWORD* pdwColor, int* pnAttribs) override
    {
        *pdwColor = RGB(n % 256, 80, 160);
        pnAttribs[0] = n % kGroups;
        pnAttribs[1] = n % 4;
        return 10.0 + (n * 37) % 90;
    }
    const char* GetAttribText(int n, int) override
    {
        snprintf(achText, sizeof achText, "Region %03d", (n * 7) % kGroups);
        return achText;
    }

private:
    CCBitSet texts;
    char achText[32];
};

void Group(CCChart* pChart)
{
    CCBitSet setGroup(2), setSeries(2);
    setGroup.Set(0, TRUE);
    setSeries.Set(1, TRUE);
    char achGroup[] = "%0", achRecord[] = "%0 Q%1: %F (%P%%)";
    pChart->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
}

void BM_GroupRecords(benchmark::State& state)
{
    SetUpFonts();
    Sales data;
    CCChart chart(&data, 1, nullptr, nullptr, 13, clrBlack, clrBlack, clrWhite, 2, 0);
    for (auto _ : state)
        Group(&chart);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_GroupRecords)->Unit(benchmark::kMillisecond);

// Lays out and draws every record of the kind, then paints the window once.
void BM_DrawKind(benchmark::State& state)
{
    SetUpFonts();
    int nKind = (int)state.range(0);
    Sales data;
    std::unique_ptr<CCChart> pChart(new CCChart(&data, nKind, nullptr, nullptr, 13, clrBlack,
                                                clrBlack, clrWhite, 2, 0));
    // The thinnest bars the scale allows, and pies of the default radius.
    if (nKind != 0 && nKind != 4)
        pChart->nBarThickness = 1;
    pChart->Create(0, CRect(0, 0, 600, 300), Parent(), 300);
    if (!pChart->IsReady()) {
        state.SkipWithError("the chart refused its layout");
        return;
    }
    // The first layout of the grouping makes the bitmap; the loop draws into it again.
    Group(pChart.get());
    pChart->Refresh();
    for (auto _ : state) {
        pChart->Refresh();
        if (nKind == 3)
            pChart->Invalidate();
        pChart->UpdateWindow();
        Pump();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetLabel(std::to_string(pChart->nBarThickness) + " px");
}
BENCHMARK(BM_DrawKind)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The process's resident memory in kilobytes: now, or at its peak since the last reset (writing
// 5 to clear_refs starts the peak again from now).
long MemoryKb(const char* pszField)
{
    FILE* f = fopen("/proc/self/status", "r");
    long n = -1;
    char achLine[256];
    size_t nField = strlen(pszField);
    while (f && fgets(achLine, sizeof achLine, f))
        if (strncmp(achLine, pszField, nField) == 0 && achLine[nField] == ':')
            n = atol(achLine + nField + 1);
    if (f)
        fclose(f);
    return n;
}

void ResetPeakMemory()
{
    if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", f);
        fclose(f);
    }
}

// Prints pies of the records (100 groups) at 100 dpi, flat (kind 0) or with walls (kind 4):
// the whole job, its pages spooled as pictures, and removed again. "peak_MB" is how far the
// process's resident memory rose above where the print began.
void BM_PrintPies(benchmark::State& state)
{
    SetUpFonts();
    static host::TemporaryRoot* pRoot = nullptr;
    if (!pRoot) {
        pRoot = new host::TemporaryRoot;
        host::PrinterSetup p;
        p.name = "Bench Printer";
        p.nDpiX = p.nDpiY = 100;
        host::AddPrinter(p);
    }
    int nKind = (int)state.range(0), nRecords = (int)state.range(1);
    Sales data(nRecords);
    std::unique_ptr<CCChart> pChart(new CCChart(&data, nKind, nullptr, nullptr, 13, clrBlack,
                                                clrBlack, clrWhite, 2, 0));
    pChart->Create(0, CRect(0, 0, 600, 300), Parent(), 300);
    Group(pChart.get());
    pChart->Refresh();
    long nPeakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long nBeforeKb = MemoryKb("VmRSS");
        ResetPeakMemory();
        state.ResumeTiming();
        CDC* pDC = new CDC;
        pDC->CreateDC("WINSPOOL", "Bench Printer", NULL, NULL);
        char achTitle[] = "Sales";
        pChart->Print(pDC, 0, CCRect(1000, 1000, 1000, 1000), achTitle, nullptr);
        delete pDC;
        state.PauseTiming();
        nPeakKb = std::max(nPeakKb, MemoryKb("VmHWM") - nBeforeKb);
        std::error_code ec;
        for (const host::PrintJob& job : host::PrintJobs())
            std::filesystem::remove_all(job.folder, ec);
        host::ClearPrintJobs();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * nRecords);
    state.counters["peak_MB"] = nPeakKb / 1024.0;
}
BENCHMARK(BM_PrintPies)
    ->ArgsProduct({{0, 4}, {250, 1000, 20000}})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
