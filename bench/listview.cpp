// The list view with 10,000 items: inserting them, sorting them by a callback, and scrolling to
// the last one (with the paint that follows), in the report and the list views.
#include <windows.h>
#include <commctrl.h>

#include <benchmark/benchmark.h>
#include <host.h>

#include <cstdio>
#include <vector>

namespace {

// Times a list view control while it is filled, sorted and scrolled, each in report and list view.
// The lists are children of one parent window that is made on first use and shared. Painting is
// forced inside the timed part, by Pump or UpdateWindow, so the figures include showing the result
// and not just changing the data.
constexpr int kItems = 10000;

HWND Parent()
{
    static HWND hwnd = [] {
        host::UseVirtualClock();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchParent";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "BenchParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
    }();
    return hwnd;
}

void Pump()
{
    MSG msg;
    // PeekMessage returns at once when nothing is left, so this drains the queue, pending paints
    // included, without blocking.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

HWND MakeList(DWORD dwView)
{
    HWND h = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_SINGLESEL | dwView, 10, 10,
                             400, 300, Parent(), (HMENU)100, nullptr, nullptr);
    LVCOLUMNA col = {};
    // The report view shows items only once it has a column.
    col.mask = LVCF_WIDTH;
    col.cx = 200;
    SendMessageA(h, LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
    return h;
}

// Item values in a scrambled order, so that sorting has work to do.
LPARAM Value(int i) { return (LPARAM)((i * 7919) % kItems); }

void Fill(HWND h)
{
    char sz[32];
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.pszText = sz;
    for (int i = 0; i < kItems; i++) {
        snprintf(sz, sizeof sz, "File %05d.txt", (int)Value(i));
        item.iItem = i;
        // 7919 shares no factor with 10000, so each value from 0 to 9999 occurs once: item 1 gets
        // 7919, item 2 gets 5838. The sort callbacks receive this lParam, not the item's index.
        item.lParam = Value(i);
        SendMessageA(h, LVM_INSERTITEMA, 0, (LPARAM)&item);
    }
}

int CALLBACK ByValue(LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : a > b ? 1 : 0; }

void BM_Insert10000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        HWND h = MakeList((DWORD)state.range(0));
        state.ResumeTiming();
        Fill(h);
        Pump();
        state.PauseTiming();
        DestroyWindow(h);
        // Clears what the destroyed window left queued, so the next round's timed Pump doesn't pay
        // for it.
        Pump();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}
BENCHMARK(BM_Insert10000)->Arg(LVS_REPORT)->Arg(LVS_LIST)->Unit(benchmark::kMillisecond);

void BM_SortByCallback10000(benchmark::State& state)
{
    HWND h = MakeList((DWORD)state.range(0));
    Fill(h);
    Pump();
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the scrambled order.
        auto scramble = [](LPARAM a, LPARAM b, LPARAM) -> int {
            // 31 shares no factor with 10000 either, so the keys are distinct and each timed sort
            // starts from the same order. Value 1 has key 31 and value 323 has key 13, so 323
            // comes first.
            LPARAM ka = (a * 31) % kItems, kb = (b * 31) % kItems;
            return ka < kb ? -1 : ka > kb ? 1 : 0;
        };
        SendMessageA(h, LVM_SORTITEMS, 0, (LPARAM)(PFNLVCOMPARE)scramble);
        state.ResumeTiming();
        SendMessageA(h, LVM_SORTITEMS, 0, (LPARAM)ByValue);
        Pump();
    }
    DestroyWindow(h);
    Pump();
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}
BENCHMARK(BM_SortByCallback10000)->Arg(LVS_REPORT)->Arg(LVS_LIST)->Unit(benchmark::kMillisecond);

// From the top to the last item, and the paint that shows it.
void BM_ScrollToLast10000(benchmark::State& state)
{
    HWND h = MakeList((DWORD)state.range(0));
    Fill(h);
    Pump();
    for (auto _ : state) {
        state.PauseTiming();
        SendMessageA(h, LVM_ENSUREVISIBLE, 0, FALSE);
        // Paints the top now, while timing is paused; the later UpdateWindow then covers just the
        // jump to the last item.
        UpdateWindow(h);
        state.ResumeTiming();
        SendMessageA(h, LVM_ENSUREVISIBLE, kItems - 1, FALSE);
        UpdateWindow(h);
    }
    DestroyWindow(h);
    Pump();
}
BENCHMARK(BM_ScrollToLast10000)->Arg(LVS_REPORT)->Arg(LVS_LIST)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
