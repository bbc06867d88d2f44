// Fonts: an owned GDI font, made from a face and a height or taken from the
// system's message font.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handle.h"

namespace ui {

using Font = platform::UniqueFont;

// height: the em height in pixels, as the form's design gives it.
Font MakeFont(const std::wstring& face, int height, bool bold, BYTE charSet = DEFAULT_CHARSET);
// The system's message font, as message boxes use it.
Font MessageFont();

// The size of text in this font (none: the default GUI font), broken only
// at its line breaks.
SIZE TextExtent(HWND window, const Font& font, const std::wstring& text);
// The same with a font that a window holds (WM_GETFONT); none means the default.
SIZE TextExtent(HWND window, HFONT font, const std::wstring& text);

// Gives a control this font (without redrawing).
void SetControlFont(HWND control, const Font& font);

}  // namespace ui
