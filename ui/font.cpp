#include "ui/font.h"

#include <utility>

namespace ui {

Font::Font(const std::wstring& face, int height, bool bold, BYTE charSet) {
    LOGFONTW lf{};
    lf.lfHeight = -height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = charSet;
    lf.lfQuality = DEFAULT_QUALITY;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&lf);
}

Font Font::MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    Font font;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font.font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    return font;
}

Font& Font::operator=(Font&& other) noexcept {
    if (this != &other) {
        Reset();
        font_ = std::exchange(other.font_, nullptr);
    }
    return *this;
}

void Font::Reset() {
    if (font_ != nullptr) {
        DeleteObject(font_);
        font_ = nullptr;
    }
}

SIZE TextExtent(HWND window, const Font& font, const std::wstring& text) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font.Get() ? font.Get() : GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void SetControlFont(HWND control, const Font& font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
}

}  // namespace ui
