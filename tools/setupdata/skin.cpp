// skin.cpp - the skin bitmaps. Every rectangle here is one the installer cuts or one its items
// cover; the pictures around them are this file's own. One theme throughout: a deep green stage,
// a pale card for the pages, teal for actions and sand for focus.
#include "skin.h"

#include "skintext.h"
#include "unitext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace setupdata {

namespace {

// The theme.
const Rgb kStage{0, 62, 40};          // the backdrop colour the dialog fills beyond the strips
const Rgb kStageGlow{0, 108, 84};
const Rgb kBody{246, 251, 251};
const Rgb kHeaderTop{212, 238, 235};
const Rgb kInk{34, 56, 56};
const Rgb kMuted{108, 132, 130};
const Rgb kHeading{0, 94, 88};
const Rgb kTeal{0, 128, 128};
const Rgb kTealLight{26, 160, 150};
const Rgb kTealDark{0, 90, 86};
const Rgb kSand{211, 176, 137};
const Rgb kSandDark{164, 124, 76};
const Rgb kStrip{231, 241, 240};
const Rgb kLine{196, 223, 221};
const Rgb kFieldFrame{140, 188, 185};
const Rgb kSelected{222, 242, 240};
const Rgb kSpacePanel{193, 234, 233};   // the required-space text's own background
const Rgb kBoxPanel{189, 240, 237};     // the message box's text view
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kDisabled{214, 222, 222};
const Rgb kDisabledText{150, 162, 162};

// Where the frame and its page sit.
const int kFrameW = 800, kFrameH = 600;
const int kStageX = 112, kStageY = 84;   // the frame within the 1024x768 stage
const Box kPageArea = {219, 238, 583, 574};
const int kBodyW = 363, kBodyH = 296;
const Box kButtonStrip = Incl(219, 533, 582, 573);

enum class Align { Start, Centre, End };
enum Style { Title, Subtitle, Heading, Body, Small, Tiny, Button, Strong, Caption };

// Font numbers by style: right-to-left faces, English faces.
int FontOf(Style s, int nLang)
{
    static const int anRtl[] = {33, 1, 32, 0, 94, 90, 1, 1, 94};
    static const int anEnglish[] = {26, 15, 22, 13, 13, 12, 21, 21, 20};
    return nLang == 2 ? anEnglish[s] : anRtl[s];
}

// Words of one language drawn into a canvas.
class Writer {
public:
    Writer(Canvas& c, int nLang) : m_c(c), m_nLang(nLang) {}

    bool Rtl() const { return m_nLang != 2; }
    int Lang() const { return m_nLang; }

    // Reading-order bytes of the language's faces.
    std::string Glyphs(const char* pszUtf8) const
    {
        if (!Rtl()) {
            std::string out;
            for (char32_t u : FromUtf8(pszUtf8))
                out += char(u < 256 ? u : '?');
            return out;
        }
        std::string glyphs, error;
        if (!ToGlyphs(pszUtf8, m_nLang, &glyphs, &error)) {
            // A word the encoding cannot hold would leave a hole in the picture.
            fprintf(stderr, "setupdata: %s: %s\n", pszUtf8, error.c_str());
            exit(1);
        }
        return glyphs;
    }
    std::string Shown(const std::string& glyphs) const { return Rtl() ? Reversed(glyphs) : glyphs; }

    int Width(const char* pszUtf8, Style s) { return m_c.TextWidth(Shown(Glyphs(pszUtf8)), Font(s), m_nLang); }
    int Height(Style s) { return m_c.TextHeight(Font(s), m_nLang); }

    // One line, centred vertically in the box.
    void Line(const char* pszUtf8, Style s, const Box& box, Align a, Rgb c)
    {
        Place(Shown(Glyphs(pszUtf8)), s, box, a, c);
    }

    // Wrapped from the box's top, on the reading side; the bottom of the last line.
    int Paragraph(const char* pszUtf8, Style s, const Box& box, Rgb c, int nGap = 2)
    {
        std::string glyphs = Glyphs(pszUtf8), line;
        int h = Height(s), y = box.t;
        size_t i = 0;
        while (i <= glyphs.size()) {
            size_t j = glyphs.find(' ', i);
            if (j == std::string::npos)
                j = glyphs.size();
            std::string word = glyphs.substr(i, j - i);
            std::string wider = line.empty() ? word : line + ' ' + word;
            if (!line.empty() && m_c.TextWidth(Shown(wider), Font(s), m_nLang) > box.W()) {
                Place(Shown(line), s, {box.l, y, box.r, y + h}, Align::Start, c);
                y += h + nGap;
                line = word;
            } else {
                line = wider;
            }
            i = j + 1;
        }
        if (!line.empty()) {
            Place(Shown(line), s, {box.l, y, box.r, y + h}, Align::Start, c);
            y += h;
        }
        return y;
    }

    // A box mirrored for right-to-left pages of width w.
    Box Side(const Box& box, int w) const { return Rtl() ? Box{w - box.r, box.t, w - box.l, box.b} : box; }

private:
    int Font(Style s) const { return FontOf(s, m_nLang); }
    // The next smaller face of the same look, -1 after the smallest.
    int Smaller(int nFont) const
    {
        static const int anRtl[] = {33, 32, 1, 0, 94, 90, -1};
        static const int anEnglish[] = {26, 22, 21, 13, 12, -1};
        const int* p = Rtl() ? anRtl : anEnglish;
        for (; *p >= 0; ++p)
            if (*p == nFont)
                return p[1];
        return -1;
    }
    // Words wider than their box step down to smaller faces rather than spill over.
    void Place(const std::string& shown, Style s, const Box& box, Align a, Rgb c)
    {
        int nFont = Font(s);
        int w = m_c.TextWidth(shown, nFont, m_nLang);
        for (int n = Smaller(nFont); w > box.W() && n >= 0; n = Smaller(n)) {
            nFont = n;
            w = m_c.TextWidth(shown, nFont, m_nLang);
        }
        int h = m_c.TextHeight(nFont, m_nLang);
        bool bLeft = a == Align::Start ? !Rtl() : a == Align::End ? Rtl() : false;
        bool bRight = a == Align::Start ? Rtl() : a == Align::End ? !Rtl() : false;
        int x = bLeft ? box.l : bRight ? box.r - w : box.l + (box.W() - w) / 2;
        m_c.Text(x, box.t + (box.H() - h) / 2, shown, nFont, m_nLang, c);
    }

