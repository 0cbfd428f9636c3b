// Printer DCs: a device per DC over the printer's sheet, the document and page calls that spool
// each ended page as a picture, EnumPrinters and the printers' DEVMODEs.
#include "gdi_core.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host_printers.h"

namespace gdi {
namespace {

constexpr const char* kDriverName = "Zelk Raster Printer";

int Round(double d) { return int(std::floor(d + 0.5)); }
int PixelsFor(int nTenthsMm, int nDpi) { return Round(nTenthsMm * double(nDpi) / 254.0); }

// The paper sizes DEVMODE names, in tenths of a millimetre.
const struct {
    short nPaper;
    int cx, cy;
} kPapers[] = {
    {DMPAPER_LETTER, 2159, 2794},
    {DMPAPER_LEGAL, 2159, 3556},
    {DMPAPER_A4, 2100, 2970},
    {DMPAPER_A5, 1480, 2100},
};

// A DEVMODE's fields applied to a printer's set-up: paper, orientation, resolution, colour.
host::PrinterSetup Apply(host::PrinterSetup s, const DEVMODEA* pdm)
{
    if (!pdm)
        return s;
    DWORD f = pdm->dmFields;
    if (f & DM_PAPERSIZE)
        for (const auto& p : kPapers)
            if (p.nPaper == pdm->dmPaperSize)
                s.nPaperWidth = p.cx, s.nPaperHeight = p.cy;
    if ((f & DM_PAPERWIDTH) && pdm->dmPaperWidth > 0)
        s.nPaperWidth = pdm->dmPaperWidth;
    if ((f & DM_PAPERLENGTH) && pdm->dmPaperLength > 0)
        s.nPaperHeight = pdm->dmPaperLength;
    if ((f & DM_PRINTQUALITY) && pdm->dmPrintQuality > 0) {
        s.nDpiX = pdm->dmPrintQuality;
        if (!(f & DM_YRESOLUTION) || pdm->dmYResolution <= 0)
            s.nDpiY = pdm->dmPrintQuality;
    }
    if ((f & DM_YRESOLUTION) && pdm->dmYResolution > 0)
        s.nDpiY = pdm->dmYResolution;
    if (f & DM_COLOR)
        s.bColor = pdm->dmColor != DMCOLOR_MONOCHROME;
    if ((f & DM_ORIENTATION) && pdm->dmOrientation == DMORIENT_LANDSCAPE) {
        std::swap(s.nPaperWidth, s.nPaperHeight);
        std::swap(s.nDpiX, s.nDpiY);
    }
    return s;
}

void FillDevMode(const host::PrinterSetup& s, DEVMODEA* pdm)
{
    *pdm = DEVMODEA();
    strncpy(reinterpret_cast<char*>(pdm->dmDeviceName), s.name.c_str(), CCHDEVICENAME - 1);
    pdm->dmSpecVersion = DM_SPECVERSION;
    pdm->dmSize = sizeof(DEVMODEA);
    pdm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                    DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION;
    pdm->dmOrientation = DMORIENT_PORTRAIT;
    pdm->dmPaperSize = DMPAPER_USER;
    for (const auto& p : kPapers)
        if (p.cx == s.nPaperWidth && p.cy == s.nPaperHeight)
            pdm->dmPaperSize = p.nPaper;
    pdm->dmPaperWidth = short(s.nPaperWidth);
    pdm->dmPaperLength = short(s.nPaperHeight);
    pdm->dmScale = 100;
    pdm->dmCopies = 1;
    pdm->dmPrintQuality = short(s.nDpiX);
    pdm->dmYResolution = short(s.nDpiY);
    pdm->dmColor = s.bColor ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
}

// One printer DC's device: the sheet it draws on while a page is open, and its job.
class PrinterDevice : public Device {
public:
    explicit PrinterDevice(const host::PrinterSetup& s) : setup(s)
    {
        cxPaper = PixelsFor(s.nPaperWidth, s.nDpiX);
        cyPaper = PixelsFor(s.nPaperHeight, s.nDpiY);
        xOffset = std::min(PixelsFor(s.nMargin, s.nDpiX), cxPaper / 2 - 1);
        yOffset = std::min(PixelsFor(s.nMargin, s.nDpiY), cyPaper / 2 - 1);
        xOffset = std::max(xOffset, 0);
        yOffset = std::max(yOffset, 0);
        InitSurface(idle, Format::Rgb32, 1, 1, false);
        idle.pTop = idle.pMem = idle.aOwned.data();
    }
    ~PrinterDevice() override
    {
        if (nJob)   // a DC deleted during its job
            host::ClosePrintJob(nJob, false);
    }

