// canvas.h - a picture being drawn for the skins: smooth shapes straight into the pixels, text
// through the platform's device context with the library's fonts.
#pragma once

#include <windows.h>

#include <string>

namespace setupdata {

struct Rgb {
    int r, g, b;
};
Rgb Mix(Rgb a, Rgb b, double t);   // t = 0 gives a, 1 gives b

// Edges: left and top inclusive, right and bottom exclusive.
struct Box {
    int l, t, r, b;
    int W() const { return r - l; }
    int H() const { return b - t; }
    Box Inset(int d) const { return {l + d, t + d, r - d, b - d}; }
    Box Moved(int dx, int dy) const { return {l + dx, t + dy, r + dx, b + dy}; }
};
// From the inclusive corners the skin tables give.
inline Box Incl(int l, int t, int r, int b) { return {l, t, r + 1, b + 1}; }

class Canvas {
public:
    Canvas(int nWidth, int nHeight, Rgb fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    Rgb Get(int x, int y) const;
    void Set(int x, int y, Rgb c);
    void Blend(int x, int y, Rgb c, double a);

    void Fill(const Box& box, Rgb c);
    void Gradient(const Box& box, Rgb top, Rgb bottom);
    // Anti-aliased rounded rectangle with a vertical gradient; alpha scales the cover.
    void Round(const Box& box, double radius, Rgb top, Rgb bottom, double alpha = 1.0);
    void RoundFrame(const Box& box, double radius, double width, Rgb c, double alpha = 1.0);
    // A soft shadow: cover falls off over blur pixels outside the rounded box.
    void Shadow(const Box& box, double radius, double blur, Rgb c, double alpha);
    void Disc(double cx, double cy, double radius, Rgb c, double alpha = 1.0);
    void Ring(double cx, double cy, double radius, double width, Rgb c, double alpha = 1.0);
    void Line(double x0, double y0, double x1, double y1, double width, Rgb c, double alpha = 1.0);
    void CopyFrom(const Canvas& src, const Box& from, int x, int y);

    // Text: bytes of the face's encoding, drawn left to right with the cell's top at y.
    int TextWidth(const std::string& bytes, int nFont, int nLang);
    int TextHeight(int nFont, int nLang);
    void Text(int x, int y, const std::string& bytes, int nFont, int nLang, Rgb c);

    // 24-bit bottom-up BMP through the image library; PNG for looking at.
    bool SaveBmp(const std::string& strPath) const;
    bool SavePng(const std::string& strPath) const;

private:
    HFONT Font(int nFont, int nLang);
    bool Save(const std::string& strPath, DWORD dwType) const;

    int m_nWidth, m_nHeight;
    HDC m_hdc;
    HBITMAP m_hbm, m_hbmOld;
    DWORD* m_pBits;   // top-down rows, 0x00RRGGBB
};

} // namespace setupdata
