// Converting 10 MB of Persian text through the global converter object: code page 1256 into the
// library's text (code 1), that text into glyphs for display (code 52) as one string and as a
// file in blocks.
#include "ccconvrt.h"
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdio.h>
#include <fstream>
#include <string>

namespace {

const size_t kTextSize = 10 << 20;

// Words of Debian's Persian word list with blanks, line ends and numbers, as code page 1256.
const std::string& Cp1256Text()
{
    static std::string text;
    if (!text.empty())
        return text;
    std::ifstream dic("/usr/share/hunspell/fa_IR.dic");
    std::string line, utf8;
    std::getline(dic, line);
    for (int nWord = 1; utf8.size() < kTextSize * 2 && std::getline(dic, line); nWord++) {
        utf8 += line.substr(0, line.find('/'));
        utf8 += nWord % 12 == 0 ? "\r\n" : nWord % 50 == 7 ? " 1403 " : " ";
    }
    for (size_t i = 0; (i = utf8.find("\xDB\x8C", i)) != std::string::npos; i += 2)
        utf8.replace(i, 2, "\xD9\x8A");  // the Persian yeh as the code page's
    iconv_t cd = iconv_open("CP1256", "UTF-8");
    text.assign(utf8.size(), '\0');
    char* pIn = &utf8[0];
    char* pOut = &text[0];
    size_t nIn = utf8.size(), nOut = text.size();
    iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    text.resize(std::min<size_t>(pOut - text.data(), kTextSize));
    return text;
}

const std::string& LibraryText()
{
    static std::string text;
    if (text.empty()) {
        const std::string& cp = Cp1256Text();
        text.assign(cp.size() * 3 + 1, '\0');
        g_Convert.Convert(cp.c_str(), &text[0], 1, 0, 0, 0);
        text.resize(strlen(text.c_str()));
    }
    return text;
}

void Code1String(benchmark::State& state)
{
    const std::string& in = Cp1256Text();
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
