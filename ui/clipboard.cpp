#include "ui/clipboard.h"

#include <cstring>

namespace ui {
namespace {

LRESULT CALLBACK FilterCtrlC(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message != nullptr && message->message == WM_KEYDOWN &&
        message->wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        HWND dialog = GetAncestor(message->hwnd, GA_ROOT);
        if (dialog != nullptr && SendMessageW(dialog, kCopyCommand, 0, 0) != 0) {
            return TRUE;  // handled: the control with the focus never sees it
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

std::wstring WithCrLf(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) {
            out += L'\r';
        }
        out += text[i];
    }
    return out;
}

bool CopyToClipboard(HWND owner, const std::wstring& text) {
    const std::wstring copied = WithCrLf(text);
    const size_t bytes = (copied.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) {
        return false;
    }
    if (void* target = GlobalLock(memory)) {
        std::memcpy(target, copied.c_str(), bytes);
        GlobalUnlock(memory);
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!set) {
        GlobalFree(memory);  // the clipboard took it only on success
    }
    CloseClipboard();
    return set;
}

CtrlCToDialogs::CtrlCToDialogs()
    : hook_(SetWindowsHookExW(WH_MSGFILTER, &FilterCtrlC, nullptr, GetCurrentThreadId())) {}

CtrlCToDialogs::~CtrlCToDialogs() {
    if (hook_ != nullptr) {
        UnhookWindowsHookEx(hook_);
    }
}

}  // namespace ui
