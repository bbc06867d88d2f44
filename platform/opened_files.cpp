#include "platform/opened_files.h"

#include <winternl.h>

#include <cstring>
#include <vector>

#include "platform/file_writes.h"
#include "platform/seam.h"

// Declared by the driver kit's headers only, which clash with winternl.h.
#ifndef FILE_OPEN
#define FILE_OPEN 0x00000001
#endif
#ifndef FILE_NON_DIRECTORY_FILE
#define FILE_NON_DIRECTORY_FILE 0x00000040
#endif
#ifndef FILE_DIRECTORY_FILE
#define FILE_DIRECTORY_FILE 0x00000001
#endif
#ifndef FILE_OPEN_FOR_BACKUP_INTENT
#define FILE_OPEN_FOR_BACKUP_INTENT 0x00004000
#endif
#ifndef FILE_SYNCHRONOUS_IO_NONALERT
#define FILE_SYNCHRONOUS_IO_NONALERT 0x00000020
#endif
#ifndef FILE_OPEN_REPARSE_POINT
#define FILE_OPEN_REPARSE_POINT 0x00200000
#endif
#ifndef OBJ_CASE_INSENSITIVE
#define OBJ_CASE_INSENSITIVE 0x00000040L
#endif

namespace platform {

namespace {

// What a relative open does with a link at the end of its name.
enum class AtLink { OpenIt, Follow };

// Opens name relative to the folder held as root: NtCreateFile with the root
// as the root directory, names matched as the system matches them.
Result<UniqueFile> OpenRelative(const UniqueFile& root, std::wstring_view name, DWORD access,
                                DWORD share, DWORD options, AtLink atLink = AtLink::OpenIt) {
    if (name.empty() || name.size() > 32767) {
        return Failure(ERROR_INVALID_NAME);
    }
    UNICODE_STRING relative;
    relative.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    relative.MaximumLength = relative.Length;
    relative.Buffer = const_cast<PWSTR>(name.data());
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &relative, OBJ_CASE_INSENSITIVE, root.Get(), nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE opened = INVALID_HANDLE_VALUE;
    const NTSTATUS status =
        NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &io, nullptr, 0, share, FILE_OPEN,
                     options | FILE_SYNCHRONOUS_IO_NONALERT |
                         (atLink == AtLink::OpenIt ? FILE_OPEN_REPARSE_POINT : 0),
                     nullptr, 0);
    if (status < 0) {
        switch (static_cast<std::uint32_t>(status)) {
            case 0xC00000BAu:  // a folder where a file was asked for
            case 0xC0000103u:  // a file where a folder was asked for
                return Failure(ERROR_DIRECTORY);
            default:
                return Failure(RtlNtStatusToDosError(status));
        }
    }
    return UniqueFile(opened);
}

// The file's index on its volume and its attributes, without the volume's
// serial number: asking for that makes Wine look for the drive the file lies
// on, climbing every folder above it, which would make each level of a deep
// tree cost as much as its depth.
struct IndexAndAttributes {
    std::uint64_t index = 0;
    DWORD attributes = 0;
};
Result<IndexAndAttributes> IndexAndAttributesOf(const UniqueFile& file) {
    const Result<std::uint64_t> index = IndexOf(file);
    if (!index) {
        return index;
    }
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) {
        return LastFailure();
    }
    return IndexAndAttributes{*index, basic.FileAttributes};
}

}  // namespace

Result<std::uint64_t> IndexOf(const UniqueFile& file) {
    FILE_INTERNAL_INFORMATION internal{};
    IO_STATUS_BLOCK io{};
    const NTSTATUS status = NtQueryInformationFile(file.Get(), &io, &internal, sizeof internal,
                                                   FileInternalInformation);
    if (status < 0) {
        return Failure(RtlNtStatusToDosError(status));
    }
    return static_cast<std::uint64_t>(internal.IndexNumber.QuadPart);
}

Result<std::uint64_t> IndexIn(const UniqueFile& folder, std::wstring_view name) {
    const Result<UniqueFile> entry = OpenRelative(
        folder, name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        FILE_OPEN_FOR_BACKUP_INTENT);
    if (!entry) {
        return entry;
    }
    return IndexOf(*entry);
}

Result<std::uint64_t> IndexByName(const std::wstring& path) {
    const Result<UniqueFile> entry = OpenedFile(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!entry) {
        return entry;
    }
    return IndexOf(*entry);
}

FolderVolume::FolderVolume(const UniqueFile& folder) {
    const Result<FileIdentity> identity = IdentityOf(folder);
    const Result<std::uint64_t> index = IndexOf(folder);
    if (identity && index && identity->Known() && identity->high == 0 && identity->low == *index) {
        serial_ = identity->volume;
    } else if (identity && identity->Known()) {
        wideSerial_ = identity->volume;
    }
}

std::optional<FileIdentity> FolderVolume::IdentityOfListed(const ListedEntry& entry) const {
    if (serial_ && entry.fileId != 0) {
        return FileIdentity{*serial_, entry.fileId, 0};
    }
    if (wideSerial_ && entry.wideId && (entry.wideIdLow != 0 || entry.wideIdHigh != 0)) {
        return FileIdentity{*wideSerial_, entry.wideIdLow, entry.wideIdHigh};
    }
    return std::nullopt;
}