    Canvas& m_c;
    int m_nLang;
};

// ---- the stage behind everything ----------------------------------------------------------

// The 1024x768 stage at (sx, sy): a glow in the middle that fades to the backdrop colour at the
// edges (so a larger screen's plain fill meets it without a seam), with a faint lattice.
Rgb StageAt(int sx, int sy)
{
    double dx = (sx + 0.5 - 512) / 512.0, dy = (sy + 0.5 - 384) / 384.0;
    double t = std::min(1.0, std::sqrt(dx * dx + dy * dy));
    double fade = (1 - t) * (1 - t);
    Rgb c = Mix(kStage, kStageGlow, fade);
    // Diagonal lattice every 48 pixels, anti-aliased.
    auto near = [](int v) {
        int m = ((v % 48) + 48) % 48;
        return std::min(m, 48 - m) / std::sqrt(2.0);
    };
    double d = std::min(near(sx + sy), near(sx - sy));
    double line = std::max(0.0, 1.0 - d);
    return Mix(c, Mix(c, kSand, 0.35), line * 0.35 * fade);
}

void PaintStage(Canvas& c, const Box& box, int sx0, int sy0)
{
    for (int y = box.t; y < box.b; ++y)
        for (int x = box.l; x < box.r; ++x)
            c.Set(x, y, StageAt(sx0 + x - box.l, sy0 + y - box.t));
}

// An eight-pointed star, the product's emblem.
void Emblem(Canvas& c, double cx, double cy, double r, double shadow = 0.18)
{
    c.Disc(cx, cy + 3, r * 1.02, kBlack, shadow);
    // Two squares, the second turned by 45 degrees: a point is inside a square when it lies
    // within r/sqrt2 of the centre along both of the square's axes.
    for (int k = 0; k < 2; ++k) {
        double a0 = k * M_PI / 4;
        double h = r / std::sqrt(2.0);
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
                double px = x + 0.5 - cx, py = y + 0.5 - cy;
                double u = px * std::cos(a0 + M_PI / 4) + py * std::sin(a0 + M_PI / 4);
                double v = -px * std::sin(a0 + M_PI / 4) + py * std::cos(a0 + M_PI / 4);
                double d = std::max(std::fabs(u), std::fabs(v)) - h;
                double cover = std::max(0.0, std::min(1.0, 0.5 - d));
                c.Blend(x, y, Mix(kSand, kSandDark, (py + r) / (2 * r)), cover);
            }
    }
    c.Disc(cx, cy, r * 0.62, kTealDark);
    c.Ring(cx, cy, r * 0.62, 2, kSand);
    c.Ring(cx, cy, r * 0.40, 1.5, kSand, 0.8);
    c.Disc(cx, cy, r * 0.16, kSand);
}

// ---- small pieces of the pages --------------------------------------------------------------

void Header(Canvas& c, Writer& w, int ox, int oy, int nHeight, SkinText head, SkinText sub)
{
    c.Gradient({ox, oy, ox + kBodyW, oy + nHeight}, kHeaderTop, kBody);
    Box accent = w.Side({14, 12, 18, nHeight - 12}, kBodyW).Moved(ox, oy);
    if (nHeight > 30)
        c.Round(accent, 2, kSand, kSandDark);
    if (sub == TxCount && nHeight <= 30) {
        // A band too low for the heading face: the strong face, clear of the band's top edge.
        c.Round(w.Side({14, 7, 17, nHeight - 3}, kBodyW).Moved(ox, oy), 1.5, kSand, kSandDark);
        w.Line(SkinWords(head, w.Lang()), Strong, w.Side({24, 5, kBodyW - 14, nHeight}, kBodyW).Moved(ox, oy),
               Align::Start, kHeading);
        return;
    }
    if (sub == TxCount) {
        w.Line(SkinWords(head, w.Lang()), Heading, w.Side({26, 4, kBodyW - 14, nHeight - 4}, kBodyW).Moved(ox, oy),
               Align::Start, kHeading);
        return;
    }
    int h = w.Height(Heading);
    w.Line(SkinWords(head, w.Lang()), Heading, w.Side({26, 6, kBodyW - 14, 6 + h}, kBodyW).Moved(ox, oy),
           Align::Start, kHeading);
    w.Line(SkinWords(sub, w.Lang()), Small, w.Side({26, 6 + h, kBodyW - 14, nHeight - 4}, kBodyW).Moved(ox, oy),
           Align::Start, kMuted);
}

// A white field around an edit or list whose own rectangle is inner.
void Field(Canvas& c, const Box& inner)
{
    Box outer = inner.Inset(-2);
    c.Round(outer, 3, kFieldFrame, kFieldFrame);
    c.Round(outer.Inset(1), 2, kWhite, kWhite);
    c.Fill(inner, kWhite);
}

