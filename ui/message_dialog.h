// The modal message dialog: a text, a dialog type and a set of buttons in,
// the chosen button out. It is our own dialog, so its captions, buttons and
// keys are the same whatever the language of Windows:
//   titles  "Warning", "Error", "Confirm", with the matching system icon;
//   buttons "&Yes", "&No", "OK" (in that order, those in the set);
//   Enter chooses OK when present, otherwise Yes; Escape chooses No when
//   present, otherwise OK; the close control gives kAnswerClosed.
// It is centred on the screen and disables its owner while it is open.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

enum class DialogType { Warning, Error, Confirmation };

// Button sets: any combination of these.
inline constexpr unsigned kButtonYes = 1;
inline constexpr unsigned kButtonNo = 2;
inline constexpr unsigned kButtonOk = 4;

// Control ids inside the dialog, for the tests that drive it.
inline constexpr int kDialogTextId = 0xFFFF;
inline constexpr int kDialogIconId = 20;

// The answers, as the values Windows' own message boxes return.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerClosed = 2;  // the close control, not a button
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The answer: one of the kAnswer values.
int MessageDlg(HWND owner, const std::wstring& text, DialogType type, unsigned buttons);

}  // namespace ui