Result<FileIdentity> FolderVolume::IdentityOfFile(const UniqueFile& file) const {
    if (!serial_) {
        return IdentityOf(file);
    }
    const Result<std::uint64_t> index = IndexOf(file);
    if (!index) {
        return index;
    }
    return FileIdentity{*serial_, *index, 0};
}

Result<FileState> StateOf(const UniqueFile& file, const FolderVolume& volume) {
    Result<FileState> state = StateOf(file, StateParts::WithoutIdentity);
    if (!state) {
        return state;
    }
    const Result<FileIdentity> identity = volume.IdentityOfFile(file);
    if (!identity) {
        return identity;
    }
    state->identity = *identity;
    return state;
}

Result<FileState> StateOf(const UniqueFile& file, StateParts parts) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) {
        return LastFailure();
    }
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(file.Get(), FileStandardInfo, &standard, sizeof standard)) {
        return LastFailure();
    }
    FileState state;
    if (parts == StateParts::WithIdentity) {
        const Result<FileIdentity> identity = IdentityOf(file);
        if (!identity) {
            return identity;
        }
        state.identity = *identity;
    }
    state.size = standard.EndOfFile.QuadPart;
    state.writeTime = basic.LastWriteTime.QuadPart;
    state.attributes = basic.FileAttributes;
    state.links = standard.NumberOfLinks;
    state.folder = standard.Directory != FALSE;
    return state;
}

Result<UniqueFile> OpenFolder(const std::wstring& path) {
    if (const DWORD injected = InjectedFault(Operation::HoldFolder, path)) {
        return Failure(injected);
    }
    Result<UniqueFile> folder = OpenedFile(CreateFileW(
        path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
        nullptr));
    if (!folder) {
        return folder;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(folder->Get(), &info)) {
        return LastFailure();
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return Failure(ERROR_DIRECTORY);
    }
    return folder;
}

