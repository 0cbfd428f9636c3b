// The emulated printers and the spool.
#include "host_printers.h"
#include "host_files.h"
#include "host_store.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>

namespace host {
namespace {

// Keeps the emulated printers, queued print-dialog answers and print jobs in one state behind one
// mutex, and writes each job to disk as a numbered folder of page images with a job.json.
// OpenPrintJob makes folder and record, SpoolPage adds a page, and ClosePrintJob sets the final
// status, after which new pages are refused. Each step rewrites the record, whose status and
// process fields tell other processes sharing the spool whether the job is still live. Helpers
// that take a PrinterState expect the lock to be held.
PrinterSetup StartUpPrinter()
{
    PrinterSetup p;
    p.name = "Office Printer";
    return p;
}

struct PrinterState {
    std::mutex lock;
    std::vector<PrinterSetup> printers{StartUpPrinter()};
    // Either empty, for no default, or the name of an entry in printers, letter case aside. The
    // functions that remove printers keep this true by clearing it.
    std::string defaultName = "Office Printer";
    // The three failure settings are only stored here; the job functions below do not consult
    // them, so whoever prints must ask through the getters.
    bool bStartDocFails = false;
    int nStartPageFails = 0;
    int nEndPageFails = 0;
    std::string spool;
    std::vector<PrintJob> jobs;
    // Outlives ClearPrintJobs, so that an id handed out earlier does not come to mean another job.
    int nLastId = 0;
    std::deque<PrintDialogAnswer> answers;
    std::vector<PrintDialogRecord> dialogs;
    std::set<std::string> ended;   // job folders found completed or aborted: never read again
};

PrinterState& State()
{
    // Never deleted, so that printing during static destruction still finds its state.
    static PrinterState* s = new PrinterState;
    return *s;
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::vector<PrinterSetup>::iterator Find(PrinterState& s, const std::string& name)
{
    for (auto it = s.printers.begin(); it != s.printers.end(); ++it)
        if (SameName(it->name, name))
            return it;
    return s.printers.end();
}

// The pointer leads into the jobs vector: it holds only while the lock is held and no job is added
// or cleared.
PrintJob* FindJob(PrinterState& s, int nId)
{
    for (PrintJob& j : s.jobs)
        if (j.nId == nId)
            return &j;
    return nullptr;
}

// A document name as part of a folder name: letters, digits and ". _ -" kept, the rest '_'.
std::string FolderWord(const std::string& document)
{
    // Cut to 40 bytes to bound the folder name; "Report 1/2" becomes "Report_1_2". Since '/' is
    // replaced, a document name cannot add a path level.
    std::string out;
    for (unsigned char c : document.substr(0, 40))
        out += (isalnum(c) || c == '.' || c == '_' || c == '-') ? char(c) : '_';
    return out.empty() ? "untitled" : out;
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\')
            out += '\\', out += char(c);
        else if (c < 0x20) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += char(c);   // the document's own bytes; names are 8-bit text
    }
    return out + "\"";
}

// When a process started, in clock ticks after the boot (field 22 of /proc/<pid>/stat); 0 when
// there is no such process. With its number it names one process: numbers are given again.
unsigned long long ProcessStart(long nPid)
{
    std::string stat;
    if (!ReadWholeFile("/proc/" + std::to_string(nPid) + "/stat", &stat))
        return 0;
    // The name in brackets may hold blanks and brackets: the fields count from the last ')'.
    size_t n = stat.rfind(')');
    // Starts at the name, field 2, and each step moves to the blank before the next field, so
    // after 20 steps n is at the blank before field 22. A text that is too short ends the loop
    // with npos and gives 0.
    for (int nField = 2; n != std::string::npos && nField < 22; nField++)
        n = stat.find(' ', n + 1);
    return n != std::string::npos ? strtoull(stat.c_str() + n + 1, nullptr, 10) : 0;
}

// Replaces the job's record whole, so that a reader or a kill never finds half of it. The record
// names the process that prints the job (taken again in a process forked since). State lock held.
bool WriteJobFile(const PrintJob& j)
{
    static long s_nPid = 0;
    static unsigned long long s_ullStart = 0;
    if (s_nPid != (long)getpid()) {
        s_nPid = (long)getpid();
        s_ullStart = ProcessStart(s_nPid);
    }
    std::ostringstream f;
    f << "{\n  \"id\": " << j.nId << ",\n  \"document\": " << JsonString(j.document)
      << ",\n  \"output\": " << JsonString(j.output) << ",\n  \"printer\": " << JsonString(j.printer)
      << ",\n  \"status\": " << JsonString(j.status) << ",\n  \"process\": [" << s_nPid << ", " << s_ullStart
      << "],\n  \"dpi\": [" << j.nDpiX << ", " << j.nDpiY
      << "],\n  \"page_pixels\": [" << j.cxPage << ", " << j.cyPage << "],\n  \"pages\": [";
    // File names only, without the folder, so the record stays right when the job folder is moved.
    for (size_t i = 0; i < j.pages.size(); ++i)
        f << (i ? ", " : "") << JsonString(std::filesystem::path(j.pages[i]).filename().string());
    f << "]\n}\n";
    return WriteFileAtomic(j.folder + "/job.json", f.str());
}

// Must match what WriteJobFile writes to the last blank, because records are searched as text and
// not parsed. A document name cannot imitate it: JsonString puts a backslash before each quote.
const char kPrinting[] = "\"status\": \"printing\"";

// A job whose process ended before it did is aborted with the pages it spooled, as a printer's
// queue drops the job of a program that ended without finishing it: the next job opened in the
// spool, by any process, marks it so in its record. A record that names no process is older than
// the mark and its process long gone. State lock held.
void AbortJobsOfEndedProcesses(PrinterState& s, const std::string& spool)
{
    std::error_code ec;
    // With ec, a spool that cannot be opened gives an empty loop instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(spool, ec)) {
        std::string folder = e.path().string();
        if (s.ended.count(folder))
            continue;
        std::string record;
        // A folder without a record is passed over but not put in ended: another process may have
        // just made it and be about to write the record.
        if (!ReadWholeFile(folder + "/job.json", &record))
            continue;
        size_t nStatus = record.find(kPrinting);
        if (nStatus == std::string::npos) {
            // Any other status is final, so the folder need not be read again.
            if (record.find("\"status\": ") != std::string::npos)
                s.ended.insert(folder);
            continue;
        }
        size_t nProcess = record.find("\"process\": [");
        if (nProcess != std::string::npos) {
            const char* p = record.c_str() + nProcess + strlen("\"process\": [");
            char* pEnd = nullptr;
            long nPid = strtol(p, &pEnd, 10);
            unsigned long long ullStart = pEnd && *pEnd == ',' ? strtoull(pEnd + 1, nullptr, 10) : 0;
            // Number and start time must both match, since the number alone may by now belong to
            // another process. A start of 0 is refused because ProcessStart also gives 0 for a
            // missing process, and 0 == 0 would pass for a live one.
            if (nPid > 0 && ullStart && ProcessStart(nPid) == ullStart)
                continue;   // still printing
        }
        // Only the status text is exchanged; the list of pages and all other fields stay as
        // written.
        record.replace(nStatus, strlen(kPrinting), "\"status\": \"aborted\"");
        // Remembered only once the write succeeded, so that a failed one is tried again when the
        // next job opens.
        if (WriteFileAtomic(folder + "/job.json", record))
            s.ended.insert(folder);
    }
}

// The highest job number among the folders already in the spool.
int LastNumberIn(const std::string& folder)
{
    int nLast = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        // Takes only names with a digit first and '-' at index 4, the form OpenPrintJob gives:
        // "0007-report" counts as 7, because atoi stops at the '-'.
        if (name.size() > 5 && name[4] == '-' && isdigit((unsigned char)name[0]))
            nLast = std::max(nLast, atoi(name.c_str()));
    }
    return nLast;
}

} // namespace

