// unitext.h - the installer's Unicode texts in the library's encodings: Unicode to code page 1256
// by the encoding chart, then through the converter object (code 1 to the text encoding, code 52
// to the glyph encoding), and the way back for checking.
#pragma once

#include <cstdint>
#include <string>

namespace chart { class Chart; }

namespace setupdata {

// The chart every conversion here reads; Load must succeed before anything else is called.
bool LoadChart(const std::string& strPath, std::string* pErrors);
const chart::Chart& Chart();

// UTF-8 to code points and back.
std::u32string FromUtf8(const std::string& str);
std::string ToUtf8(const std::u32string& str);

// The one spelling the glyph encoding can hold: the Arabic yeh and the alef maksura are drawn
// with the yeh's glyphs, so texts are written with the yeh (U+06CC) from the start.
std::u32string Canonical(const std::u32string& str);

// Code page 1256 bytes of a text; a character the chart does not hold is an error.
bool ToCp1256(const std::u32string& str, std::string* pOut, std::string* pError);
std::u32string FromCp1256(const std::string& str);

// A right-to-left text of language 0 or 1 in the glyph encoding, reading order (the order the
// view and the paragraph-indexed files keep). Digits take the language's forms.
bool ToGlyphs(const std::string& strUtf8, int nLang, std::string* pOut, std::string* pError);
// The same bytes in display order: the first glyph drawn at the left comes first.
std::string Reversed(std::string str);

// Back from reading-order glyphs to Unicode (code 77, then code 38).
std::u32string FromGlyphs(const std::string& strGlyphs);

} // namespace setupdata
