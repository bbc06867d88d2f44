/*
 * Creates GDI fonts and measures text with them; the TextExtent that takes a Font only unwraps the
 * handle and passes it to the one that measures.
 */
#include "ui/font.h"

namespace ui {

Font MakeFont(const std::wstring& face, int height, bool bold, BYTE charSet) {
    LOGFONTW lf{};
    // A negative height asks Windows for the character height, a positive one for the cell height:
    // 13 is passed as -13.
    lf.lfHeight = -height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = charSet;
    lf.lfQuality = DEFAULT_QUALITY;
    // Takes at most 31 characters; the zeroed structure supplies the closing null.
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return Font(CreateFontIndirectW(&lf));
}

// With the padded border width of Windows Vista and later; Windows refuses
// any other size.
static_assert(sizeof(NONCLIENTMETRICSW) == 504);

Font MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return Font();
    }
    return Font(CreateFontIndirectW(&metrics.lfMessageFont));
}

SIZE TextExtent(HWND window, const Font& font, const std::wstring& text) {
    return TextExtent(window, font ? font.Get() : nullptr, text);
}

SIZE TextExtent(HWND window, HFONT font, const std::wstring& text) {
    const platform::WindowDC dc(window);
    const platform::SelectedObject selected(
        dc.Get(), font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    // DT_CALCRECT draws nothing and extends this rectangle to the text's size, so it starts empty.
    RECT r{0, 0, 0, 0};
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void SetControlFont(HWND control, const Font& font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
}

}  // namespace ui
