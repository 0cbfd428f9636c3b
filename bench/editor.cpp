// The text editor on a 5 MB Persian document: loading it (code page 1256 text and the library's
// own encoding; with Latin words, in both directions, at 5 and 50 MB, beside a plain read), typing 10,000 letters at random places (a hundred places, a hundred letters
// each, the window painted after every key), saving it again, and replacing every double blank.
#include <afxwin.h>

#include <benchmark/benchmark.h>
#include <host.h>

#include "ccconvrt.h"
#include "cceditor.h"
#include "ccedtext.h"
#include "ccfntman.h"
#include "cctmpfil.h"
#include "persian_text.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <random>
#include <string>
#include <string.h>
#include <vector>

namespace {

constexpr size_t kDocSize = 5 << 20;
constexpr int kPlaces = 100;
constexpr int kLettersAPlace = 100;

std::string WinPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

// Where the host keeps a file of the machine: the references read it with the host's calls.
std::string HostPath(const std::string& path)
{
    std::string strHost;
    DWORD dwError;
    host::HostPathOf(path, &strHost, &dwError);
    return strHost;
}

// The document as code page 1256 text (format 4100) and in the library's encoding (4097).
std::string g_strCp1256, g_strLibrary;

void Setup()
{
    static bool bDone = false;
    if (bDone)
        return;
    bDone = true;
    host::UseVirtualClock();
    std::string strFolder = WinPath(std::string(ZELK_BUILD_DIR) + "/fonts");
    g_pFontManager = new CCFontManager(strFolder.c_str(), strFolder.c_str());
    CreateDirectoryA("C:\\bench", NULL);
    g_pTempFileList = new CCTempFileList("C:\\bench", "Ed");
    std::string text = PersianText().substr(0, kDocSize);
    text.resize(text.rfind("\r\n") + 2);
    g_strCp1256 = "C:\\bench\\doc1256.txt";
    CFile f(g_strCp1256.c_str(), CFile::modeCreate | CFile::modeWrite);
    f.Write(text.data(), (UINT)text.size());
    f.Close();
    g_strLibrary = "C:\\bench\\doclib.txt";
    g_Convert.ConvertFile(g_strCp1256.c_str(), g_strLibrary.c_str(), 1, 0, 0, 0, 0, 0, 0, NULL);
}

// The document in the library's encoding, as its file holds it.
std::string LibraryText()
{
    CFile f(g_strLibrary.c_str(), CFile::modeRead);
    std::string text((size_t)f.GetLength(), '\0');
    f.Read(&text[0], (UINT)text.size());
    return text;
}

CWnd* Parent()
{
    static CWnd* pWnd = [] {
        CWnd* p = new CWnd;
        p->CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL);
        return p;
    }();
    return pWnd;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// A right-to-left editor with wrapping, as the form items make it, 600 by 400 pixels; or one in
// the direction and wrapping asked for.
struct Editor {
    Editor(BOOL bLeftToRight = FALSE, BOOL bWrap = TRUE) : e(nullptr, nullptr, FALSE, bLeftToRight, nullptr)
    {
        e.Create(CRect(0, 0, 600, 400), Parent(), 100);
        e.SetFont(72);
        e.OnSize(0, 600, 400);
        if (!bWrap)
            e.SetWordWrap(FALSE);
    }
    ~Editor() { e.DestroyWindow(); }
    CCEditor e;
};

void BM_EditorLoad(benchmark::State& state)
{
    Setup();
    Editor ed;
    bool bCp1256 = state.range(0) != 0;
    for (auto _ : state) {
        BOOL bOk = bCp1256 ? ed.e.LoadFile(g_strCp1256.c_str(), 1, FALSE)
                           : ed.e.LoadFile(g_strLibrary.c_str(), 56, FALSE);
        if (!bOk)
            state.SkipWithError("the document did not load");
        Pump();
    }
    state.counters["bytes"] = ed.e.nBufLen - 1;
    state.counters["lines"] = ed.e.nLineCount;
    state.SetLabel(bCp1256 ? "code page 1256 (format 4100)" : "library encoding (4097)");
}
BENCHMARK(BM_EditorLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference of the code page's load: the file read whole by the host and converted in
// memory by one iconv call (to UTF-8), into blocks made once.
void BM_EditorLoadCp1256Reference(benchmark::State& state)
{
    Setup();
    const std::string strHost = HostPath(g_strCp1256);
    struct stat st;
    stat(strHost.c_str(), &st);
    std::string in((size_t)st.st_size, '\0');
    std::vector<char> out(in.size() * 3 + 16);
    for (auto _ : state) {
        int fd = open(strHost.c_str(), O_RDONLY);
        if (read(fd, &in[0], in.size()) != (ssize_t)in.size())
            state.SkipWithError("the document was not read");
        close(fd);
        benchmark::DoNotOptimize(IconvInto("UTF-8", "CP1256", in, out));
    }
    state.SetLabel("read and iconv");
}
BENCHMARK(BM_EditorLoadCp1256Reference)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keys of Persian letters in keyboard type 0 (a blank now and then is typed besides).
const char kKeys[] = "asdfghjkl;qwertyuiopzxcvbnm,";

// A document loaded into the editor, which takes the focus for typing.
void LoadToType(Editor& ed, const std::string& path)
{
    ed.e.LoadFile(path.c_str(), 56, FALSE);
    ed.e.SetFocus();
    Pump();
}

// The document with every third word a Latin one (in the library's encoding, as a file holds
// it: reading order), repeated to nMegabytes: a right-to-left load turns each Latin run round.
std::string MixedDocument(int nMegabytes)
{
    std::string path = "C:\\bench\\mixed" + std::to_string(nMegabytes) + ".txt";
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return path;
    std::string text = LibraryText();
    static const char* const s_apszLatin[] = {"Zelk", "Setup 2.5", "(beta)", "file.txt", "Windows"};
    std::string unit;
    unit.reserve(text.size() * 5 / 4);
    size_t nWord = 0, w = 0;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i < text.size() && text[i] != ' ')
            continue;
        if (nWord++ % 3 == 2)
            unit += s_apszLatin[nWord % 5];
        else
            unit.append(text, w, i - w);
        if (i < text.size())
            unit += ' ';
        w = i + 1;
    }
    std::string doc;
    doc.reserve((size_t)nMegabytes << 20);
    while (doc.size() < ((size_t)nMegabytes << 20))
        doc += unit;
    doc.resize((size_t)nMegabytes << 20);
    doc.resize(doc.rfind("\r\n") + 2);
    CFile g(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    g.Write(doc.data(), (UINT)doc.size());
    return path;
}

// Loading the mixed document in the library's encoding (code 56) into an editor without
// wrapping: arguments megabytes and direction (1 left to right).
void BM_EditorLoadMixed(benchmark::State& state)
{
    Setup();
    std::string path = MixedDocument((int)state.range(0));
    BOOL bLtr = state.range(1) != 0;
    Editor ed(bLtr, FALSE);
    // One load first, untimed, as the reference reads once first: both start warm.
    ed.e.LoadFile(path.c_str(), 56, FALSE);
    for (auto _ : state) {
        if (!ed.e.LoadFile(path.c_str(), 56, FALSE))
            state.SkipWithError("the document did not load");
    }
    state.counters["bytes"] = ed.e.nBufLen - 1;
    state.counters["lines"] = ed.e.nLineCount;
    state.SetLabel(bLtr ? "left to right" : "right to left");
}
BENCHMARK(BM_EditorLoadMixed)->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMillisecond)
    ->Iterations(20)->Repetitions(5);
