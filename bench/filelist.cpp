// The file dialog's folder list opening a folder of 20,000 files: the shell's enumeration, the
// rows with their icons and names, the sort by the shell's order and the folder combo's refill,
// and the same folder through a pattern that keeps one file in ten; beside them the host's own
// listing of the folder (readdir and a stat per file by its name in the open folder), the host's
// listing by names and kinds alone (no stat), the listing's floor, and the open's fair
// references: that listing with the rows' records made and sorted, and the same with the rows
// put into a list view as a Windows program puts them.
// Then names found without case in that folder, and files made one by one in a new folder,
// beside the host's own calls.
#include <afxwin.h>
#include <commctrl.h>
#include <shlobj.h>

#include <benchmark/benchmark.h>
#include <host.h>

#include "ccfdcomb.h"
#include "ccfdlist.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <string>
#include <string.h>
#include <strings.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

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

// The reference: the same folder listed by the host, every entry stated by its name in the open
// folder (no path built, nothing allocated per entry).
void BM_ReaddirAndStat20000Files(benchmark::State& state)
{
    const std::string folder = TheMachine().root.Path() + "/c/big";
    long nFiles = 0;
    for (auto _ : state) {
        nFiles = 0;
        DIR* d = opendir(folder.c_str());
        int fd = dirfd(d);
        while (struct dirent* e = readdir(d)) {
            struct stat st;
            if (fstatat(fd, e->d_name, &st, 0) == 0)
                nFiles++;
            benchmark::DoNotOptimize(st);
        }
        closedir(d);
    }
    state.counters["entries"] = nFiles;
}

// The same folder listed by the host with nothing but the entries' names and kinds, which is all
// the list's open reads of the disk (it states no entry): the listing's own floor.
void BM_Readdir20000Files(benchmark::State& state)
{
    const std::string folder = TheMachine().root.Path() + "/c/big";
    long nFiles = 0;
    for (auto _ : state) {
        nFiles = 0;
        DIR* d = opendir(folder.c_str());
        while (struct dirent* e = readdir(d)) {
            benchmark::DoNotOptimize(e->d_type);
            nFiles++;
        }
        closedir(d);
    }
    state.counters["entries"] = nFiles;
}

// The fair reference of the open: what the open does with the folder's data and no more. The
// host's listing by names and kinds (the open states no entry either), a record per row (its
// name copied, its kind and an icon number, in one block of records and one of names, as a list
// keeps them), sorted folders first and by name without case.
struct RowRecord {
    const char* pszName;
    bool bFolder;
    int nIcon;
};

// The records of the folder's rows, sorted: the open's data work.
void ReadSortAndRecord(const std::string& folder, std::vector<RowRecord>& rows, std::vector<char>& names,
                       std::vector<size_t>& at)
{
    rows.clear();
    names.clear();
    at.clear();
    rows.reserve(kFiles);
    at.reserve(kFiles);
    names.reserve(kFiles * 16);
    DIR* d = opendir(folder.c_str());
    while (struct dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])))
            continue;
        bool bFolder = e->d_type == DT_DIR;
        at.push_back(names.size());
        names.insert(names.end(), e->d_name, e->d_name + strlen(e->d_name) + 1);
        rows.push_back({nullptr, bFolder, bFolder ? 3 : 0});
    }
    closedir(d);
    for (size_t i = 0; i < rows.size(); i++)
        rows[i].pszName = &names[at[i]];
    std::sort(rows.begin(), rows.end(), [](const RowRecord& a, const RowRecord& b) {
        if (a.bFolder != b.bFolder)
            return a.bFolder;
        return strcasecmp(a.pszName, b.pszName) < 0;
    });
}

void BM_ReaddirSortAndRecords20000Files(benchmark::State& state)
{
    const std::string folder = TheMachine().root.Path() + "/c/big";
    size_t nRows = 0;
    for (auto _ : state) {
        std::vector<RowRecord> rows;
        std::vector<char> names;
        std::vector<size_t> at;
        ReadSortAndRecord(folder, rows, names, at);
        benchmark::DoNotOptimize(rows.data());
        nRows = rows.size();
    }
    state.counters["rows"] = (double)nRows;
}

