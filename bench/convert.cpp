// Converting 10 MB of Persian text from code page 1256 into the library's text (code 1, in file
// blocks, and through the converter object a line at a time), beside glibc's iconv (code page 1256 to UTF-8) and GNU FriBidi's logical-to-visual
// reordering with Arabic shaping on the same text.
#include "../tests/lib/convert/ccdrive.h"
#include "persian_text.h"
#include "ccconvrt.h"
#include <benchmark/benchmark.h>
#include <fribidi.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Blocks(const std::string& text)
{
    std::vector<std::string> blocks;
    for (size_t i = 0; i < text.size(); i += 1000)
        blocks.push_back(text.substr(i, 1000));
    return blocks;
}

void Code1(benchmark::State& state)
{
    const std::string& text = PersianText();
    std::vector<std::string> blocks = Blocks(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(DriveBlocks(blocks, 1));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(Code1)->Unit(benchmark::kMillisecond);

// The library's text of the same 10 MB.
const std::string& LibraryText()
{
    static std::string text;
    if (text.empty())
        text = DriveBlocks(Blocks(PersianText()), 1);
    return text;
}

// The library's text out again, in file blocks: 38 saves it in code page 1256, 76 and 77 write
// it for display and entry.
void LibraryTextCode(benchmark::State& state)
{
    const std::string& text = LibraryText();
    std::vector<std::string> blocks = Blocks(text);
    int nCode = (int)state.range(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(DriveBlocks(blocks, nCode));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(LibraryTextCode)->Arg(38)->Arg(76)->Arg(77)->Unit(benchmark::kMillisecond);

// Glyphs for display, one string through the converter object into a block made once.
void Code52(benchmark::State& state)
{
    const std::string& text = LibraryText();
    std::vector<char> out(text.size() + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(g_Convert.Convert(text.c_str(), out.data(), 52, 0, 0, 0));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(Code52)->Unit(benchmark::kMillisecond);

// The same through the converter object, a paragraph (a line) at a time as programs call it.
void Code1Object(benchmark::State& state)
{
    const std::string& text = PersianText();
    std::vector<std::string> lines;
    for (size_t nStart = 0; nStart < text.size();) {
        size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        lines.push_back(text.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    std::vector<char> out(1 << 16);
    for (auto _ : state)
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(g_Convert.Convert(line.c_str(), out.data(), 1, 0, 0, 0, int(out.size())));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(Code1Object)->Unit(benchmark::kMillisecond);

// A 64 KB stretch of opening brackets ending in a Latin word, through the editor's writers (53,
// 54) and readers (82, 83): every bracket's scan reaches across the stretch.
void BracketStretch(benchmark::State& state)
{
    std::string s(64 << 10, '(');
    s += "Zelk";
    int nCode = (int)state.range(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(DriveString(s, nCode));
    state.SetBytesProcessed(state.iterations() * s.size());
}
BENCHMARK(BracketStretch)->Arg(53)->Arg(54)->Arg(82)->Arg(83)->Unit(benchmark::kMillisecond);

void IconvCp1256ToUtf8(benchmark::State& state)
{
    const std::string& text = PersianText();
    // Every byte of the code page takes at most three of UTF-8.
    std::vector<char> out(text.size() * 3 + 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(IconvInto("UTF-8", "CP1256", text, out));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(IconvCp1256ToUtf8)->Unit(benchmark::kMillisecond);

void FriBidiLogicalToVisual(benchmark::State& state)
{
    const std::string& text = PersianText();
    std::string utf8 = Iconv("UTF-8", "CP1256", text);
    // One paragraph per line, as the library converts them.
    std::vector<std::vector<FriBidiChar>> lines;
    size_t nStart = 0;
    while (nStart < utf8.size()) {
        size_t nEnd = utf8.find("\r\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = utf8.size();
        std::vector<FriBidiChar> line(nEnd - nStart + 1);
        line.resize(fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data() + nStart,
                                               (FriBidiStrIndex)(nEnd - nStart), line.data()));
        lines.push_back(line);
        nStart = nEnd + 2;
    }
    std::vector<FriBidiChar> visual;
    for (auto _ : state) {
        for (const auto& line : lines) {
            visual.resize(line.size() + 1);
            FriBidiParType dir = FRIBIDI_PAR_RTL;
            fribidi_log2vis(line.data(), (FriBidiStrIndex)line.size(), &dir, visual.data(),
                            nullptr, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(visual.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(FriBidiLogicalToVisual)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
