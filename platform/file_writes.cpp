#include "platform/file_writes.h"

#include "platform/files.h"
#include "platform/opened_files.h"
#include "platform/seam.h"
#include "platform/std_streams.h"

namespace platform {

Status MakeFolder(const std::wstring& path) {
    if (const DWORD injected = InjectedFault(Operation::MakeFolder, path)) {
        return Failure(injected);
    }
    return CallStatus(CreateDirectoryW(path.c_str(), nullptr));
}

Result<UniqueFile> CreateNewFile(const std::wstring& path) {
    if (const DWORD injected = InjectedFault(Operation::CreateFile, path)) {
        return Failure(injected);
    }
    return OpenedFile(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

Status WriteAll(const UniqueFile& file, std::string_view bytes) {
    if (const DWORD injected = InjectedFault(Operation::Write, {})) {
        return Failure(injected);
    }
    return WriteToStream(file.Get(), bytes);
}

Status FlushToDisk(const UniqueFile& file) { return CallStatus(FlushFileBuffers(file.Get())); }

Status MoveEntry(const std::wstring& from, const std::wstring& to) {
    if (const DWORD injected = InjectedFault(Operation::Move, from)) {
        return Failure(injected);
    }
    return CallStatus(MoveFileExW(from.c_str(), to.c_str(), 0));
}

Status MoveOver(const std::wstring& from, const std::wstring& to) {
    if (const DWORD injected = InjectedFault(Operation::Move, from)) {
        return Failure(injected);
    }
    return CallStatus(
        MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

namespace {

// Flushing needs the right to write, which a read-only attribute withholds:
// it is lifted for the flush only.
Status FlushFileToDisk(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        if (const Status lifted = SetAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
            !lifted) {
            return lifted;
        }
    }
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const Status flushed = file ? CallStatus(FlushFileBuffers(file.Get())) : LastFailure();
    file.Reset();
    if (readOnly) {
        static_cast<void>(SetAttributes(path, attributes));
    }
    return flushed;
}

std::uint64_t TimeNumber(const FILETIME& time) {
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. High 1 and low 2 give 4294967298.
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::int64_t SizeNumber(DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// What is set for attributes of which none is settable: through a handle, 0
// would mean "unchanged".
DWORD SettableOrNormal(DWORD attributes) {
    const DWORD settable = attributes & kSettableAttributes;
    return settable != 0 ? settable : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

Status SetAttributesOf(const UniqueFile& file, DWORD attributes) {
    FILE_BASIC_INFO basic{};  // times of zero are left as they are
    basic.FileAttributes = SettableOrNormal(attributes);
    return CallStatus(SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof basic));
}

Status CopyNewFile(const std::wstring& from, const std::wstring& to) {
    if (const DWORD injected = InjectedFault(Operation::Copy, from)) {
        return Failure(injected);
    }
    if (!CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr,
                     COPY_FILE_FAIL_IF_EXISTS)) {
        return LastFailure();
    }
    return FlushFileToDisk(to);
}

Result<FileStamp> StampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return LastFailure();
    }
    return FileStamp{SizeNumber(data.nFileSizeHigh, data.nFileSizeLow),
                     TimeNumber(data.ftLastWriteTime)};
}

Result<IfUnchanged> RemoveFileIfUnchanged(const std::wstring& path, const FileStamp& stamp) {
    if (const DWORD injected = InjectedFault(Operation::RemoveFile, path)) {
        return Failure(injected);
    }
    // No write sharing: while this handle is open, no one can write the file.
    UniqueFile file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        return LastFailure();
    }
    // The size, the time of writing and the attributes alone: the system's
    // whole record of a file also names its volume, which can cost more to
    // find than the deletion itself.
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic) ||
        !GetFileInformationByHandleEx(file.Get(), FileStandardInfo, &standard, sizeof standard)) {
        return LastFailure();
    }
    const FileStamp now{standard.EndOfFile.QuadPart,
                        static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart)};
    if ((basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || standard.Directory ||
        now != stamp) {
        return IfUnchanged::Changed;
    }
    if (const Status deleted =
            DeleteHeldEntry(file, basic.FileAttributes, standard.NumberOfLinks, path);
        !deleted) {
        return deleted;
    }
    return IfUnchanged::Removed;
}

Result<DWORD> EntryAttributes(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LastFailure();
    }
    return ReportedAttributes(path, attributes);
}

Status SetAttributes(const std::wstring& path, DWORD attributes) {
    if (const DWORD injected = InjectedFault(Operation::SetAttributes, path)) {
        return Failure(injected);
    }
    return CallStatus(SetFileAttributesW(path.c_str(), SettableOrNormal(attributes)));
}

Result<std::wstring> ResolvedFolderPath(const std::wstring& folder) {
    // Only the attributes are read, and every kind of sharing is allowed, so
    // this never stands in another program's way.
    UniqueFile handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        return LastFailure();
    }
    return ResolvedPathOf(handle);
}

Result<std::wstring> ResolvedPathOf(const UniqueFile& handle) {
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD needed = GetFinalPathNameByHandleW(handle.Get(), nullptr, 0, flags);
    if (needed == 0) {
        return LastFailure();
    }
    std::wstring path(needed, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle.Get(), path.data(), needed, flags);
    if (length == 0) {
        return LastFailure();
    }
    if (length >= needed) {
        // It changed between the two calls.
        return Failure(ERROR_INSUFFICIENT_BUFFER);
    }
    path.resize(length);
    return path;
}

SYSTEMTIME LocalTimeNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

std::uint64_t MillisecondsNow() { return GetTickCount64(); }

namespace {

// One removal step with a read-only attribute lifted for it only.
template <typename Remove>
Status RemoveKeepingAttributes(const std::wstring& path, DWORD attributes, Remove remove) {
    const bool lift =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (lift) {
        static_cast<void>(SetAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY));
    }
    const Status removed = remove(path);
    if (!removed && lift) {
        static_cast<void>(SetAttributes(path, attributes));
    }
    return removed;
}

}  // namespace

Status RemoveFileKeepingAttributes(const std::wstring& path, DWORD attributes) {
    return RemoveKeepingAttributes(path, attributes,
                                   [](const std::wstring& p) { return RemoveFile(p); });
}

Status RemoveFolderKeepingAttributes(const std::wstring& path, DWORD attributes) {
    return RemoveKeepingAttributes(path, attributes,
                                   [](const std::wstring& p) { return RemoveFolder(p); });
}

}  // namespace platform
