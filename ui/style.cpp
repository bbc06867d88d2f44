#include "ui/style.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "platform/callback_guard.h"
#include "platform/handle.h"
#include "platform/utf8_text.h"
#include "texts/window_texts.h"
#include "ui/message_dialog.h"

namespace ui {
namespace {

// Empty means the system's look. Being local to a function, the value is made at the first call,
// whichever file that comes from.
std::optional<Style>& Active() {
    static std::optional<Style> active;
    return active;
}

// "\r" counts as blank because ParseStyle splits at "\n" only, so lines ending in CRLF work too.
// The result points into the text given.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<COLORREF> ParseColour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (char c : text.substr(1)) {
        int digit = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // COLORREF keeps red in the lowest byte, so the parsed number cannot be used as it is:
    // "#1E90FF" gives red 30, green 144, blue 255, stored as 0x00FF901E.
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::optional<int> ParseHeight(std::string_view text) {
    // At most three digits, so the sum below cannot overflow.
    if (text.empty() || text.size() > 3) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 6 || value > 72) {
        return std::nullopt;
    }
    return value;
}

// The views point straight into the resource data, which stays mapped while the executable is
// loaded; nothing is copied or freed.
struct StyleSearch {
    std::vector<std::string_view> found;
    platform::CallbackGuard guard;
};

// Called by Windows once for each resource. The guard keeps an exception from crossing the
// system's frames and returns FALSE, which ends the enumeration; StyleResources then rethrows. A
// resource that cannot be loaded is passed over.
BOOL CALLBACK CollectStyle(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
    auto& search = *reinterpret_cast<StyleSearch*>(param);
    return search.guard.Run(FALSE, [&] {
        HRSRC info = FindResourceW(module, name, type);
        HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (data != nullptr) {
            search.found.emplace_back(static_cast<const char*>(data), SizeofResource(module, info));
        }
        return TRUE;
    });
}

// The descriptions of every VCLSTYLE resource of the executable.
std::vector<std::string_view> StyleResources() {
    StyleSearch search;
    // Without such resources the callback is never called and the list stays empty.
    EnumResourceNamesW(GetModuleHandleW(nullptr), L"VCLSTYLE", &CollectStyle,
                       reinterpret_cast<LONG_PTR>(&search));
    search.guard.RethrowIfCaught();
    return std::move(search.found);
}

// An ordinal comparison ignoring case, so the outcome does not depend on the user's locale.
bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

platform::UniqueBrush& FaceBrushHolder() {
    static platform::UniqueBrush brush;
    return brush;
}

}  // namespace

std::optional<Style> ParseStyle(std::string_view description) {
    std::map<std::string, std::string_view, std::less<>> values;
    while (!description.empty()) {
        size_t end = description.find('\n');
        std::string_view line = Trim(description.substr(0, end));
        description =
            end == std::string_view::npos ? std::string_view() : description.substr(end + 1);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        std::string key(Trim(line.substr(0, equals)));
        if (!values.emplace(key, Trim(line.substr(equals + 1))).second) {
            return std::nullopt;  // a key given twice: which one was meant?
        }
    }
    const char* keys[] = {"name", "face", "text", "toolbar", "toolbar-edge", "font", "font-height"};
    if (values.size() != std::size(keys)) {
        return std::nullopt;
    }
    for (const char* key : keys) {
        if (values.find(key) == values.end()) {
            return std::nullopt;
        }
    }
    auto name = platform::WideFromUtf8(values["name"]);
    auto font = platform::WideFromUtf8(values["font"]);
    auto face = ParseColour(values["face"]);
    auto text = ParseColour(values["text"]);
    auto toolBar = ParseColour(values["toolbar"]);
    auto toolBarEdge = ParseColour(values["toolbar-edge"]);
    auto height = ParseHeight(values["font-height"]);
    if (!name || name->empty() || !font || font->empty() || !face || !text || !toolBar ||
        !toolBarEdge || !height) {
        return std::nullopt;
    }
    return Style{*name, *face, *text, *toolBar, *toolBarEdge, *font, *height};
}

bool StyleManager::TrySetStyle(const std::wstring& name, bool showErrorDialog) {
    for (std::string_view resource : StyleResources()) {
        std::optional<Style> style = ParseStyle(resource);
        if (style && SameName(style->name, name)) {
            Active() = std::move(style);
            FaceBrushHolder().Reset();
            return true;
        }
    }
    if (showErrorDialog) {
        MessageDlg(nullptr, texts::Fill(texts::kStyleNotFound, name), DialogType::Error, kButtonOk);
    }
    return false;
}

// Points into the shared value, so it must not be held across TrySetStyle or Reset.
const Style* StyleManager::ActiveStyle() { return Active() ? &*Active() : nullptr; }

void StyleManager::Reset() {
    Active().reset();
    FaceBrushHolder().Reset();
}

COLORREF FaceColour() { return Active() ? Active()->face : GetSysColor(COLOR_BTNFACE); }
COLORREF TextColour() { return Active() ? Active()->text : GetSysColor(COLOR_WINDOWTEXT); }
COLORREF ToolBarColour() { return Active() ? Active()->toolBar : GetSysColor(COLOR_BTNFACE); }
COLORREF ToolBarEdgeColour() {
    return Active() ? Active()->toolBarEdge : GetSysColor(COLOR_BTNSHADOW);
}

// Made at the first call after a change of style and then reused. Callers must neither delete the
// handle nor keep it beyond the next change.
HBRUSH FaceBrush() {
    auto& brush = FaceBrushHolder();
    if (!brush) {
        brush.Reset(CreateSolidBrush(FaceColour()));
    }
    return brush.Get();
}

}  // namespace ui
