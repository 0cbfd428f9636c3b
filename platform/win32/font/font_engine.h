// font_engine.h - the platform's font engine: font resources (bitmap .FON and TrueType), face
// matching, realised fonts with their metrics, advance widths and glyph masks. The Win32 text
// calls and the GDI object table sit on top of it.
#pragma once
#include <windows.h>
#include "gdi/gdi_internal.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace font {

// A run of lit pixels on one row of a glyph, in cell coordinates: x from the pen position, y from
// the top of the character cell; x1 is exclusive.
using Span = gdi::GlyphSpan;

// A glyph as a 1-bit mask, kept both as packed rows (MSB = leftmost pixel) and as spans, so a
// drawer can fill whole runs instead of testing pixels.
struct Glyph {
    int left = 0;           // mask's left column from the pen position
    int top = 0;            // mask's top row from the top of the cell
    int width = 0;
    int height = 0;
    int stride = 0;         // bytes per mask row
    std::vector<uint8_t> bits;
    std::vector<Span> spans;
    bool Pixel(int x, int y) const   // mask coordinates
    {
        return (bits[size_t(y) * stride + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
};

class Face;

// A logical font realised on one face at one size: what an HFONT stands for. Immutable once
// made, except for the glyph cache that fills on first use; shared by equal requests.
class Font {
public:
    const LOGFONTA& LogFont() const { return m_lf; }
    const TEXTMETRICA& Metrics() const { return m_tm; }
    const char* FaceName() const { return m_strFace.c_str(); }
    bool IsTrueType() const { return m_bTrueType; }
    // Advance of a byte, exactly what text output moves the pen by.
    int Advance(BYTE by) const { return m_anAdvance[by]; }
    const int* Advances() const { return m_anAdvance; }
    // A glyph is made when first asked for: a program draws few of the 256 of most fonts it
    // makes, and a font of a huge size would make 256 huge masks.
    const Glyph& GlyphOf(BYTE by) const
    {
        const Glyph* p = m_apGlyph[by].load(std::memory_order_acquire);
        return p ? *p : MakeGlyph(by);
    }
    int TextWidth(const BYTE* pby, size_t n) const;
    // Underline and strike-out bars: rows from the cell top and thickness.
    int UnderlineTop() const { return m_nUnderlineTop; }
    int StrikeOutTop() const { return m_nStrikeTop; }
    int LineThickness() const { return m_nLineThickness; }
private:
    friend class Engine;
    friend size_t FontBytes(const Font& font);
    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
public:
    ~Font();
private:
    const Glyph& MakeGlyph(BYTE by) const;
    const Glyph& MakeTrueTypeGlyph(BYTE by) const;

    LOGFONTA m_lf {};
    TEXTMETRICA m_tm {};
    std::string m_strFace;
    bool m_bTrueType = false;
    int m_anAdvance[256] {};
    int m_nUnderlineTop = 0;
    int m_nStrikeTop = 0;
    int m_nLineThickness = 1;
    std::shared_ptr<Face> m_pFace;       // keeps the face alive past RemoveFontResource
    // Synthetic styles of the glyphs: a bitmap face's smeared and slanted, a TrueType face's
    // emboldened and obliqued.
    bool m_bBold = false;
    bool m_bItalic = false;
    // TrueType: the em in pixels and each byte's glyph in the face (kNoGlyph: none loads).
    static constexpr unsigned kNoGlyph = ~0u;
    int m_nEm = 0;
    unsigned m_anGlyphIndex[256] {};
    // Owned; null until made. A table of pointers: a font made and never drawn zeroes 2 KB,
    // not the 20 KB of 256 glyphs.
    mutable std::atomic<Glyph*> m_apGlyph[256] {};
    mutable std::mutex m_glyphLock;
};

// The process-wide font table.
class Engine {
public:
    static Engine& Get();

    // Adds every face of a font file (bitmap .FON/.FNT by content, else TrueType/OpenType);
    // the number of faces added, 0 when the file is none of these. A file added twice counts
    // twice and must be removed twice, as on Windows.
    int AddResource(const std::string& strHostPath);
    bool RemoveResource(const std::string& strHostPath);

    // Realises a logical font; never fails for a well-formed request (an unknown face falls back
    // to the default face, as Windows does).
    std::shared_ptr<Font> Realize(const LOGFONTA& lf);

    // Realised fonts are kept for the next equal request within this many bytes of glyphs,
    // the least recently asked for going first.
    static constexpr size_t kCacheBytes = size_t(32) << 20;
    size_t CachedBytes();

private:
    Engine();
    struct Impl;
    std::unique_ptr<Impl> m_p;
};

// The memory a realised font holds: its glyph masks and spans.
size_t FontBytes(const Font& font);

// Unicode of a byte in the code page a charset stands for (TrueType faces with a Unicode cmap).
uint32_t ByteToUnicode(BYTE byCharSet, BYTE by);
// The charset DEFAULT_CHARSET stands for: that of the ANSI code page.
BYTE CharSetOf(BYTE byCharSet);

} // namespace font
