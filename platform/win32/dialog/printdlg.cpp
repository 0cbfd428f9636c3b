// The print dialog. Nobody sits at the emulated machine: the host answers the dialog (a printer,
// a page range, copies, or Cancel), and PD_RETURNDEFAULT asks nothing at all.
#include <windows.h>
#include <host.h>

#include <strings.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "gdi/gdi_internal.h"

namespace {

// Answers PrintDlgA from the host's queued answers and writes the result into the caller's record.
// Each call clears this thread's error code and Fail sets it, so FALSE with a zero
// CommDlgExtendedError means Cancel. Both the silent default-printer request and an accepted
// answer finish in Choose, which replaces the device handles and creates a DC if one is wanted.
thread_local DWORD t_dwError = 0;

const char kDriver[] = "winspool";
const char kPort[] = "LPT1:";

BOOL Fail(DWORD dwError)
{
    t_dwError = dwError;
    return FALSE;
}

// Builds one movable block: the DEVNAMES header, then three terminated strings found by byte
// offsets from its start. With the 8-byte header, the driver is at 8 and the device at 17; a
// two-letter device name puts the port at 20.
HGLOBAL NewDevNames(const std::string& device, bool bDefault)
{
    const size_t cbHead = sizeof(DEVNAMES);
    size_t cb = cbHead + sizeof kDriver + device.size() + 1 + sizeof kPort;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    if (!p)
        return nullptr;
    auto* pdn = reinterpret_cast<DEVNAMES*>(p);
    size_t off = cbHead;
    pdn->wDriverOffset = WORD(off);
    memcpy(p + off, kDriver, sizeof kDriver);
    off += sizeof kDriver;
    pdn->wDeviceOffset = WORD(off);
    memcpy(p + off, device.c_str(), device.size() + 1);
    off += device.size() + 1;
    pdn->wOutputOffset = WORD(off);
    memcpy(p + off, kPort, sizeof kPort);
    pdn->wDefault = bDefault ? DN_DEFAULTPRN : 0;
    GlobalUnlock(h);
    return h;
}

// The printer a DEVNAMES handle names, "" for none.
std::string DeviceOf(HGLOBAL hDevNames)
{
    auto* p = hDevNames ? static_cast<const char*>(GlobalLock(hDevNames)) : nullptr;
    if (!p)
        return std::string();
    // The name is copied into the string before the block is unlocked.
    std::string s = p + reinterpret_cast<const DEVNAMES*>(p)->wDeviceOffset;
    GlobalUnlock(hDevNames);
    return s;
}

// The caller's DEVMODE when it is for this printer (its settings stay), else the printer's own.
HGLOBAL DevModeFor(const std::string& device, HGLOBAL hOld)
{
    DEVMODEA dm;
    if (!gdi::DefaultDevMode(device.c_str(), &dm))
        return nullptr;
    if (auto* pOld = hOld ? static_cast<const DEVMODEA*>(GlobalLock(hOld)) : nullptr) {
        // Case is ignored and at most CCHDEVICENAME characters are compared, the size of the
        // field, so longer names match on their beginning.
        if (strncasecmp(reinterpret_cast<const char*>(pOld->dmDeviceName), device.c_str(), CCHDEVICENAME) == 0)
            dm = *pOld;
        GlobalUnlock(hOld);
    }
    // The result is a fresh block even when the old settings are kept, which lets Choose free the
    // caller's handle.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof dm);
    if (void* p = GlobalLock(h)) {
        memcpy(p, &dm, sizeof dm);
        GlobalUnlock(h);
    }
    return h;
}

// Hands the chosen printer back: new DEVMODE and DEVNAMES handles (the old ones freed), and a DC
// or information context when asked for.
BOOL Choose(LPPRINTDLGA lppd, const std::string& device, int nCopies)
{
    // Must run before the old handles are freed, since it reads the old DEVMODE. If it fails, the
    // caller's handles are untouched.
    HGLOBAL hDevMode = DevModeFor(device, lppd->hDevMode);
    if (!hDevMode)
        return Fail(PDERR_PRINTERNOTFOUND);
    bool bDefault = strcasecmp(device.c_str(), host::DefaultPrinter().c_str()) == 0;
    if (lppd->hDevMode && lppd->hDevMode != hDevMode)
        GlobalFree(lppd->hDevMode);
    if (lppd->hDevNames)
        GlobalFree(lppd->hDevNames);
    lppd->hDevMode = hDevMode;
    lppd->hDevNames = NewDevNames(device, bDefault);
    auto* pdm = static_cast<DEVMODEA*>(GlobalLock(hDevMode));
    // Zero copies means no count was given, and the caller's values stay.
    if (nCopies > 0) {
        // The count goes to one place only: for 3 copies, either dmCopies is 3 and nCopies 1, or
        // nCopies is 3 and dmCopies keeps its value.
        if (lppd->Flags & PD_USEDEVMODECOPIES) {
            pdm->dmCopies = short(nCopies);
            lppd->nCopies = 1;
        } else
            lppd->nCopies = WORD(nCopies);
    }
    if (lppd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // Created after dmCopies is set, so the DEVMODE passed here already holds the count. An
        // information context request gets a full DC too.
        lppd->hDC = CreateDCA(kDriver, device.c_str(), nullptr, pdm);
        if (!lppd->hDC) {
            GlobalUnlock(hDevMode);
            return Fail(PDERR_CREATEICFAILURE);
        }
    }
    GlobalUnlock(hDevMode);
    return TRUE;
}

} // namespace

