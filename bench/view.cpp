// The text view over a 10,000-paragraph indexed file of Persian text, made from Debian's word
// list through the converter: opening the file, laying out and drawing the first page, jumping
// to the last paragraph and drawing again, and the same glyphs drawn with plain ExtTextOut.
#include <benchmark/benchmark.h>
#include <afxwin.h>
#include "persian_text.h"
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccview.h"
#include "ccviwpar.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int kParagraphs = 10000;

std::string WinPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

// Paragraphs of 12 words in code page 1256, taken to the library's text encoding (code 1),
// joined with the paragraph mark and written by code 52 with its paragraph index.
const std::string& IndexedFile()
{
    static std::string strPath;
    if (!strPath.empty())
        return strPath;
    const std::string& text = PersianText();
    std::string strJoined;
    size_t nPos = 0;
    std::vector<char> out(20000);
    for (int i = 0; i < kParagraphs && nPos < text.size(); i++) {
        size_t nEnd = text.find("\r\n", nPos);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        std::string strLine = text.substr(nPos, nEnd - nPos);
        nPos = nEnd + 2;
        g_Convert.Convert(strLine.c_str(), out.data(), 1, 0, 0, 0, (int)out.size());
        strJoined += out.data();
        strJoined += '\xB1';
    }
    // Files of this process alone: another run of the program (a second build compared side by
    // side) rewrites its own while this one reads.
    std::string strTag = std::to_string((long)getpid());
    std::string strSrc = "/tmp/zelk_bench_view_src_" + strTag + ".txt";
    strPath = "/tmp/zelk_bench_view_" + strTag + ".cdf";
    FILE* f = fopen(strSrc.c_str(), "wb");
    fwrite(strJoined.data(), 1, strJoined.size(), f);
    fclose(f);
    g_Convert.ConvertFile(WinPath(strSrc).c_str(), WinPath(strPath).c_str(), 52, 0, 1, 0, 0, 0,
                          0, NULL);
    remove(strSrc.c_str());
    std::atexit([] { remove(strPath.c_str()); });
    return strPath;
}

CCFontManager* Fonts()
{
    static CCFontManager* pManager = nullptr;
    if (!pManager) {
        std::string strFolder = WinPath(std::string(ZELK_BUILD_DIR) + "/fonts");
        pManager = new CCFontManager(strFolder.c_str(), strFolder.c_str());
        g_pFontManager = pManager;
    }
    return pManager;
}

class Parent : public CWnd {
public:
    Parent() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL); }
    ~Parent() override { DestroyWindow(); }
};

// A 640 x 480 view over the file, justified right-to-left text.
struct Page {
    Page() : src(WinPath(IndexedFile()).c_str()), view(&src, NULL, Fonts(), 0)
    {
        view.SetAlignment(3);
        view.Create(CRect(0, 0, 640, 480), &parent, 1);
    }
    void Draw()
    {
        CClientDC dc(view.GetTextWnd());
        view.DrawPage(&dc);
    }
    Parent      parent;
    CCViewParag src;
    CCView      view;
};

void BM_OpenIndexedFile(benchmark::State& st)
{
    std::string strPath = WinPath(IndexedFile());
    for (auto _ : st) {
        CCViewParag src(strPath.c_str());
        benchmark::DoNotOptimize(src.GetParagCount());
    }
}
BENCHMARK(BM_OpenIndexedFile);

void BM_ReadEveryParagraph(benchmark::State& st)
{
    CCViewParag src(WinPath(IndexedFile()).c_str());
    for (auto _ : st)
        for (int i = 0; i < src.GetParagCount(); i++)
            benchmark::DoNotOptimize(src.GetParagraph(i));
}
BENCHMARK(BM_ReadEveryParagraph)->Unit(benchmark::kMillisecond);

void BM_ViewFirstPage(benchmark::State& st)
{
    Page page;
    for (auto _ : st) {
        page.view.SetTopLine(0, CCLineInfo(0, 0));
        page.Draw();
    }
    st.counters["lines"] = page.view.GetBottomLine() - page.view.GetTopLine() + 1;
}
BENCHMARK(BM_ViewFirstPage)->Unit(benchmark::kMicrosecond);

// The first page laid out, nothing drawn: the layout's share of BM_ViewFirstPage.
void BM_ViewLayoutOnly(benchmark::State& st)
{
    Page page;
    for (auto _ : st)
        page.view.SetTopLine(0, CCLineInfo(0, 0));
}
BENCHMARK(BM_ViewLayoutOnly)->Unit(benchmark::kMicrosecond);

void BM_ViewLastParagraph(benchmark::State& st)
{
    Page page;
    for (auto _ : st) {
        page.view.SetTopLine(0, CCLineInfo(kParagraphs - 1, 0));
        page.Draw();
    }
}
BENCHMARK(BM_ViewLastParagraph)->Unit(benchmark::kMicrosecond);

void BM_ViewDrawOnly(benchmark::State& st)
{
    Page page;
    page.view.SetTopLine(0, CCLineInfo(0, 0));
    for (auto _ : st)
        page.Draw();
}
BENCHMARK(BM_ViewDrawOnly)->Unit(benchmark::kMicrosecond);

// Line by line from the top to the end of the text, each new page drawn: what a reader holding
// Alt+Down (or the wheel) asks of the view.
void BM_ScrollToEndLineByLine(benchmark::State& st)
{
    Page page;
    int nLines = 0;
    for (auto _ : st) {
        page.view.SetTopLine(0, CCLineInfo(0, 0));
        page.view.UpdateCaret(CARET_TOPLINE);
        nLines = 0;
        for (;;) {
            int nTop = page.view.GetTopLine();
            const CCLineInfo& li = page.view.GetDataManager().GetLineInfo(nTop);
            int nParag = li.nParagNo, nLine = li.nLineNo;
            page.view.ScrollLineDown();
            const CCLineInfo& now = page.view.GetDataManager().GetLineInfo(page.view.GetTopLine());
            if (now.nParagNo == nParag && now.nLineNo == nLine)
                break;
            page.Draw();
            nLines++;
        }
    }
    st.counters["lines"] = nLines;
    st.counters["lines/s"] = benchmark::Counter(nLines, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScrollToEndLineByLine)->Unit(benchmark::kMillisecond)->Iterations(1);

// The glyphs of the first page, one ExtTextOut per line in display order, in the same font.
void BM_PlainExtTextOut(benchmark::State& st)
{
    Page page;
    page.view.SetTopLine(0, CCLineInfo(0, 0));
    CCVDataManager& dm = page.view.GetDataManager();
    std::vector<std::string> lines;
    std::vector<int> tops;
    int y = 0;
    for (int i = page.view.GetTopLine(); i <= page.view.GetBottomLine(); i++) {
        const CCLineInfo& li = dm.GetLineInfo(i);
        std::string s;
        for (int k = li.nCharCount - 1; k >= 0; k--)
            s += (char)li.pCharInfo[k].chCode;
        lines.push_back(s);
        tops.push_back(y);
        y += li.nHeight;
    }
    CCFontInfo fi;
    Fonts()->GetFont(3, &fi, false, 0);
    for (auto _ : st) {
        CClientDC dc(page.view.GetTextWnd());
        CFont* pOld = dc.SelectObject(fi.pFont);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        for (size_t i = 0; i < lines.size(); i++)
            dc.ExtTextOut(20, tops[i], 0, NULL, lines[i].data(), (UINT)lines[i].size(), NULL);
        dc.SelectObject(pOld);
    }
}
BENCHMARK(BM_PlainExtTextOut)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
