// The two font tables of the library, face by face, and the Debian fonts each face is drawn from.
#include "faces.h"

#include <cstdio>

namespace fontgen {

namespace {

// The English faces keep the widths of the faces they stand for: Liberation's faces have the
// advance widths of Arial, Times New Roman and Courier New, and Wine's bitmap "MS Sans Serif" is
// the screen face itself at the cell heights it has (13, 16 and 20).
const char* const kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// Bold ink has to come from a bold file such as this one. A family's bBold flag only sets the
// weight in the font header to 700 instead of 400 and is not passed to the renderer, so a bold row
// naming a regular file would be labelled bold but look regular.
const char* const kSansBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
// DrawFont slants an italic family only when the renderer does not report its font as italic.
// Naming a file with true italics therefore keeps MakeCell from shearing glyphs that already lean;
// the row's overhangs then only widen the cell and set the ink in by overhang A.
const char* const kSansItalic = "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf";
const char* const kSansBoldItalic = "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf";
// The text of the path matters as well as the file. DrawFont searches it for "Serif", case
// included, and writes pitch and family 0x11 on a match and 0x21 for the other proportional faces,
// so a new path without that word changes the font header.
const char* const kSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
const char* const kSerifBold = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf";
const char* const kSerifItalic = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf";
const char* const kSerifBoldItalic = "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf";
// "Mono" in the path is tested before "Serif" and gives pitch and family 0x30. The low bit is
// clear there, so WriteFnt marks the font DFF_FIXED; the Courier rows depend on that word being in
// the path.
const char* const kMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
const char* const kMonoBold = "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf";
const char* const kMonoItalic = "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf";
const char* const kMonoBoldItalic = "/usr/share/fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf";
// This file goes into pszBitmap and its pixels are copied, not rendered. Rows whose cell height
// matches none of its faces are drawn from the family's outline font, with the width scaled by
// BitmapWidthRatio so that the sizes keep the same proportions. If no face can be read from the
// file, BitmapFace throws and main ends with exit code 1.
const char* const kScreenSans = "/usr/share/wine/fonts/sserife.fon";
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The italic right-to-left rows name upright files such as this one, and MakeCell slants the
// glyphs when the renderer does not report italics. The top row moves by overhang B and the bottom
// row stays: with 35 rows and an overhang of 6, row 0 moves (6 * 34 + 17) / 34 = 6 pixels and row
// 34 moves 17 / 34 = 0.
const char* const kNaskh = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
const char* const kNaskhBold = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf";
// main keeps one Renderer per path, so the families naming this constant share one, and DrawFont
// sets its size again for each font.
const char* const kSansArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
const char* const kSansArabicBold = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";
const char* const kKufi = "/usr/share/fonts/truetype/noto/NotoKufiArabic-Regular.ttf";
// Hollow rows also start from solid bold glyphs. MakeCell clears a pixel only when its four
// neighbours are all inked, so a stroke one or two pixels wide stays solid and it takes three to
// open up.
const char* const kKufiBold = "/usr/share/fonts/truetype/noto/NotoKufiArabic-Bold.ttf";

using L = Layout;

// A font's number is nFirst plus the position of its size, so each nFirst is the previous one plus
// that family's count of sizes: Zelk Naske 2 starts at 0 with nine sizes, Zelk Badr 2 at 9. Adding
// or removing a size shifts the later numbers of that table. main splits the diacritic data by
// number (0-60, 61-69) and writes its records in table order without a number in them. Families of
// equal language and group share one font file even when apart, as Zelk Naske 2 and Zelk Quran2 2
// do in group 0.
std::vector<Family> Build()
{
    // { ascent, height, overhang A, overhang B }
    return {
        // English table (language 2)
        { 2, 0, "4L MS Sans Serif", 0, { { 11, 13, 0, 0 }, { 13, 16, 0, 0 }, { 16, 20, 0, 0 }, { 19, 24, 0, 0 },
          { 23, 29, 0, 0 }, { 29, 37, 0, 0 } }, L::Ascii, kSans, false, false, false, kScreenSans },
        { 2, 6, "MS Serif", 1, { { 11, 13, 0, 0 }, { 13, 16, 0, 0 }, { 15, 19, 0, 0 }, { 16, 21, 0, 0 },
          { 21, 27, 0, 0 }, { 27, 35, 0, 0 } }, L::Ascii, kSerif, false, false, false },
        { 2, 12, "Zelk Arial", 2, { { 8, 10, 0, 0 }, { 11, 14, 0, 0 }, { 15, 18, 0, 0 }, { 18, 22, 0, 0 },
          { 23, 27, 0, 0 }, { 25, 32, 0, 0 }, { 30, 37, 0, 0 }, { 34, 43, 0, 0 } }, L::Ascii, kSans, false, false, false },
        { 2, 20, "Zelk Arial Bold", 2, { { 8, 10, 0, 0 }, { 11, 14, 0, 0 }, { 15, 18, 0, 0 }, { 18, 22, 0, 0 },
          { 23, 27, 0, 0 }, { 25, 32, 0, 0 }, { 30, 37, 0, 0 }, { 34, 43, 0, 0 } }, L::Ascii, kSansBold, true, false, false },
        { 2, 28, "Zelk Arial Italic", 2, { { 10, 12, 1, 2 }, { 13, 16, 2, 2 }, { 16, 20, 2, 3 }, { 20, 25, 2, 3 } },
          L::Ascii, kSansItalic, false, true, false },
        { 2, 32, "Zelk Arial Bold Italic", 2, { { 8, 10, 1, 1 }, { 10, 12, 1, 2 }, { 13, 16, 2, 2 }, { 16, 20, 2, 2 },
          { 20, 25, 2, 3 } }, L::Ascii, kSansBoldItalic, true, true, false },
        { 2, 37, "Zelk Times", 3, { { 8, 10, 0, 0 }, { 11, 14, 0, 0 }, { 14, 17, 0, 0 }, { 18, 22, 0, 0 },
          { 22, 27, 0, 0 }, { 25, 31, 0, 0 }, { 30, 37, 0, 0 }, { 34, 42, 0, 0 } }, L::Ascii, kSerif, false, false, false },
        { 2, 45, "Zelk Times Bold", 3, { { 8, 10, 0, 0 }, { 11, 14, 0, 0 }, { 14, 17, 0, 0 }, { 18, 22, 0, 0 },
          { 21, 26, 0, 0 }, { 25, 31, 0, 0 }, { 29, 36, 0, 0 }, { 34, 42, 0, 0 } }, L::Ascii, kSerifBold, true, false, false },
        { 2, 53, "Zelk Times Italic", 3, { { 9, 11, 2, 2 }, { 13, 16, 2, 3 }, { 16, 20, 3, 4 }, { 20, 25, 4, 5 },
          { 23, 28, 5, 5 } }, L::Ascii, kSerifItalic, false, true, false },
        { 2, 58, "Zelk Times Bold Italic", 3, { { 8, 10, 1, 2 }, { 10, 12, 2, 2 }, { 13, 16, 2, 3 }, { 16, 20, 3, 3 },
          { 20, 25, 3, 4 }, { 22, 27, 4, 4 } }, L::Ascii, kSerifBoldItalic, true, true, false },
        { 2, 64, "Zelk Courier", 4, { { 7, 10, 0, 0 }, { 9, 12, 0, 0 }, { 11, 15, 0, 0 }, { 14, 19, 0, 0 },
          { 18, 25, 0, 0 } }, L::Ascii, kMono, false, false, false },
        { 2, 69, "Zelk Courier Bold", 4, { { 7, 9, 0, 0 }, { 8, 11, 0, 0 }, { 10, 14, 0, 0 }, { 13, 18, 0, 0 },
          { 17, 23, 0, 0 } }, L::Ascii, kMonoBold, true, false, false },
        { 2, 74, "Zelk Courier Italic", 4, { { 10, 14, 0, 1 }, { 12, 17, 1, 1 }, { 16, 22, 1, 1 }, { 19, 26, 1, 2 } },
          L::Ascii, kMonoItalic, false, true, false },
        { 2, 78, "Zelk Courier Bold Italic", 4, { { 9, 12, 1, 1 }, { 12, 16, 1, 2 }, { 15, 20, 1, 2 }, { 18, 25, 1, 3 } },
          L::Ascii, kMonoBoldItalic, true, true, false },

        // Right-to-left table (languages 0 and 1)
        { 0, 0, "Zelk Naske 2", 0, { { 13, 18, 0, 0 }, { 16, 22, 0, 0 }, { 17, 26, 0, 0 }, { 20, 30, 0, 0 },
          { 20, 32, 0, 0 }, { 21, 33, 0, 0 }, { 25, 38, 0, 0 }, { 27, 43, 0, 0 }, { 32, 50, 0, 0 } },
          L::Text, kNaskh, false, false, false },
        { 0, 9, "Zelk Badr 2", 1, { { 14, 20, 0, 0 }, { 18, 25, 0, 0 }, { 26, 36, 0, 0 } }, L::Text, kNaskh, false, false, false },
        { 0, 12, "Zelk Badr Bold 2", 1, { { 18, 31, 0, 0 }, { 23, 39, 0, 0 }, { 29, 49, 0, 0 } }, L::Text, kNaskhBold, true, false, false },
        { 0, 15, "Zelk Badr Italic 2", 1, { { 18, 25, 0, 5 }, { 25, 35, 0, 6 } }, L::Text, kNaskh, false, true, false },
        { 0, 17, "Zelk Akhbar MT 2", 1, { { 15, 24, 0, 0 }, { 17, 27, 0, 0 }, { 19, 30, 0, 0 }, { 21, 33, 0, 0 } },
          L::Text, kSansArabic, false, false, false },
        { 0, 21, "Zelk Akhbar MT Italic 2", 1, { { 15, 24, 0, 4 }, { 17, 27, 0, 5 }, { 21, 33, 0, 7 } },
          L::Text, kSansArabic, false, true, false },
        { 0, 24, "Zelk Mudir MT 2", 2, { { 19, 29, 0, 0 }, { 24, 37, 0, 0 } }, L::Text, kKufi, false, false, false },
        { 0, 26, "Zelk Yagut 2", 2, { { 14, 24, 0, 0 }, { 18, 31, 0, 0 }, { 22, 38, 0, 0 } }, L::Text, kNaskh, false, false, false },
        { 0, 29, "Zelk Yagut Italic 2", 2, { { 14, 24, 0, 4 }, { 18, 31, 0, 5 }, { 22, 38, 0, 6 } }, L::Text, kNaskh, false, true, false },
        { 0, 32, "Zelk Titr 2", 2, { { 18, 27, 0, 0 }, { 24, 36, 0, 0 } }, L::Text, kKufiBold, true, false, false },
        { 0, 34, "Zelk Traffic Bold 2", 2, { { 28, 39, 0, 0 } }, L::Text, kSansArabicBold, true, false, false },
        { 0, 35, "Zelk Traffic Bold Italic 2", 2, { { 28, 39, 0, 10 } }, L::Text, kSansArabicBold, true, true, false },
        { 0, 36, "Zelk Mitra Italic 2", 2, { { 19, 29, 0, 5 } }, L::Text, kNaskh, false, true, false },
        { 0, 37, "Zelk Nasim 2", 3, { { 9, 13, 2, 0 }, { 12, 18, 2, 0 }, { 18, 27, 3, 0 } }, L::Text, kSansArabic, false, false, false },
        { 0, 40, "Zelk Tholoth Rounded 2", 3, { { 17, 25, 2, 1 }, { 21, 31, 3, 1 }, { 30, 44, 4, 2 } },
          L::Text, kNaskhBold, true, false, false },
        { 0, 43, "Zelk Andalus 2", 3, { { 15, 23, 0, 0 }, { 20, 30, 0, 0 }, { 24, 36, 0, 0 } }, L::Text, kSansArabic, false, false, false },
        { 0, 46, "Zelk Hijaz 2", 3, { { 15, 22, 0, 3 }, { 21, 31, 0, 4 } }, L::Text, kNaskh, false, true, false },
        { 0, 48, "Zelk Qusem 2", 3, { { 13, 19, 0, 0 }, { 17, 26, 0, 0 } }, L::Text, kKufi, false, false, false },
        { 0, 50, "Zelk Sahifa Outline 2", 3, { { 19, 30, 6, 0 }, { 26, 40, 9, 0 } }, L::Text, kNaskhBold, true, false, true },
        { 0, 52, "Zelk SKR HEAD2 2", 3, { { 15, 22, 0, 0 }, { 21, 30, 0, 0 }, { 26, 38, 0, 0 } }, L::Text, kKufiBold, true, false, false },
        { 0, 55, "Zelk SKR HEAD2 Hollow 2", 3, { { 22, 32, 0, 0 }, { 27, 39, 0, 0 } }, L::Text, kKufiBold, true, false, true },
        { 0, 57, "Zelk SKR HEAD2 Outlined 2", 3, { { 28, 40, 1, 2 } }, L::Text, kKufiBold, true, false, true },
        { 0, 58, "Zelk Public Koufi 2", 3, { { 13, 20, 0, 0 } }, L::Text, kKufi, false, false, false },
        { 0, 59, "Zelk ITC 2", 3, { { 21, 33, 5, 6 }, { 25, 41, 7, 7 } }, L::Text, kSansArabicBold, true, false, false },
        { 0, 61, "Zelk Quran2 2", 0, { { 9, 15, 0, 0 }, { 12, 21, 0, 0 }, { 17, 26, 0, 0 }, { 18, 30, 0, 0 },
          { 20, 32, 0, 0 }, { 21, 33, 0, 0 }, { 25, 38, 0, 0 }, { 27, 43, 0, 0 }, { 32, 50, 0, 0 } },
          L::Quran, kNaskh, false, false, false },
        { 0, 70, "Zelk Edit Small 2", 12, { { 12, 22, 0, 0 } }, L::Text, kSansArabic, false, false, false },
        { 0, 71, "Zelk Editor Naske 2", 12, { { 17, 28, 0, 0 }, { 21, 33, 0, 0 }, { 22, 37, 0, 0 }, { 27, 43, 0, 0 } },
          L::Editor, kNaskh, false, false, false },
        { 0, 75, "Zelk Editor Titr 2", 12, { { 21, 34, 0, 0 }, { 25, 41, 0, 0 } }, L::Editor, kKufiBold, true, false, false },
        { 0, 77, "Zelk Editor Naske Truncate 2", 12, { { 12, 20, 0, 0 }, { 25, 25, 0, 0 }, { 26, 27, 0, 0 }, { 19, 32, 0, 0 } },
          L::Editor, kNaskh, false, false, false },
        { 0, 81, "Zelk Editor Titr Truncate 2", 12, { { 15, 25, 0, 0 }, { 18, 29, 0, 0 } }, L::Editor, kKufiBold, true, false, false },
        // Height 0 lets GDI choose: the file holds one size with the row's ascent.
        { 0, 83, "Zelk Keyboard", 13, { { 15, 0, 0, 0 } }, L::Text, kSansArabic, false, false, false },
        { 0, 84, "Zelk Edit 1Line", 14, { { 12, 18, 0, 0 }, { 14, 22, 0, 0 }, { 16, 25, 0, 0 }, { 17, 26, 0, 0 }, { 18, 27, 0, 0 } },
          L::Text, kSansArabic, false, false, false },
        { 0, 89, "Zelk Static", 14, { { 12, 18, 0, 0 } }, L::Text, kSansArabic, false, false, false },
        { 0, 90, "Zelk Hint 2", 15, { { 11, 16, 0, 0 }, { 11, 17, 0, 0 } }, L::Text, kSansArabic, false, false, false },
        { 0, 92, "Zelk Hint Bold 2", 15, { { 10, 15, 0, 0 }, { 13, 17, 0, 0 } }, L::Text, kSansArabicBold, true, false, false },
        { 0, 94, "Zelk Menu", 11, { { 11, 16, 0, 0 } }, L::Text, kSansArabic, false, false, false },
        { 0, 95, "Zelk Symbol 2", 4, { { 16, 22, 0, 0 } }, L::Text, kDejaVuSans, false, false, false },
    };
}

// Formats one or two ints. A format with a single conversion leaves b unused, which printf allows;
// conversions of any other type than int (or %c, which takes an int) would not match the
// arguments.
std::string Format(const char* fmt, int a, int b = 0)
{
    char sz[64];
    // snprintf cuts the text to 63 characters and still ends it with a zero, so the conversion to
    // std::string below has an end to find.
    std::snprintf(sz, sizeof sz, fmt, a, b);
    return sz;
}

} // namespace

// Each Drawn keeps a pointer to its Family, so the vector has to stay in place and unchanged until
// the program ends. The static const object behind this reference ensures that.
const std::vector<Family>& Families()
{
    static const std::vector<Family> families = Build();
    return families;
}

// Groups count from 0 and file names from 1: group 0 gives 0102XX01.Fon and group 4 gives
// 0102XX05.Fon. The XX is literal text.
std::string EnglishFontFile(int nGroup) { return Format("0102XX%02d.Fon", nGroup + 1); }

// The variant becomes one character, so it has to be 0 to 9. Variant 1 of group 3 gives
// 1100XX04.Fon; main writes the same bytes for variants 0 and 1, and faces.tsv lists the name of
// variant 0.
std::string RtlFontFile(int nVariant, int nGroup) { return Format("%c100XX%02d.Fon", '0' + nVariant, nGroup + 1); }

// The installer keeps the fonts under numbered names. Its table gives English group 11 the file
// 300 and no file to English group 4, which has no group 11: file 300 holds group 4.
std::string InstallerFontFile(int nLang, int nGroup)
{
    // Stays -1 for a group without an installer file, such as right-to-left group 4.
    int n = -1;
    // The ranges join without overlap: English groups 0-4 take 296-300, right-to-left groups 0-3
    // take 301-304 and groups 11-15 take 305-309. main uses 310 and 311 for the diacritic data, so
    // a further font group cannot simply continue the count. Any language but 2 counts as
    // right-to-left.
    if (nLang == 2 && nGroup >= 0 && nGroup <= 4)
        n = 296 + nGroup;
    else if (nLang != 2 && nGroup >= 0 && nGroup <= 3)
        n = 301 + nGroup;
    else if (nLang != 2 && nGroup >= 11 && nGroup <= 15)
        n = 305 + nGroup - 11;
    // The number is padded to five digits, so 296 gives Er00296.cdf. main tests for the empty
    // string and then writes the group under the library's names alone.
    return n < 0 ? std::string() : Format("Er%05d.cdf", n);
}

} // namespace fontgen