BENCHMARK(BM_EditorLoadMixed)->Args({50, 0})->Args({50, 1})->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(3);

// The reference's own reading of the library's encoding: the bytes of a run of the other
// direction, and the brackets, which turn round with a run.
enum : unsigned char { kOther = 1, kLatin = 2, kNeutral = 4, kRtlLetter = 8, kInside = 16 };

struct ByteKinds {
    unsigned char a[256];
    ByteKinds()
    {
        for (int c = 0; c < 256; c++) {
            bool bControl = (c >= 1 && c <= 7) || c == 11 || c == 12 || c == 14 || c == 15
                            || (c >= 18 && c <= 23) || c == 126;
            bool bSign = (c >= 24 && c <= 31) || (c >= 33 && c <= 47) || (c >= 58 && c <= 64)
                         || (c >= 91 && c <= 96) || (c >= 123 && c <= 127);
            bool bDigit = c >= '0' && c <= '9';
            bool bLatin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            // The letters among the signs of 176-225 (they join): 180-185, 189, 224, 225.
            bool bLetterSign = (c >= 180 && c <= 185) || c == 189 || c == 224 || c == 225;
            bool bRtl = (c >= 128 && c <= 175) || (c >= 226 && c <= 254) || bLetterSign;
            unsigned char k = 0;
            if (bLatin)
                k |= kLatin;
            if (bSign || bDigit || c == ' ')
                k |= kNeutral;
            if (bControl || bRtl || c == 13 || c == 10 || c == 0xB1)
                k |= kOther;
            if (bRtl)
                k |= kRtlLetter;
            if (c == ' ' || bDigit || bSign || bControl || (c >= 128 && c != 0xB1))
                k |= kInside;
            a[c] = k;
        }
    }
};
const ByteKinds g_kinds;