// A scroll-bar groove with arrows in the arrow lengths at both ends.
void Track(Canvas& c, const Box& box, bool bVertical)
{
    c.Fill(box, kBody);
    double rad = (bVertical ? box.W() : box.H()) / 2.0;
    c.Round(box, rad, Mix(kLine, kBody, 0.3), kLine);
    int a = 14;
    if (bVertical) {
        double cx = (box.l + box.r) / 2.0;
        double s = std::min(3.0, box.W() / 3.0);
        c.Line(cx - s, box.t + a / 2.0 + 1.5, cx, box.t + a / 2.0 - 1.5, 1.4, kTealDark);
        c.Line(cx, box.t + a / 2.0 - 1.5, cx + s, box.t + a / 2.0 + 1.5, 1.4, kTealDark);
        c.Line(cx - s, box.b - a / 2.0 - 1.5, cx, box.b - a / 2.0 + 1.5, 1.4, kTealDark);
        c.Line(cx, box.b - a / 2.0 + 1.5, cx + s, box.b - a / 2.0 - 1.5, 1.4, kTealDark);
    } else {
        double cy = (box.t + box.b) / 2.0;
        double s = std::min(3.0, box.H() / 3.0);
        c.Line(box.l + a / 2.0 + 1.5, cy - s, box.l + a / 2.0 - 1.5, cy, 1.4, kTealDark);
        c.Line(box.l + a / 2.0 - 1.5, cy, box.l + a / 2.0 + 1.5, cy + s, 1.4, kTealDark);
        c.Line(box.r - a / 2.0 - 1.5, cy - s, box.r - a / 2.0 + 1.5, cy, 1.4, kTealDark);
        c.Line(box.r - a / 2.0 + 1.5, cy, box.r - a / 2.0 - 1.5, cy + s, 1.4, kTealDark);
    }
}

// A thumb: the pill on black, which the scroll bars draw as transparent.
void Thumb(Canvas& c, const Box& box)
{
    c.Fill(box, kBlack);
    double rad = std::min(box.W(), box.H()) / 2.0;
    c.Round(box, rad, kTealLight, kTealDark);
    // Anti-aliasing would leave dark grey at the rim, which is not transparent: snap it.
    for (int y = box.t; y < box.b; ++y)
        for (int x = box.l; x < box.r; ++x) {
            Rgb p = c.Get(x, y);
            if (p.r + p.g + p.b < 90)
                c.Set(x, y, kBlack);
            else if (p.r + p.g + p.b < 200)
                c.Set(x, y, kTealDark);
        }
}

void Radio(Canvas& c, double cx, double cy, bool bOn)
{
    c.Disc(cx, cy, 7, kFieldFrame);
    c.Disc(cx, cy, 6, kWhite);
    if (bOn)
        c.Disc(cx, cy, 3.6, kTeal);
}

void Tick(Canvas& c, const Box& box, bool bOn)
{
    c.Round(box, 3, bOn ? kTeal : kFieldFrame, bOn ? kTealDark : kFieldFrame);
    if (!bOn) {
        c.Round(box.Inset(1), 2, kWhite, kWhite);
        return;
    }
    double l = box.l, t = box.t, s = box.W();
    c.Line(l + s * 0.25, t + s * 0.52, l + s * 0.43, t + s * 0.70, 2, kWhite);
    c.Line(l + s * 0.43, t + s * 0.70, l + s * 0.76, t + s * 0.30, 2, kWhite);
}

// A choice row: a radio mark on the reading side, then the words; chosen rows are tinted.
void Choice(Canvas& c, Writer& w, const Box& row, SkinText text, bool bOn, Style s = Body)
{
    if (bOn)
        c.Round(row, 5, kSelected, kSelected);
    double cy = (row.t + row.b) / 2.0;
    double cx = w.Rtl() ? row.r - 13 : row.l + 13;
    Radio(c, cx, cy, bOn);
    Box words = w.Rtl() ? Box{row.l + 4, row.t, row.r - 26, row.b} : Box{row.l + 26, row.t, row.r - 4, row.b};
    w.Line(SkinWords(text, w.Lang()), s, words, Align::Start, bOn ? kHeading : kInk);
}

// ---- buttons --------------------------------------------------------------------------------

enum class Look { Primary, Secondary, Disabled, Small };
enum class State { Normal, Focus, Pressed };

void Chevron(Canvas& c, double cx, double cy, bool bRight, Rgb col)
{
    double s = bRight ? 1 : -1;
    c.Line(cx - 2 * s, cy - 4, cx + 2 * s, cy, 1.6, col);
    c.Line(cx + 2 * s, cy, cx - 2 * s, cy + 4, 1.6, col);
}

// A button face in box on a background of colour under. nArrow: 1 forward, -1 back, 0 none
// (directions follow the reading order).
void ButtonFace(Canvas& c, Writer& w, const Box& box, Look look, State st, const char* pszUtf8,
                Style s, Rgb under, int nArrow = 0)
{
    c.Fill(box, under);
    double rad = look == Look::Small ? 4 : 6;
    Box face = box;
    Rgb top, bottom, text, frame;
    switch (look) {
    case Look::Primary:
        top = kTealLight, bottom = kTealDark, text = kWhite, frame = kTealDark;
        if (st == State::Pressed)
            std::swap(top, bottom), top = Mix(top, kBlack, 0.15);
        break;
    case Look::Secondary:
    case Look::Small:
        top = kWhite, bottom = Mix(kBody, kLine, 0.6), text = kHeading, frame = kFieldFrame;
        if (st == State::Pressed)
            top = kLine, bottom = kSelected;
        break;
    case Look::Disabled:
        top = kDisabled, bottom = kDisabled, text = kDisabledText, frame = Mix(kDisabled, kDisabledText, 0.4);
        break;
    }
    if (look != Look::Small && st != State::Pressed)
        c.Shadow(face.Inset(2).Moved(0, 2), rad, 3, kBlack, 0.10);
    c.Round(face.Inset(1), rad, frame, frame);
    c.Round(face.Inset(2), rad - 1, top, bottom);
    if (st == State::Focus)
        c.RoundFrame(face, rad + 1, 2, kSand);
    int dy = st == State::Pressed ? 1 : 0;
    Box words = Box{face.l + 3, face.t, face.r - 3, face.b}.Moved(dy, dy);
    // Words that would fill the face edge to edge give up their trailing dots.
    std::string caption = pszUtf8;
    if (w.Width(caption.c_str(), s) > words.W() - 8 && caption.size() > 3
        && caption.compare(caption.size() - 3, 3, "...") == 0)
        caption.resize(caption.size() - 3);
    pszUtf8 = caption.c_str();
    int tw = w.Width(pszUtf8, s);
    if (nArrow) {
        // The arrow beside the words, on the side it points to.
        bool bRight = (nArrow > 0) != w.Rtl();
        int gap = 10, total = tw + gap;
        int x0 = words.l + (words.W() - total) / 2;
        double ax = bRight ? x0 + tw + gap - 2 : x0 + 2;
        Box tb = bRight ? Box{x0, words.t, x0 + tw, words.b} : Box{x0 + gap, words.t, x0 + gap + tw, words.b};
        w.Line(pszUtf8, s, tb, Align::Centre, text);
        Chevron(c, ax, (words.t + words.b) / 2.0, bRight, text);
    } else {
        w.Line(pszUtf8, s, words, Align::Centre, text);
    }
}

