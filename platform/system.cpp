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
        // On success the length leaves out the terminator; when the buffer is too small it is the
        // size needed, terminator included. A value of 300 characters first gives 301, which
        // becomes the new capacity, then 300, which fits.
        if (length < capacity) {
            value.resize(length);
            return value;
        }
        capacity = length;
    }
}

namespace {

// Each known folder's FOLDERID and its name in kMoreKnownFoldersVariable.
struct KnownFolderEntry {
    KnownFolder folder;
    const GUID* id;
    const wchar_t* name;
};
const KnownFolderEntry kKnownFolders[] = {
    {KnownFolder::Windows, &FOLDERID_Windows, L"Windows"},
    {KnownFolder::ProgramFiles, &FOLDERID_ProgramFiles, L"ProgramFiles"},
    {KnownFolder::ProgramFilesX86, &FOLDERID_ProgramFilesX86, L"ProgramFilesX86"},
    {KnownFolder::Profile, &FOLDERID_Profile, L"Profile"},
    {KnownFolder::Desktop, &FOLDERID_Desktop, L"Desktop"},
    {KnownFolder::Documents, &FOLDERID_Documents, L"Documents"},
    {KnownFolder::Downloads, &FOLDERID_Downloads, L"Downloads"},
    {KnownFolder::Pictures, &FOLDERID_Pictures, L"Pictures"},
    {KnownFolder::Music, &FOLDERID_Music, L"Music"},
    {KnownFolder::Videos, &FOLDERID_Videos, L"Videos"},
    {KnownFolder::UserProfiles, &FOLDERID_UserProfiles, L"UserProfiles"},
    {KnownFolder::Public, &FOLDERID_Public, L"Public"},
    {KnownFolder::RoamingAppData, &FOLDERID_RoamingAppData, L"RoamingAppData"},
    {KnownFolder::LocalAppData, &FOLDERID_LocalAppData, L"LocalAppData"},
    {KnownFolder::LocalAppDataLow, &FOLDERID_LocalAppDataLow, L"LocalAppDataLow"},
    {KnownFolder::ProgramData, &FOLDERID_ProgramData, L"ProgramData"},
    {KnownFolder::ProgramFilesCommon, &FOLDERID_ProgramFilesCommon, L"ProgramFilesCommon"},
    {KnownFolder::ProgramFilesCommonX86, &FOLDERID_ProgramFilesCommonX86, L"ProgramFilesCommonX86"},
};

const KnownFolderEntry& EntryOf(KnownFolder folder) {
    for (const KnownFolderEntry& entry : kKnownFolders) {
        if (entry.folder == folder) {
            return entry;
        }
    }
    return kKnownFolders[0];
}

}  // namespace

std::wstring KnownFolderPath(KnownFolder folder) {
    PWSTR path = nullptr;
    const HRESULT got =
        SHGetKnownFolderPath(*EntryOf(folder).id, KF_FLAG_DONT_VERIFY, nullptr, &path);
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
    const std::wstring prefix = std::wstring(EntryOf(folder).name) + L"=";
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

// The structure's size depends on pointer width and packing, so a changed packing setting stops
// the build here instead of making launches fail at run time.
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
    // A length of MAX_PATH or more is the size that would have been needed, not the length of a
    // path written.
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
    // Only a successful CoInitializeEx may be balanced, including one that found COM already
    // initialised on this thread. After a failure, such as a thread already in another apartment
    // model, an extra call would undo someone else's initialisation.
    if (initialised_) {
        CoUninitialize();
    }
}

}  // namespace platform