unsigned char Mirrored(unsigned char c)
{
    switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '<': return '>';
    case '>': return '<';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return c;
    }
}

void TurnRound(unsigned char* a, unsigned char* z)
{
    for (; a < z; a++, z--) {
        unsigned char c = Mirrored(*a);
        *a = Mirrored(*z);
        *z = c;
    }
    if (a == z)
        *a = Mirrored(*a);
}

// Right to left: each Latin run, with the signs, digits and blanks before it that follow no
// Latin letter, and those inside it, turned round.
void TurnLatinRuns(unsigned char* s, size_t n)
{
    long r = -1, p = -1;
    for (size_t i = 0; i < n; i++) {
        unsigned char k = g_kinds.a[s[i]];
        if (r < 0) {
            if (p < 0 && (k & kNeutral))
                p = (long)i;
            if (k & kLatin) {
                r = p >= 0 ? p : (long)i;
                p = -1;
            } else if (k & kOther) {
                p = -1;
            }
        } else if (!(k & (kLatin | kNeutral))) {
            TurnRound(s + r, s + i - 1);
            r = -1;
        }
    }
    if (r >= 0)
        TurnRound(s + r, s + n - 1);
}

// Left to right: each run from a right-to-left letter to the last such letter before a byte
// that cannot stand inside a run, turned round.
void TurnRtlRuns(unsigned char* s, size_t n)
{
    for (size_t i = 0; i < n;) {
        if (!(g_kinds.a[s[i]] & kRtlLetter)) {
            i++;
            continue;
        }
        size_t nLast = i;
        for (size_t j = i + 1; j < n && (g_kinds.a[s[j]] & (kRtlLetter | kInside)); j++)
            if (g_kinds.a[s[j]] & kRtlLetter)
                nLast = j;
        TurnRound(s + i, s + nLast);
        i = nLast + 1;
    }
}

