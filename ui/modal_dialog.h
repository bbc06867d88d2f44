// What the modal dialogs of ours share: a dialog made in memory and laid out
// in code, its controls, its font and colours under the active style, and
// Ctrl+C sent to it as kCopyCommand (see CtrlCToDialogs).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/font.h"

namespace ui {

// The measures the dialogs share, in pixels, so that a list and a message
// box put their buttons alike.
inline constexpr int kDialogMargin = 12;
inline constexpr int kDialogButtonWidth = 75;
inline constexpr int kDialogButtonHeight = 25;
inline constexpr int kDialogButtonGap = 8;

// What a dialog does with one message, answered as a dialog procedure
// answers; it lays out its controls at WM_INITDIALOG.
using DialogHandler =
    std::function<INT_PTR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)>;

// Runs the dialog modal to owner until it ends; returns what EndDialog got
// (0 or less: not made). An exception inside ends it with closedResult and
// goes on from here, once outside the system's frames.
INT_PTR RunModalDialog(HWND owner, const std::wstring& title, const DialogHandler& handle,
                       INT_PTR closedResult);

// A control of the dialog, visible, in the dialog's font.
HWND AddDialogControl(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style,
                      int id, const RECT& r, const Font& font);

// The dialogs' font: the active style's, else the system's message font.
Font DialogFont();

}  // namespace ui
