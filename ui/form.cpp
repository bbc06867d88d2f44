/*
 * Turns window messages into work for the form and its controls. Register collects pointers to the
 * controls in order of creation; Find searches that list when a control asks for its colours, and
 * commands and notifications are offered along it until one control takes them. AlignBottom stores
 * the bottom control and its height, from which WM_SIZE places it again. Messages not finished
 * here go to DefaultHandling.
 */
#include "ui/form.h"

#include "ui/controls.h"
#include "ui/style.h"

namespace ui {

bool Form::CreateHandle(const wchar_t* className, const std::wstring& caption, int clientWidth,
                        int clientHeight) {
    const DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    RECT bounds{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
    // The adjustment grew the rectangle outwards from the client area, so its left and top are
    // negative; (-8, -31) is moved to (0, 0) and the size stays.
    OffsetRect(&bounds, -bounds.left, -bounds.top);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icon = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    HICON smallIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    return CreateOfClass(className, icon, smallIcon, caption.c_str(), style, exStyle, bounds,
                         nullptr);
}

void Form::SetMainForm(bool onTaskBar) {
    mainForm_ = true;
    if (onTaskBar && Handle() != nullptr) {
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE,
                          GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_APPWINDOW);
    }
}

void Form::Show() {
    // Only the first time, so a form shown again stays where the user put it.
    if (!shown_) {
        shown_ = true;
        RECT r;
        GetWindowRect(Handle(), &r);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        // The virtual screen can start left of 0: from -1920 with a width of 3840, a form 800 wide
        // goes to -1920 + 1520 = -400.
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN) +
                         (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2;
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN) +
                        (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2;
        SetWindowPos(Handle(), nullptr, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(Handle(), SW_SHOWNORMAL);
    UpdateWindow(Handle());
}

void Form::Close() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void Form::PaintNow() {
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Form::Register(Control& control) { controls_.push_back(&control); }

void Form::AlignBottom(Control& control, int height) {
    bottom_ = &control;
    bottomHeight_ = height;
    PlaceBottomControl();
}

void Form::PlaceBottomControl() {
    // A WM_SIZE can come before AlignBottom has named a control.
    if (bottom_ == nullptr || bottom_->Handle() == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(Handle(), &client);
    SetWindowPos(bottom_->Handle(), nullptr, 0, client.bottom - bottomHeight_, client.right,
                 bottomHeight_, SWP_NOZORDER | SWP_NOACTIVATE);
}

Control* Form::Find(HWND control) const {
    for (Control* c : controls_) {
        if (c->Handle() == control) {
            return c;
        }
    }
    return nullptr;
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            // The high word is not 0 while the window is minimised, and OnActivate is not called
            // then.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 && OnActivate) {
                OnActivate();
                return 0;
            }
            break;
        case WM_DESTROY:
            // Only the main form ends the message loop; another form can be destroyed without
            // ending it.
            if (mainForm_) {
                PostQuitMessage(0);
            }
            return 0;
        case WM_SIZE:
            PlaceBottomControl();
            return 0;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(Handle(), &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, FaceBrush());
            // Tells Windows that the background is already painted.
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT: {
            // A read-only edit asks with WM_CTLCOLORSTATIC, so both messages are answered alike. A
            // window not in the list gets the style's colour.
            Control* control = Find(reinterpret_cast<HWND>(lParam));
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, control ? control->TextColour() : TextColour());
            SetBkColor(dc, FaceColour());
            return reinterpret_cast<LRESULT>(FaceBrush());
        }
        case WM_COMMAND:
            // Command ids are unique in a form, so the control that owns the id
            // takes it. Enter and Escape (IDOK, IDCANCEL), which the dialog
            // keys send, belong to no control and mean nothing here.
            for (Control* c : controls_) {
                // Only the low word is the id; the high word holds the notification code.
                if (c->HandleCommand(LOWORD(wParam))) {
                    break;
                }
            }
            return 0;
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            LRESULT result = 0;
            for (Control* c : controls_) {
                if (c->HandleNotify(header, result)) {
                    // The sender acts on this value, as the toolbar does with its custom drawing
                    // answers.
                    return result;
                }
            }
            break;
        }
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace ui
