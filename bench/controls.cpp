// The list window over 100,000 items scrolled from top to bottom a page at a time (each page
// painted), and 10,000 letters typed into the entry engine, left to right and right to left.
#include <afxwin.h>

#include <benchmark/benchmark.h>
#include <host.h>

#include "benchwin.h"

#include "ccfarsi.h"
#include "ccfntman.h"
#include "cclstbox.h"
#include "ccsedit.h"
#include "ccsprlst.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kItems = 100000;
constexpr int kLetters = 10000;

// Items made on request, two columns each: the list holds none of them.
class Numbers : public CCSuperList {
public:
    Numbers() { nCount = kItems; }
    LPCSTR GetItem(int i) override { return GetItemText(i); }
    LPCSTR GetItemText(int i) override
    {
        snprintf(achItem, sizeof achItem, "Item %06d\\Cnumber %d", i, i * 7);
        return achItem;
    }
    LPCSTR GetItemRaw(int i, int) override { return GetItemText(i); }

private:
    char achItem[64];
};

void BM_ListScrollByPages(benchmark::State& state)
{
    SetUpFonts();
    Numbers source;
    CCListBox list(&source, 0, nullptr, FALSE, 2, 0, 0);
    CCListColors acs[4];
    list.AddColumn(1, 150, 0, 2, acs, 0);
    list.AddColumn(1, 150, 0, 2, acs, 0);
    list.SetItemHeight(16);
    list.Create(0, CRect(10, 10, 330, 10 + 25 * 16), Parent(), 350);
    int nPage = list.GetVisibleRows();
    for (auto _ : state) {
        for (int nTop = 0; nTop <= kItems - nPage; nTop += nPage) {
            list.SetTopIndex(nTop);
            list.UpdateWindow();
        }
        list.SetTopIndex(0);
    }
    state.counters["pages"] = benchmark::Counter((double)(kItems / nPage),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ListScrollByPages)->Unit(benchmark::kMillisecond);

void BM_TypeLetters(benchmark::State& state)
{
    SetUpFonts();
    int nKeyboard = (int)state.range(0);
    CCFontInfo fi;
    g_pFontManager->GetFont(0, &fi, TRUE, nKeyboard == 0 ? 2 : 0);
    CCSuperEdit edit(fi.pFont, kLetters + 1, nKeyboard == 0 ? 0 : 1, nKeyboard, FALSE, TRUE);
    edit.Create(0, CRect(10, 10, 400, 30), Parent(), 300);
    // Words of five letters and a blank: the keys of beh, meem, seen, noon and yeh, or Latin.
    const char* pszKeys = nKeyboard == 0 ? "words " : "fldjd ";
    for (auto _ : state) {
        edit.SetText("", FALSE);
        for (int i = 0; i < kLetters; i++) {
            UINT ch = (BYTE)pszKeys[i % 6];
            edit.OnKeyDown(ch, 1, 0);
            edit.OnChar(ch, 1, 0);
            edit.OnKeyUp(ch, 1, 0);
        }
        Pump();
    }
    state.counters["letters"] = benchmark::Counter((double)kLetters,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TypeLetters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