DWORD WINAPI CommDlgExtendedError(void) { return t_dwError; }

BOOL WINAPI PrintDlgA(LPPRINTDLGA lppd)
{
    t_dwError = 0;
    // 66 is the record's size for 32-bit callers (it is packed there).
    if (!lppd || (lppd->lStructSize != sizeof(PRINTDLGA) && lppd->lStructSize != 66))
        return Fail(CDERR_STRUCTSIZE);
    std::string def = host::DefaultPrinter();
    if (lppd->Flags & PD_RETURNDEFAULT) {
        // A request for the default printer must come with both handles null.
        if (lppd->hDevMode || lppd->hDevNames)
            return Fail(PDERR_RETDEFFAILURE);
        if (def.empty())
            return Fail(PDERR_NODEFAULTPRN);
        return Choose(lppd, def, 0);
    }
    if (host::Printers().empty())
        return Fail(PDERR_NODEVICES);

    // Filled before anything is changed, so it holds the flags and pages as the caller passed
    // them.
    host::PrintDialogRecord rec;
    rec.dwFlags = lppd->Flags;
    rec.nFromPage = lppd->nFromPage;
    rec.nToPage = lppd->nToPage;
    rec.nMinPage = lppd->nMinPage;
    rec.nMaxPage = lppd->nMaxPage;
    host::PrintDialogAnswer answer;
    if (!host::NextPrintDialogAnswer(&answer)) {
        // A missing answer is reported to the host and then treated as Cancel.
        host::ReportFailure("print dialog with no answer queued");
        answer.bOk = false;
    }
    std::string device = answer.printer;
    // The printer comes from the answer, else from the caller's DEVNAMES, else from the default.
    if (device.empty())
        device = DeviceOf(lppd->hDevNames);
    if (device.empty())
        device = def;
    rec.bOk = answer.bOk;
    rec.printer = answer.bOk ? device : std::string();
    // Recorded ahead of the checks below, so a cancelled dialog or an unknown printer is recorded
    // as well.
    host::RecordPrintDialog(rec);
    if (!answer.bOk)
        return FALSE;
    if (device.empty())
        return Fail(PDERR_NODEFAULTPRN);
    host::PrinterSetup s;
    if (!host::FindPrinter(device, &s))
        return Fail(PDERR_PRINTERNOTFOUND);

    if (answer.nFromPage > 0 && !(lppd->Flags & PD_NOPAGENUMS)) {
        // Without a last page, the range is the first page alone.
        int nFrom = answer.nFromPage, nTo = answer.nToPage > 0 ? answer.nToPage : answer.nFromPage;
        if (lppd->nMaxPage >= lppd->nMinPage && lppd->nMaxPage > 0) {   // the dialog refuses pages out of range
            // With limits 2 to 10, an answer of 5 to 20 becomes 5 to 10, and 1 to 1 becomes 2 to
            // 2. A maximum of 0 skips the clamping.
            nFrom = nFrom < lppd->nMinPage ? lppd->nMinPage : nFrom > lppd->nMaxPage ? lppd->nMaxPage : nFrom;
            nTo = nTo < nFrom ? nFrom : nTo > lppd->nMaxPage ? lppd->nMaxPage : nTo;
        }
        lppd->Flags = (lppd->Flags & ~DWORD(PD_SELECTION)) | PD_PAGENUMS;
        lppd->nFromPage = WORD(nFrom);
        lppd->nToPage = WORD(nTo);
    } else
        lppd->Flags &= ~DWORD(PD_PAGENUMS | PD_SELECTION);
    // Uses the name from the host's printer entry rather than the spelling that was asked for.
    return Choose(lppd, s.name, answer.nCopies);
}
