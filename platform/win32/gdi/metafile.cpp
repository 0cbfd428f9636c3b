// metafile.cpp - enhanced metafiles: reading their bits, converting Windows metafiles, headers,
// palettes and playback onto a DC through the ordinary GDI calls. Records outside the supported
// set (docs/decisions/gdi.md) are skipped; a damaged record stream stops playback.
#include <windows.h>

#include "gdi_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace gdi {
namespace {

// Goes through memcpy because a field in a Windows metafile may sit on an address that is a
// multiple of 2 but not of 4.
uint32_t Get32(const BYTE* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
int32_t  GetL(const BYTE* p) { return int32_t(Get32(p)); }
uint16_t Get16(const BYTE* p) { return uint16_t(p[0] | p[1] << 8); }
// The cast brings back the sign: the bytes FE FF read as 65534 through Get16 and as -2 here.
int16_t  GetS(const BYTE* p) { return int16_t(Get16(p)); }
// A recorded coordinate or extent, held to the 28 bits GDI coordinates keep, so no later sum
// of two of them overflows.
int32_t  GetC(const BYTE* p) { return std::max(-(1 << 27), std::min(1 << 27, GetL(p))); }

// The shortest header SetEnhMetaFileBits accepts. Fields beyond it stay zero in
// EnhMetafile::header when the data stops there.
constexpr size_t kEmfHeaderMin = 88;   // up to szlMillimeters
// Counted in bytes; the header itself states its length in 16-bit words, so SetWinMetaFileBits
// compares with half of this, 9.
constexpr size_t kWmfHeader = 18;

// An enhanced metafile in memory. One converted from a Windows metafile keeps the Windows
// records and plays them directly, with the window of the drawing mapped onto the target rect.
class EnhMetafile : public Object {
public:
    EnhMetafile() : Object(OBJ_ENHMETAFILE) {}
    // Tells which record layout bytes holds, and so which of PlayWmf and PlayEmf may walk it.
    bool                bWindows = false;
    // A full copy of what the caller passed, header included, so it does not depend on the
    // caller's buffer.
    std::vector<BYTE>   bytes;
    // Copied from the data of an enhanced metafile, or made up by SetWinMetaFileBits for a Windows
    // one.
    ENHMETAHEADER       header = {};
    // Filled from the end-of-file record by SetEnhMetaFileBits; it stays empty for a Windows
    // metafile.
    std::vector<PALETTEENTRY> palette;
};

// Looks a handle up by kind, so a handle of another GDI object gives null and
// ERROR_INVALID_HANDLE. The pointer is borrowed: Add gave the object itself to the handle table.
EnhMetafile* Find(HENHMETAFILE h)
{
    auto* p = LookupAs<EnhMetafile>(reinterpret_cast<HGDIOBJ>(h), OBJ_ENHMETAFILE);
    if (!p)
        SetLastError(ERROR_INVALID_HANDLE);
    return p;
}

HENHMETAFILE Add(std::unique_ptr<EnhMetafile> p)
{
    return reinterpret_cast<HENHMETAFILE>(Register(std::move(p)));
}

// The bytes of a DIB's header, bit masks and colour table when they fit in cb and describe an
// uncompressed or bit-field DIB; else 0.
uint32_t DibHeaderSize(const BYTE* p, size_t cb)
{
    // The fields read below reach to byte 36, so the full 40-byte header has to be present first.
    if (cb < sizeof(BITMAPINFOHEADER))
        return 0;
    uint32_t biSize = Get32(p), uCompression = Get32(p + 16);
    uint16_t nBpp = Get16(p + 14);
    uint64_t nUsed = Get32(p + 32);
    if (biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    if (nBpp != 1 && nBpp != 4 && nBpp != 8 && nBpp != 16 && nBpp != 24 && nBpp != 32)
        return 0;
    if (uCompression != BI_RGB && !(uCompression == BI_BITFIELDS && (nBpp == 16 || nBpp == 32)))
        return 0;
    // Deeper DIBs may carry an optional table of biClrUsed entries.
    uint64_t nMax = nBpp <= 8 ? (uint64_t(1) << nBpp) : 256;
    // Up to 8 bits per pixel a zero biClrUsed means a full table: 8 bits give 256 entries and 40 +
    // 1024 = 1064 bytes. At 24 bits zero means no table, and the result is 40.
    uint64_t n = nBpp <= 8 && !nUsed ? nMax : nUsed;
    if (n > nMax)
        return 0;
    // The sum is made in 64 bits, so a huge biSize cannot wrap round to a small total that would
    // pass the test against cb. A 40-byte bit-field header without a table comes to 52, with 12
    // bytes of masks.
    uint64_t total = uint64_t(biSize) + n * 4 + (uCompression == BI_BITFIELDS ? 12 : 0);
    return total > cb ? 0 : uint32_t(total);
}

// A solid, hatched or null brush; other styles carry pointers or bitmaps a record cannot give.
HBRUSH PlainBrush(UINT uStyle, COLORREF cr, UINT uHatch)
{
    if (uStyle != BS_SOLID && uStyle != BS_NULL && !(uStyle == BS_HATCHED && uHatch <= HS_DIAGCROSS))
        return nullptr;
    // The top byte of a COLORREF can turn it into a palette reference, so it is masked off to
    // leave a plain RGB value.
    LOGBRUSH lb = {uStyle, cr & 0x00FFFFFF, uHatch};
    return CreateBrushIndirect(&lb);
}

// ---- playback ---------------------------------------------------------------------------------
// The metafile's own mapping; the DC gets its composition with the frame-to-rect scaling.
struct Mapping {
    // These are the values as the records give them. Playback of an enhanced metafile uses the
    // extents in the isotropic and anisotropic modes alone, while a Windows metafile uses just the
    // window half.
    int   nMode = MM_TEXT;
    POINT ptWinOrg = {0, 0};
    SIZE  szWinExt = {1, 1};
    POINT ptViewOrg = {0, 0};
    SIZE  szViewExt = {1, 1};
};

// Holds the state of one playback on one DC: the object table, the current and saved mappings, and
// the mapping last set. It lives for a single PlayEnhMetaFile call, and its destructor gives the
// DC back as it was.
class Player {
public:
    // The table starts with nObjects empty slots. The outer SaveDC comes before any record is
    // played and is kept out of m_saved, so a record cannot undo it.
    Player(HDC hdc, const RECT& rc, size_t nObjects) : m_hdc(hdc), m_rc(rc), m_objects(std::min<size_t>(nObjects, 65535))
    {
        m_nOuterSave = SaveDC(hdc);
    }
    ~Player()
    {
        // Restoring comes first. It puts the caller's pen, brush and font back, which releases the
        // metafile's objects so that DeleteObject accepts them.
        RestoreDC(m_hdc, m_nOuterSave);
        for (HGDIOBJ h : m_objects)
            if (h)
                DeleteObject(h);
    }
    // SaveDC returns 0 on failure, for example for a handle that is not a DC, and nothing should
    // be played then.
    bool Ready() const { return m_nOuterSave != 0; }

    void PlayEmf(const EnhMetafile& mf);
    void PlayWmf(const EnhMetafile& mf);

private:
    void ApplyEmfMapping();
    void ApplyWmfMapping();
    void SetMapping(const int64_t* wo, const int64_t* we, const int64_t* vo, const int64_t* ve);
    bool Fits(const POINT* pts, size_t n) const;
    int  PenWidth(int nWidth) const;
    bool Fits(int x, int y) const { POINT pt = {x, y}; return Fits(&pt, 1); }
    bool Fits(int x0, int y0, int x1, int y1) const { POINT pts[2] = {{x0, y0}, {x1, y1}}; return Fits(pts, 2); }
    // The mapping is pushed only when the DC was saved, which keeps m_saved in step with the DC's
    // own stack. Restore counts on the two having matching depths.
    void Save() { if (SaveDC(m_hdc)) { m_saved.push_back(m_map); } }
    void Restore(int nRelative);
    // Object indexes come straight from the records, so one past the table gives null and the
    // record has no effect.
    HGDIOBJ* Slot(uint32_t i) { return i < m_objects.size() ? &m_objects[i] : nullptr; }
    void Store(uint32_t i, HGDIOBJ h);
    int  WmfFreeSlot() const;
    // DIB records once their DIB is checked (pbmi NULL: nothing); SetDib's extents are pixels.
    void SetDib(int x, int y, int cx, int cy, int xSrc, int ySrc, UINT nStart, UINT nLines, const BITMAPINFO* pbmi,
                const void* pv);
    void StretchDib(int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, const BITMAPINFO* pbmi,
                    const void* pv, DWORD dwRop);
    void Select(HGDIOBJ h) { if (h) SelectObject(m_hdc, h); }
    void Delete(uint32_t i);
    void DibToDevice(const BYTE* pRec, size_t cb, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                     uint32_t cbBits, const BITMAPINFO** ppbmi, const void** ppBits);
    // A packed DIB (header, table, pixels) at the end of a Windows metafile record.
    void PackedDib(const BYTE* pDib, size_t cb, const BITMAPINFO** ppbmi, const void** ppBits)
    {
        // For a header that does not pass, cbHead is 0, and DibToDevice then refuses it as shorter
        // than 40 bytes. Otherwise cbHead is at most cb, so the subtraction cannot wrap.
        uint32_t cbHead = DibHeaderSize(pDib, cb);
        DibToDevice(pDib, cb, 0, cbHead, cbHead, uint32_t(cb - cbHead), ppbmi, ppBits);
    }

    HDC      m_hdc;
    RECT     m_rc;
    int      m_nOuterSave = 0;
    // A null entry is a free slot. The player owns the handles and deletes what is left at the
    // end; stock objects are selected without being stored here.
    std::vector<HGDIOBJ> m_objects;
    Mapping  m_map;
    // One entry for each successful Save, the newest last.
    std::vector<Mapping> m_saved;
    // The header pointer that DibToDevice gives out points into this buffer, so it is good only
    // until the next DIB is checked.
    std::vector<BYTE> m_dib;   // a checked DIB header and colour table, aligned
    // Index 0 is x and 1 is y. Fits and PenWidth calculate with these values instead of asking the
    // DC, so mapping changes must go through SetMapping. The extents are never zero, as both
    // methods divide by we.
    struct { int64_t wo[2], we[2], vo[2], ve[2]; } m_xf = {{0, 0}, {1, 1}, {0, 0}, {1, 1}};   // as set on the DC
    // The frame in reference-device pixels (EMF).
    RECT     m_rcFrame = {0, 0, 1, 1};
};

void Player::Store(uint32_t i, HGDIOBJ h)
{
    // Takes ownership of h in every case: an index outside the table deletes it at once. An object
    // already in the slot is deleted first, and a null h just empties the slot.
    HGDIOBJ* p = Slot(i);
    if (!p) {
        if (h)
            DeleteObject(h);
        return;
    }
    if (*p)
        Delete(i);
    *p = h;
}

void Player::Delete(uint32_t i)
{
    HGDIOBJ* p = Slot(i);
    if (!p || !*p)
        return;
    // A selected object is swapped for a stock one first, as DeleteObject refuses it.
    DWORD dwType = GetObjectType(*p);
    if (GetCurrentObject(m_hdc, dwType) == *p)
        SelectObject(m_hdc, GetStockObject(dwType == OBJ_PEN ? BLACK_PEN : dwType == OBJ_BRUSH ? WHITE_BRUSH : SYSTEM_FONT));
    // When the delete is refused the handle stays in its slot, so the destructor can try again
    // after the DC has been restored.
    if (DeleteObject(*p))
        *p = nullptr;
}

// Windows metafile records do not name the slot an object is created in; it is implied by the
// lowest free one. The search must therefore start from 0 each time. -1 means the table is full.
int Player::WmfFreeSlot() const
{
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (!m_objects[i])
            return int(i);
    return -1;
}

void Player::Restore(int nRelative)
{
    // Only the metafile's own saves can be undone; the caller's state stays.
    size_t nBack = size_t(-int64_t(nRelative));
    // Only negative counts are taken: -1 undoes the newest save. The negation above is done in 64
    // bits because the smallest int has no positive counterpart.
    if (nRelative >= 0 || nBack > m_saved.size())
        return;
    // The player's own stack is changed only after the DC has gone back, so that the two cannot
    // drift apart.
    if (!RestoreDC(m_hdc, nRelative))
        return;
    // With three saves and nRelative = -2, nBack is 2: m_saved[1] becomes current and one entry
    // remains, which is where RestoreDC leaves the DC. The caller applies the mapping again
    // afterwards, to bring m_xf into line.
    m_map = m_saved[m_saved.size() - nBack];
    m_saved.resize(m_saved.size() - nBack);
}

// The limit lies just under 2^30, so the sum or difference of two clamped values still fits a
// 32-bit int.
int64_t Clamp(int64_t v) { return std::max<int64_t>(-0x3FFFFFFF, std::min<int64_t>(0x3FFFFFFF, v)); }

// Logical -> reference device (the metafile's mapping) -> target (frame onto rect), as one
// anisotropic mapping: window ext = We * frame, viewport ext = Ve * rect.
void Player::ApplyEmfMapping()
{
    const Mapping& m = m_map;
    // Extents of 1 to 1 are the MM_TEXT case; the switch replaces them for the two scalable modes.
    int64_t we[2] = {1, 1}, ve[2] = {1, 1};
    int64_t wo[2] = {m.ptWinOrg.x, m.ptWinOrg.y}, vo[2] = {m.ptViewOrg.x, m.ptViewOrg.y};
    // Other modes than these play as MM_TEXT (one logical unit per reference pixel).
    switch (m.nMode) {
    case MM_ANISOTROPIC:
    case MM_ISOTROPIC:
        we[0] = m.szWinExt.cx; we[1] = m.szWinExt.cy;
        ve[0] = m.szViewExt.cx; ve[1] = m.szViewExt.cy;
        break;
    default:
        break;
    }
    int64_t fo[2] = {m_rcFrame.left, m_rcFrame.top};
    int64_t fw[2] = {m_rcFrame.right - m_rcFrame.left, m_rcFrame.bottom - m_rcFrame.top};
    int64_t rw[2] = {m_rc.right - m_rc.left, m_rc.bottom - m_rc.top};
    int64_t ro[2] = {m_rc.left, m_rc.top};
    int64_t wext[2], vext[2], vorg[2];
    for (int i = 0; i < 2; ++i) {
        // A zero window extent or frame width would end up as a divisor, so 1 is used instead.
        if (we[i] == 0) we[i] = 1;
        if (fw[i] == 0) fw[i] = 1;
        // With window extent 1000, viewport extent 500, frame width 200 and target width 100 this
        // gives 200000 and 50000, which reduce to 4 and 1. 1000 logical units are 500 reference
        // pixels, and so 250 target pixels.
        wext[i] = we[i] * fw[i];
        vext[i] = ve[i] * rw[i];
        // The ratio is reduced before SetMapping clamps the two numbers separately, as clamping
        // large unreduced products would change the scale. The gcd works on magnitudes, so signs,
        // and with them mirrored axes, survive.
        int64_t g = std::gcd(wext[i] < 0 ? -wext[i] : wext[i], vext[i] < 0 ? -vext[i] : vext[i]);
        if (g > 1) { wext[i] /= g; vext[i] /= g; }
        if (vext[i] == 0) vext[i] = 1;
        // The viewport origin is moved from the frame to the target rect. With origin 30, frame
        // left 10, target left 5 and a scale of 100 to 200, it becomes 5 + 20 * 100 / 200 = 15.
        vorg[i] = ro[i] + (vo[i] - fo[i]) * rw[i] / fw[i];
    }
    SetMapping(wo, wext, vorg, vext);
}

void Player::SetMapping(const int64_t* wo, const int64_t* we, const int64_t* vo, const int64_t* ve)
{
    // The values are kept in m_xf as they are passed to GDI, after clamping, so the player's own
    // arithmetic uses the same mapping as the DC.
    for (int i = 0; i < 2; ++i) {
        m_xf.wo[i] = Clamp(wo[i]);
        m_xf.we[i] = we[i] ? Clamp(we[i]) : 1;
        m_xf.vo[i] = Clamp(vo[i]);
        m_xf.ve[i] = ve[i] ? Clamp(ve[i]) : 1;
    }
    // The mode has to be set before the extents, because GDI ignores extent calls in fixed modes
    // such as MM_TEXT.
    SetMapMode(m_hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(m_hdc, int(m_xf.wo[0]), int(m_xf.wo[1]), nullptr);
    SetWindowExtEx(m_hdc, int(m_xf.we[0]), int(m_xf.we[1]), nullptr);
    SetViewportOrgEx(m_hdc, int(m_xf.vo[0]), int(m_xf.vo[1]), nullptr);
    SetViewportExtEx(m_hdc, int(m_xf.ve[0]), int(m_xf.ve[1]), nullptr);
}

// A pen wider than the target's perimeter covers it anyway; wider ones are held to that, as
// drawing with them costs with the square of their width.
int Player::PenWidth(int nWidth) const
{
    // Twice the sum of width and height, plus 2: a 100 x 50 target gives 302 device pixels.
    int64_t nMax = 2 * (int64_t(m_rc.right) - m_rc.left + m_rc.bottom - m_rc.top) + 2;
    int64_t we = m_xf.we[0] < 0 ? -m_xf.we[0] : m_xf.we[0], ve = m_xf.ve[0] < 0 ? -m_xf.ve[0] : m_xf.ve[0];
    int64_t w = nWidth < 0 ? -int64_t(nWidth) : nWidth;
    // w * ve / we is the pen's width in device pixels along x, under the mapping in force when the
    // pen is created. Widths within the limit are passed on unchanged.
    if (w * ve / we <= nMax)
        return nWidth;
    // Turns the limit back into logical units: 302 pixels at a window to viewport ratio of 4 to 1
    // allow 1208. The result is at least 1 and no more than the width asked for.
    return int(std::max<int64_t>(1, std::min<int64_t>(w, nMax * we / ve)));
}

// Whether points land within the 28 bits of device space GDI draws in; drawings reaching further
// are skipped, as their coordinates could not be worked with.
bool Player::Fits(const POINT* pts, size_t n) const
{
    constexpr int64_t kLimit = int64_t(1) << 27;
    for (size_t k = 0; k < n; ++k) {
        int64_t v[2] = {pts[k].x, pts[k].y};
        for (int i = 0; i < 2; ++i) {
            // The same logical-to-device step GDI takes, in 64 bits. The difference is below 2^32
            // and the extent below 2^30, so the product cannot overflow. At 1 to 4, logical 400
            // with both origins 0 lands on 100.
            int64_t d = (v[i] - m_xf.wo[i]) * m_xf.ve[i] / m_xf.we[i] + m_xf.vo[i];
            if (d < -kLimit || d > kLimit)
                return false;
        }
    }
    return true;
}

// A Windows metafile's window is mapped onto the target rect; its own mapping mode and viewport
// records are ignored, as the conversion into an anisotropic picture does.
void Player::ApplyWmfMapping()
{
    // Only the window origin and extent of m_map count here. A metafile that sets its window to
    // 1000 x 500 fills the target rect whatever the rect's size.
    const int64_t wo[2] = {m_map.ptWinOrg.x, m_map.ptWinOrg.y}, we[2] = {m_map.szWinExt.cx, m_map.szWinExt.cy};
    const int64_t vo[2] = {m_rc.left, m_rc.top}, ve[2] = {m_rc.right - m_rc.left, m_rc.bottom - m_rc.top};
    SetMapping(wo, we, vo, ve);
}


// Checks a packed DIB inside a record (header at offBmi, pixels at offBits) and gives pointers
// to both when the pixels cover every row the header claims; else NULL.
void Player::DibToDevice(const BYTE* pRec, size_t cb, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                         uint32_t cbBits, const BITMAPINFO** ppbmi, const void** ppBits)
{
    *ppbmi = nullptr;
    *ppBits = nullptr;
    // Offsets and sizes are compared by subtraction from cb after each offset has been checked
    // against it. Adding two 32-bit values from the record could wrap and pass.
    if (cbBmi < sizeof(BITMAPINFOHEADER) || offBmi > cb || cb - offBmi < cbBmi || offBits > cb || cb - offBits < cbBits)
        return;
    const BYTE* pHead = pRec + offBmi;
    uint32_t cbHead = DibHeaderSize(pHead, cbBmi);
    int32_t cx = GetL(pHead + 4), cy = GetL(pHead + 8);
    uint16_t nBpp = Get16(pHead + 14);
    // A negative height marks a top-down DIB and is allowed. INT32_MIN is refused because it has
    // no positive int, and SetDib later takes the absolute value.
    if (!cbHead || cx <= 0 || cy == 0 || cy == INT32_MIN)
        return;
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, or 30 bytes, and take 32.
    // In 64 bits the product with the row count below cannot wrap, even for the largest width and
    // height.
    uint64_t nStride = ((uint64_t(cx) * nBpp + 31) / 32) * 4;
    if (nStride * uint64_t(cy < 0 ? -int64_t(cy) : cy) > cbBits)
        return;
    // The colour table must follow the header: copy both into one aligned block.
    m_dib.assign(pHead, pHead + cbHead);
    // The block is read through a BITMAPINFO pointer, which has room for one colour, so a 40-byte
    // header without a table is filled up with zeros. The pixels are not copied and stay in the
    // record.
    m_dib.resize(std::max<size_t>(m_dib.size(), sizeof(BITMAPINFO)));
    *ppbmi = reinterpret_cast<const BITMAPINFO*>(m_dib.data());
    *ppBits = pRec + offBits;
}

void Player::SetDib(int x, int y, int cx, int cy, int xSrc, int ySrc, UINT nStart, UINT nLines,
                    const BITMAPINFO* pbmi, const void* pv)
{
    // A null pbmi means DibToDevice refused the DIB. Only the destination corner goes through the
    // mapping, since the extents are counted in pixels.
    if (!pbmi || !Fits(x, y))
        return;
    UINT cyDib = UINT(std::abs(pbmi->bmiHeader.biHeight));
    // The band must lie inside the DIB: of 20 rows, a start of 15 leaves at most 5 lines. Testing
    // the start first keeps the subtraction from wrapping.
    if (nStart > cyDib || nLines > cyDib - nStart)
        return;
    // The extents are passed as unsigned numbers, so a negative one is raised to 0; it would
    // otherwise turn into a huge size.
    SetDIBitsToDevice(m_hdc, x, y, DWORD(std::max(0, cx)), DWORD(std::max(0, cy)), xSrc, ySrc, nStart, nLines, pv, pbmi,
                      DIB_RGB_COLORS);
}

void Player::StretchDib(int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                        const BITMAPINFO* pbmi, const void* pv, DWORD dwRop)
{
    // Both corners are checked, as a negative extent mirrors the picture and puts the far corner
    // left of or above the first. The sums cannot overflow because the callers pass values held to
    // 28 bits or read from 16.
    if (pbmi && Fits(x, y, x + cx, y + cy))
        StretchDIBits(m_hdc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, pv, pbmi, DIB_RGB_COLORS, dwRop);
}

constexpr DWORD kEmrPolygon = 3, kEmrPolyline = 4, kEmrSetWindowExt = 9, kEmrSetWindowOrg = 10,
    kEmrSetViewportExt = 11, kEmrSetViewportOrg = 12, kEmrSetMapMode = 17, kEmrSetBkMode = 18,
    kEmrSetPolyFillMode = 19, kEmrSetRop2 = 20, kEmrSetStretchBltMode = 21, kEmrSetTextAlign = 22,
    kEmrSetTextColor = 24, kEmrSetBkColor = 25, kEmrMoveTo = 27, kEmrSaveDC = 33, kEmrRestoreDC = 34,
    kEmrSelectObject = 37, kEmrCreatePen = 38, kEmrCreateBrush = 39, kEmrDeleteObject = 40,
    kEmrEllipse = 42, kEmrRectangle = 43, kEmrRoundRect = 44, kEmrLineTo = 54, kEmrSetDIBitsToDevice = 80,
    kEmrStretchDIBits = 81, kEmrCreateFont = 82, kEmrExtTextOutA = 83, kEmrExtTextOutW = 84,
    kEmrPolygon16 = 86, kEmrPolyline16 = 87;

// Sets the frame mapping, then walks the records from the start, so each one acts on the state
// left by those before it. Playback ends at the end-of-file record, at a damaged record or where
// the data runs out. The header is itself a record and falls through to the default case.
void Player::PlayEmf(const EnhMetafile& mf)
{
    const ENHMETAHEADER& h = mf.header;
    // The frame (0.01 mm) in reference pixels; the bounds stand in for a missing frame.
    RECT rcFrame = {h.rclBounds.left, h.rclBounds.top, h.rclBounds.right + 1, h.rclBounds.bottom + 1};
    if (h.szlMillimeters.cx > 0 && h.szlMillimeters.cy > 0 && h.rclFrame.right > h.rclFrame.left &&
        h.rclFrame.bottom > h.rclFrame.top) {
        // With a reference device 1280 pixels and 320 mm wide, a frame edge at 8000 (80 mm) gives
        // 8000 * 1280 / 32000 = 320 pixels. The product is made in 64 bits and clamped before it
        // is cut to int.
        auto px = [](int64_t v, int64_t dev, int64_t mm) { return int(Clamp(v * dev / (mm * 100))); };
        rcFrame = {px(h.rclFrame.left, h.szlDevice.cx, h.szlMillimeters.cx), px(h.rclFrame.top, h.szlDevice.cy, h.szlMillimeters.cy),
                   px(h.rclFrame.right, h.szlDevice.cx, h.szlMillimeters.cx), px(h.rclFrame.bottom, h.szlDevice.cy, h.szlMillimeters.cy)};
    }
    // The frame must be stored before ApplyEmfMapping, which reads it. It does not change again
    // during playback.
    m_rcFrame = rcFrame;
    ApplyEmfMapping();

    const BYTE* pb = mf.bytes.data();
    size_t cbAll = mf.bytes.size(), pos = 0;
    std::vector<POINT> pts;
    std::string text;
    // A record starts with its type and its size, 4 bytes each; fewer than 8 bytes left means
    // there is no further record.
    while (pos + 8 <= cbAll) {
        DWORD iType = Get32(pb + pos), nSize = Get32(pb + pos + 4);
        // The size counts its own 8-byte start. Asking for at least 8 makes the loop move forward
        // and keeps nSize - 8 from wrapping.
        if (nSize < 8 || nSize % 4 || nSize > cbAll - pos)
            return;   // damaged: stop
        const BYTE* r = pb + pos;
        const BYTE* d = r + 8;
        size_t cb = nSize - 8;   // parameter bytes
        // The position moves on before the record is played, so a break in any case below goes
        // straight to the next record.
        pos += nSize;
        // Each case asks for the parameter bytes it reads. A known record that is too short for
        // its fixed fields is skipped without ending playback.
        auto need = [&](size_t n) { return cb >= n; };
        switch (iType) {
        case EMR_EOF:
            return;
        case kEmrSetWindowExt: case kEmrSetWindowOrg: case kEmrSetViewportExt: case kEmrSetViewportOrg:
            if (need(8)) {
                LONG x = GetC(d), y = GetC(d + 4);
                // An extent with a zero in either direction is ignored and the earlier one stays
                // in force.
                if (iType == kEmrSetWindowExt && x && y) m_map.szWinExt = {x, y};
                if (iType == kEmrSetViewportExt && x && y) m_map.szViewExt = {x, y};
                if (iType == kEmrSetWindowOrg) m_map.ptWinOrg = {x, y};
                if (iType == kEmrSetViewportOrg) m_map.ptViewOrg = {x, y};
                ApplyEmfMapping();
            }
            break;
        case kEmrSetMapMode:
            // The mode is only noted in m_map. The DC itself stays anisotropic, with the
            // metafile's mode worked into the combined extents.
            if (need(4)) { m_map.nMode = int(Get32(d)); ApplyEmfMapping(); }
            break;
        case kEmrSetBkMode: if (need(4)) SetBkMode(m_hdc, int(Get32(d))); break;
        case kEmrSetPolyFillMode: if (need(4)) SetPolyFillMode(m_hdc, int(Get32(d))); break;
        case kEmrSetRop2: if (need(4)) SetROP2(m_hdc, int(Get32(d))); break;
        case kEmrSetStretchBltMode: if (need(4)) SetStretchBltMode(m_hdc, int(Get32(d))); break;
        case kEmrSetTextAlign: if (need(4)) SetTextAlign(m_hdc, Get32(d)); break;
        case kEmrSetTextColor: if (need(4)) SetTextColor(m_hdc, Get32(d) & 0x00FFFFFF); break;
        case kEmrSetBkColor: if (need(4)) SetBkColor(m_hdc, Get32(d) & 0x00FFFFFF); break;
        case kEmrMoveTo: if (need(8) && Fits(GetC(d), GetC(d + 4))) MoveToEx(m_hdc, GetC(d), GetC(d + 4), nullptr); break;
        case kEmrLineTo: if (need(8) && Fits(GetC(d), GetC(d + 4))) LineTo(m_hdc, GetC(d), GetC(d + 4)); break;
        case kEmrSaveDC: Save(); break;
        // The DC's mapping is worked out again from m_map after the restore, so that m_xf
        // describes what the DC uses.
        case kEmrRestoreDC: if (need(4)) { Restore(GetL(d)); ApplyEmfMapping(); } break;
        case kEmrSelectObject:
            if (need(4)) {
                // The top bit marks a stock object: 0x80000007 selects stock object 7, the black
                // pen. Other values are slots of the object table.
                DWORD i = Get32(d);
                if (i & ENHMETA_STOCK_OBJECT)
                    Select(GetStockObject(int(i & 0x7FFFFFFF)));
                else if (HGDIOBJ* p = Slot(i))
                    Select(*p);
            }
            break;
        case kEmrDeleteObject: if (need(4)) Delete(Get32(d)); break;
        case kEmrCreatePen:
            // The width is a point in the record; its x part at d + 8 is used, the y part at d +
            // 12 is passed over, and the colour follows at d + 16.
            if (need(20))
                Store(Get32(d), CreatePen(int(Get32(d + 4)), PenWidth(GetC(d + 8)), Get32(d + 16) & 0x00FFFFFF));
            break;
        case kEmrCreateBrush:
            if (need(16)) {
                // For a style PlainBrush refuses, the slot is left empty. Selecting it later does
                // nothing, and the DC keeps its current brush.
                Store(Get32(d), PlainBrush(Get32(d + 4), Get32(d + 8), Get32(d + 12)));
            }
            break;
        case kEmrCreateFont:
            // ihFont, then a wide-character LOGFONT (92 bytes).
            if (need(4 + 92)) {
                LOGFONTA lf = {};
                const BYTE* f = d + 4;
                lf.lfHeight = GetC(f); lf.lfWidth = GetC(f + 4); lf.lfEscapement = GetC(f + 8);
                lf.lfOrientation = GetC(f + 12); lf.lfWeight = GetC(f + 16);
                // The eight one-byte fields from lfItalic to lfPitchAndFamily have the same layout
                // in the wide and narrow structures, so they are copied in one go.
                std::memcpy(&lf.lfItalic, f + 20, 8);
                // The loop stops one short of the array, so the last byte keeps the zero from the
                // initialiser and the name is always terminated. Characters from 256 up become
                // '?'.
                for (int i = 0; i < LF_FACESIZE - 1; ++i) {
                    uint16_t c = Get16(f + 28 + 2 * i);
                    if (!c) break;
                    lf.lfFaceName[i] = c < 256 ? char(c) : '?';
                }
                Store(Get32(d), CreateFontIndirectA(&lf));
            }
            break;
        case kEmrRectangle: case kEmrEllipse: case kEmrRoundRect:
            if (need(16)) {
                int l = GetC(d), t = GetC(d + 4), rr = GetC(d + 8), b = GetC(d + 12);
                // The box is recorded as it was given to the call.
                if (!Fits(l, t, rr, b))
                    break;
                // The corner sizes of a rounded rectangle need 8 bytes more than the box, hence
                // the further test for that record alone.
                if (iType == kEmrRectangle) Rectangle(m_hdc, l, t, rr, b);
                else if (iType == kEmrEllipse) Ellipse(m_hdc, l, t, rr, b);
                else if (need(24)) RoundRect(m_hdc, l, t, rr, b, GetC(d + 16), GetC(d + 20));
            }
            break;
        case kEmrPolygon: case kEmrPolyline: case kEmrPolygon16: case kEmrPolyline16:
            if (need(20)) {
                bool b16 = iType == kEmrPolygon16 || iType == kEmrPolyline16;
                uint64_t n = Get32(d + 16), each = b16 ? 4 : 8;
                // Dividing the space left avoids multiplying an unchecked count. With 60 parameter
                // bytes, 40 remain for points: ten of 16 bits or five of 32. It also keeps the
                // resize below within the size of the record.
                if (n > (cb - 20) / each)
                    return;   // damaged: more points than the record holds
                pts.resize(n);
                for (size_t i = 0; i < n; ++i) {
                    const BYTE* q = d + 20 + i * each;
                    pts[i] = b16 ? POINT{GetS(q), GetS(q + 2)} : POINT{GetC(q), GetC(q + 4)};
                }
                if (!Fits(pts.data(), n))
                    break;
                if (iType == kEmrPolygon || iType == kEmrPolygon16) Polygon(m_hdc, pts.data(), int(n));
                else Polyline(m_hdc, pts.data(), int(n));
            }
            break;
        case kEmrExtTextOutA: case kEmrExtTextOutW:
            // bounds, graphics mode, two scales, then the text: reference, count, offset, options, rect, offDx.
            if (need(16 + 12 + 40)) {
                // The text block begins after 16 bytes of bounds, 4 of graphics mode and 8 of
                // scales.
                const BYTE* t = d + 28;
                int x = GetC(t), y = GetC(t + 4);
                uint64_t n = Get32(t + 8), off = Get32(t + 12);
                UINT uOptions = Get32(t + 16);
                RECT rc = {GetC(t + 20), GetC(t + 24), GetC(t + 28), GetC(t + 32)};
                size_t each = iType == kEmrExtTextOutW ? 2 : 1;
                // The text offset counts from the start of the record, so it is checked against
                // nSize and used with r rather than d. Text running past the record ends playback.
                if (off > nSize || n > (nSize - off) / each)
                    return;
                text.resize(n);
                for (size_t i = 0; i < n; ++i) {
                    uint16_t c = each == 2 ? Get16(r + off + 2 * i) : r[off + i];
                    text[i] = c < 256 ? char(c) : '?';
                }
                if (!Fits(x, y) || !Fits(rc.left, rc.top, rc.right, rc.bottom))
                    break;
                // Option bits other than opaque and clipped are dropped. The recorded spacing is
                // not passed on, so characters advance by the selected font's own widths.
                ExtTextOutA(m_hdc, x, y, uOptions & (ETO_OPAQUE | ETO_CLIPPED), &rc, text.data(), UINT(n), nullptr);
            }
            break;
        case kEmrSetDIBitsToDevice:
            // bounds, xDest, yDest, xSrc, ySrc, cx, cy, offBmi, cbBmi, offBits, cbBits, usage, start, lines.
            if (need(16 + 52)) {
                const BYTE* q = d + 16;
                const BITMAPINFO* pbmi;
                const void* pv;
                // The DIB offsets count from the start of the record, so r and nSize are passed
                // instead of d and cb.
                DibToDevice(r, nSize, Get32(q + 24), Get32(q + 28), Get32(q + 32), Get32(q + 36), &pbmi, &pv);
                SetDib(GetC(q), GetC(q + 4), GetC(q + 16), GetC(q + 20), GetC(q + 8), GetC(q + 12), Get32(q + 44),
                       Get32(q + 48), pbmi, pv);
            }
            break;
        case kEmrStretchDIBits:
            // bounds, xDest, yDest, xSrc, ySrc, cxSrc, cySrc, offBmi, cbBmi, offBits, cbBits, usage, rop, cxDest, cyDest.
            if (need(16 + 56)) {
                const BYTE* q = d + 16;
                const BITMAPINFO* pbmi;
                const void* pv;
                DibToDevice(r, nSize, Get32(q + 24), Get32(q + 28), Get32(q + 32), Get32(q + 36), &pbmi, &pv);
                // The record keeps the destination extents at its end, after the raster operation,
                // while the call wants them right after the destination corner.
                StretchDib(GetC(q), GetC(q + 4), GetC(q + 48), GetC(q + 52), GetC(q + 8), GetC(q + 12), GetC(q + 16),
                           GetC(q + 20), pbmi, pv, Get32(q + 44));
            }
            break;
        default:
            break;   // not supported: skipped
        }
    }
}


constexpr WORD kMetaEof = 0x0000, kMetaSaveDC = 0x001E, kMetaCreatePalette = 0x00F7, kMetaSetBkMode = 0x0102,
    kMetaSetRop2 = 0x0104, kMetaSetPolyFillMode = 0x0106, kMetaSetStretchBltMode = 0x0107,
    kMetaRestoreDC = 0x0127, kMetaSelectObject = 0x012D, kMetaSetTextAlign = 0x012E,
    kMetaDibCreatePatternBrush = 0x0142, kMetaDeleteObject = 0x01F0, kMetaCreatePatternBrush = 0x01F9,
    kMetaSetBkColor = 0x0201, kMetaSetTextColor = 0x0209, kMetaSetWindowOrg = 0x020B,
    kMetaSetWindowExt = 0x020C, kMetaLineTo = 0x0213, kMetaMoveTo = 0x0214, kMetaCreatePen = 0x02FA,
    kMetaCreateFont = 0x02FB, kMetaCreateBrush = 0x02FC, kMetaPolygon = 0x0324, kMetaPolyline = 0x0325,
    kMetaEllipse = 0x0418, kMetaRectangle = 0x041B, kMetaTextOut = 0x0521, kMetaRoundRect = 0x061C,
    kMetaCreateRegion = 0x06FF, kMetaExtTextOut = 0x0A32, kMetaSetDIBToDev = 0x0D33, kMetaStretchDIB = 0x0F43;

// Plays the Windows records in order, with the window mapped onto the target rect. It relies on
// SetWinMetaFileBits having checked that the 18-byte header is present.
void Player::PlayWmf(const EnhMetafile& mf)
{
    // Until a record sets the window extent, the window is as large as the target, so one logical
    // unit is one target pixel.
    m_map.szWinExt = {m_rc.right - m_rc.left, m_rc.bottom - m_rc.top};
    ApplyWmfMapping();
    const BYTE* pb = mf.bytes.data();
    // The header gives its length in words: 9 words put the first record at byte 18.
    size_t cbAll = mf.bytes.size(), pos = Get16(pb + 2) * size_t(2);
    std::vector<POINT> pts;
    while (pos + 6 <= cbAll) {
        // Sizes here are in 16-bit words. Doubling in 64 bits keeps a large count from wrapping to
        // a small one.
        uint64_t nSize = uint64_t(Get32(pb + pos)) * 2;
        WORD wFunc = Get16(pb + pos + 4);
        // The smallest record is 6 bytes: a 4-byte size and the 2-byte function number. The test
        // keeps the loop moving and cb from wrapping.
        if (nSize < 6 || nSize > cbAll - pos)
            return;   // damaged: stop
        const BYTE* r = pb + pos;
        const BYTE* d = r + 6;
        size_t cb = size_t(nSize) - 6;
        pos += size_t(nSize);
        auto need = [&](size_t n) { return cb >= n; };
        // Reads parameter word i with its sign. Each case has to ask need() for the bytes first,
        // as this does no checking itself.
        auto s16 = [&](size_t i) { return int(GetS(d + 2 * i)); };
        switch (wFunc) {
        case kMetaEof:
            return;
        case kMetaSetWindowOrg:
            // Parameters are stored last argument first, so word 0 is y and word 1 is x. The same
            // reversal runs through the drawing records below.
            if (need(4)) { m_map.ptWinOrg = {s16(1), s16(0)}; ApplyWmfMapping(); }
            break;
        case kMetaSetWindowExt:
            if (need(4) && s16(0) && s16(1)) { m_map.szWinExt = {s16(1), s16(0)}; ApplyWmfMapping(); }
            break;
        case kMetaSetBkMode: if (need(2)) SetBkMode(m_hdc, s16(0)); break;
        case kMetaSetRop2: if (need(2)) SetROP2(m_hdc, s16(0)); break;
        case kMetaSetPolyFillMode: if (need(2)) SetPolyFillMode(m_hdc, s16(0)); break;
        case kMetaSetStretchBltMode: if (need(2)) SetStretchBltMode(m_hdc, s16(0)); break;
        case kMetaSetTextAlign: if (need(2)) SetTextAlign(m_hdc, Get16(d)); break;
        case kMetaSetBkColor: if (need(4)) SetBkColor(m_hdc, Get32(d) & 0x00FFFFFF); break;
        case kMetaSetTextColor: if (need(4)) SetTextColor(m_hdc, Get32(d) & 0x00FFFFFF); break;
        case kMetaMoveTo: if (need(4) && Fits(s16(1), s16(0))) MoveToEx(m_hdc, s16(1), s16(0), nullptr); break;
        case kMetaLineTo: if (need(4) && Fits(s16(1), s16(0))) LineTo(m_hdc, s16(1), s16(0)); break;
        case kMetaSaveDC: Save(); break;
        case kMetaRestoreDC: if (need(2)) { Restore(s16(0)); ApplyWmfMapping(); } break;
        case kMetaSelectObject: if (need(2)) if (HGDIOBJ* p = Slot(Get16(d))) Select(*p); break;
        case kMetaDeleteObject: if (need(2)) Delete(Get16(d)); break;
        case kMetaCreatePen: case kMetaCreateBrush: case kMetaCreateFont:
        case kMetaCreatePalette: case kMetaCreatePatternBrush: case kMetaDibCreatePatternBrush: case kMetaCreateRegion: {
            // Every creation takes the lowest free slot, also those of objects not played.
            HGDIOBJ h = nullptr;
            if (wFunc == kMetaCreatePen && need(10))
                h = CreatePen(s16(0), PenWidth(s16(1)), Get32(d + 6) & 0x00FFFFFF);
            else if (wFunc == kMetaCreateBrush && need(8)) {
                // The colour starts at byte 2 of the parameters, which is not a multiple of 4;
                // Get32 copes with that.
                h = PlainBrush(Get16(d), Get32(d + 2), Get16(d + 6));
            } else if (wFunc == kMetaCreateFont && need(18)) {
                LOGFONTA lf = {};
                lf.lfHeight = s16(0); lf.lfWidth = s16(1); lf.lfEscapement = s16(2);
                lf.lfOrientation = s16(3); lf.lfWeight = s16(4);
                std::memcpy(&lf.lfItalic, d + 10, 8);
                // The name has no fixed length, so it ends at a zero, at the end of the record or
                // one short of the array, whichever comes first. The zeroed structure supplies the
                // terminator.
                for (size_t i = 0; i < LF_FACESIZE - 1 && 18 + i < cb && d[18 + i]; ++i)
                    lf.lfFaceName[i] = char(d[18 + i]);
                h = CreateFontIndirectA(&lf);
            } else {
                // A placeholder keeps the slot taken; a real object stands in so deletes balance.
                h = CreateSolidBrush(0);
            }
            int i = WmfFreeSlot();
            // With the table full the new object has no owner, so it is deleted here.
            if (i < 0) {
                if (h) DeleteObject(h);
            } else {
                // The slot was just found empty, so the handle can go in directly, without the
                // clean-up Store does.
                m_objects[size_t(i)] = h;
            }
            break;
        }
        case kMetaRectangle: case kMetaEllipse:
            // Words 0 to 3 hold bottom, right, top and left, and are passed in reverse to give the
            // call left, top, right and bottom.
            if (need(8) && Fits(s16(3), s16(2), s16(1), s16(0))) {
                if (wFunc == kMetaRectangle) Rectangle(m_hdc, s16(3), s16(2), s16(1), s16(0));
                else Ellipse(m_hdc, s16(3), s16(2), s16(1), s16(0));
            }
            break;
        case kMetaRoundRect:
            // Here the corner height and width take words 0 and 1, which moves the box up to words
            // 2 to 5.
            if (need(12) && Fits(s16(5), s16(4), s16(3), s16(2))) RoundRect(m_hdc, s16(5), s16(4), s16(3), s16(2), s16(1), s16(0));
            break;
        case kMetaPolygon: case kMetaPolyline:
            if (need(2)) {
                size_t n = Get16(d);
                // A point takes 4 bytes and the count 2. With 42 parameter bytes at most 10 points
                // fit; a larger count ends playback.
                if (n > (cb - 2) / 4)
                    return;
                pts.resize(n);
                for (size_t i = 0; i < n; ++i)
                    pts[i] = {s16(1 + 2 * i), s16(2 + 2 * i)};
                if (!Fits(pts.data(), n))
                    break;
                if (wFunc == kMetaPolygon) Polygon(m_hdc, pts.data(), int(n));
                else Polyline(m_hdc, pts.data(), int(n));
            }
            break;
        case kMetaTextOut:
            // count, the text padded to a word, y, x.
            if (need(2)) {
                // Text is padded to an even length: 5 characters take 6 bytes, so y is at byte 8
                // and x at byte 10 of the parameters. The call still gets 5.
                size_t n = Get16(d), padded = (n + 1) & ~size_t(1);
                if (cb < 2 + padded + 4)
                    return;
                const BYTE* q = d + 2 + padded;
                if (Fits(GetS(q + 2), GetS(q)))
                    TextOutA(m_hdc, GetS(q + 2), GetS(q), reinterpret_cast<const char*>(d + 2), int(n));
            }
            break;
        case kMetaExtTextOut:
            // y, x, count, options, [rect], text.
            if (need(8)) {
                size_t n = Get16(d + 4), off = 8;
                UINT uOptions = Get16(d + 6);
                RECT rc = {0, 0, 0, 0};
                if (uOptions & (ETO_OPAQUE | ETO_CLIPPED)) {
                    // The rectangle is present only with one of these two options, and it moves
                    // the text from byte 8 to byte 16. Checking its presence here also keeps cb -
                    // off below from wrapping.
                    if (!need(16)) return;
                    rc = {s16(4), s16(5), s16(6), s16(7)};
                    off = 16;
                }
                if (cb - off < n)
                    return;
                if (!Fits(s16(1), s16(0)) || !Fits(rc.left, rc.top, rc.right, rc.bottom))
                    break;
                ExtTextOutA(m_hdc, s16(1), s16(0), uOptions & (ETO_OPAQUE | ETO_CLIPPED), &rc,
                            reinterpret_cast<const char*>(d + off), UINT(n), nullptr);
            }
            break;
        case kMetaSetDIBToDev:
            // usage, lines, start, ySrc, xSrc, cy, cx, yDest, xDest, then the packed DIB.
            if (need(18 + sizeof(BITMAPINFOHEADER))) {
                const BITMAPINFO* pbmi;
                const void* pv;
                PackedDib(d + 18, cb - 18, &pbmi, &pv);
                // The start row, line count and extents are read as unsigned words, the
                // destination and source corners as signed ones.
                SetDib(s16(8), s16(7), Get16(d + 12), Get16(d + 10), s16(4), s16(3), Get16(d + 4), Get16(d + 2), pbmi, pv);
            }
            break;
        case kMetaStretchDIB:
            // rop, usage, cySrc, cxSrc, ySrc, xSrc, cyDest, cxDest, yDest, xDest, then the packed DIB.
            if (need(22 + sizeof(BITMAPINFOHEADER))) {
                const BITMAPINFO* pbmi;
                const void* pv;
                PackedDib(d + 22, cb - 22, &pbmi, &pv);
                // The raster operation fills words 0 and 1 and the usage word 2, so the source
                // extents start at word 3 and the destination corner ends at word 10.
                StretchDib(s16(10), s16(9), s16(8), s16(7), s16(6), s16(5), s16(4), s16(3), pbmi, pv, Get32(d));
            }
            break;
        default:
            break;   // not supported: skipped
        }
    }
}

}  // namespace

}  // namespace gdi

// ---- the Win32 calls --------------------------------------------------------------------------
using gdi::EnhMetafile;

// Makes a metafile object from the bytes of an enhanced metafile. The data is copied, and the
// caller frees the handle with DeleteEnhMetaFile.
HENHMETAFILE WINAPI SetEnhMetaFileBits(UINT nSize, const BYTE* pb)
{
    if (!pb || nSize < gdi::kEmfHeaderMin) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD nHead = gdi::Get32(pb + 4);
    // The signature sits at byte 40, inside the 88 bytes already known to be present. The header's
    // stated size is held to nSize, as the copy below reads up to that many bytes.
    if (gdi::Get32(pb) != EMR_HEADER || gdi::Get32(pb + 40) != ENHMETA_SIGNATURE || nHead < gdi::kEmfHeaderMin ||
        nHead % 4 || nHead > nSize) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto p = std::make_unique<EnhMetafile>();
    p->bytes.assign(pb, pb + nSize);
    // A header shorter than the structure leaves the later fields zero, and a longer one is cut to
    // the structure's size.
    std::memcpy(&p->header, pb, std::min<size_t>(nHead, sizeof(ENHMETAHEADER)));
    // The length actually passed replaces the one recorded in the data.
    p->header.nBytes = nSize;
    // The palette travels in the end-of-file record: count, offset from the record's start.
    size_t pos = 0;
    // Walks the records by the same size rules as PlayEmf. A damaged record ends the search with
    // no palette, but the metafile is still created.
    while (pos + 8 <= nSize) {
        DWORD iType = gdi::Get32(pb + pos), cb = gdi::Get32(pb + pos + 4);
        if (cb < 8 || cb % 4 || cb > nSize - pos)
            break;
        if (iType == EMR_EOF) {
            if (cb >= 20) {
                uint64_t n = gdi::Get32(pb + pos + 8), off = gdi::Get32(pb + pos + 12);
                // The offset is tested before it is subtracted. An end-of-file record of 28 bytes
                // with offset 16 has room for 3 entries; a count above that leaves the palette
                // empty.
                if (n && off <= cb && n <= (cb - off) / 4)
                    for (uint64_t i = 0; i < n; ++i) {
                        const BYTE* e = pb + pos + off + 4 * i;
                        p->palette.push_back({e[0], e[1], e[2], e[3]});
                    }
            }
            break;
        }
        pos += cb;
    }
    // Replaces the count in the header with the number of entries found, so that it agrees with
    // GetEnhMetaFilePaletteEntries.
    p->header.nPalEntries = DWORD(p->palette.size());
    return gdi::Add(std::move(p));
}

HENHMETAFILE WINAPI SetWinMetaFileBits(UINT nSize, const BYTE* lpMeta16Data, HDC hdcRef, const METAFILEPICT* lpMFP)
{
    if (!lpMeta16Data || nSize < gdi::kWmfHeader) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    WORD wType = gdi::Get16(lpMeta16Data), wHead = gdi::Get16(lpMeta16Data + 2);
    if ((wType != 1 && wType != 2) || wHead != gdi::kWmfHeader / 2) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto p = std::make_unique<EnhMetafile>();
    p->bWindows = true;
    p->bytes.assign(lpMeta16Data, lpMeta16Data + nSize);
    // A Windows metafile has no such header, so one is made up here to let GetEnhMetaFileHeader
    // answer in the same way for both kinds.
    ENHMETAHEADER& h = p->header;
    h.iType = EMR_HEADER;
    h.nSize = sizeof(ENHMETAHEADER);
    h.dSignature = ENHMETA_SIGNATURE;
    h.nVersion = 0x10000;
    h.nBytes = nSize;
    // One is added because handle 0 of an enhanced metafile is reserved. The sum is held to what a
    // WORD can store. Playback takes the uncorrected count from the bytes.
    h.nHandles = WORD(std::min<unsigned>(0xFFFF, gdi::Get16(lpMeta16Data + 10) + 1u));
    // Without a reference DC the screen stands in for it. That DC is released below, while one
    // passed by the caller is left alone.
    HDC hdc = hdcRef ? hdcRef : GetDC(nullptr);
    h.szlDevice = {GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES)};
    h.szlMillimeters = {GetDeviceCaps(hdc, HORZSIZE), GetDeviceCaps(hdc, VERTSIZE)};
    int nDpiX = GetDeviceCaps(hdc, LOGPIXELSX), nDpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    if (!hdcRef)
        ReleaseDC(nullptr, hdc);
    h.szlMicrometers = {h.szlMillimeters.cx * 1000, h.szlMillimeters.cy * 1000};
    // The picture's suggested size (0.01 mm) is the frame; without one the frame stays empty.
    if (lpMFP && lpMFP->xExt > 0 && lpMFP->yExt > 0) {
        h.rclFrame = {0, 0, lpMFP->xExt, lpMFP->yExt};
        // An inch is 2540 hundredths of a millimetre: an extent of 5080 at 96 dots per inch gives
        // 192 pixels. The product is made in 64 bits because a large extent times the resolution
        // can pass 32.
        h.rclBounds = {0, 0, LONG(int64_t(lpMFP->xExt) * nDpiX / 2540), LONG(int64_t(lpMFP->yExt) * nDpiY / 2540)};
    }
    return gdi::Add(std::move(p));
}

UINT WINAPI GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader)
{
    EnhMetafile* p = gdi::Find(hemf);
    if (!p)
        return 0;
    if (!lpEnhMetaHeader)
        return sizeof(ENHMETAHEADER);
    // A smaller buffer gets the leading part of the header, and the return value tells how many
    // bytes were written.
    UINT n = std::min<UINT>(nSize, sizeof(ENHMETAHEADER));
    std::memcpy(lpEnhMetaHeader, &p->header, n);
    return n;
}

