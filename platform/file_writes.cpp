#include "platform/file_writes.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/seam.h"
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

bool FlushToDisk(const UniqueFile& file) { return FlushFileBuffers(file.Get()) != 0; }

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
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

namespace {

// Flushing needs the right to write, which a read-only attribute withholds:
// it is lifted for the flush only.
bool FlushFileToDisk(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly && !SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool flushed = file && FlushFileBuffers(file.Get());
    const DWORD error = flushed ? 0 : GetLastError();
    file.Reset();
    if (readOnly) {
        SetFileAttributesW(path.c_str(), attributes);
    }
    SetLastError(error);
    return flushed;
}

std::uint64_t TimeNumber(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::int64_t SizeNumber(DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// Attributes set through an open handle; 0 there would mean "unchanged".
bool SetAttributesOf(const UniqueFile& file, DWORD attributes) {
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes & kSettable;
    if (basic.FileAttributes == 0) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    return SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof basic) != 0;
}

}  // namespace

bool CopyNewFile(const std::wstring& from, const std::wstring& to) {
    if (InjectedWriteFault(WriteOperation::Copy, from) != 0) {
        return false;
    }
    return CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr,
                       COPY_FILE_FAIL_IF_EXISTS) != 0 &&
           FlushFileToDisk(to);
}

std::optional<FileStamp> StampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    return FileStamp{SizeNumber(data.nFileSizeHigh, data.nFileSizeLow),
                     TimeNumber(data.ftLastWriteTime)};
}

bool RemoveFileIfUnchanged(const std::wstring& path, const FileStamp& stamp, bool& changed) {
    changed = false;
    if (InjectedFault(Operation::RemoveFile, path) != 0) {
        return false;
    }
    // No write sharing: while this handle is open, no one can write the file.
    UniqueFile file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.Get(), &info)) {
        return false;
    }
    const FileStamp now{SizeNumber(info.nFileSizeHigh, info.nFileSizeLow),
                        TimeNumber(info.ftLastWriteTime)};
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || now != stamp) {
        changed = true;
        return false;
    }
    const bool readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly && !SetAttributesOf(file, info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition,
                                   sizeof disposition)) {
        return true;  // gone when the handle closes
    }
    const DWORD error = GetLastError();
    if (readOnly) {
        SetAttributesOf(file, info.dwFileAttributes);
    }
    SetLastError(error);
    return false;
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

SYSTEMTIME LocalTimeNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

namespace {

// One removal step with a read-only attribute lifted for it only.
template <typename Remove>
bool RemoveKeepingAttributes(const std::wstring& path, DWORD attributes, DWORD& error,
                             Remove remove) {
    const bool lift =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (lift) {
        const DWORD lifted = attributes & kSettableAttributes & ~FILE_ATTRIBUTE_READONLY;
        SetAttributes(path, lifted != 0 ? lifted : FILE_ATTRIBUTE_NORMAL);
    }
    if (remove(path)) {
        error = 0;
        return true;
    }
    error = GetLastError();
    if (lift) {
        SetAttributes(path, attributes & kSettableAttributes);
    }
    return false;
}

}  // namespace

bool RemoveFileKeepingAttributes(const std::wstring& path, DWORD attributes, DWORD& error) {
    return RemoveKeepingAttributes(path, attributes, error,
                                   [](const std::wstring& p) { return RemoveFile(p); });
}

bool RemoveFolderKeepingAttributes(const std::wstring& path, DWORD attributes, DWORD& error) {
    return RemoveKeepingAttributes(path, attributes, error,
                                   [](const std::wstring& p) { return RemoveFolder(p); });
}

}  // namespace platform
