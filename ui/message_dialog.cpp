#include "ui/message_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/callback_guard.h"
#include "texts/window_texts.h"
#include "ui/font.h"
#include "ui/style.h"

namespace ui {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;

struct DialogState {
    const std::wstring* text;
    DialogType type;
    unsigned buttons;
    Font font;
    platform::CallbackGuard guard;
};

const wchar_t* Title(DialogType type) {
    switch (type) {
        case DialogType::Warning:
            return texts::kWarningTitle;
        case DialogType::Error:
            return texts::kErrorTitle;
        case DialogType::Confirmation:
            return texts::kConfirmTitle;
    }
    return L"";
}

const wchar_t* IconName(DialogType type) {
    switch (type) {
        case DialogType::Warning:
            return IDI_WARNING;
        case DialogType::Error:
            return IDI_ERROR;
        case DialogType::Confirmation:
            return IDI_QUESTION;
    }
    return IDI_INFORMATION;
}

struct ButtonSpec {
    unsigned flag;
    int id;
    const wchar_t* caption;
};
constexpr ButtonSpec kButtons[] = {
    {kButtonYes, IDYES, texts::kYesButton},
    {kButtonNo, IDNO, texts::kNoButton},
    {kButtonOk, IDOK, texts::kOkButton},
};

int DefaultButtonId(unsigned buttons) {
    if (buttons & kButtonOk) {
        return IDOK;
    }
    return (buttons & kButtonYes) ? IDYES : IDNO;
}

// Escape: No when present, otherwise OK; a set with neither has no Escape answer
// but the close control's.
int EscapeResult(unsigned buttons) {
    if (buttons & kButtonNo) {
        return kAnswerNo;
    }
    return (buttons & kButtonOk) ? kAnswerOk : kAnswerClosed;
}

HWND AddControl(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                const RECT& r, const Font& font) {
    HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SetControlFont(control, font);
    return control;
}

void LayOut(HWND dialog, DialogState& state) {
    const Style* style = StyleManager::ActiveStyle();
    state.font = style ? MakeFont(style->fontName, style->fontHeight, false) : MessageFont();

    // The text wraps only where a line would be wider than half the screen.
    const int maxTextWidth = std::max(200, GetSystemMetrics(SM_CXSCREEN) / 2);
    RECT textRect{0, 0, maxTextWidth, 0};
    {
        const platform::WindowDC dc(dialog);
        const platform::SelectedObject selected(dc.Get(), state.font.Get());
        DrawTextW(dc.Get(), state.text->c_str(), static_cast<int>(state.text->size()), &textRect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    }
    const int textWidth = textRect.right - textRect.left + 2;
    const int textHeight = textRect.bottom - textRect.top;

    const int textLeft = kMargin + kIconSize + kMargin;
    const int textTop = kMargin + std::max(0, (kIconSize - textHeight) / 2);
    HWND icon =
        AddControl(dialog, L"STATIC", nullptr, SS_ICON, kDialogIconId,
                   RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize}, state.font);
    SendMessageW(icon, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, IconName(state.type))), 0);
    AddControl(dialog, L"STATIC", state.text->c_str(), SS_LEFT | SS_NOPREFIX, kDialogTextId,
               RECT{textLeft, textTop, textLeft + textWidth, textTop + textHeight}, state.font);

    int buttonCount = 0;
    for (const ButtonSpec& b : kButtons) {
        buttonCount += (state.buttons & b.flag) ? 1 : 0;
    }
    const int rowWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;
    const int clientWidth = std::max(textLeft + textWidth + kMargin, rowWidth + 2 * kMargin);
    const int buttonTop = std::max(textTop + textHeight, kMargin + kIconSize) + kMargin + 4;
    const int clientHeight = buttonTop + kButtonHeight + kMargin;

    const int defaultId = DefaultButtonId(state.buttons);
    int left = (clientWidth - rowWidth) / 2;
    bool first = true;
    for (const ButtonSpec& b : kButtons) {
        if (!(state.buttons & b.flag)) {
            continue;
        }
        DWORD style = WS_TABSTOP | (first ? WS_GROUP : 0) |
                      (b.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        AddControl(dialog, L"BUTTON", b.caption, style, b.id,
                   RECT{left, buttonTop, left + kButtonWidth, buttonTop + kButtonHeight},
                   state.font);
        left += kButtonWidth + kButtonGap;
        first = false;
    }

    // Centred on the screen, whatever the owner.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
    SetFocus(GetDlgItem(dialog, defaultId));
}

INT_PTR HandleDialogMessage(HWND dialog, DialogState& state, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_INITDIALOG:
            LayOut(dialog, state);
            return FALSE;  // the focus is already on the default button
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) {
                return FALSE;
            }
            switch (LOWORD(wParam)) {
                case IDYES:
                    EndDialog(dialog, kAnswerYes);
                    return TRUE;
                case IDNO:
                    EndDialog(dialog, kAnswerNo);
                    return TRUE;
                case IDOK:
                    // Only OK itself, or Enter when the set has no OK and Yes is the default.
                    if (state.buttons & kButtonOk) {
                        EndDialog(dialog, kAnswerOk);
                    } else if (state.buttons & kButtonYes) {
                        EndDialog(dialog, kAnswerYes);
                    }
                    return TRUE;
                case IDCANCEL:  // Escape
                    EndDialog(dialog, EscapeResult(state.buttons));
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            // The close control: not the same as Escape, which the dialog
            // manager would otherwise make of it.
            EndDialog(dialog, kAnswerClosed);
            return TRUE;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (StyleManager::ActiveStyle() == nullptr) {
                return FALSE;
            }
            SetTextColor(reinterpret_cast<HDC>(wParam), TextColour());
            SetBkColor(reinterpret_cast<HDC>(wParam), FaceColour());
            return reinterpret_cast<INT_PTR>(FaceBrush());
    }
    return FALSE;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    if (state == nullptr) {
        return FALSE;
    }
    // A failure inside the dialog closes it as its close control would; the
    // exception goes on from MessageDlg, once the dialog's frames are left.
    const INT_PTR handled = state->guard.Run(
        INT_PTR{-1}, [&] { return HandleDialogMessage(dialog, *state, message, wParam); });
    if (handled == -1 && state->guard.Caught()) {
        EndDialog(dialog, kAnswerClosed);
        return TRUE;
    }
    return handled;
}

}  // namespace

// The template's menu, class and title follow its fixed 18-byte header, WORD
// by WORD: a padded header would shift them.
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGTEMPLATE) % sizeof(WORD) == 0);

int MessageDlg(HWND owner, const std::wstring& text, DialogType type, unsigned buttons) {
    if ((buttons & (kButtonYes | kButtonNo | kButtonOk)) == 0) {
        buttons = kButtonOk;
    }
    // An in-memory template with no controls: they are laid out in pixels
    // once the text has been measured.
    const std::wstring title = Title(type);
    std::vector<WORD> buffer(sizeof(DLGTEMPLATE) / sizeof(WORD) + 2 + title.size() + 1, 0);
    auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
    dialogTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    WORD* tail = buffer.data() + sizeof(DLGTEMPLATE) / sizeof(WORD);
    tail[0] = 0;  // no menu
    tail[1] = 0;  // the standard dialog class
    std::copy(title.begin(), title.end(), tail + 2);

    DialogState state{&text, type, buttons, Font(), {}};
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner,
                                             &DialogProc, reinterpret_cast<LPARAM>(&state));
    state.guard.RethrowIfCaught();
    return result > 0 ? static_cast<int>(result) : kAnswerClosed;
}

}  // namespace ui
