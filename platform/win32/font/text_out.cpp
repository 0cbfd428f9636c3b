// Text output: ExtTextOut and the calls built on it (TextOut, DrawText). Glyphs are
// drawn one by one from the realised font's masks at the font's own advances, in device units.
#include "font_calls.h"
#include "host_gdi.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace font {
namespace {

bool Intersect(RECT& a, const RECT& b)
{
    a.left = std::max(a.left, b.left);
    a.top = std::max(a.top, b.top);
    a.right = std::min(a.right, b.right);
    a.bottom = std::min(a.bottom, b.bottom);
    return a.left < a.right && a.top < a.bottom;
}

RECT DeviceRect(HDC hdc, const RECT& rc)
{
    POINT pt[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    LPtoDP(hdc, pt, 2);
    return RECT {std::min(pt[0].x, pt[1].x), std::min(pt[0].y, pt[1].y),
                 std::max(pt[0].x, pt[1].x), std::max(pt[0].y, pt[1].y)};
}

int ToDeviceX(const DcFont& dc, int n) { return dc.bScaled ? gdi::ScaleLengthToDeviceX(dc.hdc, n) : n; }
int ToLogicalX(const DcFont& dc, int n) { return dc.bScaled ? gdi::ScaleLengthToLogicalX(dc.hdc, n) : n; }
int ToLogicalY(const DcFont& dc, int n) { return dc.bScaled ? gdi::ScaleLengthToLogicalY(dc.hdc, n) : n; }

// Paints a glyph, cutting its mask when it crosses the clip rectangle.
void PaintGlyph(const gdi::GlyphPainter& painter, const Glyph& g, int x, int y, const RECT* prcClip)
{
    if (g.width == 0 || g.height == 0)
        return;
    RECT rc = {x, y, x + g.width, y + g.height};
    if (!prcClip || (rc.left >= prcClip->left && rc.top >= prcClip->top &&
                     rc.right <= prcClip->right && rc.bottom <= prcClip->bottom)) {
        // Spans count from the pen position and the cell top.
        const RECT rcBox = {g.left, g.top, g.left + g.width, g.top + g.height};
        painter.Spans(x - g.left, y - g.top, g.spans.data(), int(g.spans.size()), rcBox);
        return;
    }
    if (!Intersect(rc, *prcClip))
        return;
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top, nStride = (cx + 7) / 8;
    std::vector<BYTE> bits(size_t(nStride) * cy, 0);
    for (int r = 0; r < cy; r++)
        for (int c = 0; c < cx; c++)
            if (g.Pixel(rc.left - x + c, rc.top - y + r))
                bits[size_t(r) * nStride + c / 8] |= BYTE(0x80 >> (c % 8));
    painter.Glyph(rc.left, rc.top, cx, cy, bits.data(), nStride);
}

} // namespace

// The pen's move across a run: the given steps, or the font's advances.
int RunWidth(const Font& font, const BYTE* pby, int n, const int* pnAdvance)
{
    int nWidth = 0;
    if (pnAdvance)
        for (int i = 0; i < n; i++)
            nWidth += pnAdvance[i];
    else
        for (int i = 0; i < n; i++)
            nWidth += font.Advance(pby[i]);
    return nWidth;
}

// Draws bytes with their cell top-left at (x, yTop) in device units; pnAdvance gives the pen
// moves (the font's advances when null).
void PaintRun(const gdi::GlyphPainter& painter, const DcFont& dc, int x, int yTop, const BYTE* pby,
             int n, const int* pnAdvance, const RECT* prcClip)
{
    const Font& font = *dc.pFont;
    const TEXTMETRICA& tm = font.Metrics();
    const LOGFONTA& lf = font.LogFont();
    // The run's width matters only to what is painted across it.
    int nWidth = 0;
    if (n > 0 && (dc.state.nBkMode == OPAQUE || lf.lfUnderline || lf.lfStrikeOut))
        nWidth = RunWidth(font, pby, n, pnAdvance);
    if (dc.state.nBkMode == OPAQUE && n > 0) {
        RECT rc = {std::min(x, x + nWidth), yTop, std::max(x, x + nWidth), yTop + tm.tmHeight};
        if (!prcClip || Intersect(rc, *prcClip))
            painter.Opaque(rc);
    }
    int nPen = x;
    for (int i = 0; i < n; i++) {
        const Glyph& g = font.GlyphOf(pby[i]);
        // Copies of one glyph a pixel apart (a justified line's stretch, drawn as one glyph a
        // pixel) paint as their union: one glyph with every run widened.
        int nStep = pnAdvance ? pnAdvance[i] : font.Advance(pby[i]), j = i;
        if (pnAdvance && (nStep == 1 || nStep == -1))
            while (j + 1 < n && pby[j + 1] == pby[i] && pnAdvance[j] == nStep)
                j++;
        int nLeft = std::min(nPen, nPen + (j - i) * nStep);
        const RECT rc = {nLeft + g.left, yTop + g.top, nLeft + g.left + g.width + (j - i),
                         yTop + g.top + g.height};
        if (!prcClip || (rc.left >= prcClip->left && rc.top >= prcClip->top
                         && rc.right <= prcClip->right && rc.bottom <= prcClip->bottom)) {
            if (g.width > 0 && g.height > 0) {
                const RECT rcBox = {g.left, g.top, g.left + g.width, g.top + g.height};
                painter.Spans(nLeft, yTop, g.spans.data(), int(g.spans.size()), rcBox, j - i);
            }
            nPen += (j - i) * nStep + (j > i ? pnAdvance[j] : nStep);
            i = j;
            continue;
        }
        // Cut by the clip rectangle: one copy at a time.
        PaintGlyph(painter, g, nPen + g.left, yTop + g.top, prcClip);
        nPen += nStep;
    }
    for (int nTop : {lf.lfUnderline ? font.UnderlineTop() : -1, lf.lfStrikeOut ? font.StrikeOutTop() : -1}) {
        if (nTop < 0 || n == 0)
            continue;
        RECT rc = {std::min(x, x + nWidth), yTop + nTop, std::max(x, x + nWidth),
                   yTop + nTop + font.LineThickness()};
        if (!prcClip || Intersect(rc, *prcClip))
            painter.Fill(rc, dc.state.crText);
    }
}

} // namespace font

