#include "platform/system.h"

#include <windows.h>
#include <objbase.h>
// The FOLDERIDs are defined here, not taken from a library.
#include <initguid.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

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

namespace {

const GUID& FolderId(KnownFolder folder) {
    switch (folder) {
        case KnownFolder::Windows:
            return FOLDERID_Windows;
        case KnownFolder::ProgramFiles:
            return FOLDERID_ProgramFiles;
        case KnownFolder::ProgramFilesX86:
            return FOLDERID_ProgramFilesX86;
        case KnownFolder::Profile:
            return FOLDERID_Profile;
        case KnownFolder::Desktop:
            return FOLDERID_Desktop;
        case KnownFolder::Documents:
            return FOLDERID_Documents;
        case KnownFolder::Downloads:
            return FOLDERID_Downloads;
        case KnownFolder::Pictures:
            return FOLDERID_Pictures;
        case KnownFolder::Music:
            return FOLDERID_Music;
        case KnownFolder::Videos:
            break;
    }
    return FOLDERID_Videos;
}

}  // namespace

std::wstring KnownFolderPath(KnownFolder folder) {
    PWSTR path = nullptr;
    const HRESULT got = SHGetKnownFolderPath(FolderId(folder), KF_FLAG_DONT_VERIFY, nullptr, &path);
    std::wstring result = SUCCEEDED(got) && path != nullptr ? std::wstring(path) : std::wstring();
    CoTaskMemFree(path);
    return result;
}

void Pause(unsigned long milliseconds) { Sleep(milliseconds); }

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