// ---- the pages ------------------------------------------------------------------------------

struct Page {
    int nPart;          // body part number
    Box body;           // in the main skin
};

// The body of each page, by page index 0-12 (the folder dialog's body is 13).
const Page kPages[] = {
    {2, Incl(365, 1785, 727, 2080)},   {114, Incl(1, 1785, 363, 2080)},
    {3, Incl(365, 897, 727, 1192)},    {6, Incl(365, 1193, 727, 1488)},
    {4, Incl(365, 601, 727, 895)},     {5, Incl(1, 897, 363, 1192)},
    {72, Incl(365, 2673, 727, 2967)},  {75, Incl(1, 2081, 363, 2376)},
    {76, Incl(365, 2377, 727, 2672)},  {128, Incl(1, 2377, 363, 2672)},
    {129, Incl(365, 2081, 727, 2376)}, {115, Incl(1, 1489, 363, 1784)},
    {60, Incl(1, 601, 363, 896)},      {46, Incl(1, 1193, 363, 1488)},
};
const int kMaintenancePage = 6, kFolderDialog = 13;

// The pad rectangles (page coordinates, inclusive) that depend on the language.
Box LicencePad(int nLang) { return nLang == 2 ? Incl(36, 236, 334, 294) : Incl(144, 239, 338, 288); }
Box ToolsPad(int nLang)
{
    return nLang == 2 ? Incl(28, 202, 148, 220) : nLang == 0 ? Incl(256, 202, 336, 221) : Incl(216, 202, 336, 221);
}
Box TypePad(int nLang) { return nLang == 2 ? Incl(39, 108, 334, 135) : Incl(76, 109, 330, 136); }

void StatusPage(Canvas& c, Writer& w, int ox, int oy, SkinText head, SkinText text, bool bGood)
{
    Header(c, w, ox, oy, 52, head, TxCount);
    // A round sign: a tick for a good ending, an exclamation mark otherwise.
    double cx = ox + kBodyW / 2.0, cy = oy + 100;
    c.Shadow({int(cx) - 26, int(cy) - 24, int(cx) + 26, int(cy) + 28}, 26, 4, kBlack, 0.10);
    c.Disc(cx, cy, 26, bGood ? kTeal : kSandDark);
    c.Ring(cx, cy, 26, 2, bGood ? kTealDark : Mix(kSandDark, kBlack, 0.2));
    if (bGood) {
        c.Line(cx - 11, cy + 1, cx - 3, cy + 9, 4, kWhite);
        c.Line(cx - 3, cy + 9, cx + 12, cy - 9, 4, kWhite);
    } else {
        c.Line(cx, cy - 13, cx, cy + 3, 4.5, kWhite);
        c.Disc(cx, cy + 11, 2.8, kWhite);
    }
    int y = w.Paragraph(SkinWords(text, w.Lang()), Body, {ox + 30, oy + 142, ox + kBodyW - 30, oy + 260}, kInk);
    w.Paragraph(SkinWords(TxClose, w.Lang()), Body, {ox + 30, y + 10, ox + kBodyW - 30, oy + 290}, kMuted);
}

