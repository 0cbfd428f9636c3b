// Screen transitions at 1024 x 768 on the virtual clock: each effect run for one second between
// two memory pictures. The figures are the steps the effect drew in that virtual second and how
// many of them the machine draws in a real second.
#include <benchmark/benchmark.h>
#include <afxwin.h>
#include <host.h>
#include "cctrnstn.h"

namespace {

const int kWidth = 1024, kHeight = 768;

struct Picture {
    Picture(DWORD dwSeed)
    {
        dc.CreateCompatibleDC(NULL);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = kWidth;
        bmi.bmiHeader.biHeight = -kHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        DWORD* pBits = nullptr;
        hbm = CreateDIBSection(dc.m_hDC, &bmi, DIB_RGB_COLORS, (void**)&pBits, NULL, 0);
        hOld = SelectObject(dc.m_hDC, hbm);
        for (int i = 0; i < kWidth * kHeight; i++)
            pBits[i] = dwSeed ^ (DWORD)(i * 2654435761u >> 8);
    }
    ~Picture()
    {
        SelectObject(dc.m_hDC, hOld);
        DeleteObject(hbm);
    }
    CDC     dc;
    HBITMAP hbm;
    HGDIOBJ hOld;
};

int g_nSteps = 0;

LRESULT CALLBACK CountSteps(int nCode, WPARAM wParam, LPARAM lParam)
{
    MSG* p = (MSG*)lParam;
    if (nCode == HC_ACTION && wParam == PM_REMOVE && p->message == WM_TIMER && !p->hwnd)
        g_nSteps++;
    return CallNextHookEx(NULL, nCode, wParam, lParam);
}

void BM_Transition(benchmark::State& st)
{
    host::UseVirtualClock();
    Picture pNew(0x00336699), screen(0x00996633);
    HHOOK hHook = SetWindowsHookExA(WH_GETMESSAGE, CountSteps, NULL, 0);
    int nSteps = 0;
    DWORD dwVirtual = 0;
    for (auto _ : st) {
        CCTransition t(kWidth, kHeight);
        t.SetDCs(&pNew.dc, &screen.dc);
        g_nSteps = 0;
        DWORD dwStart = GetTickCount();
        t.Run((int)st.range(0), 1000, 100);
        dwVirtual += GetTickCount() - dwStart;
        nSteps += g_nSteps;
    }
    UnhookWindowsHookEx(hHook);
    st.counters["steps"] = benchmark::Counter(nSteps, benchmark::Counter::kAvgIterations);
    st.counters["virtual_ms"] = benchmark::Counter(dwVirtual, benchmark::Counter::kAvgIterations);
    st.counters["steps/s"] = benchmark::Counter(nSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Transition)->DenseRange(0, CCTransition::kEffects - 1)->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
