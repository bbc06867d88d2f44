#include "platform/system.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "platform/seam.h"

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
    if (const DWORD injected = InjectedFault(Operation::Launch, program)) {
        return Failure(injected);
    }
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

Status OpenInNotepadElevated(const std::wstring& file) {
    std::wstring folder(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return LastFailure();
    }
    folder.resize(length);
    return LaunchElevated(folder + L"\\notepad.exe", file);
}

ComApartment::ComApartment()
    : initialised_(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComApartment::~ComApartment() {
    if (initialised_) {
        CoUninitialize();
    }
}

}  // namespace platform