UINT WINAPI GetEnhMetaFilePaletteEntries(HENHMETAFILE hemf, UINT nNumEntries, LPPALETTEENTRY lpPaletteEntries)
{
    // A bad handle gives GDI_ERROR rather than 0, since 0 is the proper answer for a metafile
    // without a palette.
    EnhMetafile* p = gdi::Find(hemf);
    if (!p)
        return GDI_ERROR;
    if (!lpPaletteEntries)
        return UINT(p->palette.size());
    UINT n = std::min<UINT>(nNumEntries, UINT(p->palette.size()));
    std::copy_n(p->palette.begin(), n, lpPaletteEntries);
    return n;
}

BOOL WINAPI PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect)
{
    EnhMetafile* p = gdi::Find(hmf);
    if (!p || !lprect)
        return FALSE;
    // The object count sizes the player's slot table. For a Windows metafile it is the word at
    // byte 10 of the header, without the extra handle added in SetWinMetaFileBits.
    size_t nObjects = p->bWindows ? gdi::Get16(p->bytes.data() + 10) : p->header.nHandles;
    // Building the player saves the DC, and leaving this function restores it and deletes the
    // metafile's objects, on each return below.
    gdi::Player player(hdc, *lprect, nObjects);
    if (!player.Ready())
        return FALSE;
    if (p->bWindows)
        player.PlayWmf(*p);
    else
        player.PlayEmf(*p);
    return TRUE;
}

BOOL WINAPI DeleteEnhMetaFile(HENHMETAFILE hmf)
{
    // The lookup checks the kind, so a handle to a pen or bitmap passed here is refused instead of
    // being destroyed.
    if (!gdi::Find(hmf))
        return FALSE;
    return gdi::Destroy(reinterpret_cast<HGDIOBJ>(hmf)) ? TRUE : FALSE;
}
