// The modal message dialog: a text, a dialog type and a set of buttons in,
// the chosen button out. It is our own dialog, so its captions, buttons and
// keys are the same whatever the language of Windows:
//   titles  "Warning", "Error", "Confirm", with the matching system icon;
//   buttons "&Yes", "&No", "OK" (in that order, those in the set);
//   Enter chooses OK when present, otherwise Yes; Escape chooses No when
//   present, otherwise OK; the close control gives kAnswerClosed.
// It is centred on the screen and disables its owner while it is open.
// Ctrl+C copies its title, text and buttons as Windows' message box does.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

enum class DialogType { Warning, Error, Confirmation };

// Button sets: any combination of these.
inline constexpr unsigned kButtonYes = 1;
inline constexpr unsigned kButtonNo = 2;
inline constexpr unsigned kButtonOk = 4;

// Control ids inside the dialog, for the tests that drive it.
inline constexpr int kDialogTextId = 0xFFFF;
inline constexpr int kDialogIconId = 20;
inline constexpr int kDialogNoteId = 21;
inline constexpr int kDialogMoreId = 22;

// The answers, as the values Windows' own message boxes return.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerClosed = 2;  // the close control, not a button
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The answer: one of the kAnswer values.
int MessageDlg(HWND owner, const std::wstring& text, DialogType type, unsigned buttons);

// What a dialog may add to a message box: a line of its own under the text,
// and one more button after the others, which does something without closing
// the dialog; afterwards the focus is on the default button again, as when
// the dialog opened.
struct DialogAdditions {
    std::wstring note;         // empty: no line
    std::wstring moreCaption;  // empty: no button
    bool moreEnabled = true;
    std::function<void(HWND dialog)> onMore;
};
int MessageDlg(HWND owner, const std::wstring& text, DialogType type, unsigned buttons,
               const DialogAdditions& additions);

// The text Ctrl+C copies, laid out as Windows' own message box copies it:
// lines closed by CR LF, 27 dashes, the title, dashes, the text, dashes, each
// caption followed by three spaces, dashes.
std::wstring MessageBoxCopyText(const std::wstring& title, const std::wstring& text,
                                const std::vector<std::wstring>& captions);

}  // namespace ui