// Draws page p's body at (ox, oy); with bLocked the key pads show every key locked.
void DrawBody(Canvas& c, int p, int nLang, int ox, int oy, bool bLocked)
{
    Writer w(c, nLang);
    int nH = kPages[p].body.H();
    c.Fill({ox, oy, ox + kBodyW, oy + nH}, kBody);
    auto at = [&](const Box& b) { return b.Moved(ox, oy); };
    auto side = [&](const Box& b) { return w.Side(b, kBodyW).Moved(ox, oy); };
    switch (p) {
    case 0: {   // welcome
        Header(c, w, ox, oy, 52, TxWelcomeHead, TxCount);
        Emblem(c, ox + kBodyW / 2.0, oy + 98, 30, 0.05);
        int y = w.Paragraph(SkinWords(TxWelcome1, nLang), Strong, side({28, 144, 335, 200}), kHeading);
        y = w.Paragraph(SkinWords(TxWelcome2, nLang), Body, {ox + 28, y + 10, ox + 335, oy + 260}, kInk);
        w.Paragraph(SkinWords(TxWelcome3, nLang), Body, {ox + 28, y + 10, ox + 335, oy + 292}, kMuted);
        break;
    }
    case 1: {   // licence
        Header(c, w, ox, oy, 56, TxLicenceHead, TxLicenceSub);
        Field(c, at(Incl(32, 63, 319, 233)));
        Track(c, at(Incl(324, 61, 333, 236)), true);
        Box pad = LicencePad(nLang);
        Box k0 = nLang == 2 ? Incl(0, 3, 297, 29) : Incl(0, 0, 194, 24);
        Box k1 = nLang == 2 ? Incl(0, 28, 298, 52) : Incl(0, 25, 194, 49);
        Choice(c, w, at(k0.Moved(pad.l, pad.t)).Inset(1), TxAccept, bLocked, nLang == 2 ? Body : Small);
        Choice(c, w, at(k1.Moved(pad.l, pad.t)).Inset(1), TxRefuse, bLocked, nLang == 2 ? Body : Small);
        break;
    }
    case 2: {   // information
        Header(c, w, ox, oy, 52, TxInfoHead, TxCount);
        int y = w.Paragraph(SkinWords(TxInfoIntro, nLang), Body, side({28, 66, 335, 120}), kInk);
        for (SkinText item : {TxInfoItem1, TxInfoItem2, TxInfoItem3}) {
            y += 8;
            Box dot = side({34, y - oy + 6, 42, y - oy + 14});
            c.Disc((dot.l + dot.r) / 2.0, (dot.t + dot.b) / 2.0, 3.2, kTeal);
            y = w.Paragraph(SkinWords(item, nLang), Body, side({50, y - oy, 335, 250}), kInk);
        }
        y = w.Paragraph(SkinWords(TxInfoSpace, nLang), Body, side({28, y - oy + 16, 335, 270}), kHeading);
        w.Paragraph(SkinWords(TxInfoNext, nLang), Body, side({28, y - oy + 10, 335, 292}), kMuted);
        break;
    }
    case 3: {   // folders
        Header(c, w, ox, oy, 24, TxFoldersHead, TxCount);
        const int rows[] = {43, 99, 156};
        const SkinText labels[] = {TxProgramFolder, TxGroup, TxResearchFolder};
        for (int i = 0; i < 3; ++i) {
            Box edit = nLang == 2 ? Incl(118, rows[i], 335, rows[i] + 17) : Incl(29, rows[i], 244, rows[i] + 17);
            w.Line(SkinWords(labels[i], nLang), Small, side({28, rows[i] - 19, 335, rows[i] - 3}), Align::Start, kInk);
            Field(c, at(edit));
        }
        Box pad = ToolsPad(nLang);
        Box tick = w.Rtl() ? Box{pad.r - 16, pad.t + 2, pad.r - 2, pad.t + 16} : Box{pad.l + 2, pad.t + 2, pad.l + 16, pad.t + 16};
        if (bLocked)
            c.Round(at(pad), 4, kSelected, kSelected);
        Tick(c, at(tick), bLocked);
        Box words = w.Rtl() ? Box{pad.l, pad.t, pad.r - 21, pad.b} : Box{pad.l + 21, pad.t, pad.r, pad.b};
        w.Line(SkinWords(TxUtility, nLang), Small, at(words), Align::Start, bLocked ? kHeading : kInk);
        // The required space: its figure is the text item, drawn on the item's own colour.
        Box fig = nLang == 2 ? Incl(211, 242, 248, 263) : nLang == 0 ? Incl(107, 243, 146, 265) : Incl(121, 242, 170, 267);
        Box badge = at(fig).Inset(-4);
        c.Round(badge, 5, Mix(kSpacePanel, kTeal, 0.35), Mix(kSpacePanel, kTeal, 0.35));
        c.Round(badge.Inset(1), 4, kSpacePanel, kSpacePanel);
        c.Fill(at(fig), kSpacePanel);
        int lw = w.Width(SkinWords(TxSpaceRequired, nLang), Small);
        Box before = w.Rtl() ? Box{badge.r + 6, badge.t, badge.r + 6 + lw, badge.b} : Box{badge.l - 6 - lw, badge.t, badge.l - 6, badge.b};
        w.Line(SkinWords(TxSpaceRequired, nLang), Small, before, Align::Centre, kInk);
        int mw = w.Width(SkinWords(TxMegabytes, nLang), Small);
        Box after = w.Rtl() ? Box{badge.l - 6 - mw, badge.t, badge.l - 6, badge.b} : Box{badge.r + 6, badge.t, badge.r + 6 + mw, badge.b};
        w.Line(SkinWords(TxMegabytes, nLang), Small, after, Align::Centre, kInk);
        break;
    }
    case 4: {   // program group
        c.Gradient({ox, oy, ox + kBodyW, oy + 20}, kHeaderTop, kBody);
        w.Line(SkinWords(TxGroupHead, nLang), Strong, side({31, 5, 332, 21}), Align::Start, kHeading);
        Field(c, at(Incl(31, 22, 332, 41)));
        w.Line(SkinWords(TxExistingGroups, nLang), Small, side({31, 45, 332, 62}), Align::Start, kInk);
        Field(c, at(Incl(31, 66, 321, 278)));
        Track(c, at(Incl(322, 64, 333, 280)), true);
        break;
    }
    case 5:
        StatusPage(c, w, ox, oy, TxFinishHead, TxFinish1, true);
        break;
    case kMaintenancePage: {
        Header(c, w, ox, oy, 46, TxMaintHead, TxMaintSub);
        Box k0 = nLang == 2 ? Incl(39, 49, 327, 134) : Incl(38, 52, 325, 134);
        Box k1 = nLang == 2 ? Incl(39, 175, 327, 240) : Incl(37, 170, 325, 244);
        const SkinText titles[] = {TxRepair, TxRemove}, texts[] = {TxRepairText, TxRemoveText};
        const Box keys[] = {k0, k1};
        for (int i = 0; i < 2; ++i) {
            Box card = at(keys[i]).Inset(2);
            c.Shadow(card.Moved(0, 1), 8, 3, kBlack, 0.08);
            c.Round(card, 8, bLocked ? kTeal : kLine, bLocked ? kTeal : kLine);
            c.Round(card.Inset(bLocked ? 2 : 1), 7, bLocked ? kSelected : kWhite, bLocked ? kSelected : kWhite);
            // The title and then the words right below it, so two lines fit the shortest card
            // clear of its border.
            int th = w.Height(Strong), tTop = card.t + 7;
            Radio(c, w.Rtl() ? card.r - 18 : card.l + 18, tTop + th / 2.0, bLocked);
            Box title = w.Rtl() ? Box{card.l + 10, tTop, card.r - 34, tTop + th} : Box{card.l + 34, tTop, card.r - 10, tTop + th};
            w.Line(SkinWords(titles[i], nLang), Strong, title, Align::Start, kHeading);
            int nTextTop = tTop + th + 2;
            Box text = w.Rtl() ? Box{card.l + 10, nTextTop, card.r - 34, card.b - 4} : Box{card.l + 34, nTextTop, card.r - 10, card.b - 4};
            w.Paragraph(SkinWords(texts[i], nLang), Small, text, kInk, 1);
        }
        break;
    }
    case 7:
        StatusPage(c, w, ox, oy, TxRemovedHead, TxRemoved1, true);
        break;
    case 8:
        StatusPage(c, w, ox, oy, TxRepairedHead, TxRepaired1, true);
        break;
    case 9:
        StatusPage(c, w, ox, oy, TxInterruptedHead, TxInterrupted1, false);
        break;
    case 10:
        StatusPage(c, w, ox, oy, TxFailedHead, TxFailed1, false);
        break;
    case 11: {   // language: the normal faces of the three language buttons are on the page
        Header(c, w, ox, oy, 52, TxLanguageHead, TxCount);
        w.Paragraph(SkinWords(TxLanguage1, nLang), Body, side({28, 64, 335, 100}), kInk);
        for (int i = 0; i < 3; ++i) {
            Writer name(c, i);
            ButtonFace(c, name, at(Incl(123, 106 + 30 * i, 240, 129 + 30 * i)), Look::Secondary, State::Normal,
                       SkinWords(TxLanguageName, i), Body, kBody);
        }
        // A globe under the choices.
        double gx = ox + kBodyW / 2.0, gy = oy + 246, gr = 30;
        c.Disc(gx, gy, gr, kSelected);
        c.Ring(gx, gy, gr, 2, kTeal);
        for (double k : {0.45, 0.85})
            for (int y = int(gy - gr); y <= int(gy + gr); ++y) {
                double h = std::sqrt(std::max(0.0, gr * gr - (y + 0.5 - gy) * (y + 0.5 - gy))) * k;
                c.Blend(int(gx - h), y, kTeal, 0.8);
                c.Blend(int(gx + h), y, kTeal, 0.8);
            }
        c.Line(gx, gy - gr, gx, gy + gr, 1.3, kTeal);
        c.Line(gx - gr, gy, gx + gr, gy, 1.3, kTeal);
        for (double f : {-0.5, 0.5}) {
            double h = gr * std::sqrt(1 - f * f);
            c.Line(gx - h, gy + f * gr, gx + h, gy + f * gr, 1.1, kTeal, 0.8);
        }
        break;
    }
    case 12: {   // setup type
        Header(c, w, ox, oy, 52, TxTypeHead, TxCount);
        w.Paragraph(SkinWords(TxType1, nLang), Body, side({28, 64, 335, 104}), kInk);
        Box pad = TypePad(nLang);
        Box k0, k1;
        if (nLang == 2)
            k0 = Incl(0, 6, 71, 24), k1 = Incl(112, 4, 170, 25);
        else
            k0 = nLang == 0 ? Incl(155, 3, 249, 23) : Incl(143, 3, 249, 23), k1 = Incl(47, 3, 138, 23);
        Choice(c, w, at(k0.Moved(pad.l, pad.t)), TxCompact, bLocked, Small);
        Choice(c, w, at(k1.Moved(pad.l, pad.t)), TxFull, bLocked, Small);
        Field(c, at(Incl(29, 154, 323, 236)));
        Track(c, at(Incl(324, 154, 334, 237)), true);
        break;
    }
    case kFolderDialog: {
        Header(c, w, ox, oy, 24, TxFolderDlgHead, TxCount);
        Field(c, at(Incl(33, 27, 328, 49)));
        // The drop button's face is the combo's own right end.
        Box drop = at(Incl(310, 28, 326, 47));
        c.Round(drop, 3, kWhite, kSelected);
        c.Line(drop.l + 5, drop.t + 8, drop.l + 8.5, drop.t + 12, 1.5, kTealDark);
        c.Line(drop.l + 8.5, drop.t + 12, drop.l + 12, drop.t + 8, 1.5, kTealDark);
        Field(c, at(Incl(33, 56, 329, 264)));
        Track(c, at(Incl(31, 267, 331, 276)), false);
        break;
    }
    }
}

