#include "platform/files.h"

#include <climits>
#include <cstddef>
#include <cstring>

#include "platform/reparse_points.h"
#include "platform/seam.h"

namespace platform {

Result<UniqueFile> OpenedFile(HANDLE opened) {
    UniqueFile file(opened);
    if (!file) {
        return LastFailure();
    }
    return file;
}

Result<UniqueFile> OpenExclusiveForReading(const std::wstring& path) {
    if (const DWORD injected = InjectedFault(Operation::Open, path)) {
        return Failure(injected);
    }
    return OpenedFile(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

Result<unsigned long> ReadBytes(const UniqueFile& file, void* buffer, unsigned long count) {
    if (const DWORD injected = InjectedFault(Operation::Read, {})) {
        return Failure(injected);
    }
    if (count > LONG_MAX) {
        return Failure(ERROR_INVALID_PARAMETER);
    }
    unsigned long total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < count) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), bytes + total, count - total, &got, nullptr)) {
            return LastFailure();
        }
        if (got == 0) {
            break;  // end of file
        }
        total += got;
    }
    return total;
}

Status SeekFromStart(const UniqueFile& file, long offset) {
    if (SetFilePointer(file.Get(), offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return LastFailure();
    }
    return {};
}

namespace {
bool EndsWith(const std::wstring& text, std::wstring_view tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

Result<std::int64_t> FileSizeByName(const std::wstring& name) {
    const Result<NamedFileLook> look = FileLookByName(name);
    if (!look) {
        return Failure(look.Error());
    }
    return look->size;
}

Result<NamedFileLook> FileLookByName(const std::wstring& name) {
    if (EndsWith(name, L":") || EndsWith(name, L":\\")) {
        return NamedFileLook{};
    }
    if (const DWORD injected = InjectedFault(Operation::SizeByName, name)) {
        return Failure(injected);
    }
    // No "insert a disk" box for a name on an empty drive. The thread's own
    // mode: the process's would cost a system call per file.
    DWORD oldMode = 0;
    const bool modeSet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode) != 0;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const Status found =
        CallStatus(GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data));
    if (modeSet) {
        SetThreadErrorMode(oldMode, nullptr);
    }
    if (!found) {
        return found;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return NamedFileLook{};
    }
    return NamedFileLook{(static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                         (static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                             data.ftLastWriteTime.dwLowDateTime};
}

Status SetCurrentFolder(const std::wstring& folder) {
    if (const DWORD injected = InjectedFault(Operation::SetCurrentFolder, folder)) {
        return Failure(injected);
    }
    return CallStatus(SetCurrentDirectoryW(folder.c_str()));
}

Result<std::wstring> CurrentFolder() {
    if (const DWORD injected = InjectedFault(Operation::ReadCurrentFolder, {})) {
        return Failure(injected);
    }
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return LastFailure();
    }
    std::wstring folder(needed, L'\0');
    DWORD length = GetCurrentDirectoryW(needed, folder.data());
    if (length == 0) {
        return LastFailure();
    }
    if (length >= needed) {
        // It changed between the two calls.
        return Failure(ERROR_INSUFFICIENT_BUFFER);
    }
    folder.resize(length);
    return folder;
}

bool IsExpressibleName(std::wstring_view name) {
    if (name.empty()) {
        return false;
    }
    for (wchar_t c : name) {
        if (c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) {
            return false;
        }
    }
    return true;
}

bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool NameBeforeIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
}

Result<FileIdentity> IdentityByName(const std::wstring& path) {
    // Attributes alone: an open that asks for no data access meets no share
    // mode, so a file held without sharing is still reached.
    UniqueFile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        return LastFailure();
    }
    return IdentityOf(file);
}

namespace {
// The reparse tag of what an open handle names; 0 when it cannot be read
// (which counts as a link).
DWORD ReparseTagOf(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info)) {
        return 0;
    }
    return info.ReparseTag;
}

// The reparse tag of what a path names, the reparse point itself, not what
// it leads to.
DWORD ReparseTagAt(const std::wstring& path) {
    const UniqueFile opened(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return opened ? ReparseTagOf(opened.Get()) : 0;
}

// tag: the reparse tag, read only where the attributes carry a reparse point.
PathKind KindOfAttributes(DWORD attributes, DWORD tag) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return PathKind::File;
    }
    return IsLinkReparsePoint(attributes, tag) ? PathKind::FolderLink : PathKind::Folder;
}

bool IsFolderReparsePoint(DWORD attributes) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
           (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
}

PathKind KindOfFailure(DWORD error) {
    return IsNotFound(error) ? PathKind::Missing : PathKind::Unknown;
}
}  // namespace

PathLook LookAtPath(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const Failure failure = LastFailure();
        return {KindOfFailure(failure.Code()), failure.Code()};
    }
    const DWORD tag = IsFolderReparsePoint(attributes) ? ReparseTagAt(path) : 0;
    return {KindOfAttributes(attributes, tag), 0};
}