namespace {
// Attributes alone: an open that asks for no data access meets no share
// mode, so a file held without sharing is still reached.
Result<UniqueFile> OpenForState(const std::wstring& path) {
    return OpenedFile(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}
}  // namespace

Result<FileState> StateByName(const std::wstring& path) {
    const Result<UniqueFile> file = OpenForState(path);
    if (!file) {
        return file;
    }
    return StateOf(*file);
}

Result<FileState> StateByName(const std::wstring& path, const FolderVolume& volume) {
    const Result<UniqueFile> file = OpenForState(path);
    if (!file) {
        return file;
    }
    return StateOf(*file, volume);
}

Result<FileIdentity> IdentityIn(const UniqueFile& folder, std::wstring_view name) {
    const Result<UniqueFile> entry = OpenRelative(
        folder, name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        FILE_OPEN_FOR_BACKUP_INTENT, AtLink::Follow);
    if (!entry) {
        return entry;
    }
    return IdentityOf(*entry);
}

Result<UniqueFile> OpenExclusiveForReadingIn(const UniqueFile& folder, std::wstring_view name,
                                             const std::wstring& path) {
    if (const DWORD injected = InjectedFault(Operation::Open, path)) {
        return Failure(injected);
    }
    Result<UniqueFile> file =
        OpenRelative(folder, name, GENERIC_READ, 0, FILE_NON_DIRECTORY_FILE, AtLink::Follow);
    // A folder where the file was asked for is refused as the open by path
    // refuses it.
    if (!file && file.Error() == ERROR_DIRECTORY) {
        return Failure(ERROR_ACCESS_DENIED);
    }
    return file;
}

Result<std::int64_t> SizeOf(const UniqueFile& file, const std::wstring& name) {
    if (const DWORD injected = InjectedFault(Operation::SizeOfOpened, name)) {
        return Failure(injected);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        return LastFailure();
    }
    return static_cast<std::int64_t>(size.QuadPart);
}

Result<UniqueFile> OpenFileToDelete(const UniqueFile& folder, std::wstring_view name) {
    if (const DWORD injected = InjectedFault(Operation::Open, name)) {
        return Failure(injected);
    }
    return OpenRelative(folder, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_NON_DIRECTORY_FILE);
}

Result<UniqueFile> HoldFolderIn(const UniqueFile& parent, std::wstring_view name,
                                std::uint64_t listedId, const std::wstring& path, PathKind& kind,
                                HoldFor use) {
    kind = PathKind::Unknown;
    if (const DWORD injected = InjectedFault(Operation::HoldFolder, path)) {
        return Failure(injected);
    }
    // As HoldFolder: the listing right, so that the share mode applies and
    // keeps the folder from being renamed while held.
    const DWORD access =
        FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | (use == HoldFor::Removal ? DELETE : 0);
    Result<UniqueFile> folder =
        OpenRelative(parent, name, access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT);
    if (!folder) {
        kind = folder.Error() == ERROR_DIRECTORY ? PathKind::File
               : IsNotFound(folder.Error())      ? PathKind::Missing
                                                 : PathKind::Unknown;
        return folder;
    }
    const Result<IndexAndAttributes> found = IndexAndAttributesOf(*folder);
    if (!found) {
        return found;
    }
    const std::uint64_t index = found->index;
    if ((found->attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        kind = PathKind::FolderLink;
        return Failure(kErrorReparsePointEncountered);
    }
    if (listedId != 0 && index == listedId) {
        kind = PathKind::Folder;
        return folder;
    }
    // Not the folder the listing named, or no way to tell: what the path
    // names now decides, as for a hold by path.
    folder->Reset();
    return HoldFolder(path, kind, use);
}

namespace {

// FileDispositionInfoEx and its flags, by number: this mingw declares them
// only for Windows 10 1809 and later.
constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionPosixSemantics = 0x2;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;

// Whether an answer to the Ex class says that the system or the volume does
// not do it, rather than that this entry cannot go. Windows answers
// ERROR_INVALID_PARAMETER before 10 1607 (no such class), from 1607 to 1803
// when asked to ignore the read-only attribute (no such flag) and on FAT and
// exFAT volumes (no POSIX semantics); ERROR_NOT_SUPPORTED and
// ERROR_INVALID_FUNCTION on file systems and network redirectors that do not
// know the class. Wine 8 answers ERROR_INVALID_PARAMETER on every volume
// (measured), so there only the plain class ever deletes.
bool RefusesTheClass(ErrorCode error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION;
}

// Deletes through the Ex class with POSIX semantics: the name goes at once,
// not when the last handle to the entry closes, so a virus scanner or an
// indexer that has just opened a file does not keep it listed in a folder
// about to be removed. A file asked to ignore its read-only attribute is
// deleted without its attributes being touched, so a second name (a hard
// link) keeps them as they are. A folder's read-only attribute is obeyed.
Status DeleteAtOnce(const UniqueFile& entry, DWORD flags, const std::wstring& name) {
    if (const ErrorCode injected = InjectedFault(Operation::DeleteAtOnce, name)) {
        return injected == kReplaySuccess ? Status() : Status(Failure(injected));
    }
    FILE_DISPOSITION_INFO_EX disposition{kDispositionDelete | kDispositionPosixSemantics | flags};
    return CallStatus(SetFileInformationByHandle(entry.Get(), kDispositionInfoEx, &disposition,
                                                 sizeof disposition));
}

// The plain class: the name goes when the last handle to the entry closes.
Status DeleteOnClose(const UniqueFile& entry) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return CallStatus(SetFileInformationByHandle(entry.Get(), FileDispositionInfo, &disposition,
                                                 sizeof disposition));
}

}  // namespace

Status DeleteHeldEntry(UniqueFile& entry, DWORD attributes, std::uint32_t links,
                       const std::wstring& name) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool readOnly = !folder && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Asked to ignore the read-only attribute only where there is one to
    // ignore: a system that has POSIX deletion but not that flag still
    // deletes every other file at once.
    Status marked = DeleteAtOnce(entry, readOnly ? kDispositionIgnoreReadOnly : 0, name);
    if (!marked && RefusesTheClass(marked.Error())) {
        // The plain class obeys the read-only attribute: it is lifted for the
        // deletion only.
        if (readOnly) {
            if (const Status lifted =
                    SetAttributesOf(entry, attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
                !lifted) {
                return lifted;
            }
        }
        marked = DeleteOnClose(entry);
        // What stays keeps what it had: the file itself when the deletion
        // failed, or its other names when it has more than this one.
        if (readOnly && (!marked || links > 1)) {
            static_cast<void>(SetAttributesOf(entry, attributes));
        }
    }
    if (!marked) {
        return marked;
    }
    // With the plain class the name goes when the last handle closes: this one.
    entry.Reset();
    return {};
}

Status DeleteOpenedFile(UniqueFile& file, const FileState& state, const std::wstring& name) {
    if (const DWORD injected = InjectedFault(Operation::RemoveFile, name)) {
        return Failure(injected);
    }
    return DeleteHeldEntry(file, state.attributes & ~DWORD{FILE_ATTRIBUTE_DIRECTORY}, state.links,
                           name);
}

Status RemoveHeldFolder(UniqueFile& folder, const std::wstring& name) {
    if (const DWORD injected = InjectedFault(Operation::RemoveFolder, name)) {
        return Failure(injected);
    }
    return DeleteHeldEntry(folder, FILE_ATTRIBUTE_DIRECTORY, 1, name);
}

Status RenameOpenedFile(const UniqueFile& file, const std::wstring& target,
                        const std::wstring& name) {
    if (const DWORD injected = InjectedFault(Operation::Move, name)) {
        return Failure(injected);
    }
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    // FILE_RENAME_INFO ends in the first character of its name; the rest
    // follows it, with room for a closing zero.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, target.data(), nameBytes);
    if (SetFileInformationByHandle(file.Get(), FileRenameInfo, info,
                                   static_cast<DWORD>(buffer.size())) == 0) {
        return Failure(GetLastError());
    }
    return {};
}

}  // namespace platform
