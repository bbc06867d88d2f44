// The program's look (colours, dialog font) from a style description in a
// VCLSTYLE resource; without an active style, the system's colours.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Style {
    std::wstring name;
    COLORREF face = 0;         // form and dialog background
    COLORREF text = 0;         // text drawn in the style's own colour
    COLORREF toolBar = 0;      // the toolbar's strip
    COLORREF toolBarEdge = 0;  // the line along the toolbar's top
    std::wstring fontName;     // the message dialog's font
    int fontHeight = 0;        // character height in pixels
};

// UTF-8 lines of "key = value" ("#" a comment), each of name, face, text,
// toolbar, toolbar-edge, font, font-height once, colours as #RRGGBB. Nothing
// otherwise: a damaged resource is refused whole rather than half a look.
std::optional<Style> ParseStyle(std::string_view description);

class StyleManager {
  public:
    // Makes the named style (any case) active; when there is none, says so
    // in an error box if showErrorDialog, and keeps the active one.
    static bool TrySetStyle(const std::wstring& name, bool showErrorDialog = true);
    // The active style; nullptr while the system's look is used.
    static const Style* ActiveStyle();
    // Back to the system's look.
    static void Reset();
};

// The colours of the active style, or the system's.
COLORREF FaceColour();
COLORREF TextColour();
COLORREF ToolBarColour();
COLORREF ToolBarEdgeColour();
// A brush of FaceColour(), owned by the style manager.
HBRUSH FaceBrush();

}  // namespace ui
