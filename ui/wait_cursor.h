// The wait cursor for work that runs on the window's thread without handling
// messages: set when made, the previous cursor put back when it goes, on
// every way out.
#pragma once

#include <windows.h>

namespace ui {

class WaitCursor {
  public:
    WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    HCURSOR previous_;
};

}  // namespace ui
