// An owned GDI font.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

class Font {
  public:
    Font() = default;
    // height: the character height in pixels (the em height, as the form's
    // design gives it), not the cell height.
    Font(const std::wstring& face, int height, bool bold, BYTE charSet = DEFAULT_CHARSET);
    // The system's message font, as message boxes use it.
    static Font MessageFont();
    ~Font() { Reset(); }
    Font(Font&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT Get() const { return font_; }

  private:
    void Reset();
    HFONT font_ = nullptr;
};

// The size of text drawn in this font, lines broken only at its line breaks.
SIZE TextExtent(HWND window, const Font& font, const std::wstring& text);

// Gives a control this font (without redrawing).
void SetControlFont(HWND control, const Font& font);

}  // namespace ui
