#include "ui/message_dialog.h"

#include <algorithm>
#include <vector>

#include "texts/window_texts.h"
#include "ui/clipboard.h"
#include "ui/font.h"
#include "ui/modal_dialog.h"

namespace ui {
namespace {

constexpr int kIconSize = 32;
constexpr int kNoteGap = 8;

struct DialogState {
    const std::wstring* text;
    DialogType type;
    unsigned buttons;
    const DialogAdditions* additions;
    Font font;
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

// OK wins over Yes, and Yes over No: Yes with No (3) gives IDYES, Yes with OK (5) gives IDOK. A
// set with no known flag would give IDNO for a button that does not exist; MessageDlg rules that
// out.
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

// The size a text takes in the dialog's font, wrapped only where a line
// would be wider than half the screen.
SIZE Measure(HWND dialog, const Font& font, const std::wstring& text) {
    const int maxTextWidth = std::max(200, GetSystemMetrics(SM_CXSCREEN) / 2);
    RECT r{0, 0, maxTextWidth, 0};
    const platform::WindowDC dc(dialog);
    const platform::SelectedObject selected(dc.Get(), font.Get());
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return SIZE{r.right - r.left + 2, r.bottom - r.top};
}

void LayOut(HWND dialog, DialogState& state) {
    state.font = DialogFont();
    const DialogAdditions& more = *state.additions;

    const SIZE text = Measure(dialog, state.font, *state.text);
    const SIZE note = more.note.empty() ? SIZE{0, 0} : Measure(dialog, state.font, more.note);
    const int textWidth = std::max(text.cx, note.cx);
    const int textHeight = text.cy + (more.note.empty() ? 0 : kNoteGap + note.cy);

    const int textLeft = kDialogMargin + kIconSize + kDialogMargin;
    const int textTop = kDialogMargin + std::max(0, (kIconSize - textHeight) / 2);
    HWND icon = AddDialogControl(
        dialog, L"STATIC", nullptr, SS_ICON, kDialogIconId,
        RECT{kDialogMargin, kDialogMargin, kDialogMargin + kIconSize, kDialogMargin + kIconSize},
        state.font);
    SendMessageW(icon, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, IconName(state.type))), 0);
    AddDialogControl(dialog, L"STATIC", state.text->c_str(), SS_LEFT | SS_NOPREFIX, kDialogTextId,
                     RECT{textLeft, textTop, textLeft + text.cx, textTop + text.cy}, state.font);
    if (!more.note.empty()) {
        const int noteTop = textTop + text.cy + kNoteGap;
        AddDialogControl(dialog, L"STATIC", more.note.c_str(), SS_LEFT | SS_NOPREFIX, kDialogNoteId,
                         RECT{textLeft, noteTop, textLeft + note.cx, noteTop + note.cy},
                         state.font);
    }

    int buttonCount = 0;
    for (const ButtonSpec& b : kButtons) {
        buttonCount += (state.buttons & b.flag) ? 1 : 0;
    }
    // The added button is as wide as its caption needs, and never narrower
    // than the others.
    const int moreWidth =
        more.moreCaption.empty()
            ? 0
            : std::max(kDialogButtonWidth,
                       static_cast<int>(Measure(dialog, state.font, more.moreCaption).cx) +
                           2 * kDialogMargin);
    const int rowWidth = buttonCount * kDialogButtonWidth + (buttonCount - 1) * kDialogButtonGap +
                         (moreWidth > 0 ? kDialogButtonGap + moreWidth : 0);
    const int clientWidth =
        std::max(textLeft + textWidth + kDialogMargin, rowWidth + 2 * kDialogMargin);
    const int buttonTop =
        std::max(textTop + textHeight, kDialogMargin + kIconSize) + kDialogMargin + 4;
    const int clientHeight = buttonTop + kDialogButtonHeight + kDialogMargin;