// A printer of the same name, letter case aside, is replaced where it stands, so order and default
// are kept. The first one added to an empty list becomes the default.
void AddPrinter(const PrinterSetup& setup)
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = Find(s, setup.name);
    if (it != s.printers.end()) {
        *it = setup;
        return;
    }
    if (s.printers.empty())
        s.defaultName = setup.name;
    s.printers.push_back(setup);
}

bool RemovePrinter(const std::string& name)
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = Find(s, name);
    if (it == s.printers.end())
        return false;
    // Compared before the erase, after which the iterator is no longer valid. No other printer
    // takes over as default.
    if (SameName(s.defaultName, it->name))
        s.defaultName.clear();
    s.printers.erase(it);
    return true;
}

void RemoveAllPrinters()
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.printers.clear();
    s.defaultName.clear();
}

bool SetDefaultPrinter(const std::string& name)
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (name.empty()) {
        s.defaultName.clear();
        return true;
    }
    auto it = Find(s, name);
    if (it == s.printers.end())
        return false;
    // Stores the spelling in the list, not the caller's, which may differ in case.
    s.defaultName = it->name;
    return true;
}

std::string DefaultPrinter()
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.defaultName;
}

// Returns a copy, so the caller can walk it while other threads change the list.
std::vector<PrinterSetup> Printers()
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.printers;
}

bool FindPrinter(const std::string& name, PrinterSetup* pOut)
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = Find(s, name);
    if (it == s.printers.end())
        return false;
    *pOut = *it;
    return true;
}

void SetStartDocFails(bool bFail) { std::lock_guard<std::mutex> g(State().lock); State().bStartDocFails = bFail; }
void SetStartPageFails(int nPage) { std::lock_guard<std::mutex> g(State().lock); State().nStartPageFails = nPage; }
void SetEndPageFails(int nPage) { std::lock_guard<std::mutex> g(State().lock); State().nEndPageFails = nPage; }
bool StartDocFails() { std::lock_guard<std::mutex> g(State().lock); return State().bStartDocFails; }
int  StartPageFails() { std::lock_guard<std::mutex> g(State().lock); return State().nStartPageFails; }
int  EndPageFails() { std::lock_guard<std::mutex> g(State().lock); return State().nEndPageFails; }

void SetSpoolFolder(const std::string& hostFolder)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().spool = hostFolder;
}