    // Outside a page drawing lands on a scrap pixel and is lost.
    Surface* Target(DC&) override { return bInPage ? &page : &idle; }
    int Caps(const DC& dc, int nIndex) const override;
    SIZE MetricSize(const DC&) const override
    {
        return {Round(HorzRes() * 2540.0 / setup.nDpiX), Round(VertRes() * 2540.0 / setup.nDpiY)};
    }

    int HorzRes() const { return cxPaper - 2 * xOffset; }
    int VertRes() const { return cyPaper - 2 * yOffset; }

    bool OpenPage()
    {
        if (page.cx != cxPaper || page.cy != cyPaper) {
            Surface fresh;
            if (!InitSurface(fresh, Format::Rgb32, cxPaper, cyPaper, false))
                return false;
            page = std::move(fresh);
            page.pTop = page.pMem = page.aOwned.data();
        }
        for (int y = 0; y < page.cy; ++y)
            std::fill_n(page.Row32(y), page.cx, 0x00FFFFFFu);
        bInPage = true;
        return true;
    }

    // The sheet as the printer puts it on paper: colour, or grey levels on a monochrome printer.
    // The spool reads the page's own rows: a copy of a sheet costs as much as encoding it.
    host::PixelRows Sheet() const
    {
        host::PixelRows rows;
        rows.cx = page.cx;
        rows.cy = page.cy;
        rows.pTop = reinterpret_cast<const uint32_t*>(page.pTop);
        rows.nPitch = page.nPitch / 4;
        rows.bGrey = !setup.bColor;
        return rows;
    }

    // false when the job's record could not be written.
    bool EndJob(bool bCompleted)
    {
        bool bWritten = host::ClosePrintJob(nJob, bCompleted);
        nJob = 0;
        bInPage = false;
        return bWritten;
    }

