// font_calls.h - what the text calls share: the HFONT object and the font of a DC.
#pragma once
#include "font_engine.h"
#include "gdi/gdi_internal.h"

namespace font {

// An HFONT: the logical font as created (GetObject gives it back) and its realisation.
class FontObject : public gdi::Object {
public:
    explicit FontObject(std::shared_ptr<font::Font> pFont) : gdi::Object(OBJ_FONT), m_pFont(std::move(pFont)) {}
    const std::shared_ptr<font::Font>& Font() const { return m_pFont; }
    int GetObjectData(int cb, void* pv) const override;

private:
    std::shared_ptr<font::Font> m_pFont;
};

// The selected font of a DC realised at device size, with the DC's text state. bScaled is set
// when the DC maps logical units to other device units, so results must be converted back.
struct DcFont {
    HDC hdc = nullptr;
    gdi::TextState state;
    std::shared_ptr<font::Font> pFont;
    bool bScaled = false;
};
bool GetDcFont(HDC hdc, DcFont* p);   // false for a bad DC

} // namespace font
