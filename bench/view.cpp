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

// The reference: the first page as the view must make it and no more. Each line's row is filled
// with the background colour, then its glyphs go out in one ExtTextOut in display order, in the
// same font and at the laid-out places; the rest of the page below the last line is filled as
// well. Everything is read from the layout once, before timing. With the argument 1 a justified
// line's kashida go out in the same call, one a pixel left of the glyph that stretches, as the
// view draws them; with 0 only the characters are drawn.
void BM_PlainExtTextOut(benchmark::State& st)
{
    const bool bKashida = st.range(0) != 0;
    Page page;
    page.view.SetTopLine(0, CCLineInfo(0, 0));
    CCVDataManager& dm = page.view.GetDataManager();
    struct Line {
        std::string glyphs;
        std::vector<int> steps;
        int x, top, height;
    };
    std::vector<Line> lines;
    const int cx = 640, cy = 480;
    const int nRight = cx - page.view.GetState().GetRightMargin();
    int y = 0;
    for (int i = page.view.GetTopLine(); i <= page.view.GetBottomLine(); i++) {
        const CCLineInfo& li = dm.GetLineInfo(i);
        Line line;
        // Right to left: the last character stands leftmost; nX is where each one starts from
        // the line's right end, the end entry's the width.
        const CCCharInfo* ci = li.pCharInfo;
        std::vector<int> xs;
        for (int k = li.nCharCount - 1; k >= 0; k--) {
            int nStretch = bKashida && ci[k].nStretch > 0 ? ci[k].nStretch : 0;
            int x = nRight - ci[k + 1].nX + nStretch;
            line.glyphs += (char)ci[k].chCode;
            xs.push_back(x);
            for (int n = 1; n <= nStretch; n++) {
                line.glyphs += (char)176;
                xs.push_back(x - n);
            }
        }
        line.x = xs.empty() ? 0 : xs[0];
        for (size_t k = 0; k < xs.size(); k++)
            line.steps.push_back(k + 1 < xs.size() ? xs[k + 1] - xs[k] : 0);
        line.top = y;
        line.height = li.nHeight;
        lines.push_back(line);
        y += li.nHeight;
    }
    CCFontInfo fi;
    Fonts()->GetFont(3, &fi, false, 0);
    COLORREF clrBack = page.view.GetState().GetColor(4);
    for (auto _ : st) {
        CClientDC dc(page.view.GetTextWnd());
        CFont* pOld = dc.SelectObject(fi.pFont);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkColor(clrBack);
        for (Line& line : lines) {
            CRect rc(0, line.top, cx, line.top + line.height);
            dc.ExtTextOut(0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
            dc.ExtTextOut(line.x, line.top, 0, NULL, line.glyphs.data(), (UINT)line.glyphs.size(),
                          line.steps.data());
        }
        if (y < cy) {
            CRect rc(0, y, cx, cy);
            dc.ExtTextOut(0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
        }
        dc.SelectObject(pOld);
    }
}
BENCHMARK(BM_PlainExtTextOut)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