// Its reference: what a load must do and no more, with no code of the library. The file read
// whole by the host into a new block of the editor's size (its step of 16 KB), the same turn
// into screen order, and the lines counted (the editor's count without wrapping: one more than
// the LFs).
void BM_EditorLoadMixedReference(benchmark::State& state)
{
    Setup();
    std::string path = MixedDocument((int)state.range(0));
    const std::string strHost = HostPath(path);
    BOOL bLtr = state.range(1) != 0;
    int nLines = 0;
    std::string check;
    auto Load = [&] {
        int fd = open(strHost.c_str(), O_RDONLY);
        struct stat st;
        fstat(fd, &st);
        size_t nLen = (size_t)st.st_size;
        char* p = new char[(nLen + 1 + 16383) / 16384 * 16384];
        if (read(fd, p, nLen) != (ssize_t)nLen)
            state.SkipWithError("the document was not read");
        close(fd);
        p[nLen] = 0;
        if (bLtr)
            TurnRtlRuns((unsigned char*)p, nLen);
        else
            TurnLatinRuns((unsigned char*)p, nLen);
        nLines = 1;
        for (const char* q = p; (q = (const char*)memchr(q, '\n', p + nLen - q)) != NULL; q++)
            nLines++;
        benchmark::DoNotOptimize(p);
        if (check.empty())
            check.assign(p, nLen);
        delete[] p;
    };
    Load();
    for (auto _ : state)
        Load();
    // The same text as the editor's.
    Editor ed(bLtr, FALSE);
    ed.e.LoadFile(path.c_str(), 56, FALSE);
    std::string text(ed.e.nBufLen, '\0');
    ed.e.GetText(&text[0], ed.e.nBufLen);
    text.pop_back();
    if (text != check || nLines != ed.e.nLineCount)
        state.SkipWithError("the reference's text is not the editor's");
    state.counters["lines"] = nLines;
    state.SetLabel(bLtr ? "left to right" : "right to left");
}
BENCHMARK(BM_EditorLoadMixedReference)->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMillisecond)
    ->Iterations(20)->Repetitions(5);

