// Copying text as Windows' own dialogs do: Ctrl+C in a modal dialog, and the
// clipboard itself.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// The text with each line break as CR LF, as the clipboard carries it.
std::wstring WithCrLf(const std::wstring& text);

// Puts text on the clipboard as Unicode text, its line breaks as CR LF.
// False when the clipboard could not be had.
bool CopyToClipboard(HWND owner, const std::wstring& text);

// Sent to a dialog when Ctrl+C is pressed in it (see CtrlCToDialogs); the
// dialog copies what it shows.
inline constexpr UINT kCopyCommand = WM_APP + 0x43;

// While it lives, Ctrl+C in a modal dialog of this thread is sent to it as
// kCopyCommand: a dialog has no accelerators and the key goes to the focused
// control, so a message filter takes it first.
class CtrlCToDialogs {
  public:
    CtrlCToDialogs();
    ~CtrlCToDialogs();
    CtrlCToDialogs(const CtrlCToDialogs&) = delete;
    CtrlCToDialogs& operator=(const CtrlCToDialogs&) = delete;

  private:
    HHOOK hook_;
};

}  // namespace ui