// The fair reference with the rows: the same data work, then the rows put into a list view as
// a Windows program fills one, its own window procedure the parent (which hears every
// LVN_INSERTITEM and lets it pass): the last fill's rows deleted, redrawing off, each row
// inserted with its text, an image asked when drawn and its record, redrawing on.
LRESULT CALLBACK PlainParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void BM_ReaddirSortRecordsAndRows20000Files(benchmark::State& state)
{
    const std::string folder = TheMachine().root.Path() + "/c/big";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FileListReference";
    RegisterClassA(&wc);
    HWND hwndParent = CreateWindowExA(0, "FileListReference", "", WS_POPUP | WS_VISIBLE, 0, 0, 440, 300, nullptr,
                                      nullptr, wc.hInstance, nullptr);
    HWND hwndList = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER |
                                        LVS_SHAREIMAGELISTS,
                                    10, 33, 407, 137, hwndParent, (HMENU)100, wc.hInstance, nullptr);
    LVCOLUMNA col = {};
    col.mask = LVCF_WIDTH;
    col.cx = 400;
    SendMessageA(hwndList, LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
    std::vector<RowRecord> rows;
    std::vector<char> names;
    std::vector<size_t> at;
    for (auto _ : state) {
        SendMessageA(hwndList, LVM_DELETEALLITEMS, 0, 0);
        ReadSortAndRecord(folder, rows, names, at);
        SendMessageA(hwndList, WM_SETREDRAW, FALSE, 0);
        for (size_t i = 0; i < rows.size(); i++) {
            LVITEMA lvi = {};
            lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            lvi.iItem = (int)i;
            lvi.pszText = (char*)rows[i].pszName;
            lvi.iImage = I_IMAGECALLBACK;
            lvi.lParam = (LPARAM)&rows[i];
            SendMessageA(hwndList, LVM_INSERTITEMA, 0, (LPARAM)&lvi);
        }
        SendMessageA(hwndList, WM_SETREDRAW, TRUE, 0);
    }
    state.counters["rows"] = (double)SendMessageA(hwndList, LVM_GETITEMCOUNT, 0, 0);
    DestroyWindow(hwndParent);
}

// A name in the folder of 20,000 spelled in another case than on the disk.
void BM_ResolveNameWithoutCase(benchmark::State& state)
{
    TheMachine();
    int i = 0;
    for (auto _ : state) {
        char sz[64];
        snprintf(sz, sizeof sz, "C:\\BIG\\FILE%05d.%s", (i * 7919) % kFiles, i % 10 ? "TXT" : "DOC");
        i = (i + 1) % kFiles;
        DWORD dw = GetFileAttributesA(sz);
        if (dw == INVALID_FILE_ATTRIBUTES)
            state.SkipWithError("a name was not found");
    }
}

// Files made one by one in a new folder, through the platform and (the reference) the host.
void MakeFiles(benchmark::State& state, bool bHost)
{
    const int nFiles = (int)state.range(0);
    const std::string folder = TheMachine().root.Path() + "/c/new";
    char sz[600];
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        mkdir(folder.c_str(), 0777);
        state.ResumeTiming();
        for (int i = 0; i < nFiles; i++) {
            if (bHost) {
                snprintf(sz, sizeof sz, "%s/file%05d.txt", folder.c_str(), i);
                int fd = open(sz, O_CREAT | O_EXCL | O_WRONLY, 0666);
                if (fd < 0)
                    state.SkipWithError("a file was not made");
                close(fd);
            } else {
                snprintf(sz, sizeof sz, "C:\\new\\file%05d.txt", i);
                HANDLE h = CreateFileA(sz, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (h == INVALID_HANDLE_VALUE)
                    state.SkipWithError("a file was not made");
                CloseHandle(h);
            }
        }
    }
    state.counters["files"] = nFiles;
}

void BM_MakeFiles(benchmark::State& state) { MakeFiles(state, false); }
void BM_MakeFilesOnTheHost(benchmark::State& state) { MakeFiles(state, true); }

} // namespace

BENCHMARK(BM_OpenFolderOf20000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFolderOf20000FilesFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaddirAndStat20000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Readdir20000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaddirSortAndRecords20000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaddirSortRecordsAndRows20000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveNameWithoutCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeFiles)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeFilesOnTheHost)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