    host::PrinterSetup setup;
    int cxPaper = 0, cyPaper = 0;       // the whole sheet, pixels
    int xOffset = 0, yOffset = 0;       // the printable area's top-left on the sheet
    Surface page, idle;
    int  nJob = 0;
    bool bInPage = false;
    int  nStarted = 0, nEnded = 0;      // pages of this job
    bool bPageLost = false;             // a page of this job could not be spooled
    ABORTPROC pfnAbort = nullptr;
};

int PrinterDevice::Caps(const DC& dc, int nIndex) const
{
    switch (nIndex) {
    case TECHNOLOGY: return DT_RASPRINTER;
    // The printable area in whole millimetres, as its pixels give them, so that the metric
    // mapping modes and pixel formulas agree.
    case HORZSIZE: return Round(HorzRes() * 25.4 / setup.nDpiX);
    case VERTSIZE: return Round(VertRes() * 25.4 / setup.nDpiY);
    case HORZRES:
    case DESKTOPHORZRES: return HorzRes();
    case VERTRES:
    case DESKTOPVERTRES: return VertRes();
    case LOGPIXELSX: return setup.nDpiX;
    case LOGPIXELSY: return setup.nDpiY;
    case PHYSICALWIDTH: return cxPaper;
    case PHYSICALHEIGHT: return cyPaper;
    case PHYSICALOFFSETX: return xOffset;
    case PHYSICALOFFSETY: return yOffset;
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    case BITSPIXEL: return setup.bColor ? 24 : 1;
    case NUMCOLORS: return setup.bColor ? 256 : 2;
    case COLORRES: return setup.bColor ? 24 : 1;
    case ASPECTX: return setup.nDpiY;
    case ASPECTY: return setup.nDpiX;
    case ASPECTXY: return Round(std::hypot(double(setup.nDpiX), double(setup.nDpiY)));
    case VREFRESH: return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_BANDING | RC_SCALING | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_STRETCHDIB;
    default: return Device::Caps(dc, nIndex);
    }
}

PrinterDevice* PrinterOf(HDC hdc)
{
    DC* pdc = LookupDC(hdc);
    auto* p = pdc ? dynamic_cast<PrinterDevice*>(pdc->pDevice) : nullptr;
    if (!p)
        SetLastError(ERROR_INVALID_HANDLE);
    return p;
}

// Strings and records laid out in a caller's buffer behind the fixed-size entries.
class Packer {
public:
    Packer(BYTE* pBuf, size_t cbFixed) : m_pBuf(pBuf), m_cb(cbFixed) {}
    LPSTR String(const std::string& s)
    {
        size_t off = m_cb;
        m_cb += s.size() + 1;
        if (!m_pBuf)
            return nullptr;
        memcpy(m_pBuf + off, s.c_str(), s.size() + 1);
        return reinterpret_cast<LPSTR>(m_pBuf + off);
    }
    LPDEVMODEA DevMode(const host::PrinterSetup& s)
    {
        m_cb = (m_cb + 7) & ~size_t(7);
        size_t off = m_cb;
        m_cb += sizeof(DEVMODEA);
        if (!m_pBuf)
            return nullptr;
        auto* pdm = reinterpret_cast<LPDEVMODEA>(m_pBuf + off);
        FillDevMode(s, pdm);
        return pdm;
    }
    size_t Size() const { return m_cb; }

private:
    BYTE*  m_pBuf;
    size_t m_cb;
};

// Fills the entries when pBuf is given; returns the bytes they take.
size_t PackPrinters(DWORD dwLevel, const std::vector<host::PrinterSetup>& printers, const std::string& def, BYTE* pBuf)
{
    size_t cbEntry = dwLevel == 1 ? sizeof(PRINTER_INFO_1A) : dwLevel == 2 ? sizeof(PRINTER_INFO_2A) : sizeof(PRINTER_INFO_4A);
    Packer pk(pBuf, cbEntry * printers.size());
    for (size_t i = 0; i < printers.size(); ++i) {
        const host::PrinterSetup& s = printers[i];
        DWORD dwAttr = PRINTER_ATTRIBUTE_LOCAL | (strcasecmp(s.name.c_str(), def.c_str()) == 0 ? PRINTER_ATTRIBUTE_DEFAULT : 0);
        if (dwLevel == 1) {
            PRINTER_INFO_1A e = {};
            e.pDescription = pk.String(s.name + "," + kDriverName + ",");
            e.pName = pk.String(s.name);
            e.pComment = pk.String("");
            if (pBuf)
                memcpy(pBuf + i * cbEntry, &e, sizeof e);
        } else if (dwLevel == 2) {
            PRINTER_INFO_2A e = {};
            e.pPrinterName = pk.String(s.name);
            e.pShareName = pk.String("");
            e.pPortName = pk.String("LPT1:");
            e.pDriverName = pk.String(kDriverName);
            e.pComment = pk.String("");
            e.pLocation = pk.String("");
            e.pDevMode = pk.DevMode(s);
            e.pSepFile = pk.String("");
            e.pPrintProcessor = pk.String("WinPrint");
            e.pDatatype = pk.String("RAW");
            e.pParameters = pk.String("");
            e.Attributes = dwAttr;
            e.Priority = e.DefaultPriority = 1;
            if (pBuf)
                memcpy(pBuf + i * cbEntry, &e, sizeof e);
        } else {
            PRINTER_INFO_4A e = {};
            e.pPrinterName = pk.String(s.name);
            e.Attributes = dwAttr;
            if (pBuf)
                memcpy(pBuf + i * cbEntry, &e, sizeof e);
        }
    }
    return pk.Size();
}

} // namespace

HDC CreatePrinterDC(LPCSTR pszDevice, const DEVMODEA* pdm)
{
    host::PrinterSetup s;
    if (!pszDevice || !host::FindPrinter(pszDevice, &s)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    auto pDevice = std::make_unique<PrinterDevice>(Apply(s, pdm));
    PrinterDevice* p = pDevice.get();
    HDC hdc = NewOwnedDC(std::move(pDevice));
    if (DC* pdc = LookupDC(hdc)) {
        // Device (0,0) is the printable area's top-left; nothing is drawn outside that area.
        pdc->ptOrigin = {p->xOffset, p->yOffset};
        pdc->vis = RegionFromRect(0, 0, p->HorzRes(), p->VertRes());
        pdc->ClipChanged();
    }
    return hdc;
}

bool DefaultDevMode(LPCSTR pszPrinter, DEVMODEA* pdm)
{
    host::PrinterSetup s;
    if (!pszPrinter || !host::FindPrinter(pszPrinter, &s))
        return false;
    FillDevMode(s, pdm);
    return true;
}

} // namespace gdi

using namespace gdi;

int WINAPI StartDocA(HDC hdc, const DOCINFOA* lpdi)
{
    PrinterDevice* p = PrinterOf(hdc);
    if (!p)
        return SP_ERROR;
    if (p->nJob || host::StartDocFails()) {
        SetLastError(p->nJob ? ERROR_INVALID_PARAMETER : ERROR_NOT_READY);
        return SP_ERROR;
    }
    std::string doc = lpdi && lpdi->lpszDocName ? lpdi->lpszDocName : "";
    std::string out = lpdi && lpdi->lpszOutput ? lpdi->lpszOutput : "";
    int nJob = host::OpenPrintJob(doc, out, p->setup, p->cxPaper, p->cyPaper);
    if (!nJob) {
        SetLastError(ERROR_DISK_FULL);
        return SP_ERROR;
    }
    p->nJob = nJob;
    p->nStarted = p->nEnded = 0;
    p->bInPage = false;
    p->bPageLost = false;
    return nJob;
}

int WINAPI StartPage(HDC hdc)
{
    PrinterDevice* p = PrinterOf(hdc);
    if (!p)
        return SP_ERROR;
    if (!p->nJob || p->bInPage) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (++p->nStarted == host::StartPageFails()) {
        SetLastError(ERROR_NOT_READY);
        return SP_ERROR;
    }
    if (!p->OpenPage()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return SP_OUTOFMEMORY;
    }
    return 1;
}

// Ends the page and spools it; then asks the abort procedure, which ends the job when it says
// FALSE (the page just ended stays in the job).
int WINAPI EndPage(HDC hdc)
{
    PrinterDevice* p = PrinterOf(hdc);
    if (!p)
        return SP_ERROR;
    if (!p->nJob || !p->bInPage) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    p->bInPage = false;
    if (++p->nEnded == host::EndPageFails()) {
        SetLastError(ERROR_NOT_READY);
        return SP_ERROR;
    }
    if (!host::SpoolPage(p->nJob, p->Sheet())) {
        p->bPageLost = true;
        SetLastError(ERROR_DISK_FULL);
        return SP_OUTOFDISK;
    }
    if (p->pfnAbort && !p->pfnAbort(hdc, 0)) {
        p->EndJob(false);
        return SP_APPABORT;
    }
    return 1;
}

// A page still open is ended as EndPage would.
int WINAPI EndDoc(HDC hdc)
{
    PrinterDevice* p = PrinterOf(hdc);
    if (!p)
        return SP_ERROR;
    if (!p->nJob) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (p->bInPage) {
        int n = EndPage(hdc);
        if (n <= 0) {
            if (p->nJob)
                p->EndJob(false);
            return n;
        }
    }
    // A document with a page lost to a full disk is not printed whole: the job ends aborted.
    bool bWhole = !p->bPageLost;
    if (!p->EndJob(bWhole) || !bWhole) {
        SetLastError(ERROR_DISK_FULL);
        return SP_ERROR;
    }
    return 1;
}

// The pages ended so far stay in the job; a page still open is dropped.
int WINAPI AbortDoc(HDC hdc)
{
    PrinterDevice* p = PrinterOf(hdc);
    if (!p)
        return SP_ERROR;
    if (!p->nJob) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    p->EndJob(false);
    return 1;
}

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc)
{
    PrinterDevice* p = PrinterOf(hdc);
    if (!p)
        return SP_ERROR;
    p->pfnAbort = proc;
    return 1;
}

