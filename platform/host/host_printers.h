// host_printers.h - the printers of the emulated machine and the spool their jobs go to. Tests and
// script settings set up the printers (name, resolution, paper, colour, which one is the default)
// and switches that make a job fail; GDI opens a job at StartDoc, hands over every ended page and
// closes the job. Each job is a folder in the spool: its pages as PNG files and a job.json.
#pragma once
#include <string>
#include <vector>

#include "host_gdi.h"

namespace host {

struct PrinterSetup {
    std::string name;
    int  nDpiX = 300;
    int  nDpiY = 300;
    int  nPaperWidth = 2100;    // tenths of a millimetre, portrait
    int  nPaperHeight = 2970;
    int  nMargin = 0;           // unprintable band at every edge, tenths of a millimetre
    bool bColor = true;
};

// The machine starts with one printer, "Office Printer" (A4, 300 dpi, colour), as its default.
// Adding a printer of an existing name replaces it; the first printer added to a machine without
// printers becomes the default.
void AddPrinter(const PrinterSetup& setup);
bool RemovePrinter(const std::string& name);         // a removed default leaves no default
void RemoveAllPrinters();
bool SetDefaultPrinter(const std::string& name);     // "" = no default printer; false if unknown
std::string DefaultPrinter();                         // "" when there is none
std::vector<PrinterSetup> Printers();                 // in the order added
bool FindPrinter(const std::string& name, PrinterSetup* pOut);   // names match without case

// Failure switches, for the jobs started after they are set.
void SetStartDocFails(bool bFail = true);
void SetStartPageFails(int nPage);    // the nth StartPage of a job fails; 0 = never
void SetEndPageFails(int nPage);      // the nth EndPage of a job fails; 0 = never
bool StartDocFails();
int  StartPageFails();
int  EndPageFails();

// The spool folder (a host path): default <Root()>/spool. Job folders are "<nnnn>-<document>",
// numbered on from the highest number already in the folder, so earlier runs' jobs stay.
void SetSpoolFolder(const std::string& hostFolder);
std::string SpoolFolder();

struct PrintJob {
    int nId = 0;
    std::string document;   // DOCINFO's document name
    std::string output;     // DOCINFO's output name, "" for the printer
    std::string printer;
    std::string status;     // "printing", "completed" or "aborted"
    std::string folder;     // host path of the job's folder
    std::vector<std::string> pages;   // host paths of the page PNGs, in order
    int nDpiX = 0, nDpiY = 0;
    int cxPage = 0, cyPage = 0;       // page pixels (the whole sheet)
};
std::vector<PrintJob> PrintJobs();    // the jobs of this run, oldest first
bool FindPrintJob(int nId, PrintJob* pOut);
void ClearPrintJobs();                // forgets them; their files stay

// The print dialog (PrintDlg without PD_RETURNDEFAULT) takes the next queued answer. With none
// queued it reports a failure (host_debug.h) and is cancelled.
struct PrintDialogAnswer {
    bool bOk = true;           // false: the user cancels
    std::string printer;       // "" = the default printer
    int nFromPage = 0;         // 0 = all pages; otherwise the range chosen
    int nToPage = 0;
    int nCopies = 1;
};
struct PrintDialogRecord {     // what the dialog was asked, and how it was answered
    unsigned long dwFlags = 0;
    int nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0;
    bool bOk = false;
    std::string printer;
};
void QueuePrintDialogAnswer(const PrintDialogAnswer& answer);
bool NextPrintDialogAnswer(PrintDialogAnswer* pOut);   // false when none is queued
void RecordPrintDialog(const PrintDialogRecord& record);
std::vector<PrintDialogRecord> PrintDialogRecords();

// Printers back to the start-up machine, no failure switches, default spool, no jobs, no print
// dialog answers or records.
void ResetPrinters();

// For GDI. OpenPrintJob gives the job id (> 0), or 0 when the folder or its record cannot be
// made. The record (job.json) is replaced whole at every change. SpoolPage and ClosePrintJob
// answer false when the page or the record could not be written (a full disk): a failed page
// leaves no file and is not in the job.
int  OpenPrintJob(const std::string& document, const std::string& output, const PrinterSetup& printer,
                  int cxPage, int cyPage);
bool SpoolPage(int nId, const PixelRows& page);
bool ClosePrintJob(int nId, bool bCompleted);

} // namespace host
