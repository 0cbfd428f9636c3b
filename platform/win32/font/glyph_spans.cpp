// Text's fast path into GDI surfaces: glyphs as precomputed runs, so a visible glyph costs one
// fill per run rather than a test per pixel.
#include "gdi/gdi_core.h"
#include "gdi/gdi_internal.h"

namespace gdi {

void GlyphPainter::Spans(int x, int y, const GlyphSpan* pSpans, int nSpans, const RECT& rcBox, int nWiden) const
{
    if (!m_pSurface || nSpans <= 0)
        return;
    x += m_ptOrigin.x;
    y += m_ptOrigin.y;
    const RECT rcGlyph = {x + rcBox.left, y + rcBox.top, x + rcBox.right + nWiden, y + rcBox.bottom};
    Surface& s = *m_pSurface;
    const bool b32 = s.fmt == Format::Rgb32;
    for (int k = 0; k < m_nClip; ++k) {
        const RECT& rc = m_prcClip[k];
        if (rc.top >= rcGlyph.bottom)
            break;
        if (rc.bottom <= rcGlyph.top || rc.right <= rcGlyph.left || rc.left >= rcGlyph.right)
            continue;
        if (b32 && rcGlyph.left >= rc.left && rcGlyph.right <= rc.right && rcGlyph.top >= rc.top &&
            rcGlyph.bottom <= rc.bottom) {
            // Clip rectangles do not overlap: this one holds the whole glyph.
            for (int i = 0; i < nSpans; ++i) {
                uint32_t* pd = s.Row32(y + pSpans[i].y) + x;
                for (int c = pSpans[i].x0, cEnd = pSpans[i].x1 + nWiden; c < cEnd; ++c)
                    pd[c] = m_uText;
            }
            return;
        }
        for (int i = 0; i < nSpans; ++i) {
            int yy = y + pSpans[i].y;
            if (yy < rc.top || yy >= rc.bottom)
                continue;
            int x0 = std::max<int>(x + pSpans[i].x0, rc.left);
            int x1 = std::min<int>(x + pSpans[i].x1 + nWiden, rc.right);
            if (x0 >= x1)
                continue;
            if (b32) {
                uint32_t* pd = s.Row32(yy);
                for (int c = x0; c < x1; ++c)
                    pd[c] = m_uText;
            } else {
                s.pDrv->pfnFillRow(s, x0, yy, x1 - x0, m_uText);
            }
        }
    }
}

} // namespace gdi