// ---- the main skin --------------------------------------------------------------------------

void DrawFrame(Canvas& c, int nLang)
{
    Writer w(c, nLang);
    PaintStage(c, {0, 0, kFrameW, kFrameH}, kStageX, kStageY);
    Emblem(c, 400, 70, 40);
    w.Line(SkinWords(TxTitle, nLang), Title, {0, 120, kFrameW, 170}, Align::Centre, kWhite);
    w.Line(SkinWords(TxSubtitle, nLang), Subtitle, {0, 170, kFrameW, 200}, Align::Centre, kSand);
    // The card the pages sit on.
    Box card = {209, 228, 593, 584};
    c.Shadow(card.Moved(0, 4), 12, 14, kBlack, 0.45);
    c.Round(card, 12, kBody, kBody);
    c.Fill(kPageArea, kBody);
    c.Fill(kButtonStrip, kStrip);
    c.Round({card.l, kButtonStrip.t, card.r, card.b}, 12, kStrip, kStrip);
    c.Fill({card.l, kButtonStrip.t, card.r, kButtonStrip.t + 14}, kStrip);
    c.Fill({card.l + 1, kButtonStrip.t, card.r - 1, kButtonStrip.t + 1}, kLine);
    w.Line(SkinWords(TxCopyright, nLang), Tiny, {0, 586, kFrameW, 600}, Align::Centre, Mix(kSand, kStage, 0.3));
}

// The large buttons' column: (normal face set, y of the normal face).
struct BigButton {
    SkinText text;
    Look look;
    int nArrow;
    int y;
};
const BigButton kBigButtons[] = {
    {TxBack, Look::Secondary, -1, 601},  {TxNext, Look::Primary, 1, 635},
    {TxCancel, Look::Secondary, 0, 669}, {TxOk, Look::Primary, 0, 703},
    {TxBack, Look::Secondary, -1, 737},  {TxNext, Look::Primary, 1, 771},
};

// Locked faces that sit elsewhere in the skin: from the locked page body, by language.
struct LockedFace {
    int nPage;
    Box (*pad)(int);
    Box to[3];
};

Box MaintenanceBody(int) { return Incl(0, 0, 362, 294); }