void BM_EditorType(benchmark::State& state)
{
    Setup();
    Editor ed;
    LoadToType(ed, g_strLibrary);
    std::mt19937 rng(5);
    double dMaxKey = 0;
    int nSlowKeys = 0, nGrowths = 0;
    for (auto _ : state) {
        for (int nPlace = 0; nPlace < kPlaces; nPlace++) {
            state.PauseTiming();
            int nAt = (int)(rng() % (ed.e.nBufLen - 1));
            while (nAt > 0 && (ed.e.At(nAt) == '\n' || ed.e.At(nAt - 1) == '\r'))
                nAt--;
            ed.e.SetSel(nAt, nAt);
            Pump();
            state.ResumeTiming();
            for (int i = 0; i < kLettersAPlace; i++) {
                auto t0 = std::chrono::steady_clock::now();
                char c = i % 6 == 5 ? ' ' : kKeys[rng() % 28];
                int nSize = ed.e.nBufSize;
                ed.e.SendKey((BYTE)c);
                nGrowths += ed.e.nBufSize != nSize;
                ed.e.UpdateWindow();
                double d = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                dMaxKey = std::max(dMaxKey, d);
                nSlowKeys += d > 1000;
            }
        }
    }
    state.counters["keys"] = benchmark::Counter(kPlaces * kLettersAPlace, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["slowest_key_us"] = dMaxKey;
    state.counters["keys_over_1ms"] = nSlowKeys;
    state.counters["block_growths"] = nGrowths;
    state.counters["lines"] = ed.e.nLineCount;
    state.counters["row_px"] = ed.e.nLineHeight;
}
BENCHMARK(BM_EditorType)->Unit(benchmark::kMillisecond)->Iterations(1);

// Typing into one paragraph of the whole document (its line ends made blanks), wrapped as the
// form items wrap: 10 places of 100 letters each, painted after every key.
void BM_EditorTypeOneParagraph(benchmark::State& state)
{
    Setup();
    static const std::string s_strPath = [] {
        std::string text = LibraryText();
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        CFile g("C:\\bench\\paragraph.txt", CFile::modeCreate | CFile::modeWrite);
        g.Write(text.data(), (UINT)text.size());
        return std::string("C:\\bench\\paragraph.txt");
    }();
    Editor ed;
    LoadToType(ed, s_strPath);
    std::mt19937 rng(5);
    double dMaxKey = 0;
    for (auto _ : state) {
        for (int nPlace = 0; nPlace < 10; nPlace++) {
            state.PauseTiming();
            int nAt = (int)(rng() % (ed.e.nBufLen - 1));
            ed.e.SetSel(nAt, nAt);
            Pump();
            state.ResumeTiming();
            for (int i = 0; i < kLettersAPlace; i++) {
                auto t0 = std::chrono::steady_clock::now();
                ed.e.SendKey((BYTE)(i % 6 == 5 ? ' ' : kKeys[rng() % 28]));
                ed.e.UpdateWindow();
                double d = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                dMaxKey = std::max(dMaxKey, d);
            }
        }
    }
    state.counters["keys"] = benchmark::Counter(10 * kLettersAPlace, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["slowest_key_us"] = dMaxKey;
    state.counters["lines"] = ed.e.nLineCount;
}
BENCHMARK(BM_EditorTypeOneParagraph)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The reference for typing: the same keys at the same places in a copy of the document kept
// with a gap at the caret (the gap moved to each place at its first key, and grown by 16 KB when
// it runs out), in a window of the editor's size with the editor's font. Each key draws the
// caret's row as any editor must show it: the row, the window's width, erased and the letters
// that stand on it drawn in one opaque ExtTextOut (the letters before the caret that fit with the
// caret inside the window, and those after it to the window's edge; at most 64 bytes either side,
// never past the line's ends), and the caret, made once, hidden and moved to its new place after
// the caret's letter and shown again. One DC serves all the keys. Nothing of the library's own
// code runs in the keys.
void BM_EditorTypeReference(benchmark::State& state)
{
    Setup();
    std::string text = LibraryText();
    const int kGapStep = 16384;
    std::vector<char> buf(text.size() + kGapStep);
    memcpy(buf.data(), text.data(), text.size());
    int nLen = (int)text.size();
    int nGap = nLen, nGapEnd = (int)buf.size();     // the gap: [nGap, nGapEnd)
    auto At = [&](int i) { return i < nGap ? buf[i] : buf[i + nGapEnd - nGap]; };
    char achLine[160];
    CWnd wnd;
    const int kWidth = 600, kCaretWidth = 2;
    wnd.CreateEx(0, NULL, "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, 400, Parent()->m_hWnd, NULL);
    wnd.SetFocus();
    Pump();
    HDC hdc = ::GetDC(wnd.m_hWnd);
    CCFontInfo info;
    if (g_pFontManager->GetFont(72, &info, FALSE, 0) && info.pFont)
        ::SelectObject(hdc, info.pFont->m_hObject);
    // The row's box is filled by ExtTextOut's ETO_OPAQUE; the letters go over it transparent,
    // their cells not filled a second time.
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetBkColor(hdc, RGB(255, 255, 255));
    ::SetTextColor(hdc, RGB(0, 0, 0));
    TEXTMETRICA tm;
    ::GetTextMetricsA(hdc, &tm);
    const int nRowHeight = tm.tmHeight, nRows = 400 / nRowHeight;
    int anWidth[256];
    ::GetCharWidth32A(hdc, 0, 255, anWidth);
    ::CreateCaret(wnd.m_hWnd, NULL, kCaretWidth, nRowHeight);
    ::ShowCaret(wnd.m_hWnd);
    std::mt19937 rng(5);
    for (auto _ : state) {
        for (int nPlace = 0; nPlace < kPlaces; nPlace++) {
            state.PauseTiming();
            int nAt = (int)(rng() % nLen);
            while (nAt > 0 && (At(nAt) == '\n' || At(nAt - 1) == '\r'))
                nAt--;
            // The place's line stands on some row of the window.
            int y = nPlace % nRows * nRowHeight;
            state.ResumeTiming();
            // The gap goes to the place.
            if (nAt < nGap)
                memmove(&buf[nGapEnd - (nGap - nAt)], &buf[nAt], nGap - nAt);
            else
                memmove(&buf[nGap], &buf[nGapEnd], nAt - nGap);
            nGapEnd += nAt - nGap;
            nGap = nAt;
            for (int i = 0; i < kLettersAPlace; i++) {
                char c = i % 6 == 5 ? ' ' : kKeys[rng() % 28];
                if (nGap == nGapEnd) {
                    size_t nTail = buf.size() - nGapEnd;
                    buf.resize(buf.size() + kGapStep);
                    memmove(&buf[buf.size() - nTail], &buf[nGapEnd], nTail);
                    nGapEnd = (int)(buf.size() - nTail);
                }
                buf[nGap++] = c;
                nLen++;
                nAt = nGap;
                // The row: the caret's place after its letter inside the window, the letters
                // after it to the window's edge.
                int a = nAt, b = nAt, x = 0;
                while (a > 0 && nAt - a < 64 && At(a - 1) != '\n'
                       && x + anWidth[(BYTE)At(a - 1)] <= kWidth - kCaretWidth) {
                    a--;
                    x += anWidth[(BYTE)At(a)];
                }
                for (int xEnd = x; b < nLen && b - nAt < 64 && At(b) != '\r' && At(b) != '\n'
                                   && xEnd + anWidth[(BYTE)At(b)] <= kWidth;)
                    xEnd += anWidth[(BYTE)At(b++)];
                // The row's two sides of the gap, together.
                memcpy(achLine, &buf[a], nAt - a);
                memcpy(achLine + (nAt - a), &buf[nGapEnd], b - nAt);
                ::HideCaret(wnd.m_hWnd);
                RECT rcRow = {0, y, kWidth, y + nRowHeight};
                ::ExtTextOutA(hdc, 0, y, ETO_OPAQUE, &rcRow, achLine, b - a, NULL);
                ::SetCaretPos(x, y);
                ::ShowCaret(wnd.m_hWnd);
            }
        }
    }
    ::DestroyCaret();
    ::ReleaseDC(wnd.m_hWnd, hdc);
    wnd.DestroyWindow();
    state.counters["keys"] = benchmark::Counter(kPlaces * kLettersAPlace, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["row_px"] = nRowHeight;
}
BENCHMARK(BM_EditorTypeReference)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorSave(benchmark::State& state)
{
    Setup();
    Editor ed;
    ed.e.LoadFile(g_strLibrary.c_str(), 56, FALSE);
    bool bCp1256 = state.range(0) != 0;
    for (auto _ : state) {
        if (!ed.e.SaveFile("C:\\bench\\saved.txt", bCp1256 ? 38 : 56, FALSE))
            state.SkipWithError("the document was not saved");
    }
    state.SetLabel(bCp1256 ? "code page 1256 (format 4100)" : "library encoding (4097)");
}
BENCHMARK(BM_EditorSave)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every double blank of the document made single: the document is loaded with each blank
// doubled (some 440,000 replacements, the text shrinking by as many bytes). Against it,
// one replacement of a single word, which reads the whole text too.
void BM_EditorReplaceDoubleBlanks(benchmark::State& state)
{
    Setup();
    static const std::string s_strDoubled = [] {
        std::string text = LibraryText();
        std::string out;
        out.reserve(text.size() * 6 / 5);
        for (char c : text) {
            out += c;
            if (c == ' ')
                out += ' ';
        }
        CFile g("C:\\bench\\doubled.txt", CFile::modeCreate | CFile::modeWrite);
        g.Write(out.data(), (UINT)out.size());
        return out;
    }();
    bool bAll = state.range(0) != 0;
    Editor ed;
    int nCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ed.e.LoadFile("C:\\bench\\doubled.txt", 56, FALSE);
        state.ResumeTiming();
        nCount = bAll ? ed.e.ReplaceAll("  ", " ") : ed.e.ReplaceAll("\x01\x02\x03", "x");
        Pump();
    }
    state.counters["bytes"] = (double)s_strDoubled.size();
    state.counters["replaced"] = nCount;
    state.SetLabel(bAll ? "every double blank" : "a text that is not there");
}
BENCHMARK(BM_EditorReplaceDoubleBlanks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