Result<UniqueFile> HoldFolder(const std::wstring& path, PathKind& kind, HoldFor use) {
    kind = PathKind::Unknown;
    if (const DWORD injected = InjectedFault(Operation::HoldFolder, path)) {
        return Failure(injected);
    }
    // Asked for the listing right, not for attributes alone: the system
    // applies the share mode only to an open that asks for data access, and
    // only the share mode keeps the folder from being renamed.
    const DWORD access = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE |
                         (use == HoldFor::Removal ? DELETE : 0);
    UniqueFile folder(CreateFileW(
        path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!folder) {
        const Failure failure = LastFailure();
        kind = KindOfFailure(failure.Code());
        return failure;
    }
    // The attributes alone: the fuller answer also names the volume, which
    // under Wine is a question to another process.
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(folder.Get(), FileBasicInfo, &basic, sizeof basic)) {
        return LastFailure();
    }
    const DWORD attributes = basic.FileAttributes;
    const DWORD tag = IsFolderReparsePoint(attributes) ? ReparseTagOf(folder.Get()) : 0;
    kind = KindOfAttributes(attributes, tag);
    if (kind == PathKind::Folder) {
        // Wine opens what a link points to even when asked for the link
        // itself, so there the handle cannot show a link; the path's own
        // attributes, read once the handle is held, can. Such a handle is
        // let go at once: removing through it would remove what the link
        // points to.
        const PathLook look = LookAtPath(path);
        kind = look.kind;
        if (look.error != 0) {
            return Failure(look.error);
        }
    }
    switch (kind) {
        case PathKind::Folder:
            return folder;
        case PathKind::File:
            return Failure(ERROR_DIRECTORY);
        case PathKind::FolderLink:
            return Failure(kErrorReparsePointEncountered);
        default:
            return Failure(ERROR_GEN_FAILURE);
    }
}

Status RemoveFile(const std::wstring& name) {
    if (const DWORD injected = InjectedFault(Operation::RemoveFile, name)) {
        return Failure(injected);
    }
    return CallStatus(DeleteFileW(name.c_str()));
}

Status RemoveFolder(const std::wstring& name) {
    if (const DWORD injected = InjectedFault(Operation::RemoveFolder, name)) {
        return Failure(injected);
    }
    return CallStatus(RemoveDirectoryW(name.c_str()));
}

bool IsDotName(std::wstring_view name) { return name == L"." || name == L".."; }

namespace {
// Room for a few dozen entries of usual names per call, and for one of the
// longest name (255 characters) at least; one batch per level of a tree
// being walked, so it is kept small.
constexpr std::size_t kBatchBytes = 8192;

// The listing class with 128-bit identities, declared by the system's
// headers only from Windows 8 on, which the program is not built for.
constexpr auto kIdExtdDirectoryInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(19);
constexpr auto kIdExtdDirectoryRestartInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(20);
struct IdExtdDirInfo {
    DWORD NextEntryOffset;
    DWORD FileIndex;
    LARGE_INTEGER CreationTime;
    LARGE_INTEGER LastAccessTime;
    LARGE_INTEGER LastWriteTime;
    LARGE_INTEGER ChangeTime;
    LARGE_INTEGER EndOfFile;
    LARGE_INTEGER AllocationSize;
    DWORD FileAttributes;
    DWORD FileNameLength;
    DWORD EaSize;
    DWORD ReparsePointTag;
    BYTE FileId[16];
    WCHAR FileName[1];
};
static_assert(offsetof(IdExtdDirInfo, FileId) == 72 && offsetof(IdExtdDirInfo, FileName) == 88);
static_assert(offsetof(IdExtdDirInfo, NextEntryOffset) ==
              offsetof(FILE_ID_BOTH_DIR_INFO, NextEntryOffset));

bool RefusesClass(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_LEVEL ||
           error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}
}  // namespace

Listing::Listing(const std::wstring& pattern) {
    if (InjectedFault(Operation::FindFirst, pattern) != 0) {
        error_ = GetLastError();
        return;
    }
    // The pattern names the listing to a fault hook only: a removal holds one
    // listing per level of the tree, and copies of every level's path would
    // make its memory grow with the square of the depth.
    if (FaultHookInstalled()) {
        pattern_ = pattern;
    }
    WIN32_FIND_DATAW data;
    find_.Reset(FindFirstFileW(pattern.c_str(), &data));
    if (!find_) {
        error_ = GetLastError();
        return;
    }
    Take(data);
    hasEntry_ = true;
    SkipDots();
}

