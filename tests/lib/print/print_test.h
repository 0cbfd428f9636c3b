// print_test.h - what the print engine's tests share: a printer DC in MM_LOMETRIC with an open
// page, markup texts, and the text drawn read back from the host's log.
#pragma once
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"

namespace printtest {

// A page of a printer at nDpi, with a job open, so that drawing lands on a sheet.
class PrinterPage {
public:
    explicit PrinterPage(int nDpi = 100, bool bColor = true, const char* pszName = "Test Printer")
    {
        host::PrinterSetup p;
        p.name = pszName;
        p.nDpiX = p.nDpiY = nDpi;
        p.bColor = bColor;
        host::AddPrinter(p);
        dc.Attach(CreateDC("WINSPOOL", pszName, NULL, NULL));
        dc.SetMapMode(MM_LOMETRIC);
    }
    ~PrinterPage() { dc.DeleteDC(); }
    void Open()
    {
        DOCINFO di = {};
        di.cbSize = 20;
        di.lpszDocName = "Test";
        dc.StartDoc(&di);
        dc.StartPage();
    }
    void Close()
    {
        dc.EndPage();
        dc.EndDoc();
    }
    CDC dc;
};

inline std::string Text(const char* psz) { return std::string(psz); }

// The drawn strings, in order.
inline std::vector<host::TextRecord> Drawn() { return host::TextLog(); }

} // namespace printtest
