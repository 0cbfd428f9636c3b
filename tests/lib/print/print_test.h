// print_test.h - what the print engine's tests share: a printer DC in MM_LOMETRIC with an open
// page, markup texts, and the text drawn read back from the host's log.
#pragma once
#include <afxwin.h>

#include <gtest/gtest.h>

#include <memory>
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

// A test drawing on an open page of a printer at nDpi, on a machine of its own.
class OnPrinterPage : public testing::Test {
protected:
    explicit OnPrinterPage(int nDpi) : m_nDpi(nDpi) {}
    void SetUp() override
    {
        m_pPage.reset(new PrinterPage(m_nDpi));
        m_pPage->Open();
    }
    void TearDown() override
    {
        m_pPage->Close();
        m_pPage.reset();
    }
    host::TemporaryRoot m_root;
    std::unique_ptr<PrinterPage> m_pPage;
    int m_nDpi;
};

// The drawn strings, in order.
inline std::vector<host::TextRecord> Drawn() { return host::TextLog(); }

} // namespace printtest

#include "../../support/persian.h"

namespace printtest {

// Persian text (UTF-8) as the printer fonts' glyphs: code page 1256, the library's text encoding
// (code 1), then the print code 46, in reading order.
using persian::PrintGlyphs;

} // namespace printtest

#include "raster.h"

namespace printtest {

// A 40 x 20 GIF of plain red in the build folder; its path.
inline std::string RedGif(const char* pszName)
{
    std::string path = std::string(ZELK_BUILD_DIR) + "/" + pszName;
    CRaster img(40, 20, 24, ImageTypeGif);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++)
            img.SetPixelColor(x, y, RGB(255, 0, 0));
    EXPECT_TRUE(img.Save(("Z:" + path).c_str(), ImageTypeGif));
    return path;
}

} // namespace printtest