Listing::Listing(const UniqueFile& folder, const std::wstring& path) {
    if (FaultHookInstalled()) {
        pattern_ = path + L"\\*";
    }
    if (InjectedFault(Operation::FindFirst, pattern_) != 0) {
        error_ = GetLastError();
        return;
    }
    folder_ = folder.Get();
    batch_.reset(new std::uint64_t[kBatchBytes / sizeof(std::uint64_t)]);
    if (!ReadBatch(true)) {
        return;
    }
    hasEntry_ = true;
    SkipDots();
}

void Listing::Take(const WIN32_FIND_DATAW& data) {
    entry_.name.assign(data.cFileName);
    entry_.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // dwReserved0 holds the reparse tag of a reparse point.
    entry_.link = IsLinkReparsePoint(data.dwFileAttributes, data.dwReserved0);
    entry_.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    entry_.attributes = data.dwFileAttributes;
    entry_.size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry_.writeTime = (static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                       data.ftLastWriteTime.dwLowDateTime;
    entry_.fileId = 0;
    entry_.wideId = false;
    entry_.wideIdLow = entry_.wideIdHigh = 0;
}

bool Listing::ReadBatch(bool first) {
    if (first) {
        wide_ = true;
    }
    // The batch in the class of this listing; the system's error, or 0.
    auto read = [&]() -> DWORD {
        const FILE_INFO_BY_HANDLE_CLASS kind =
            wide_ ? (first ? kIdExtdDirectoryRestartInfo : kIdExtdDirectoryInfo)
                  : (first ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo);
        return GetFileInformationByHandleEx(folder_, kind, batch_.get(), kBatchBytes)
                   ? 0
                   : GetLastError();
    };
    DWORD error = read();
    if (first && RefusesClass(error)) {
        // A system, or a file system, that does not give the wide class
        // (one call that fails at once); the rest of the listing is read in
        // the one it gives.
        wide_ = false;
        error = read();
    }
    if (error != 0) {
        // A folder with no entry at all (a drive root lists no "." either)
        // answers the first read with "not found".
        End(first && error == ERROR_FILE_NOT_FOUND ? ERROR_NO_MORE_FILES : error);
        return false;
    }
    offset_ = 0;
    TakeFromBatch();
    return true;
}

namespace {

// What both listing classes give alike; tag: the reparse tag of a reparse point.
template <typename Info>
void TakeCommon(const Info& info, DWORD tag, ListedEntry& entry) {
    entry.name.assign(info.FileName, info.FileNameLength / sizeof(wchar_t));
    const DWORD attributes = info.FileAttributes;
    entry.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.link = IsLinkReparsePoint(attributes, tag);
    entry.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    entry.attributes = attributes;
    entry.size = info.EndOfFile.QuadPart;
    entry.writeTime = info.LastWriteTime.QuadPart;
}

}  // namespace

void Listing::TakeFromBatch() {
    const char* at = reinterpret_cast<const char*>(batch_.get()) + offset_;
    if (wide_) {
        const auto* info = reinterpret_cast<const IdExtdDirInfo*>(at);
        TakeCommon(*info, info->ReparsePointTag, entry_);
        std::memcpy(&entry_.wideIdLow, info->FileId, 8);
        std::memcpy(&entry_.wideIdHigh, info->FileId + 8, 8);
        entry_.wideId = true;
        // An identity wider than an index names no index.
        entry_.fileId = entry_.wideIdHigh == 0 ? entry_.wideIdLow : 0;
        return;
    }
    const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
    // EaSize holds the reparse tag of a reparse point.
    TakeCommon(*info, info->EaSize, entry_);
    entry_.fileId = static_cast<std::uint64_t>(info->FileId.QuadPart);
    entry_.wideId = false;
    entry_.wideIdLow = entry_.wideIdHigh = 0;
}

bool Listing::Fetch() {
    if (batch_) {
        // Both classes begin with the offset of the next entry.
        const auto* next =
            reinterpret_cast<const DWORD*>(reinterpret_cast<const char*>(batch_.get()) + offset_);
        if (*next != 0) {
            offset_ += *next;
            TakeFromBatch();
            return true;
        }
        return ReadBatch(false);
    }
    WIN32_FIND_DATAW data;
    if (!FindNextFileW(find_.Get(), &data)) {
        End(GetLastError());
        return false;
    }
    Take(data);
    return true;
}

void Listing::End(ErrorCode error) {
    error_ = error;
    hasEntry_ = false;
    find_.Reset();
    batch_.reset();
    folder_ = INVALID_HANDLE_VALUE;
}

void Listing::SkipDots() {
    while (hasEntry_ && IsDotName(entry_.name)) {
        Next();
    }
}

bool Listing::Next() {
    if (!hasEntry_) {
        return false;
    }
    do {
        if (InjectedFault(Operation::FindNext, pattern_) != 0) {
            End(GetLastError());
            return false;
        }
        if (!Fetch()) {
            return false;
        }
    } while (IsDotName(entry_.name));
    return true;
}

}  // namespace platform
