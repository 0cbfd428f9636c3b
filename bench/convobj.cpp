// Converting 10 MB of Persian text through the global converter object: code page 1256 into the
// library's text (code 1), that text into glyphs for display (code 52) as one string and as a
// file in blocks. Then a 5 MB document of code page 1256 converted file to file by code 1, as the
// editor loads it, beside its reference: the file read, converted in memory by one iconv call
// and the result written, one call each; and beside the same three calls with the library's
// string conversion in the middle, which leaves the file path's own cost.
#include "ccconvrt.h"
#include "persian_text.h"
#include <benchmark/benchmark.h>
#include <host.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// The document of the editor's benchmark: 5 MB of the text, cut after a line end, in a file of
// a machine of its own.
constexpr size_t kDocSize = 5 << 20;

struct Document {
    Document()
    {
        std::string text = PersianText().substr(0, kDocSize);
        text.resize(text.rfind("\r\n") + 2);
        size = text.size();
        CFile f(kSrc, CFile::modeCreate | CFile::modeWrite);
        f.Write(text.data(), (UINT)text.size());
        f.Close();
        DWORD dwError;
        host::HostPathOf(kSrc, &hostSrc, &dwError);
        host::HostPathOf(kDest, &hostDest, &dwError);
    }
    static constexpr const char* kSrc = "C:\\doc1256.txt";
    static constexpr const char* kDest = "C:\\converted.txt";
    host::TemporaryRoot root;
    size_t size = 0;
    std::string hostSrc, hostDest;
};

const Document& TheDocument()
{
    static Document* pDoc = new Document;
    return *pDoc;
}

void Code1File(benchmark::State& state)
{
    const Document& doc = TheDocument();
    for (auto _ : state) {
        if (!g_Convert.ConvertFile(doc.kSrc, doc.kDest, 1, 0, 0, 0, 0, 0, 0, NULL))
            state.SkipWithError("the file was not converted");
    }
    state.SetBytesProcessed(state.iterations() * doc.size);
}
BENCHMARK(Code1File)->Unit(benchmark::kMillisecond);

// One read of the whole file, one conversion in memory and one write of the whole result, into
// blocks made once; the destination made anew each time, as ConvertFile makes it. Argument 0:
// iconv from code page 1256 to UTF-8 (the reference); 1: the library's code 1 as a string.
void ReadConvertWrite(benchmark::State& state)
{
    const Document& doc = TheDocument();
    const bool bLibrary = state.range(0) != 0;
    std::string in(doc.size, '\0');
    std::vector<char> out(doc.size * 3 + 16);
    for (auto _ : state) {
        int fd = open(doc.hostSrc.c_str(), O_RDONLY);
        struct stat st;
        bool bOk = fd >= 0 && fstat(fd, &st) == 0 && (size_t)st.st_size == doc.size
                   && read(fd, &in[0], doc.size) == (ssize_t)doc.size;
        if (fd >= 0)
            close(fd);
        size_t nOut;
        if (bLibrary) {
            g_Convert.ConvertString(in.c_str(), out.data(), 1, 0, 0, 0, (int)out.size());
            nOut = strlen(out.data());
        } else {
            nOut = IconvInto("UTF-8", "CP1256", in, out);
        }
        fd = open(doc.hostDest.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        bOk = bOk && fd >= 0 && write(fd, out.data(), nOut) == (ssize_t)nOut;
        if (fd >= 0 && close(fd) != 0)
            bOk = false;
        if (!bOk)
            state.SkipWithError("the file was not read or written");
    }
    state.SetBytesProcessed(state.iterations() * doc.size);
    state.SetLabel(bLibrary ? "code 1 as a string (the file path's own cost)" : "iconv (reference)");
}
BENCHMARK(ReadConvertWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