const LockedFace kLockedFaces[] = {
    {1, LicencePad, {Incl(372, 1689, 566, 1738), Incl(372, 1689, 566, 1738), Incl(372, 1689, 673, 1747)}},
    {3, ToolsPad, {Incl(518, 1520, 598, 1539), Incl(478, 1520, 598, 1539), Incl(478, 1520, 598, 1538)}},
    {12, TypePad, {Incl(1, 2970, 255, 2997), Incl(1, 2970, 255, 2997), Incl(1, 2970, 296, 2997)}},
    {kMaintenancePage, MaintenanceBody, {Incl(1, 2673, 363, 2967), Incl(1, 2673, 363, 2967), Incl(1, 2673, 363, 2967)}},
};

} // namespace

int MainSkinFileNumber(int nLang)
{
    return nLang == 0 ? 316 : nLang == 1 ? 323 : 324;
}

int MessageSkinFileNumber(int nLang)
{
    return nLang == 0 ? 314 : nLang == 1 ? 327 : 328;
}

std::unique_ptr<Canvas> DrawMainSkin(int nLang)
{
    auto pc = std::make_unique<Canvas>(kMainSkinWidth, kMainSkinHeight, kBody);
    Canvas& c = *pc;
    Writer w(c, nLang);
    DrawFrame(c, nLang);
    for (int p = 0; p <= kFolderDialog; ++p)
        DrawBody(c, p, nLang, kPages[p].body.l, kPages[p].body.t, false);

    // Locked faces: the pad's area of the body drawn locked, moved to its own place.
    for (const LockedFace& f : kLockedFaces) {
        Canvas locked(kBodyW, kBodyH, kBody);
        DrawBody(locked, f.nPage, nLang, 0, 0, true);
        Box from = f.pad(nLang), to = f.to[nLang];
        // A locked face wider than its pad shows the pad and then plain body.
        c.Fill(to, kBody);
        c.CopyFrom(locked, {from.l, from.t, from.l + std::min(from.W(), to.W()), from.t + std::min(from.H(), to.H())}, to.l, to.t);
    }

    // Large buttons: normal, focus (238 lower) and pressed (476 lower); then the disabled looks.
    for (const BigButton& b : kBigButtons)
        for (int s = 0; s < 3; ++s)
            ButtonFace(c, w, Incl(729, b.y + 238 * s, 820, b.y + 238 * s + 32), b.look, State(s),
                       SkinWords(b.text, nLang), Button, kStrip, b.nArrow);
    ButtonFace(c, w, Incl(729, 1315, 820, 1347), Look::Disabled, State::Normal, SkinWords(TxNext, nLang), Button, kStrip, 1);
    ButtonFace(c, w, Incl(729, 1349, 820, 1381), Look::Disabled, State::Normal, SkinWords(TxNext, nLang), Button, kStrip, 1);

    // Browse and group buttons.
    for (int s = 0; s < 3; ++s) {
        ButtonFace(c, w, Incl(660, 1489 + 38 * s, 723, 1505 + 38 * s), Look::Small, State(s), SkinWords(TxBrowse, nLang), Tiny, kBody);
        ButtonFace(c, w, Incl(660, 1508 + 38 * s, 724, 1525 + 38 * s), Look::Small, State(s), SkinWords(TxChoose, nLang), Tiny, kBody);
    }
    // The utility row is never placed on the folders page: its unchosen label and disabled
    // button are the body itself (parts 58 and 18); the chosen label is drawn apart.
    w.Line(SkinWords(TxUtilityFolder, nLang), Tiny, Incl(415, 1550, 521, 1561), Align::Start, kInk);

    // Language buttons: focus and pressed faces, each in its own language.
    for (int i = 0; i < 3; ++i) {
        Writer name(c, i);
        int y = 1587 + 26 * i;
        ButtonFace(c, name, Incl(365, y, 482, y + 23), Look::Secondary, State::Focus, SkinWords(TxLanguageName, i), Body, kBody);
        ButtonFace(c, name, Incl(484, y, 601, y + 23), Look::Secondary, State::Pressed, SkinWords(TxLanguageName, i), Body, kBody);
    }

    // The web button: normal and focus, pressed.
    ButtonFace(c, w, Incl(353, 3260, 516, 3288), Look::Secondary, State::Normal, SkinWords(TxWeb, nLang), Small, kBody);
    ButtonFace(c, w, Incl(518, 3260, 681, 3288), Look::Secondary, State::Pressed, SkinWords(TxWeb, nLang), Small, kBody);

    // The scroll-bar thumbs, on black, and the folder dialog's spare parts.
    c.Fill(Incl(364, 1494, 372, 1519), kBlack);
    Thumb(c, {365, 1496, 371, 1518});
    c.Fill(Incl(319, 2969, 343, 2977), kBlack);
    Thumb(c, {320, 2970, 342, 2976});
    ButtonFace(c, w, Incl(300, 2970, 316, 2989), Look::Small, State::Pressed, "", Tiny, kBody);
    Track(c, Incl(350, 2970, 361, 3186), true);
    return pc;
}

// ---- the message box ------------------------------------------------------------------------

namespace {

const int kBoxW = 420, kBoxH = 252;
const Rgb kBoxBand{236, 245, 244};

} // namespace

