#include "ui/modal_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/callback_guard.h"
#include "ui/clipboard.h"
#include "ui/style.h"

namespace ui {
namespace {

struct Frame {
    const DialogHandler* handle;
    INT_PTR closedResult;
    platform::CallbackGuard guard;
};

// The active style's colours on the device context, and its face brush;
// FALSE (the system's colours) without a style.
INT_PTR StyledColours(WPARAM deviceContext) {
    if (StyleManager::ActiveStyle() == nullptr) {
        return FALSE;
    }
    SetTextColor(reinterpret_cast<HDC>(deviceContext), TextColour());
    SetBkColor(reinterpret_cast<HDC>(deviceContext), FaceColour());
    return reinterpret_cast<INT_PTR>(FaceBrush());
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* frame = reinterpret_cast<Frame*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        frame = reinterpret_cast<Frame*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    if (frame == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return StyledColours(wParam);
    }
    const INT_PTR handled = frame->guard.Run(
        INT_PTR{-1}, [&] { return (*frame->handle)(dialog, message, wParam, lParam); });
    if (handled == -1 && frame->guard.Caught()) {
        EndDialog(dialog, frame->closedResult);
        return TRUE;
    }
    return handled;
}

}  // namespace

// The template's menu, class and title follow its fixed 18-byte header, WORD
// by WORD: a padded header would shift them.
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGTEMPLATE) % sizeof(WORD) == 0);

INT_PTR RunModalDialog(HWND owner, const std::wstring& title, const DialogHandler& handle,
                       INT_PTR closedResult) {
    // An in-memory template with no controls: they are laid out in pixels
    // once the texts have been measured.
    std::vector<WORD> buffer(sizeof(DLGTEMPLATE) / sizeof(WORD) + 2 + title.size() + 1, 0);
    auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
    dialogTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    WORD* tail = buffer.data() + sizeof(DLGTEMPLATE) / sizeof(WORD);
    tail[0] = 0;  // no menu
    tail[1] = 0;  // the standard dialog class
    std::copy(title.begin(), title.end(), tail + 2);

    Frame frame{&handle, closedResult, {}};
    const CtrlCToDialogs copyKey;
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner,
                                                   &DialogProc, reinterpret_cast<LPARAM>(&frame));
    frame.guard.RethrowIfCaught();
    return result;
}

HWND AddDialogControl(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style,
                      int id, const RECT& r, const Font& font) {
    HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SetControlFont(control, font);
    return control;
}

Font DialogFont() {
    const Style* style = StyleManager::ActiveStyle();
    return style ? MakeFont(style->fontName, style->fontHeight, false) : MessageFont();
}

}  // namespace ui
