// Owning handle types: one per handle kind, move-only, with the kind's invalid
// value in the type, so a find handle can never be closed with CloseHandle or
// a process handle tested against INVALID_HANDLE_VALUE. A kind used in one
// place only is named there, from the same traits. Beside them, two scope
// guards for what is borrowed rather than owned: a window's device context
// and an object selected into a device context.
#pragma once

// The common controls need windows.h first.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <utility>

namespace platform {

template <typename Traits>
class UniqueHandle {
  public:
    using Value = typename Traits::Value;

    UniqueHandle() = default;
    explicit UniqueHandle(Value value) : value_(value) {}
    ~UniqueHandle() { Reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    bool IsValid() const { return value_ != Traits::Invalid(); }
    explicit operator bool() const { return IsValid(); }
    Value Get() const { return value_; }

    Value Release() { return std::exchange(value_, Traits::Invalid()); }

    // Closing never changes the thread's last-error value, so a caller that
    // let a handle go out of scope can still read the error of its own call.
    void Reset(Value value = Traits::Invalid()) {
        Value old = std::exchange(value_, value);
        if (old != Traits::Invalid()) {
            DWORD saved = GetLastError();
            Traits::Close(old);
            SetLastError(saved);
        }
    }

  private:
    Value value_ = Traits::Invalid();
};

// Open files and listings: INVALID_HANDLE_VALUE is the invalid value.
template <auto close>
struct InvalidHandleValueTraits {
    using Value = HANDLE;
    static Value Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Value h) { close(h); }
};

// Every other kind: null is the invalid value.
template <typename Handle, auto close>
struct NullHandleTraits {
    using Value = Handle;
    static Value Invalid() { return nullptr; }
    static void Close(Value h) { close(h); }
};

using UniqueFile = UniqueHandle<InvalidHandleValueTraits<&CloseHandle>>;
using UniqueFind = UniqueHandle<InvalidHandleValueTraits<&FindClose>>;
// Processes, threads, events.
using UniqueKernelHandle = UniqueHandle<NullHandleTraits<HANDLE, &CloseHandle>>;
// GDI objects share DeleteObject but not a type: a font is never taken for a brush.
using UniqueFont = UniqueHandle<NullHandleTraits<HFONT, &DeleteObject>>;
using UniqueBrush = UniqueHandle<NullHandleTraits<HBRUSH, &DeleteObject>>;
using UniqueBitmap = UniqueHandle<NullHandleTraits<HBITMAP, &DeleteObject>>;
using UniqueIcon = UniqueHandle<NullHandleTraits<HICON, &DestroyIcon>>;
using UniqueImageList = UniqueHandle<NullHandleTraits<HIMAGELIST, &ImageList_Destroy>>;

// A window's device context (the screen's for a null window), released at the
// end of the scope.
class WindowDC {
  public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() {
        if (dc_ != nullptr) {
            ReleaseDC(window_, dc_);
        }
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context for the scope; the object it
// replaced is selected again at the end, so the context never keeps a pointer
// to an object that is about to be deleted.
class SelectedObject {
  public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) {
            SelectObject(dc_, previous_);
        }
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace platform
