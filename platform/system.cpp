#include "platform/system.h"

#include <windows.h>
#include <objbase.h>
// The FOLDERIDs are defined here, not taken from a library.
#include <initguid.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string_view>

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
        case KnownFolder::UserProfiles:
            return FOLDERID_UserProfiles;
        case KnownFolder::Public:
            return FOLDERID_Public;
        case KnownFolder::RoamingAppData:
            return FOLDERID_RoamingAppData;
        case KnownFolder::LocalAppData:
            return FOLDERID_LocalAppData;
        case KnownFolder::LocalAppDataLow:
            return FOLDERID_LocalAppDataLow;
        case KnownFolder::ProgramData:
            return FOLDERID_ProgramData;
        case KnownFolder::ProgramFilesCommon:
            return FOLDERID_ProgramFilesCommon;
        case KnownFolder::ProgramFilesCommonX86:
            return FOLDERID_ProgramFilesCommonX86;
        case KnownFolder::Videos:
            break;
    }
    return FOLDERID_Videos;
}

// The name a known folder has in kMoreKnownFoldersVariable.
const wchar_t* NameOf(KnownFolder folder) {
    switch (folder) {
        case KnownFolder::Windows:
            return L"Windows";
        case KnownFolder::ProgramFiles:
            return L"ProgramFiles";
        case KnownFolder::ProgramFilesX86:
            return L"ProgramFilesX86";
        case KnownFolder::Profile:
            return L"Profile";
        case KnownFolder::Desktop:
            return L"Desktop";
        case KnownFolder::Documents:
            return L"Documents";
        case KnownFolder::Downloads:
            return L"Downloads";
        case KnownFolder::Pictures:
            return L"Pictures";
        case KnownFolder::Music:
            return L"Music";
        case KnownFolder::Videos:
            return L"Videos";
        case KnownFolder::UserProfiles:
            return L"UserProfiles";
        case KnownFolder::Public:
            return L"Public";
        case KnownFolder::RoamingAppData:
            return L"RoamingAppData";
        case KnownFolder::LocalAppData:
            return L"LocalAppData";
        case KnownFolder::LocalAppDataLow:
            return L"LocalAppDataLow";
        case KnownFolder::ProgramData:
            return L"ProgramData";
        case KnownFolder::ProgramFilesCommon:
            return L"ProgramFilesCommon";
        case KnownFolder::ProgramFilesCommonX86:
            return L"ProgramFilesCommonX86";
    }
    return L"";
}

}  // namespace

std::wstring KnownFolderPath(KnownFolder folder) {
    PWSTR path = nullptr;
    const HRESULT got = SHGetKnownFolderPath(FolderId(folder), KF_FLAG_DONT_VERIFY, nullptr, &path);
    std::wstring result = SUCCEEDED(got) && path != nullptr ? std::wstring(path) : std::wstring();
    CoTaskMemFree(path);
    return result;
}

std::vector<std::wstring> KnownFolderPaths(KnownFolder folder) {
    std::vector<std::wstring> paths;
    if (std::wstring path = KnownFolderPath(folder); !path.empty()) {
        paths.push_back(std::move(path));
    }
    const std::wstring more = ReadEnvironmentVariable(kMoreKnownFoldersVariable);
    const std::wstring prefix = std::wstring(NameOf(folder)) + L"=";
    for (std::size_t start = 0; start < more.size();) {
        std::size_t end = more.find(L'|', start);
        if (end == std::wstring::npos) {
            end = more.size();
        }
        const std::wstring_view item(more.data() + start, end - start);
        if (item.size() > prefix.size() && item.substr(0, prefix.size()) == prefix) {
            paths.emplace_back(item.substr(prefix.size()));
        }
        start = end + 1;
    }
    return paths;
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
