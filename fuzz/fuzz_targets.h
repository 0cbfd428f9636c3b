// fuzz_targets.h - the entry points through which outside input reaches the system's parsers:
// one per parser, each taking any bytes. The fuzzing programs (fuzz_main.cpp) and the replay of
// kept inputs (tests/fuzz) go through these same functions.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

namespace host { class TemporaryRoot; }

namespace fuzz {

struct Target {
    const char* pszName;
    void (*pfnRun)(const uint8_t* pData, size_t nSize);
};

const std::vector<Target>& Targets();

// An input read from the front: a byte at a time (0 once it is used up), runs of bytes, raw
// doubles and short texts that carry their length first.
struct Reader {
    const uint8_t* p;
    size_t n;
    int Next()
    {
        if (!n)
            return 0;
        --n;
        return *p++;
    }
    std::string Take(size_t nMax)
    {
        size_t k = nMax < n ? nMax : n;
        std::string s(reinterpret_cast<const char*>(p), k);
        p += k;
        n -= k;
        return s;
    }
    std::string Rest() { return Take(n); }
    double Double()
    {
        double d = 0;
        size_t k = n < sizeof(d) ? n : sizeof(d);
        memcpy(&d, p, k);
        p += k;
        n -= k;
        return d;
    }
    // Up to nMax bytes, their count first, cut at a NUL.
    std::string Text(int nMax) { return Take(size_t(Next() % (nMax + 1))).c_str(); }
};


// Shared by the entry points: the process's temporary machine, an input written as drive C's
// file (its Windows path), and the reports of failed parses dropped.
host::TemporaryRoot& Root();
std::string PutFile(const char* pszName, const uint8_t* pData, size_t nSize);
void ForgetReports();

// The text editor's (targets_editor.cpp).
void EditorLoad(const uint8_t* pData, size_t nSize);
void EditorEdit(const uint8_t* pData, size_t nSize);
void EditorReplace(const uint8_t* pData, size_t nSize);
void EditorSave(const uint8_t* pData, size_t nSize);
void EditorCaret(const uint8_t* pData, size_t nSize);

// Charts and the image encoders (targets_charts.cpp).
void ChartData(const uint8_t* pData, size_t nSize);
void ChartPrint(const uint8_t* pData, size_t nSize);
void ImageEncoders(const uint8_t* pData, size_t nSize);
void ImageSave(const uint8_t* pData, size_t nSize);

// The text readers (targets_text.cpp, targets_print.cpp) and the installer (targets_setup.cpp).
void PrintMarkup(const uint8_t* pData, size_t nSize);
void ParagraphFile(const uint8_t* pData, size_t nSize);
void HelpFile(const uint8_t* pData, size_t nSize);
void AnnotationFile(const uint8_t* pData, size_t nSize);
void ViewSource(const uint8_t* pData, size_t nSize);
void TreeSource(const uint8_t* pData, size_t nSize);
void SetupCommandLine(const uint8_t* pData, size_t nSize);
void SetupDataFile(const uint8_t* pData, size_t nSize);

// The file dialog's names (targets_files.cpp).
void FileNames(const uint8_t* pData, size_t nSize);

// Files held in place and changed under the program (targets_held.cpp).
void HeldFiles(const uint8_t* pData, size_t nSize);

const Target* FindTarget(const std::string& name);

} // namespace fuzz
