#include "platform/system.h"

#include <windows.h>
#include <shellapi.h>

namespace platform {

std::wstring ReadEnvironmentVariable(const wchar_t* name) {
    // The value may change size between the two calls; try until it fits.
    std::wstring value;
    DWORD capacity = 256;
    for (;;) {
        value.assign(capacity, L'\0');
        DWORD length = GetEnvironmentVariableW(name, value.data(), capacity);
        if (length == 0) {
            return {};  // unset, or set to empty text
        }
        if (length < capacity) {
            value.resize(length);
            return value;
        }
        capacity = length;
    }
}

void SimpleBeep() { MessageBeep(0xFFFFFFFF); }

static_assert(sizeof(SHELLEXECUTEINFOW) == (sizeof(void*) == 8 ? 112 : 60),
              "ShellExecuteExW refuses any other cbSize");

Status LaunchElevated(const std::wstring& program, const std::wstring& parameters) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = 0;
    info.hwnd = nullptr;
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = nullptr;
    info.nShow = SW_SHOWNORMAL;
    return CallStatus(ShellExecuteExW(&info));
}

}  // namespace platform
