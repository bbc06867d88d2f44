#include "tests/support/fixtures.h"

#include <atomic>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {
std::wstring TempRoot() {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temp folder");
    }
    return std::wstring(buffer, length);
}

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(GetLastError()));
    }
}
}  // namespace

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::wstring root = TempRoot();
    for (;;) {
        path_ = root + L"orvt" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(counter++) + L"_" + std::to_wstring(GetTickCount() % 100000);
        if (CreateDirectoryW(path_.c_str(), nullptr)) {
            return;
        }
        Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::wstring TempFolder::operator/(std::wstring_view relative) const {
    return path_ + L"\\" + std::wstring(relative);
}

void MakeFolders(const std::wstring& path) {
    for (size_t pos = path.find(L'\\', 3); ; pos = path.find(L'\\', pos + 1)) {
        std::wstring part = path.substr(0, pos);
        if (!part.empty() && !CreateDirectoryW(part.c_str(), nullptr)) {
            Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
        }
        if (pos == std::wstring::npos) {
            return;
        }
    }
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
    size_t slash = path.rfind(L'\\');
    if (slash != std::wstring::npos && slash > 2) {
        MakeFolders(path.substr(0, slash));
    }
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.IsValid(), "CreateFileW");
    DWORD written = 0;
    Check(bytes.empty() || (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                      &written, nullptr) &&
                            written == bytes.size()),
          "WriteFile");
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadAllBytes(const std::wstring& path) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.IsValid(), "CreateFileW");
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        std::vector<std::pair<std::wstring, DWORD>> entries;
        do {
            std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") {
                entries.emplace_back(path + L"\\" + name, data.dwFileAttributes);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
        for (const auto& [child, attributes] : entries) {
            if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                // A link: never followed, so whatever it points to is untouched.
                RemoveDirectoryW(child.c_str()) || DeleteFileW(child.c_str());
            } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(child);
            } else {
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        }
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_DIRECTORY);
    RemoveDirectoryW(path.c_str());
}

std::wstring ExecutableFolder() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.rfind(L'\\') + 1);
}

HeldOpenFile::HeldOpenFile(const std::wstring& path) {
    static std::atomic<unsigned> counter{0};
    const std::wstring base = L"orvt_hold_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                              std::to_wstring(counter++);
    platform::UniqueKernelHandle ready(CreateEventW(nullptr, TRUE, FALSE, (base + L"_ready").c_str()));
    release_.Reset(CreateEventW(nullptr, TRUE, FALSE, (base + L"_release").c_str()));
    Check(ready && release_, "CreateEventW");

    std::wstring commandLine = L"\"" + ExecutableFolder() + L"hold_open.exe\" \"" + path + L"\" " + base;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    Check(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &info) != 0,
          "CreateProcessW");
    CloseHandle(info.hThread);
    process_.Reset(info.hProcess);

    HANDLE waits[] = {ready.Get(), process_.Get()};
    holding_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
}

HeldOpenFile::~HeldOpenFile() {
    SetEvent(release_.Get());
    if (WaitForSingleObject(process_.Get(), 30000) != WAIT_OBJECT_0) {
        TerminateProcess(process_.Get(), 1);
    }
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value)
    : name_(name) {
    DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    if (length > 0) {
        old_.assign(length, L'\0');
        old_.resize(GetEnvironmentVariableW(name, old_.data(), length));
        hadOld_ = true;
    }
    SetEnvironmentVariableW(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    SetEnvironmentVariableW(name_.c_str(), hadOld_ ? old_.c_str() : nullptr);
}

}  // namespace testsupport