BOOL WINAPI EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned)
{
    if (!pcbNeeded || !pcReturned) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pcbNeeded = 0;
    *pcReturned = 0;
    if (Level != 1 && Level != 2 && Level != 4) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    std::vector<host::PrinterSetup> printers = host::Printers();
    std::string def = host::DefaultPrinter();
    if (Flags & PRINTER_ENUM_DEFAULT) {
        host::PrinterSetup s;
        printers.clear();
        if (!def.empty() && host::FindPrinter(def, &s))
            printers.push_back(s);
    } else if ((Flags & PRINTER_ENUM_NAME) && Name && *Name) {
        // Only this machine's printers: a server name other than ours has none.
        printers.clear();
    } else if (!(Flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME))) {
        printers.clear();   // connections: the machine has none
    }
    size_t cb = PackPrinters(Level, printers, def, nullptr);
    *pcbNeeded = DWORD(cb);
    if (!pPrinterEnum || cbBuf < cb) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    PackPrinters(Level, printers, def, pPrinterEnum);
    *pcReturned = DWORD(printers.size());
    return TRUE;
}

BOOL WINAPI GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer)
{
    if (!pcchBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string def = host::DefaultPrinter();
    if (def.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    DWORD cch = DWORD(def.size() + 1);
    if (!pszBuffer || *pcchBuffer < cch) {
        *pcchBuffer = cch;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    memcpy(pszBuffer, def.c_str(), cch);
    *pcchBuffer = cch;
    return TRUE;
}
