// The file dialog's folder list opening a folder of 20,000 files: the shell's enumeration, the
// rows with their icons and names, the sort by the shell's order and the folder combo's refill,
// and the same folder through a pattern that keeps one file in ten.
#include <afxwin.h>
#include <shlobj.h>

#include <benchmark/benchmark.h>
#include <host.h>

#include "ccfdcomb.h"
#include "ccfdlist.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kFiles = 20000;

class Host : public CWnd {
public:
    Host() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 440, 300, NULL, NULL); }
    ~Host() override { DestroyWindow(); }
};

struct Machine {
    Machine()
    {
        host::UseVirtualClock();
        CreateDirectoryA("C:\\big", nullptr);
        char sz[64];
        for (int i = 0; i < kFiles; i++) {
            // Scrambled names, so that the sort has work to do; one in ten is a document.
            snprintf(sz, sizeof sz, "C:\\big\\file%05d.%s", (i * 7919) % kFiles, i % 10 ? "txt" : "doc");
            HANDLE h = CreateFileA(sz, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            CloseHandle(h);
        }
    }
    host::TemporaryRoot root;
};

Machine& TheMachine()
{
    static Machine* pMachine = new Machine;
    return *pMachine;
}

void Open(benchmark::State& state, const char* pszFilter)
{
    TheMachine();
    Host parent;
    CCFDCombo combo(nullptr, CRect(0, 0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0));
    combo.Create(WS_CHILD | WS_VISIBLE, CRect(58, 5, 279, 26), &parent, 116);
    CCFDList list(TRUE, 0, nullptr, nullptr, RGB(255, 255, 255), RGB(0, 0, 0));
    list.Create(WS_CHILD | WS_VISIBLE, CRect(10, 33, 417, 170), &parent, 113);
    list.SetCombo(&combo);
    combo.SetList(&list);
    if (pszFilter)
        list.SetFilter(pszFilter, TRUE);
    int nRows = 0;
    for (auto _ : state) {
        if (!list.SetFolderPath("C:\\big", TRUE))
            state.SkipWithError("the folder did not open");
        nRows = list.GetListCtrl()->GetItemCount();
    }
    state.counters["rows"] = nRows;
    list.DestroyWindow();
    combo.DestroyWindow();
}

void BM_OpenFolderOf20000Files(benchmark::State& state) { Open(state, nullptr); }
void BM_OpenFolderOf20000FilesFiltered(benchmark::State& state) { Open(state, "Documents (*.doc)"); }

} // namespace

BENCHMARK(BM_OpenFolderOf20000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFolderOf20000FilesFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
