// The style manager: the program's look (colours and the dialog font) comes
// from a style description that the executable carries as a resource of type
// VCLSTYLE. Without an active style, windows keep the system's colours.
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

// Reads a style description: UTF-8 lines of "key = value", "#" starting a
// comment line. Every key below must appear once, colours as #RRGGBB:
//   name, face, text, toolbar, toolbar-edge, font, font-height
// Nothing for text that breaks any of that, so a damaged resource is refused
// as a whole instead of giving half a look.
std::optional<Style> ParseStyle(std::string_view description);

class StyleManager {
  public:
    // Makes the style of that name (compared without regard to case) the
    // active one, searching the VCLSTYLE resources of the executable. When no
    // such style is found it says so in an error box if showErrorDialog is
    // set, and the active style stays as it was. True when the style is set.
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