    const int defaultId = DefaultButtonId(state.buttons);
    int left = (clientWidth - rowWidth) / 2;
    bool first = true;
    for (const ButtonSpec& b : kButtons) {
        if (!(state.buttons & b.flag)) {
            continue;
        }
        DWORD style = WS_TABSTOP | (first ? WS_GROUP : 0) |
                      (b.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        AddDialogControl(
            dialog, L"BUTTON", b.caption, style, b.id,
            RECT{left, buttonTop, left + kDialogButtonWidth, buttonTop + kDialogButtonHeight},
            state.font);
        left += kDialogButtonWidth + kDialogButtonGap;
        first = false;
    }
    if (moreWidth > 0) {
        HWND button = AddDialogControl(
            dialog, L"BUTTON", more.moreCaption.c_str(), WS_TABSTOP | BS_PUSHBUTTON, kDialogMoreId,
            RECT{left, buttonTop, left + moreWidth, buttonTop + kDialogButtonHeight}, state.font);
        EnableWindow(button, more.moreEnabled ? TRUE : FALSE);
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

// The button captions as they read, without the mnemonic's ampersand.
std::wstring Caption(HWND button) {
    const int length = GetWindowTextLengthW(button);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(button, text.data(), length + 1)));
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

void CopyDialog(HWND dialog, const DialogState& state) {
    std::vector<std::wstring> captions;
    for (const ButtonSpec& b : kButtons) {
        if (state.buttons & b.flag) {
            captions.push_back(Caption(GetDlgItem(dialog, b.id)));
        }
    }
    if (HWND more = GetDlgItem(dialog, kDialogMoreId)) {
        captions.push_back(Caption(more));
    }
    const std::wstring& note = state.additions->note;
    CopyToClipboard(
        dialog, MessageBoxCopyText(Title(state.type),
                                   *state.text + (note.empty() ? L"" : L"\n" + note), captions));
}

// After the added button's command: Enter and the focus are where they were
// when the dialog opened.
void BackToDefault(HWND dialog, const DialogState& state) {
    const int defaultId = DefaultButtonId(state.buttons);
    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
    SendMessageW(GetDlgItem(dialog, kDialogMoreId), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, defaultId)),
                 TRUE);
}

INT_PTR HandleDialogMessage(HWND dialog, DialogState& state, UINT message, WPARAM wParam) {
    switch (message) {
        case kCopyCommand:
            CopyDialog(dialog, state);
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
            return TRUE;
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
                case kDialogMoreId:
                    // Only while it may be pressed: a click can still be sent to a
                    // disabled button.
                    if (state.additions->onMore &&
                        IsWindowEnabled(GetDlgItem(dialog, kDialogMoreId))) {
                        state.additions->onMore(dialog);
                    }
                    BackToDefault(dialog, state);
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            // The close control: not the same as Escape, which the dialog
            // manager would otherwise make of it.
            EndDialog(dialog, kAnswerClosed);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

std::wstring MessageBoxCopyText(const std::wstring& title, const std::wstring& text,
                                const std::vector<std::wstring>& captions) {
    const std::wstring dashes = L"---------------------------\r\n";
    std::wstring buttons;
    for (const std::wstring& caption : captions) {
        buttons += caption + L"   ";
    }
    return dashes + title + L"\r\n" + dashes + WithCrLf(text) + L"\r\n" + dashes + buttons +
           L"\r\n" + dashes;
}

int MessageDlg(HWND owner, const std::wstring& text, DialogType type, unsigned buttons) {
    return MessageDlg(owner, text, type, buttons, DialogAdditions{});
}

int MessageDlg(HWND owner, const std::wstring& text, DialogType type, unsigned buttons,
               const DialogAdditions& additions) {
    if ((buttons & (kButtonYes | kButtonNo | kButtonOk)) == 0) {
        buttons = kButtonOk;
    }
    DialogState state{&text, type, buttons, &additions, Font()};
    // A failure inside the dialog closes it as its close control would.
    const INT_PTR result = RunModalDialog(
        owner, Title(type),
        [&state](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
            return HandleDialogMessage(dialog, state, message, wParam);
        },
        kAnswerClosed);
    return result > 0 ? static_cast<int>(result) : kAnswerClosed;
}

}  // namespace ui
