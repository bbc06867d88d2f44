#include "platform/file_writes.h"

#include <algorithm>

#include "platform/write_seam.h"

namespace platform {

bool MakeFolder(const std::wstring& path) {
    if (InjectedWriteFault(WriteOperation::MakeFolder, path) != 0) {
        return false;
    }
    return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

UniqueFile CreateNewFile(const std::wstring& path) {
    if (InjectedWriteFault(WriteOperation::CreateFile, path) != 0) {
        return UniqueFile();
    }
    return UniqueFile(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteAll(const UniqueFile& file, std::string_view bytes) {
    if (InjectedWriteFault(WriteOperation::Write, {}) != 0) {
        return false;
    }
    // Blocks of up to 16 MiB: one call for any log or manifest of a normal size.
    constexpr size_t kBlock = size_t{16} << 20;
    while (!bytes.empty()) {
        const DWORD count = static_cast<DWORD>(std::min(bytes.size(), kBlock));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data(), count, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool MoveEntry(const std::wstring& from, const std::wstring& to) {
    if (InjectedWriteFault(WriteOperation::Move, from) != 0) {
        return false;
    }
    return MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

bool MoveOver(const std::wstring& from, const std::wstring& to) {
    if (InjectedWriteFault(WriteOperation::Move, from) != 0) {
        return false;
    }
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool CopyNewFile(const std::wstring& from, const std::wstring& to) {
    if (InjectedWriteFault(WriteOperation::Copy, from) != 0) {
        return false;
    }
    return CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr,
                       COPY_FILE_FAIL_IF_EXISTS) != 0;
}

DWORD EntryAttributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

bool SetAttributes(const std::wstring& path, DWORD attributes) {
    if (InjectedWriteFault(WriteOperation::SetAttributes, path) != 0) {
        return false;
    }
    return SetFileAttributesW(path.c_str(), attributes) != 0;
}

std::wstring ResolvedFolderPath(const std::wstring& folder) {
    // Only the attributes are read, and every kind of sharing is allowed, so
    // this never stands in another program's way.
    UniqueFile handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        return {};
    }
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD needed = GetFinalPathNameByHandleW(handle.Get(), nullptr, 0, flags);
    if (needed == 0) {
        return {};
    }
    std::wstring path(needed, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle.Get(), path.data(), needed, flags);
    if (length == 0 || length >= needed) {
        return {};
    }
    path.resize(length);
    return path;
}

bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

SYSTEMTIME LocalTimeNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

}  // namespace platform
