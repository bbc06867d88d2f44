// A window of our own class whose C++ object (stored at WM_NCCREATE) gets
// its messages. No exception crosses the window procedure: it is shown in
// the application's error box and the window goes on.
#pragma once

#include <windows.h>

namespace ui {

// Shows the exception that is being handled (call only inside a catch block).
void ReportCurrentException() noexcept;

static_assert(sizeof(WNDCLASSEXW) == (sizeof(void*) == 8 ? 80 : 48),
              "RegisterClassExW refuses any other cbSize");

template <typename Derived>
class BaseWindow {
  public:
    HWND Handle() const { return hwnd_; }

    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

  protected:
    BaseWindow() = default;
    // The window outlives nothing of the object: it is detached first, so the
    // messages of its destruction no longer reach a half-destroyed object.
    ~BaseWindow() {
        if (hwnd_ != nullptr) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            DestroyWindow(hwnd_);
        }
    }

    // Registers the class on first use and creates the window.
    bool CreateOfClass(const wchar_t* className, HICON icon, HICON smallIcon, const wchar_t* title,
                       DWORD style, DWORD exStyle, const RECT& bounds, HWND parent) {
        WNDCLASSEXW existing{};
        existing.cbSize = sizeof existing;
        HINSTANCE instance = GetModuleHandleW(nullptr);
        if (!GetClassInfoExW(instance, className, &existing)) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &BaseWindow::WindowProc;
            wc.hInstance = instance;
            wc.hIcon = icon;
            wc.hIconSm = smallIcon;
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = className;
            if (RegisterClassExW(&wc) == 0) {
                return false;
            }
        }
        CreateWindowExW(exStyle, className, title, style, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                        instance, this);
        return hwnd_ != nullptr;
    }

    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        BaseWindow* self = nullptr;
        if (message == WM_NCCREATE) {
            self =
                static_cast<BaseWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->hwnd_ = hwnd;
        } else {
            self = reinterpret_cast<BaseWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        }
        if (self == nullptr) {
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        try {
            return static_cast<Derived*>(self)->HandleMessage(message, wParam, lParam);
        } catch (...) {
            ReportCurrentException();
            return 0;
        }
    }

    HWND hwnd_ = nullptr;
};

}  // namespace ui
