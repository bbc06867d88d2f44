// A top-level window that owns controls, paints in the active style, keeps
// a toolbar along its bottom and routes its controls' commands to them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/base_window.h"

namespace ui {

class Control;

class Form : public BaseWindow<Form> {
  public:
    virtual ~Form() = default;

    // Each time the form becomes the active window.
    std::function<void()> OnActivate;

    // Shows the form; the first time it is placed at the centre of the desktop.
    void Show();
    // Closes the form; closing the main form ends the application's message loop.
    void Close();
    // Paints now, before work that handles no messages, so the window does
    // not show what a closed dialog left on it.
    void PaintNow();

    // Called by the application for its first form.
    void SetMainForm(bool onTaskBar);

    // Controls make themselves known to their form when they are created.
    void Register(Control& control);
    // The control stays along the bottom edge, full width, at its height.
    void AlignBottom(Control& control, int height);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    Form() = default;
    // The hidden, non-resizable window with the client area's size.
    bool CreateHandle(const wchar_t* className, const std::wstring& caption, int clientWidth,
                      int clientHeight);

  private:
    Control* Find(HWND control) const;
    void PlaceBottomControl();

    std::vector<Control*> controls_;
    Control* bottom_ = nullptr;
    int bottomHeight_ = 0;
    bool mainForm_ = false;
    bool shown_ = false;
};

}  // namespace ui
