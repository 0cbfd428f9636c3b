// The font table and realised fonts. Bitmap faces come from FNT resources; TrueType faces are
// rendered by FreeType in monochrome, since text is never antialiased here.
#include "font_engine.h"
#include "fnt_file.h"
#include "../kernel/files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <sys/stat.h>

namespace font {

// One face instance the matcher can pick: one FNT resource, or one TrueType face of a file.
class Face {
public:
    std::string strName;
    std::string strPath;
    bool bTrueType = false;
    BYTE byCharSet = ANSI_CHARSET;
    int nWeight = FW_NORMAL;
    bool bItalic = false;
    FntFace fnt;                          // bitmap faces
    std::shared_ptr<std::vector<uint8_t>> pFile;   // TrueType: the file, FreeType reads it in place
    FT_Face ft = nullptr;
    // FreeType's face holds one size and one loaded glyph at a time: the fonts realised on it
    // take this while they set their size and make a glyph.
    mutable std::mutex ftLock;
    bool bSymbol = false;                 // has a symbol cmap: byte b is U+F000+b
    int nAddition = 0;                    // which AddFontResource brought it

    ~Face()
    {
        if (ft)
            FT_Done_Face(ft);
    }
};

namespace {

// How TrueType glyphs are loaded, for their advances and for their masks alike: hinted for
// monochrome, never from an embedded bitmap.
const FT_Int32 kTrueTypeLoad = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP;

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(tolower(BYTE(c)));
    return s;
}

bool FileExists(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadFile(const std::string& strPath, std::vector<uint8_t>& data)
{
    std::ifstream in(strPath, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // In one read: a byte at a time took a fifth of a program's start.
    std::streamoff nSize = in.tellg();
    if (nSize < 0)
        return false;
    data.resize(size_t(nSize));
    in.seekg(0);
    return nSize == 0 || bool(in.read(reinterpret_cast<char*>(data.data()), nSize));
}

// A file viewed for reading: only the pages read are brought in, nothing is copied. The view
// holds the file as a mapped file is held (it cannot be emptied or deleted through the platform),
// and a cut by another program leaves zeros where the data went.
class MappedFile {
public:
    explicit MappedFile(const std::string& strPath) { m_p = static_cast<const uint8_t*>(zelk::ViewHostFile(strPath, &m_n)); }
    ~MappedFile()
    {
        if (m_p)
            UnmapViewOfFile(m_p);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const uint8_t* Data() const { return m_p; }
    size_t Size() const { return m_n; }

private:
    const uint8_t* m_p = nullptr;
    size_t m_n = 0;
};

// Fonts that stand for the system faces when nothing else provides them, with the family each
// file holds, so that a face asked for by name loads its own files only (a name the table does
// not know loads them all). Files missing on the machine are skipped.
struct SystemFile {
    const char* pszPath;
    const char* pszFamily;
};
const SystemFile kSystemFiles[] = {
    {"/usr/share/wine/fonts/vgasys.fon", "System"},
    {"/usr/share/wine/fonts/sserife.fon", "MS Sans Serif"},
    {"/usr/share/wine/fonts/coure.fon", "Courier"},
    {"/usr/share/wine/fonts/smalle.fon", "Small Fonts"},
    {"/usr/share/wine/fonts/vgafix.fon", "Fixedsys"},
    {"/usr/share/wine/fonts/tahoma.ttf", "Tahoma"},
    {"/usr/share/wine/fonts/tahomabd.ttf", "Tahoma"},
    {"/usr/share/wine/fonts/symbol.ttf", "Symbol"},
    {"/usr/share/wine/fonts/wingding.ttf", "Wingdings"},
    {"/usr/share/wine/fonts/marlett.ttf", "Marlett"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "Liberation Sans"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", "Liberation Sans"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf", "Liberation Sans"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf", "Liberation Sans"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", "Liberation Serif"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf", "Liberation Serif"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf", "Liberation Serif"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf", "Liberation Serif"},
    {"/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", "Liberation Mono"},
    {"/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf", "Liberation Mono"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf", "DejaVu Sans"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf", "DejaVu Sans"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "DejaVu Serif"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", "DejaVu Serif"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf", "DejaVu Serif"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf", "DejaVu Serif"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "DejaVu Sans Mono"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", "DejaVu Sans Mono"},
};

// Requested face -> faces tried in turn when no font of that name is present.
const char* const kSubstitutes[][3] = {
    {"Arial", "Liberation Sans", "DejaVu Sans"},
    {"Helvetica", "Liberation Sans", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
    {"Times", "Liberation Serif", "DejaVu Serif"},
    {"Tms Rmn", "Liberation Serif", "DejaVu Serif"},
    {"PrnTimes", "Liberation Serif", "DejaVu Serif"},   // the printer Times of the print markup's faces
    {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
    {"MS Shell Dlg", "MS Sans Serif", "DejaVu Sans"},
    {"MS Shell Dlg 2", "Tahoma", "DejaVu Sans"},
    {"Helv", "MS Sans Serif", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans", nullptr},
    {"Tahoma", "DejaVu Sans", nullptr},
    {"System", "DejaVu Sans", nullptr},
    {"Terminal", "Fixedsys", "DejaVu Sans Mono"},
    {"Fixedsys", "DejaVu Sans Mono", nullptr},
    {"Courier", "Liberation Mono", "DejaVu Sans Mono"},
    {"WingDing", "Wingdings", nullptr},
    {"Symbol", "DejaVu Sans", nullptr},
};
constexpr int kMaxHeight = 1024;   // pixels
const char* const kDefaultFaces[] = {"Liberation Sans", "DejaVu Sans", "MS Sans Serif", "System"};

// Spans of a packed 1-bit mask; the mask's position is added so spans are in cell coordinates.
void BuildSpans(Glyph& g)
{
    g.spans.clear();
    for (int y = 0; y < g.height; y++) {
        int x = 0;
        while (x < g.width) {
            while (x < g.width && !g.Pixel(x, y))
                x++;
            if (x >= g.width)
                break;
            int x0 = x;
            while (x < g.width && g.Pixel(x, y))
                x++;
            g.spans.push_back(Span {int16_t(g.top + y), int16_t(g.left + x0), int16_t(g.left + x)});
        }
    }
}

void SetBit(Glyph& g, int x, int y)
{
    g.bits[size_t(y) * g.stride + (x >> 3)] |= uint8_t(0x80 >> (x & 7));
}

FT_Library FreeType()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

} // namespace

struct Engine::Impl {
    std::mutex mutex;
    std::vector<std::shared_ptr<Face>> faces;   // added fonts, in order
    std::vector<std::shared_ptr<Face>> system;  // system faces, loaded on first need
    std::set<std::string> systemFilesLoaded;
    bool bSystemLoaded = false;
    // Realised fonts by their LOGFONT bytes, most recently asked for first, within a byte
    // bound: a font's glyphs at print sizes take megabytes, and a document of many sizes must
    // not keep them all. Fonts still selected or held by a handle live on past their eviction.
    struct Cached {
        std::string strKey;
        std::shared_ptr<Font> font;
        size_t cb;
    };
    std::list<Cached> lru;
    std::unordered_map<std::string, std::list<Cached>::iterator> cache;
    size_t cbCached = 0;

    void ClearCache()
    {
        cache.clear();
        lru.clear();
        cbCached = 0;
    }

    std::vector<std::shared_ptr<Face>> LoadFile(const std::string& strPath);
    void LoadSystem();
    void LoadSystemFile(const char* pszPath);
    std::vector<std::shared_ptr<Face>> Named(const std::string& strLower);
    std::shared_ptr<Font> Make(const LOGFONTA& lf);
    void MakeBitmap(Font& font, const Face& face, const LOGFONTA& lf);
    void MakeTrueType(Font& font, const Face& face, const LOGFONTA& lf);
};

std::vector<std::shared_ptr<Face>> Engine::Impl::LoadFile(const std::string& strPath)
{
    std::vector<std::shared_ptr<Face>> out;
    // Bitmap faces keep the file mapped and draw their glyphs from it: a start reads only the
    // pages of the glyphs it draws.
    std::vector<FntFace> aFnt;
    {
        auto pMap = std::make_shared<MappedFile>(strPath);
        if (pMap->Data())
            aFnt = ReadBitmapFontFile(pMap->Data(), pMap->Size(), pMap, zelk::ReadViewed);
    }
    for (FntFace& fnt : aFnt) {
        auto f = std::make_shared<Face>();
        f->strName = fnt.strFace;
        f->strPath = strPath;
        f->byCharSet = fnt.byCharSet;
        f->nWeight = fnt.wWeight ? fnt.wWeight : FW_NORMAL;
        f->bItalic = fnt.byItalic != 0;
        f->fnt = std::move(fnt);
        out.push_back(f);
    }
    if (!out.empty())
        return out;

    auto pData = std::make_shared<std::vector<uint8_t>>();
    if (!ReadFile(strPath, *pData) || pData->empty())
        return out;
    FT_Face probe = nullptr;
    if (FT_New_Memory_Face(FreeType(), pData->data(), FT_Long(pData->size()), -1, &probe))
        return out;
    FT_Long nFaces = probe->num_faces;
    FT_Done_Face(probe);
    for (FT_Long i = 0; i < nFaces; i++) {
        FT_Face ft = nullptr;
        if (FT_New_Memory_Face(FreeType(), pData->data(), FT_Long(pData->size()), i, &ft))
            continue;
        if (!FT_IS_SCALABLE(ft) || !ft->family_name) {
            FT_Done_Face(ft);
            continue;
        }
        auto f = std::make_shared<Face>();
        f->strName = ft->family_name;
        f->strPath = strPath;
        f->bTrueType = true;
        f->pFile = pData;
        f->ft = ft;
        f->bItalic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        f->nWeight = (ft->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
        if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)))
            if (os2->usWeightClass >= 100 && os2->usWeightClass <= 1000)
                f->nWeight = os2->usWeightClass;
        for (int c = 0; c < ft->num_charmaps; c++)
            if (ft->charmaps[c]->encoding == FT_ENCODING_MS_SYMBOL)
                f->bSymbol = true;
        f->byCharSet = f->bSymbol ? SYMBOL_CHARSET : ANSI_CHARSET;
        out.push_back(f);
    }
    return out;
}

void Engine::Impl::LoadSystemFile(const char* pszPath)
{
    if (!systemFilesLoaded.insert(pszPath).second || !FileExists(pszPath))
        return;
    for (auto& f : LoadFile(pszPath))
        system.push_back(f);
}

void Engine::Impl::LoadSystem()
{
    if (bSystemLoaded)
        return;
    bSystemLoaded = true;
    for (const SystemFile& file : kSystemFiles)
        LoadSystemFile(file.pszPath);
}

std::vector<std::shared_ptr<Face>> Engine::Impl::Named(const std::string& strLower)
{
    std::vector<std::shared_ptr<Face>> out;
    for (auto& f : faces)
        if (Lower(f->strName) == strLower)
            out.push_back(f);
    if (!out.empty())
        return out;
    // The family's own files first: opening every system face costs more than a program's start.
    for (const SystemFile& file : kSystemFiles)
        if (Lower(file.pszFamily) == strLower)
            LoadSystemFile(file.pszPath);
    for (int nPass = 0; nPass < 2 && out.empty(); nPass++) {
        if (nPass == 1)
            LoadSystem();
        for (auto& f : system)
            if (Lower(f->strName) == strLower)
                out.push_back(f);
    }
    return out;
}

namespace {

// Height rank of a bitmap size: exact first, then the nearest smaller, then the nearest larger.
int SizeRank(int nHave, int nWant)
{
    if (nHave == nWant)
        return 0;
    if (nHave < nWant)
        return 1 + (nWant - nHave);
    return 100000 + (nHave - nWant);
}

int BitmapHeightFor(const FntFace& f, LONG lfHeight)
{
    return lfHeight < 0 ? f.wPixHeight - f.wInternalLeading : f.wPixHeight;
}

} // namespace

std::shared_ptr<Font> Engine::Impl::Make(const LOGFONTA& lf)
{
    char szFace[LF_FACESIZE + 1] = {};
    memcpy(szFace, lf.lfFaceName, LF_FACESIZE);
    std::string strWant = Lower(szFace);
    std::string strShownFace;

    std::vector<std::shared_ptr<Face>> cands = strWant.empty() ? std::vector<std::shared_ptr<Face>>()
                                                                : Named(strWant);
    if (cands.empty() && !strWant.empty()) {
        std::vector<std::string> subs;
        for (auto& row : kSubstitutes)
            if (Lower(row[0]) == strWant)
                for (int i = 1; i < 3; i++)
                    if (row[i])
                        subs.push_back(row[i]);
        for (const std::string& s : subs) {
            cands = Named(Lower(s));
            if (!cands.empty())
                break;
        }
        // A face found through a substitute answers to the name asked for, as on Windows.
        if (!cands.empty())
            strShownFace = szFace;
    }
    for (const char* p : kDefaultFaces) {
        if (!cands.empty())
            break;
        cands = Named(Lower(p));
    }
    if (cands.empty())
        return nullptr;

    const int nWantWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    const bool bWantItalic = lf.lfItalic != 0;
    const BYTE byWantSet = lf.lfCharSet;
    // Heights beyond any screen or page are cut, so a wild LOGFONT cannot make 256 huge glyphs.
    int nWantHeight = std::max(-kMaxHeight, std::min(kMaxHeight, int(lf.lfHeight)));
    if (nWantHeight == 0) {
        // The face's default size: its smallest bitmap size, or 12-pixel em for outlines.
        int nMin = 0;
        for (auto& f : cands)
            if (!f->bTrueType && (nMin == 0 || f->fnt.wPixHeight < nMin))
                nMin = f->fnt.wPixHeight;
        nWantHeight = nMin ? nMin : -12;
    }
    const int nAbsHeight = nWantHeight < 0 ? -nWantHeight : nWantHeight;

    std::shared_ptr<Face> best;
    long long nBest = 0;
    for (auto& f : cands) {
        int nSet = f->byCharSet == byWantSet ? 0
                 : (byWantSet == DEFAULT_CHARSET && f->byCharSet == ANSI_CHARSET) ? 1
                 : (f->byCharSet == ANSI_CHARSET) ? 2 : 3;
        int nSize = f->bTrueType ? 0 : SizeRank(BitmapHeightFor(f->fnt, nWantHeight), nAbsHeight);
        int nStyle = (f->bItalic != bWantItalic ? 2000 : 0) + std::abs(f->nWeight - nWantWeight);
        long long nScore = (long long)nSet * 10000000000LL + (long long)nSize * 10000 + nStyle;
        if (!best || nScore < nBest) {
            best = f;
            nBest = nScore;
        }
    }

    std::shared_ptr<Font> font(new Font());
    font->m_lf = lf;
    font->m_pFace = best;
    font->m_strFace = strShownFace.empty() ? best->strName : strShownFace;
    LOGFONTA lfUse = lf;
    lfUse.lfHeight = nWantHeight;
    lfUse.lfWeight = nWantWeight;
    if (best->bTrueType) {
        MakeTrueType(*font, *best, lfUse);
    } else {
        MakeBitmap(*font, *best, lfUse);
    }
    return font;
}

void Engine::Impl::MakeBitmap(Font& font, const Face& face, const LOGFONTA& lf)
{
    const FntFace& f = face.fnt;
    // Synthetic bold smears each glyph one pixel right and widens its advance by that pixel;
    // synthetic italic slants rows by half a pixel per row, leaving the advance.
    const bool bBold = lf.lfWeight >= FW_SEMIBOLD && face.nWeight < FW_SEMIBOLD;
    const bool bItalic = lf.lfItalic && !face.bItalic;
    const int nH = f.wPixHeight;
    const int nSlant = bItalic ? (nH - 1) / 2 : 0;

    TEXTMETRICA& tm = font.m_tm;
    tm.tmHeight = nH;
    tm.tmAscent = f.wAscent;
    tm.tmDescent = nH - f.wAscent;
    tm.tmInternalLeading = f.wInternalLeading;
    tm.tmExternalLeading = f.wExternalLeading;
    tm.tmAveCharWidth = f.wAvgWidth + (bBold ? 1 : 0);
    tm.tmMaxCharWidth = f.wMaxWidth + (bBold ? 1 : 0);
    tm.tmWeight = bBold ? FW_BOLD : face.nWeight;
    tm.tmOverhang = nSlant;
    tm.tmDigitizedAspectX = f.wHorizRes;
    tm.tmDigitizedAspectY = f.wVertRes;
    tm.tmFirstChar = f.byFirstChar;
    tm.tmLastChar = f.byLastChar;
    tm.tmDefaultChar = BYTE(f.byFirstChar + f.byDefaultChar);
    tm.tmBreakChar = BYTE(f.byFirstChar + f.byBreakChar);
    tm.tmItalic = (bItalic || f.byItalic) ? 1 : 0;
    tm.tmUnderlined = (lf.lfUnderline || f.byUnderline) ? 1 : 0;
    tm.tmStruckOut = (lf.lfStrikeOut || f.byStrikeOut) ? 1 : 0;
    tm.tmPitchAndFamily = BYTE(f.byPitchAndFamily & ~(TMPF_TRUETYPE | TMPF_VECTOR | TMPF_DEVICE));
    tm.tmCharSet = f.byCharSet;

    font.m_nUnderlineTop = std::min(nH - 1, int(f.wAscent) + 1);
    font.m_nStrikeTop = f.wAscent - (f.wAscent - f.wInternalLeading) / 3;
    font.m_nLineThickness = 1;

    font.m_bBold = bBold;
    font.m_bItalic = bItalic;
    for (int b = 0; b < 256; b++)
        font.m_anAdvance[b] = f.aWidth[f.CodeOf(BYTE(b)) - f.byFirstChar] + (bBold ? 1 : 0);
}

Font::~Font()
{
    for (std::atomic<Glyph*>& p : m_apGlyph)
        delete p.load(std::memory_order_relaxed);
}

const Glyph& Font::MakeGlyph(BYTE by) const
{
    std::lock_guard<std::mutex> lock(m_glyphLock);
    if (const Glyph* pMade = m_apGlyph[by].load(std::memory_order_relaxed))
        return *pMade;
    if (m_bTrueType)
        return MakeTrueTypeGlyph(by);
    const FntFace& f = m_pFace->fnt;
    const int nH = f.wPixHeight;
    const int nSlant = m_bItalic ? (nH - 1) / 2 : 0;
    BYTE code = f.CodeOf(by);
    int w = f.aWidth[code - f.byFirstChar];
    Glyph* pGlyph = new Glyph();
    Glyph& g = *pGlyph;
    g.left = 0;
    g.top = 0;
    g.width = w + (m_bBold ? 1 : 0) + nSlant;
    g.height = nH;
    g.stride = (g.width + 7) / 8;
    g.bits.assign(size_t(g.stride) * nH, 0);
    // A glyph whose bytes no longer lie in the file (rewritten since it was added) stays blank.
    const uint8_t* pBits = f.GlyphBits(code);
    for (int y = 0; pBits && y < nH; y++) {
        int dx = m_bItalic ? (nH - 1 - y) / 2 : 0;
        for (int x = 0; x < w; x++) {
            if (!f.GlyphPixel(pBits, x, y))
                continue;
            SetBit(g, x + dx, y);
            if (m_bBold)
                SetBit(g, x + dx + 1, y);
        }
    }
    BuildSpans(g);
    m_apGlyph[by].store(pGlyph, std::memory_order_release);
    return g;
}

void Engine::Impl::MakeTrueType(Font& font, const Face& face, const LOGFONTA& lf)
{
    FT_Face ft = face.ft;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    const double dUpem = ft->units_per_EM;
    double dWinAscent = os2 ? os2->usWinAscent : ft->ascender;
    double dWinDescent = os2 ? os2->usWinDescent : -ft->descender;
    if (dWinAscent + dWinDescent <= 0) {
        dWinAscent = dUpem * 0.8;
        dWinDescent = dUpem * 0.2;
    }

    // Positive heights are cell heights, negative ones em (character) heights.
    TEXTMETRICA& tm = font.m_tm;
    int nEm;
    if (lf.lfHeight > 0) {
        nEm = std::max(1, int(std::lround(lf.lfHeight * dUpem / (dWinAscent + dWinDescent))));
        tm.tmHeight = lf.lfHeight;
        tm.tmAscent = std::lround(lf.lfHeight * dWinAscent / (dWinAscent + dWinDescent));
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
    } else {
        nEm = std::max(1, int(-lf.lfHeight));
        tm.tmAscent = std::lround(dWinAscent * nEm / dUpem);
        tm.tmDescent = std::lround(dWinDescent * nEm / dUpem);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
    }
    const double dScale = nEm / dUpem;
    tm.tmInternalLeading = std::max(0, int(tm.tmHeight - nEm));
    // The leading Windows gives, as the OpenType font format documents it: the horizontal
    // header's line gap less what the Windows ascent and descent already hold beyond its own.
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    double dLineGap = 0;
    if (hhea)
        dLineGap = hhea->Line_Gap - ((dWinAscent + dWinDescent) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = std::max(0L, std::lround(dLineGap * dScale));

    const bool bBold = lf.lfWeight >= FW_SEMIBOLD && face.nWeight < FW_SEMIBOLD;
    const bool bItalic = lf.lfItalic && !face.bItalic;
    tm.tmWeight = bBold ? FW_BOLD : face.nWeight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = face.bSymbol ? 0x20 : 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = face.bSymbol ? 0x1F : 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = (lf.lfItalic || face.bItalic) ? 255 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 255 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 255 : 0;
    tm.tmPitchAndFamily = BYTE(TMPF_TRUETYPE | TMPF_VECTOR | (FT_IS_FIXED_WIDTH(ft) ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = (face.bSymbol || lf.lfCharSet == SYMBOL_CHARSET) ? SYMBOL_CHARSET : CharSetOf(lf.lfCharSet);
    font.m_bTrueType = true;

    int nThick = std::max(1, int(std::lround(ft->underline_thickness * dScale)));
    font.m_nLineThickness = nThick;
    font.m_nUnderlineTop = std::min(int(tm.tmHeight) - nThick,
                                    int(tm.tmAscent - std::lround(ft->underline_position * dScale)));
    int nStrike = os2 && os2->yStrikeoutPosition ? os2->yStrikeoutPosition : int(dUpem * 0.26);
    font.m_nStrikeTop = tm.tmAscent - int(std::lround(nStrike * dScale));

    std::lock_guard<std::mutex> lock(face.ftLock);
    FT_Set_Pixel_Sizes(ft, 0, nEm);
    if (face.bSymbol)
        FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL);
    else
        FT_Select_Charmap(ft, FT_ENCODING_UNICODE);

    // The advances now, the glyphs when first drawn: a font of a huge size is made for its
    // widths and metrics without 256 huge masks, most of which nothing draws.
    font.m_nEm = nEm;
    font.m_bBold = bBold;
    font.m_bItalic = bItalic;
    int nSum = 0, nCount = 0, nMax = 0;
    for (int b = 0; b < 256; b++) {
        FT_UInt gi = 0;
        if (face.bSymbol) {
            gi = FT_Get_Char_Index(ft, 0xF000 + b);
            if (!gi)
                gi = FT_Get_Char_Index(ft, b);
        } else {
            uint32_t cp = lf.lfCharSet == SYMBOL_CHARSET ? b : ByteToUnicode(tm.tmCharSet, BYTE(b));
            gi = cp ? FT_Get_Char_Index(ft, cp) : 0;
        }
        font.m_anAdvance[b] = 0;
        font.m_anGlyphIndex[b] = Font::kNoGlyph;
        if (FT_Load_Glyph(ft, gi, kTrueTypeLoad))
            continue;
        font.m_anGlyphIndex[b] = gi;
        // A synthetic bold glyph advances one pixel more than the plain one, as on Windows.
        int nAdvance = int((ft->glyph->advance.x + 32) >> 6) + (bBold ? 1 : 0);
        font.m_anAdvance[b] = nAdvance;
        if (b >= 0x20) {
            nSum += nAdvance;
            nCount++;
            nMax = std::max(nMax, nAdvance);
        }
    }
    int nAvg = os2 && os2->xAvgCharWidth ? int(std::lround(os2->xAvgCharWidth * dScale)) : 0;
    if (nAvg > 0 && bBold)
        nAvg++;
    tm.tmAveCharWidth = nAvg > 0 ? nAvg : (nCount ? nSum / nCount : 0);
    tm.tmMaxCharWidth = std::max(nMax, int(std::lround((ft->bbox.xMax - ft->bbox.xMin) * dScale)) + (bBold ? 1 : 0));
}

// Made as the font was realised: at its size, synthetic bold and italic applied, in monochrome.
const Glyph& Font::MakeTrueTypeGlyph(BYTE by) const
{
    Glyph* pGlyph = new Glyph();
    Glyph& g = *pGlyph;
    if (m_anGlyphIndex[by] != kNoGlyph) {
        std::lock_guard<std::mutex> lock(m_pFace->ftLock);
        FT_Face ft = m_pFace->ft;
        if (!FT_Set_Pixel_Sizes(ft, 0, m_nEm) && !FT_Load_Glyph(ft, m_anGlyphIndex[by], kTrueTypeLoad)) {
            if (m_bBold)
                FT_GlyphSlot_Embolden(ft->glyph);
            if (m_bItalic)
                FT_GlyphSlot_Oblique(ft->glyph);
            if (!FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_MONO)) {
                const FT_Bitmap& bm = ft->glyph->bitmap;
                g.left = ft->glyph->bitmap_left;
                g.top = m_tm.tmAscent - ft->glyph->bitmap_top;
                g.width = int(bm.width);
                g.height = int(bm.rows);
                g.stride = (g.width + 7) / 8;
                g.bits.assign(size_t(g.stride) * g.height, 0);
                for (int y = 0; y < g.height; y++)
                    memcpy(&g.bits[size_t(y) * g.stride], bm.buffer + ptrdiff_t(y) * bm.pitch, g.stride);
                BuildSpans(g);
            }
        }
    }
    m_apGlyph[by].store(pGlyph, std::memory_order_release);
    return g;
}

int Font::TextWidth(const BYTE* pby, size_t n) const
{
    int w = 0;
    for (size_t i = 0; i < n; i++)
        w += m_anAdvance[pby[i]];
    return w;
}

Engine& Engine::Get()
{
    static Engine* s_pEngine = new Engine();   // never destroyed: fonts may outlive statics
    return *s_pEngine;
}

Engine::Engine() : m_p(new Impl()) {}

int Engine::AddResource(const std::string& strHostPath)
{
    std::lock_guard<std::mutex> lock(m_p->mutex);
    auto added = m_p->LoadFile(strHostPath);
    static int s_nAdditions = 0;
    ++s_nAdditions;
    for (auto& f : added) {
        f->nAddition = s_nAdditions;
        m_p->faces.push_back(f);
    }
    if (!added.empty())
        m_p->ClearCache();
    return int(added.size());
}

bool Engine::RemoveResource(const std::string& strHostPath)
{
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // One added copy of the file: the faces of its earliest addition.
    auto& faces = m_p->faces;
    auto first = std::find_if(faces.begin(), faces.end(),
                              [&](const std::shared_ptr<Face>& f) { return f->strPath == strHostPath; });
    if (first == faces.end())
        return false;
    const int nAddition = (*first)->nAddition;
    faces.erase(std::remove_if(first, faces.end(),
                               [&](const std::shared_ptr<Face>& f) { return f->nAddition == nAddition; }),
                faces.end());
    m_p->ClearCache();
    return true;
}

std::shared_ptr<Font> Engine::Realize(const LOGFONTA& lf)
{
    std::lock_guard<std::mutex> lock(m_p->mutex);
    LOGFONTA key = lf;
    // Bytes after the face name's terminator do not make another font.
    size_t n = strnlen(key.lfFaceName, LF_FACESIZE);
    memset(key.lfFaceName + n, 0, LF_FACESIZE - n);
    std::string strKey(reinterpret_cast<const char*>(&key), sizeof key);
    Impl& c = *m_p;
    auto it = c.cache.find(strKey);
    if (it != c.cache.end()) {
        c.lru.splice(c.lru.begin(), c.lru, it->second);
        return it->second->font;
    }
    std::shared_ptr<Font> font = c.Make(key);
    if (!font)
        return font;
    size_t cb = FontBytes(*font);
    c.lru.push_front(Impl::Cached {strKey, font, cb});
    c.cache.emplace(std::move(strKey), c.lru.begin());
    c.cbCached += cb;
    // The newest font stays even when it alone is over the bound.
    while (c.cbCached > kCacheBytes && c.lru.size() > 1) {
        Impl::Cached& old = c.lru.back();
        c.cbCached -= old.cb;
        c.cache.erase(old.strKey);
        c.lru.pop_back();
    }
    return font;
}

size_t Engine::CachedBytes()
{
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->cbCached;
}

size_t FontBytes(const Font& font)
{
    // Glyphs not made yet count with the mask they will have.
    size_t cb = sizeof(Font);
    for (int b = 0; b < 256; b++) {
        if (const Glyph* g = font.m_apGlyph[b].load(std::memory_order_acquire))
            cb += sizeof(Glyph) + g->bits.capacity() + g->spans.capacity() * sizeof(Span);
        else
            cb += size_t((font.m_anAdvance[b] + font.m_tm.tmOverhang + 7) / 8) * size_t(font.m_tm.tmHeight);
    }
    return cb;
}

} // namespace font
