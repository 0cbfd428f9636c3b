// printfonts.h - the library's printer fonts: TrueType faces 0-6 of the printer face table, with
// the glyph encoding through a symbol character map and the elongation at 253.
#pragma once

#include <string>

namespace chart { class Chart; }

namespace fontgen {

// Writes the seven files into dir; false with a message on stderr when it cannot.
bool WritePrinterFonts(const chart::Chart& chart, const std::string& dir);

} // namespace fontgen
