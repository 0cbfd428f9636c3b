// The outline tree over a generated source of a million records, in two shapes: three levels
// (100 x 100 x 99) and one flat level. Opened, expanded fully, scrolled to the end, moved back
// one row and one page at a time with the paint that follows, and searched. A scroll step
// should cost the rows on show, not the rows above them. The family chart over 10,000 records
// laid out, stepped sideways and down, and opened to its last record.
#include <afxwin.h>

#include <benchmark/benchmark.h>
#include <host.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ccfntman.h"
#include "ccgenlgy.h"
#include "ccsprscr.h"
#include "cctree.h"
#include "cctrsrc.h"

namespace {

// Records in pre-order over a uniform tree of up to three levels, computed from the ids.
class UniformSource : public CCTreeSource {
public:
    UniformSource(int nTop, int nChildren, int nGrand)
        : a(nTop), b(nChildren), c(nGrand), s2(1 + nGrand), s1(1 + nChildren * (1 + nGrand)) {}

    int GetRecordCount() override { return a * s1; }
    int NextSibling(int r) override
    {
        Pos p = Decode(r);
        if (p.nLevel == 0)
            return p.i < a - 1 ? r + s1 : 0;
        if (p.nLevel == 1)
            return p.i < b - 1 ? r + s2 : 0;
        return p.i < c - 1 ? r + 1 : 0;
    }
    int BackLink(int r) override
    {
        Pos p = Decode(r);
        if (p.nLevel == 0)
            return p.i > 0 ? r - s1 : 0;
        if (p.nLevel == 1)
            return p.i > 0 ? r - s2 : r - 1;
        return r - 1;
    }
    int FirstChild(int r) override
    {
        Pos p = Decode(r);
        if (p.nLevel == 0)
            return b > 0 ? r + 1 : 0;
        if (p.nLevel == 1)
            return c > 0 ? r + 1 : 0;
        return 0;
    }
    LPCSTR GetLabel(int r, short, int, int) override
    {
        snprintf(achLabel, sizeof achLabel, "Record %d", r);
        return achLabel;
    }
    LPCSTR GetHint(int r, int, int, int) override { return GetLabel(r, 0, 2, 1); }
    int  GetIconFrame(short, int, int nState) override { return nState; }
    int  GetValue(int r) override { return r; }
    int  GetFirstRecord() override { return 1; }
    void Reload() override {}
    int  AppOperation1(int) override { return 0; }
    int  AppOperation2() override { return 0; }
    int  AppOperation3() override { return 0; }
    int  AppOperation4() override { return 0; }
    int  AppOperation5(int, int) override { return 0; }
    int  AppOperation6() override { return 0; }
    int  AppOperation7(int, int, BYTE) override { return 0; }
    int  AppOperation8(int, int) override { return 0; }

private:
    struct Pos { int nLevel, i; };
    Pos Decode(int r) const
    {
        int n = r - 1;
        int i1 = n / s1, r1 = n % s1;
        if (r1 == 0)
            return {0, i1};
        int i2 = (r1 - 1) / s2, r2 = (r1 - 1) % s2;
        if (r2 == 0)
            return {1, i2};
        return {2, r2 - 1};
    }
    int a, b, c, s2, s1;
    char achLabel[32];
};

std::string WinPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

CWnd* Parent()
{
    static CWnd* pWnd = [] {
        host::UseVirtualClock();
        std::string strFolder = WinPath(std::string(ZELK_BUILD_DIR) + "/fonts");
        g_pFontManager = new CCFontManager(strFolder.c_str(), strFolder.c_str());
        CWnd* p = new CWnd;
        p->CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL);
        return p;
    }();
    return pWnd;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Shape 0: three levels; shape 1: one flat level; shape 2: a flat level of 10,000 records,
// to show that a step costs the same over a hundredth of the records.
std::unique_ptr<UniformSource> MakeSource(int nShape)
{
    if (nShape == 0)
        return std::make_unique<UniformSource>(100, 100, 99);
    return std::make_unique<UniformSource>(nShape == 1 ? 1000000 : 10000, 0, 0);
}

struct Outline {
    explicit Outline(int nShape) : pSource(MakeSource(nShape)), tree(NULL, NULL, NULL, NULL, 13, 2)
    {
        tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 460), Parent(), 100);
        tree.SetSource(pSource.get());
        Pump();
    }
    void Paint()
    {
        tree.UpdateWindow();
        Pump();
    }
    std::unique_ptr<UniformSource> pSource;
    CCTree tree;
};