// Takes the lock itself, so it must not be called with the lock held. Root() is called after the
// lock is released.
std::string SpoolFolder()
{
    {
        std::lock_guard<std::mutex> guard(State().lock);
        if (!State().spool.empty())
            return State().spool;
    }
    return Root() + "/spool";
}

std::vector<PrintJob> PrintJobs()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().jobs;
}

bool FindPrintJob(int nId, PrintJob* pOut)
{
    std::lock_guard<std::mutex> guard(State().lock);
    PrintJob* p = FindJob(State(), nId);
    if (p)
        *pOut = *p;
    return p != nullptr;
}

// Forgets the jobs in memory only; their folders stay in the spool, and an open job can no longer
// be spooled to or closed.
void ClearPrintJobs()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().jobs.clear();
}

// Puts back the values a fresh state starts with. Job folders on disk are not touched, so
// numbering in a spool still goes on above those found there.
void ResetPrinters()
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.printers = {StartUpPrinter()};
    s.defaultName = s.printers[0].name;
    s.bStartDocFails = false;
    s.nStartPageFails = s.nEndPageFails = 0;
    s.spool.clear();
    s.jobs.clear();
    s.nLastId = 0;
    s.answers.clear();
    s.dialogs.clear();
    s.ended.clear();
}

void QueuePrintDialogAnswer(const PrintDialogAnswer& answer)
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.answers.push_back(answer);
}

bool NextPrintDialogAnswer(PrintDialogAnswer* pOut)
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.answers.empty())
        return false;
    *pOut = s.answers.front();
    s.answers.pop_front();
    return true;
}

void RecordPrintDialog(const PrintDialogRecord& record)
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.dialogs.push_back(record);
}

std::vector<PrintDialogRecord> PrintDialogRecords()
{
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.dialogs;
}

int OpenPrintJob(const std::string& document, const std::string& output, const PrinterSetup& printer,
                 int cxPage, int cyPage)
{
    // Must come before the guard: SpoolFolder locks the same mutex, which is not recursive.
    std::string spool = SpoolFolder();
    PrinterState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::error_code ec;
    std::filesystem::create_directories(spool, ec);
    AbortJobsOfEndedProcesses(s, spool);
    PrintJob j;
    // The higher of this process's last id and the spool's: with nLastId 3 and a folder 0007-x,
    // the new job is 8. The disk covers jobs of other processes, nLastId folders that were removed
    // since.
    j.nId = std::max(s.nLastId, LastNumberIn(spool)) + 1;
    char szNumber[16];
    snprintf(szNumber, sizeof szNumber, "%04d-", j.nId);
    j.folder = spool + "/" + szNumber + FolderWord(document);
    // create_directories also gives false for a folder that already exists, so a job never takes
    // over one that another process has just made. 0 means that no job was opened.
    if (!std::filesystem::create_directories(j.folder, ec))
        return 0;
    s.nLastId = j.nId;
    j.document = document;
    j.output = output;
    j.printer = printer.name;
    j.status = "printing";
    j.nDpiX = printer.nDpiX;
    j.nDpiY = printer.nDpiY;
    j.cxPage = cxPage;
    j.cyPage = cyPage;
    if (!WriteJobFile(j)) {
        // Leaves no folder without a record behind. nLastId stays raised, so this process does not
        // use the number again.
        std::filesystem::remove_all(j.folder, ec);
        return 0;
    }
    s.jobs.push_back(j);
    return j.nId;
}

bool SpoolPage(int nId, const PixelRows& page)
{
    std::string path;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        PrintJob* p = FindJob(State(), nId);
        if (!p || p->status != "printing")
            return false;
        char szName[32];
        // Numbered from the pages already recorded: with two in the job, this is page-003.png.
        // Pages of one job must be spooled one after another, because the number is chosen here
        // but the page is added only after the image is written.
        snprintf(szName, sizeof szName, "/page-%03zu.png", p->pages.size() + 1);
        path = p->folder + szName;
    }
    // Written with the lock released, so a large page does not hold up other callers.
    if (!WritePng(path.c_str(), page, true))
        return false;
    std::lock_guard<std::mutex> guard(State().lock);
    // Looked up again, because the jobs may have changed while the lock was free and the earlier
    // pointer may no longer be valid.
    PrintJob* p = FindJob(State(), nId);
    if (!p)
        return false;
    // Added before the write because WriteJobFile takes the list from the job. If that fails, both
    // the entry and the image are removed, and the next page gets the same number.
    p->pages.push_back(path);
    if (WriteJobFile(*p))
        return true;
    // The page is not in the job as its record tells it.
    p->pages.pop_back();
    std::remove(path.c_str());
    return false;
}

bool ClosePrintJob(int nId, bool bCompleted)
{
    std::lock_guard<std::mutex> guard(State().lock);
    PrintJob* p = FindJob(State(), nId);
    if (!p || p->status != "printing")
        return false;
    // The status changes in memory first: even if the record cannot be written, the job is closed
    // for this process and a second call returns false.
    p->status = bCompleted ? "completed" : "aborted";
    return WriteJobFile(*p);
}

} // namespace host
