// Converting 10 MB of Persian text through the global converter object: code page 1256 into the
// library's text (code 1), that text into glyphs for display (code 52) as one string and as a
// file in blocks.
#include "ccconvrt.h"
#include "persian_text.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string>

namespace {

const std::string& LibraryText()
{
    static std::string text;
    if (text.empty()) {
        const std::string& cp = PersianText();
        text.assign(cp.size() * 3 + 1, '\0');
        g_Convert.Convert(cp.c_str(), &text[0], 1, 0, 0, 0);
        text.resize(strlen(text.c_str()));
    }
    return text;
}

void Code1String(benchmark::State& state)
{
    const std::string& in = PersianText();
    std::string out(in.size() * 3 + 1, '\0');
    for (auto _ : state)
        g_Convert.Convert(in.c_str(), &out[0], 1, 0, 0, 0);
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(Code1String)->Unit(benchmark::kMillisecond);

void Code52String(benchmark::State& state)
{
    const std::string& in = LibraryText();
    std::string out(in.size() + 1, '\0');
    for (auto _ : state)
        g_Convert.Convert(in.c_str(), &out[0], 52, 0, 0, 0);
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(Code52String)->Unit(benchmark::kMillisecond);

void Code52File(benchmark::State& state)
{
    const std::string& in = LibraryText();
    FILE* fin = tmpfile();
    fwrite(in.data(), 1, in.size(), fin);
    FILE* fout = tmpfile();
    for (auto _ : state) {
        rewind(fin);
        rewind(fout);
        int nArg = 0, nFlags = 0, nParag = 0;
        ConvertDoc52File(fin, fout, &nArg, &nFlags, &nParag, NULL);
    }
    fclose(fin);
    fclose(fout);
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(Code52File)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