// A new outline given its source and painted once, nothing opened: a hundred rows in three
// levels, a million in the flat level. Only the rows on show should cost.
void BM_OpenAndPaint(benchmark::State& state)
{
    std::unique_ptr<UniformSource> pSource = MakeSource((int)state.range(0));
    Parent();
    int nRows = 0;
    for (auto _ : state) {
        auto pTree = std::make_unique<CCTree>(nullptr, nullptr, nullptr, nullptr, 13, 2);
        pTree->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 460), Parent(), 100);
        pTree->SetSource(pSource.get());
        pTree->UpdateWindow();
        Pump();
        nRows = pTree->GetRowCount();
        state.PauseTiming();
        pTree.reset();
        Pump();
        state.ResumeTiming();
    }
    state.counters["rows"] = nRows;
}
BENCHMARK(BM_OpenAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenAndExpand(benchmark::State& state)
{
    Outline o((int)state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        o.tree.CollapseAll();
        o.Paint();
        state.ResumeTiming();
        o.tree.ExpandAll();
        o.Paint();
    }
    state.counters["rows"] = o.tree.GetRowCount();
}
BENCHMARK(BM_OpenAndExpand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScrollToTheEnd(benchmark::State& state)
{
    Outline o((int)state.range(0));
    o.tree.ExpandAll();
    o.Paint();
    CCSuperScrollBar* pBar = o.tree.GetVertBar();
    int nMin, nMax;
    pBar->GetRange(&nMin, &nMax);
    for (auto _ : state) {
        state.PauseTiming();
        pBar->SetPos(0, TRUE, TRUE);
        o.Paint();
        state.ResumeTiming();
        pBar->SetPos(nMax, TRUE, TRUE);
        o.Paint();
    }
    state.counters["top"] = o.tree.GetTopRow();
}
BENCHMARK(BM_ScrollToTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One row (or one page) back at a time from the end, each with its paint: the walk starts at
// the seek point or a kept mark, never at the first record.
void StepBackFromTheEnd(benchmark::State& state, void (CCSuperScrollBar::*pfnStep)())
{
    Outline o((int)state.range(0));
    o.tree.ExpandAll();
    CCSuperScrollBar* pBar = o.tree.GetVertBar();
    int nMin, nMax;
    pBar->GetRange(&nMin, &nMax);
    pBar->SetPos(nMax, TRUE, TRUE);
    o.Paint();
    for (auto _ : state) {
        if (o.tree.GetTopRow() == 0) {
            state.PauseTiming();
            pBar->SetPos(nMax, TRUE, TRUE);
            o.Paint();
            state.ResumeTiming();
        }
        (pBar->*pfnStep)();
        o.Paint();
    }
}

void BM_LineUpFromTheEnd(benchmark::State& state) { StepBackFromTheEnd(state, &CCSuperScrollBar::LineUp); }
BENCHMARK(BM_LineUpFromTheEnd)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PageUpFromTheEnd(benchmark::State& state) { StepBackFromTheEnd(state, &CCSuperScrollBar::PageUp); }
BENCHMARK(BM_PageUpFromTheEnd)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The key Down at the last rows: the current row moves and the page follows.
void BM_KeyDownAtTheEnd(benchmark::State& state)
{
    Outline o((int)state.range(0));
    o.tree.ExpandAll();
    o.tree.SendMessage(WM_KEYDOWN, VK_END, 1);
    o.tree.SendMessage(WM_KEYDOWN, VK_PRIOR, 1);
    o.tree.SendMessage(WM_KEYDOWN, VK_PRIOR, 1);
    o.Paint();
    for (auto _ : state) {
        if (o.tree.GetCurRow() == o.tree.GetRowCount()) {
            state.PauseTiming();
            o.tree.SendMessage(WM_KEYDOWN, VK_PRIOR, 1);
            o.Paint();
            state.ResumeTiming();
        }
        o.tree.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        o.Paint();
    }
}
BENCHMARK(BM_KeyDownAtTheEnd)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The last record's label searched from the first record: every label is read.
void BM_SearchToTheLast(benchmark::State& state)
{
    Outline o((int)state.range(0));
    char achLast[32];
    snprintf(achLast, sizeof achLast, "Record %d", o.pSource->GetRecordCount());
    for (auto _ : state) {
        state.PauseTiming();
        o.tree.CollapseAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(o.tree.FindText(achLast, 1));
        o.Paint();
    }
    state.counters["found"] = o.tree.GetCurRecord();
}
BENCHMARK(BM_SearchToTheLast)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- The family chart ----

// Records in three levels: 1,010 (10 x 10 x 9), 10,010 (10 x 10 x 99) or 100,100 (100 x 10 x
// 99), in a window lower than the three levels, so that both bars scroll. The chart places the
// first 256 rows; a scroll step should not cost the rows of the whole tree.
struct Chart {
    explicit Chart(int nRecords)
        : pSource(std::make_unique<UniformSource>(nRecords > 50000 ? 100 : 10, 10, nRecords > 5000 ? 99 : 9)),
          chart(pSource.get(), NULL, NULL, NULL, 13, 2, 0)
    {
        chart.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 90), Parent(), 101);
        Pump();
    }
    void Paint()
    {
        chart.UpdateWindow();
        Pump();
    }
    std::unique_ptr<UniformSource> pSource;
    CCGenealogy chart;
};

void BM_ChartExpandAll(benchmark::State& state)
{
    Chart c((int)state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        c.chart.CollapseAll();
        c.Paint();
        state.ResumeTiming();
        c.chart.ExpandAll();
        c.Paint();
    }
    state.counters["records"] = c.pSource->GetRecordCount();
    state.counters["rows"] = c.chart.GetRowCount();
    state.counters["placed"] = c.chart.GetPlacedRows();
}
BENCHMARK(BM_ChartExpandAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One step of a bar with its paint, the whole tree open: sideways the kept chart is copied,
// a level down it is drawn again.
void ChartStep(benchmark::State& state, BOOL bHorz)
{
    Chart c((int)state.range(0));
    c.chart.ExpandAll();
    c.Paint();
    CCSuperScrollBar* pBar = bHorz ? c.chart.GetHorzBar() : c.chart.GetVertBar();
    UINT nCode = SB_LINEDOWN;
    for (auto _ : state) {
        int nBefore = bHorz ? c.chart.GetHorzOffset() : c.chart.GetVertOffset();
        c.chart.SendMessage(CCM_SCROLL, nCode, (LPARAM)pBar);
        c.Paint();
        if ((bHorz ? c.chart.GetHorzOffset() : c.chart.GetVertOffset()) == nBefore)
            nCode = nCode == SB_LINEDOWN ? SB_LINEUP : SB_LINEDOWN;   // turn at either end
    }
}

void BM_ChartStepSideways(benchmark::State& state) { ChartStep(state, TRUE); }
BENCHMARK(BM_ChartStepSideways)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ChartStepDown(benchmark::State& state) { ChartStep(state, FALSE); }
BENCHMARK(BM_ChartStepDown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The last record made current in a closed chart: its branch opens and it comes into view.
void BM_ChartSetLastRecord(benchmark::State& state)
{
    Chart c((int)state.range(0));
    int nLast = c.pSource->GetRecordCount();
    for (auto _ : state) {
        state.PauseTiming();
        c.chart.CollapseAll();
        c.Paint();
        state.ResumeTiming();
        c.chart.SetCurRecord(nLast);
        c.Paint();
    }
    state.counters["current"] = c.chart.GetCurRecord();
}
BENCHMARK(BM_ChartSetLastRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