using font::DcFont;

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                        UINT c, const INT* lpDx)
{
    DcFont dc;
    if (!font::GetDcFont(hdc, &dc))
        return FALSE;
    if (c > 0 && !lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::GlyphPainter painter(hdc);
    if (!painter.IsValid())
        return FALSE;
    const BYTE* pby = reinterpret_cast<const BYTE*>(lpString);
    const int n = int(c);
    const TEXTMETRICA& tm = dc.pFont->Metrics();

    // Pen moves in device units; lpDx is in logical ones, the same where nothing scales.
    int anLocal[256];
    std::vector<int> vBig;
    const int* pnAdvance = dc.bScaled ? nullptr : lpDx;
    if (dc.bScaled) {
        int* pn = n <= 256 ? anLocal : (vBig.resize(size_t(n)), vBig.data());
        for (int i = 0; i < n; i++)
            pn[i] = lpDx ? font::ToDeviceX(dc, lpDx[i]) : dc.pFont->Advance(pby[i]);
        pnAdvance = pn;
    }
    const UINT uAlign = dc.state.uAlign;
    // The width places the text only when it is not aligned by its left edge, and moves the
    // current position; a plain left-aligned call never needs it.
    int nWidth = 0, nLogWidth = 0;
    if ((uAlign & (TA_CENTER | TA_UPDATECP)) != 0) {
        nWidth = font::RunWidth(*dc.pFont, pby, n, pnAdvance);
        if (lpDx)
            for (int i = 0; i < n; i++)
                nLogWidth += lpDx[i];
        else
            nLogWidth = font::ToLogicalX(dc, nWidth);
    }

    POINT pt = {x, y};
    if (uAlign & TA_UPDATECP)
        GetCurrentPositionEx(hdc, &pt);
    POINT ptDev = pt;
    LPtoDP(hdc, &ptDev, 1);
    int xLeft = ptDev.x;
    switch (uAlign & TA_CENTER) {
    case TA_RIGHT: xLeft -= nWidth; break;
    case TA_CENTER: xLeft -= nWidth / 2; break;
    }
    int yTop = ptDev.y;
    switch (uAlign & TA_BASELINE) {
    case TA_BASELINE: yTop -= tm.tmAscent; break;
    case TA_BOTTOM: yTop -= tm.tmHeight; break;
    }

    if (host::TextLogOn()) {
        host::TextRecord rec;
        rec.hdc = hdc;
        rec.x = pt.x;
        rec.y = pt.y;
        rec.xDev = xLeft;
        rec.yDev = yTop;
        rec.text.assign(reinterpret_cast<const char*>(pby), size_t(n));
        rec.face = dc.pFont->FaceName();
        rec.nHeight = tm.tmHeight;
        rec.crText = dc.state.crText;
        host::LogText(rec);
    }

    RECT rcDev = {0, 0, 0, 0};
    const bool bRect = lprect && (options & (ETO_OPAQUE | ETO_CLIPPED));
    if (bRect) {
        rcDev = font::DeviceRect(hdc, *lprect);
        if ((options & ETO_OPAQUE) && rcDev.left < rcDev.right && rcDev.top < rcDev.bottom)
            painter.Opaque(rcDev);
    }
    const RECT* prcClip = bRect && (options & ETO_CLIPPED) ? &rcDev : nullptr;
    if (!prcClip || (rcDev.left < rcDev.right && rcDev.top < rcDev.bottom))
        font::PaintRun(painter, dc, xLeft, yTop, pby, n, pnAdvance, prcClip);

    if (uAlign & TA_UPDATECP) {
        switch (uAlign & TA_CENTER) {
        case TA_LEFT: pt.x += nLogWidth; break;
        case TA_RIGHT: pt.x -= nLogWidth; break;
        }
        MoveToEx(hdc, pt.x, pt.y, nullptr);
    }
    return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (c < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, UINT(c), nullptr);
}

// ---- DrawText --------------------------------------------------------------------------------
namespace {

struct TextLine {
    std::string text;       // as displayed: prefixes resolved, ellipsis added
    int nUnderline = -1;    // index of the prefixed character, -1 for none
    int nWidth = 0;
};

class Layout {
public:
    Layout(const DcFont& dc, UINT uFormat, int nTabWidth) : m_dc(dc), m_uFormat(uFormat), m_nTab(nTabWidth) {}

    // Width of displayed text, tabs expanded from the line start.
    int Measure(const std::string& s, size_t n) const
    {
        int x = 0;
        for (size_t i = 0; i < n && i < s.size(); i++) {
            if (s[i] == '\t' && (m_uFormat & DT_EXPANDTABS))
                x = m_nTab > 0 ? (x / m_nTab + 1) * m_nTab : x;
            else
                x += m_dc.pFont->Advance(BYTE(s[i]));
        }
        return x;
    }
    int Measure(const std::string& s) const { return Measure(s, s.size()); }

    // One paragraph (no hard breaks) with its prefixes resolved.
    TextLine Resolve(const char* p, int n) const
    {
        TextLine line;
        for (int i = 0; i < n; i++) {
            if (p[i] == '&' && !(m_uFormat & DT_NOPREFIX)) {
                if (i + 1 < n && p[i + 1] == '&') {
                    line.text += '&';
                    i++;
                    continue;
                }
                if (i + 1 < n) {
                    if (!(m_uFormat & DT_HIDEPREFIX))
                        line.nUnderline = int(line.text.size());
                    continue;
                }
            }
            line.text += p[i];
        }
        return line;
    }

    // Cuts a paragraph into lines no wider than nAvail at blanks; a word wider than the line
    // stays whole unless DT_EDITCONTROL.
    void Wrap(const TextLine& para, int nAvail, std::vector<TextLine>& out) const
    {
        const std::string& s = para.text;
        size_t start = 0;
        while (true) {
            if (Measure(s.substr(start)) <= nAvail || start >= s.size()) {
                Push(para, start, s.size(), out);
                return;
            }
            size_t nBreak = std::string::npos;
            for (size_t i = start; i < s.size(); i++) {
                if (s[i] == ' ' && i > start) {
                    if (Measure(s.substr(start, i - start)) > nAvail && nBreak != std::string::npos)
                        break;
                    nBreak = i;
                }
            }
            // An edit control breaks a word wider than the line after the characters that fit
            // (at least one); elsewhere the word stays whole.
            const size_t nEnd = nBreak == std::string::npos ? s.size() : nBreak;
            if ((m_uFormat & DT_EDITCONTROL) && Measure(s.substr(start, nEnd - start)) > nAvail) {
                size_t k = 1;
                while (start + k < nEnd && Measure(s.substr(start, k + 1)) <= nAvail)
                    k++;
                nBreak = start + k;
            } else if (nBreak == std::string::npos) {
                Push(para, start, s.size(), out);
                return;
            }
            Push(para, start, nBreak, out);
            start = nBreak;
            while (start < s.size() && s[start] == ' ')
                start++;
            if (start >= s.size())
                return;
        }
    }

    void Ellipsize(TextLine& line, int nAvail) const
    {
        if (line.nWidth <= nAvail)
            return;
        static const std::string kDots = "...";
        size_t k = line.text.size();
        while (k > 0 && Measure(line.text, k) + Measure(kDots) > nAvail)
            k--;
        line.text = line.text.substr(0, k) + kDots;
        if (line.nUnderline >= int(k))
            line.nUnderline = -1;
        line.nWidth = Measure(line.text);
    }

private:
    void Push(const TextLine& para, size_t a, size_t b, std::vector<TextLine>& out) const
    {
        TextLine line;
        line.text = para.text.substr(a, b - a);
        while (!line.text.empty() && line.text.back() == ' ' && a + line.text.size() < para.text.size())
            line.text.pop_back();
        if (para.nUnderline >= int(a) && para.nUnderline < int(b))
            line.nUnderline = para.nUnderline - int(a);
        line.nWidth = Measure(line.text);
        out.push_back(line);
    }

    const DcFont& m_dc;
    UINT m_uFormat;
    int m_nTab;
};

} // namespace

int WINAPI DrawTextExA(HDC hdc, LPSTR lpchText, int cchText, LPRECT lprc, UINT format,
                       LPDRAWTEXTPARAMS lpdtp)
{
    DcFont dc;
    if (!lprc || !font::GetDcFont(hdc, &dc))
        return 0;
    // A count of 0 draws and measures nothing, the rectangle stays; an empty text (a count of -1
    // on "" or NULL) is one empty line: it measures one line high.
    if (!lpchText && cchText > 0)
        return 0;
    if (lpdtp && lpdtp->cbSize != sizeof(DRAWTEXTPARAMS))
        return 0;
    if (cchText == 0)
        return 0;
    if (cchText < 0)
        cchText = lpchText ? int(strlen(lpchText)) : 0;
    const bool bEmpty = cchText == 0;
    const TEXTMETRICA& tm = dc.pFont->Metrics();

    int nTabChars = 8;
    // DT_TABSTOP reads the count from the byte of the flags above it, which keep their own
    // meaning too (DT_CALCRECT among them).
    if (format & DT_TABSTOP) {
        nTabChars = (format >> 8) & 0xFF;
    } else if (lpdtp && lpdtp->iTabLength > 0) {
        nTabChars = lpdtp->iTabLength;   // DT_TABSTOP's own count wins over it
    }
    const int nLeftMargin = lpdtp ? std::abs(font::ToDeviceX(dc, lpdtp->iLeftMargin)) : 0;
    const int nRightMargin = lpdtp ? std::abs(font::ToDeviceX(dc, lpdtp->iRightMargin)) : 0;
    const int nLineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);

    RECT rc = font::DeviceRect(hdc, *lprc);
    const int nAvail = rc.right - rc.left - nLeftMargin - nRightMargin;
    Layout layout(dc, format, nTabChars * tm.tmAveCharWidth);

    // Lines: hard breaks at CR LF, CR or LF unless single-line; then word wrapping.
    std::vector<TextLine> lines;
    const char* p = lpchText;
    int i = 0;
    while (i < cchText || (i == 0 && cchText == 0)) {
        int j = i;
        if (!(format & DT_SINGLELINE))
            while (j < cchText && p[j] != '\r' && p[j] != '\n')
                j++;
        else
            j = cchText;
        TextLine para = layout.Resolve(p + i, j - i);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            layout.Wrap(para, nAvail, lines);
        else {
            para.nWidth = layout.Measure(para.text);
            lines.push_back(para);
        }
        if (j >= cchText)
            break;
        if (p[j] == '\r' && j + 1 < cchText && p[j + 1] == '\n')
            j++;
        i = j + 1;
        if (i >= cchText)
            break;   // a final line break starts no new line
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (TextLine& line : lines)
            layout.Ellipsize(line, nAvail);

    // An edit control shows no partly visible last line; the first is always shown.
    if ((format & DT_EDITCONTROL) && !(format & (DT_CALCRECT | DT_SINGLELINE)) && nLineHeight > 0) {
        size_t nFit = size_t(std::max(1, (rc.bottom - rc.top) / nLineHeight));
        if (lines.size() > nFit)
            lines.resize(nFit);
    }
    int yTop = rc.top;
    const int nTextHeight = int(lines.size()) * nLineHeight;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            yTop = rc.top + (rc.bottom - rc.top - nLineHeight) / 2;
        else if (format & DT_BOTTOM)
            yTop = rc.bottom - nLineHeight;
    }
    if (lpdtp)
        lpdtp->uiLengthDrawn = UINT(cchText);

    if (format & DT_CALCRECT) {
        int nMax = 0;
        for (const TextLine& line : lines)
            nMax = std::max(nMax, line.nWidth);
        // Several lines of an empty text give an empty rectangle, one line its height.
        int nHeight = bEmpty ? 0 : nTextHeight;
        int nSignY = font::ToLogicalY(dc, 1) < 0 ? -1 : 1;
        lprc->right = lprc->left + font::ToLogicalX(dc, nMax + nLeftMargin + nRightMargin);
        if (format & DT_SINGLELINE) {
            // A single line ends where its bottom would be drawn, the centring or bottom offset
            // included, as the rectangle was given (its bottom may be above its top): the
            // rectangle's bottom moves there and the answer is its distance from the top, 1 where
            // that is the top itself. An empty text is one line at the top.
            POINT ptEdges[2] = {{lprc->left, lprc->top}, {lprc->left, lprc->bottom}};
            LPtoDP(hdc, ptEdges, 2);
            const int cyGiven = ptEdges[1].y - ptEdges[0].y;
            int nOffset = bEmpty ? 0
                        : (format & DT_VCENTER) ? (cyGiven - nLineHeight) / 2
                        : (format & DT_BOTTOM) ? cyGiven - nLineHeight : 0;
            int nBottom = nOffset + nLineHeight;
            lprc->bottom = lprc->top + font::ToLogicalY(dc, nBottom);
            return nBottom ? std::abs(font::ToLogicalY(dc, nBottom)) : 1;
        }
        lprc->bottom = lprc->top + nSignY * std::abs(font::ToLogicalY(dc, nHeight));
        return std::abs(font::ToLogicalY(dc, bEmpty ? nLineHeight : nHeight));
    }
    if (bEmpty)
        return std::abs(font::ToLogicalY(dc, nLineHeight));

    gdi::GlyphPainter painter(hdc);
    if (!painter.IsValid())
        return 0;
    const RECT* prcClip = (format & DT_NOCLIP) ? nullptr : &rc;
    int y = yTop;
    for (const TextLine& line : lines) {
        int x = rc.left + nLeftMargin;
        if (format & DT_CENTER)
            x += (nAvail - line.nWidth) / 2;
        else if (format & DT_RIGHT)
            x = rc.right - nRightMargin - line.nWidth;
        if (!(format & DT_PREFIXONLY)) {
            // Runs between tabs, each at its tab stop.
            size_t a = 0;
            while (a <= line.text.size()) {
                size_t b = (format & DT_EXPANDTABS) ? line.text.find('\t', a) : std::string::npos;
                if (b == std::string::npos)
                    b = line.text.size();
                int xRun = x + layout.Measure(line.text, a);
                font::PaintRun(painter, dc, xRun, y, reinterpret_cast<const BYTE*>(line.text.data()) + a,
                               int(b - a), nullptr, prcClip);
                a = b + 1;
            }
        }
        if (line.nUnderline >= 0) {
            int xChar = x + layout.Measure(line.text, size_t(line.nUnderline));
            RECT rcLine = {xChar, y + tm.tmAscent + 1,
                           xChar + dc.pFont->Advance(BYTE(line.text[size_t(line.nUnderline)])),
                           y + tm.tmAscent + 2};
            if (!prcClip || font::Intersect(rcLine, *prcClip))
                painter.Fill(rcLine, dc.state.crText);
        }
        y += nLineHeight;
    }
    return std::abs(font::ToLogicalY(dc, (format & DT_SINGLELINE) ? (yTop - rc.top) + nLineHeight : nTextHeight));
}

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    // Without DT_MODIFYSTRING the text is only read.
    return DrawTextExA(hdc, const_cast<LPSTR>(lpchText), cchText, lprc, format & ~DT_MODIFYSTRING, nullptr);
}
