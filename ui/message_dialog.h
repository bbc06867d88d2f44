// The modal message dialog: our own, so its captions and keys are the same
// whatever the language of Windows: titles "Warning", "Error", "Confirm" with
// the system icon; buttons "&Yes", "&No", "OK" (those in the set); Enter is OK
// else Yes, Escape No else OK; the close control gives kAnswerClosed.
// Centred on the screen; Ctrl+C copies it as Windows' message box does.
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

// A line under the text, and one more button that acts without closing the
// dialog (the focus then returns to the default button).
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
