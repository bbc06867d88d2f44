// Reading and working the windows of a running program as a user would, from
// another thread or another process: find its windows, read their texts,
// press buttons and keys, take screenshots. Every wait has a timeout.
#pragma once

#include <windows.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "tests/support/wait.h"

namespace testdriver {

std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
std::vector<HWND> Children(HWND parent);
// The child with this control id, the parent's own controls first, then at
// any depth; nullptr if none.
HWND ChildById(HWND parent, int id);

// Visible top-level windows of a process (any thread).
std::vector<HWND> VisibleWindows(DWORD processId);
// All top-level windows of a process, visible or not, of this class.
std::vector<HWND> WindowsOfClass(DWORD processId, const wchar_t* className);

// Polls until find gives a window, or the timeout passes (nullptr then).
// Conditions of other kinds: testsupport::WaitUntil.
HWND WaitFor(const std::function<HWND()>& find, DWORD timeoutMs = 15000);

// A visible dialog (class #32770) of the process.
HWND FindDialog(DWORD processId);
HWND WaitForDialog(DWORD processId, DWORD timeoutMs = 15000);

struct DialogContent {
    std::wstring title;
    // The message: the message dialog's text, or else the longest static text.
    std::wstring text;
    std::wstring note;                  // the message dialog's added line, if any
    std::vector<std::wstring> buttons;  // captions, left to right
    bool hasIcon = false;
    RECT bounds{};
};
DialogContent ReadDialog(HWND dialog);

// In another thread: waits for the process's next dialog, reads it and
// presses the button with this caption. Empty content when none came.
std::future<DialogContent> AnswerNextDialog(DWORD processId, const std::wstring& caption);

// The rows of a list view (report view) in any process, each row's cells in
// column order.
std::vector<std::vector<std::wstring>> ReadListView(HWND list);

// Clicks the heading of a list view's column with the left mouse button
// (posted, as a click on it would come).
void ClickListHeading(HWND list, int column);

// The clipboard's Unicode text; empty when it holds none.
std::wstring ClipboardText();
// Empties the clipboard, so that a copy that does not happen shows.
void EmptyTheClipboard();

// Presses the button with this caption (BM_CLICK, posted). False if none.
bool ClickButton(HWND dialog, const std::wstring& caption);
// Sends a key press to the control that has the keyboard focus in the
// window's thread (posted, as the keyboard would).
void PressKey(HWND window, UINT virtualKey);
// The window's close control (the system command SC_CLOSE).
void CloseWithControl(HWND window);
// The control with the keyboard focus in the window's thread.
HWND FocusOf(HWND window);

// A toolbar's buttons, read through a buffer in the toolbar's own process.
struct ToolbarButton {
    int command = 0;
    BYTE style = 0;
    int image = 0;  // for a separator: its width
    std::wstring text;
    RECT rect{};  // in the toolbar's client coordinates
};
std::vector<ToolbarButton> ReadToolbar(HWND toolbar);
// Clicks the button at this index with the left mouse button (posted).
void ClickToolbarButton(HWND toolbar, int index);

// The window's client area, in its parent's client coordinates (or in screen
// coordinates for a top-level window).
RECT BoundsInParent(HWND window);

// The pixels of a rectangle of the window's client area as the screen shows
// them, row by row (0x00RRGGBB); empty when they cannot be read.
std::vector<DWORD> ScreenPixels(HWND window, const RECT& inClient);

// Presses and releases keys as the keyboard would (SendInput): the input
// goes to the foreground window, and the keys' state (Shift...) changes.
// Each entry is a virtual key; the keys go down in order and up in reverse.
bool TypeChord(const std::vector<WORD>& keys);

// A 24-bit BMP of the window as it is on the screen.
bool SaveScreenshot(HWND window, const std::wstring& path);
// The folder for screenshots: "screenshots" beside the build's bin folder.
std::wstring ScreenshotFolder();

}  // namespace testdriver