std::unique_ptr<Canvas> DrawMessageSkin(int nLang)
{
    auto pc = std::make_unique<Canvas>(kMsgSkinWidth, kMsgSkinHeight, kBoxBand);
    Canvas& c = *pc;
    Writer w(c, nLang);
    // The background: a title band, the text panel, the button band.
    c.Fill({0, 0, kBoxW, kBoxH}, kBody);
    c.Gradient({0, 0, kBoxW, 56}, kTealLight, kTealDark);
    for (int x = 0; x < kBoxW; ++x)
        for (int y = 0; y < 56; ++y) {
            Rgb s = StageAt(x + 300, y + 300);
            c.Blend(x, y, s, 0.25);
        }
    Emblem(c, w.Rtl() ? kBoxW - 34 : 34, 28, 17);
    w.Line(SkinWords(TxBoxTitle, nLang), Heading, w.Side({62, 8, kBoxW - 16, 48}, kBoxW), Align::Start, kWhite);
    c.Fill({0, 56, kBoxW, 58}, kSand);
    Box panel = Incl(32, 73, 380, 175);
    c.Shadow(panel.Inset(-3).Moved(0, 1), 6, 3, kBlack, 0.08);
    c.Round(panel.Inset(-3), 6, kFieldFrame, kFieldFrame);
    c.Round(panel.Inset(-2), 5, kBoxPanel, kBoxPanel);
    c.Fill(panel, kBoxPanel);
    Track(c, Incl(383, 71, 391, 176), true);
    c.Fill({0, 190, kBoxW, kBoxH}, kBoxBand);
    c.Fill({0, 190, kBoxW, 191}, kLine);
    // A frame around the whole box, which has no window frame of its own.
    c.RoundFrame({0, 0, kBoxW, kBoxH}, 0.01, 1, kTealDark);

    // Faces: columns 1, 71, 141, 211, 281; rows 253/275/297 and 319/341/363.
    struct Face {
        SkinText text;
        int col, band;
        bool bPrimary;
    };
    const Face faces[] = {
        {TxOk, 1, 0, true},      {TxNo, 71, 0, false},        {TxYes, 141, 0, true},
        {TxCancel, 211, 0, false}, {TxIgnore, 281, 0, false}, {TxAbort, 1, 1, false},
        {TxContinue, 71, 1, true}, {TxTryAgain, 141, 1, false}, {TxRetry, 211, 1, true},
    };
    for (const Face& f : faces)
        for (int s = 0; s < 3; ++s) {
            int y = 253 + 66 * f.band + 22 * s;
            ButtonFace(c, w, Incl(f.col, y, f.col + 69, y + 21), f.bPrimary ? Look::Primary : Look::Secondary, State(s),
                       SkinWords(f.text, nLang), Caption, kBoxBand);
        }
    return pc;
}

std::unique_ptr<Canvas> DrawMessagePreview(const Canvas& box, int nLang, const char* pszUtf8)
{
    auto pc = std::make_unique<Canvas>(kBoxW + 40, kBoxH + 40, kStage);
    Canvas& c = *pc;
    PaintStage(c, {0, 0, c.Width(), c.Height()}, 302 - 20, 258 - 20);
    c.Shadow({20, 24, 20 + kBoxW, 24 + kBoxH}, 2, 10, kBlack, 0.4);
    c.CopyFrom(box, {0, 0, kBoxW, kBoxH}, 20, 20);
    // The Yes/No set: Yes first (at the right), No second, each with its normal face.
    c.CopyFrom(box, Incl(141, 253, 210, 274), 20 + 220, 20 + 198);
    c.CopyFrom(box, Incl(71, 253, 140, 274), 20 + 131, 20 + 198);
    Writer w(c, nLang);
    Box text = Incl(32 + 5, 73 + 5, 380 - 5, 175 - 5).Moved(20, 20);
    w.Paragraph(pszUtf8, Small, text, kBlack);
    return pc;
}

// ---- the backdrop strips --------------------------------------------------------------------

std::unique_ptr<Canvas> DrawSideStrips()
{
    auto pc = std::make_unique<Canvas>(kSideStripsWidth, kSideStripsHeight, kStage);
    PaintStage(*pc, {0, 0, 112, 768}, 0, 0);
    PaintStage(*pc, {112, 0, 224, 768}, kStageX + kFrameW, 0);
    return pc;
}

std::unique_ptr<Canvas> DrawEdgeStrips()
{
    auto pc = std::make_unique<Canvas>(kEdgeStripsWidth, kEdgeStripsHeight, kStage);
    PaintStage(*pc, {0, 0, 801, 84}, kStageX, 0);
    PaintStage(*pc, {0, 84, 801, 168}, kStageX, kStageY + kFrameH);
    return pc;
}

std::unique_ptr<Canvas> DrawPreview(const Canvas& main, const Canvas& side, const Canvas& edge, int nPage, int nLang)
{
    auto pc = std::make_unique<Canvas>(1024, 768, kStage);
    Canvas& c = *pc;
    c.CopyFrom(side, {0, 0, 112, 768}, 0, 0);
    c.CopyFrom(side, {112, 0, 224, 768}, 912, 0);
    c.CopyFrom(edge, {0, 0, 801, 84}, 112, 0);
    c.CopyFrom(edge, {0, 84, 801, 168}, 112, 684);
    c.CopyFrom(main, {0, 0, kFrameW, kFrameH}, kStageX, kStageY);
    int px = kStageX + kPageArea.l, py = kStageY + kPageArea.t;
    c.CopyFrom(main, kPages[nPage].body, px, py);
    c.CopyFrom(main, kButtonStrip, px, py + 295);
    // The buttons of the page's row (frame x), with their normal faces.
    auto button = [&](int nFaceY, int x) { c.CopyFrom(main, Incl(729, nFaceY, 820, nFaceY + 32), kStageX + x, kStageY + 540); };
    if (nPage == 3)
        for (int y : {43, 99, 156}) {
            int x = nLang == 2 ? 28 : 271;
            Box face = y == 99 ? Incl(660, 1508, 723, 1524) : Incl(660, 1489, 723, 1505);
            c.CopyFrom(main, face, px + x, py + y);
        }
    switch (nPage) {
    case 0: button(669, 298); button(635, 410); break;
    case 1: button(669, 252); button(601, 354); c.CopyFrom(main, Incl(729, 1315, 820, 1347), kStageX + 456, kStageY + 540); break;
    case 2: case 3: case 12: button(669, 252); button(601, 354); button(nPage == 3 ? 703 : 635, 456); break;
    case 4: button(737, 298); button(703, 410); break;
    case 6: button(669, 298); button(635, 410); break;
    case 11: button(669, 354); break;
    default: button(703, 354); break;
    }
    return pc;
}

std::unique_ptr<Canvas> DrawIcon()
{
    std::unique_ptr<Canvas> c(new Canvas(32, 32, kBlack));
    c->Round({0, 0, 32, 32}, 6, StageAt(512, 300), StageAt(512, 60));
    Emblem(*c, 16, 15.5, 12.5, 0.0);
    return c;
}

} // namespace setupdata
