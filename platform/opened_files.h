// Files reached through the folder that holds them, judged and deleted
// through the one handle: what is judged is what is deleted, whatever
// another program does to the name in between.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/handle.h"
#include "platform/result.h"

namespace platform {

// What an open file is now, read through its handle.
struct FileState {
    std::int64_t size = 0;
    FileIdentity identity;       // left zero when not asked for
    std::int64_t writeTime = 0;  // last write, in the system's 100 ns units
    std::uint32_t attributes = 0;
    std::uint32_t links = 1;  // how many names the file has
    bool folder = false;
};

// Whether StateOf also tells the file's identity, which costs a look at the
// volume the file lies on.
enum class StateParts { WithIdentity, WithoutIdentity };
Result<FileState> StateOf(const UniqueFile& file, StateParts parts = StateParts::WithIdentity);

// The file's index on its volume (the 64-bit one), read without asking for
// the volume's serial number: under Wine that question climbs every folder
// above the file, so a walk that asked it per folder would cost the square
// of its depth.
Result<std::uint64_t> IndexOf(const UniqueFile& file);

// The index (see IndexOf) of the entry named name in the folder held open as
// folder, opened relative to that handle for its attributes only (which
// meets no share mode, so a file another program holds is still reached), a
// link not followed. What it names lies on the folder's volume, as does
// every file opened through the same folder: two such indexes are equal only
// for one file, and no volume needs to be asked.
Result<std::uint64_t> IndexIn(const UniqueFile& folder, std::wstring_view name);
// The same for the entry at a full path.
Result<std::uint64_t> IndexByName(const std::wstring& path);

// Tells the identities of the files in one folder (see FileIdentity) from
// each file's index, where the folder's volume identifies its files by those
// indexes (the folder's own identity and index show it): a file is never the
// root of a volume, so it lies on its folder's, and no file needs to ask for
// its volume, which under Wine is a question to another process and a climb
// over every folder above the file. Elsewhere (a volume with 128-bit
// identities, or a folder that could not be asked) each file is asked.
//
// The same holds for an entry as the folder's listing gives it, so a preview
// tells what each entry is without opening it: the identity IdentityOfFile
// would give once the entry is opened, from the listed index (or the listed
// 128-bit identity, on a volume with those). An entry on another volume below
// the folder is a mount point, a reparse point, and never judged as a file or
// entered as a folder; under Wine a Unix mount below the folder is no
// reparse point, and the identity told for what lies there then rests on the
// folder's serial and the entry's inode alone: it differs from the one its
// own open gives, so that entry is taken for changed after a preview, never
// for another file.
class FolderVolume {
  public:
    FolderVolume() = default;
    explicit FolderVolume(const UniqueFile& folder);
    Result<FileIdentity> IdentityOfFile(const UniqueFile& file) const;
    // Nothing where the listing cannot tell it: the entry must be opened
    // and asked.
    std::optional<FileIdentity> IdentityOfListed(const ListedEntry& entry) const;

  private:
    std::optional<std::uint64_t> serial_;      // a volume whose files are told by their index
    std::optional<std::uint64_t> wideSerial_;  // a volume with 128-bit identities
};

// StateOf with the identity, told as volume tells it.
Result<FileState> StateOf(const UniqueFile& file, const FolderVolume& volume);

// Opens the folder at path to walk it and to open what it holds through it
// (see OpenFileToDelete), following a link at its end as the system does:
// the data folder may be reached through one. Without delete sharing, so
// that it cannot be renamed or replaced while held. A file there fails with
// ERROR_DIRECTORY.
Result<UniqueFile> OpenFolder(const std::wstring& path);

// The state of the entry at path, opened for its attributes only (so it
// works on a file another program holds open), a link at its end not
// followed.
Result<FileState> StateByName(const std::wstring& path);
// The same for a file in a folder whose volume is known.
Result<FileState> StateByName(const std::wstring& path, const FolderVolume& volume);

// The identity of the entry named name in the folder held open as folder,
// opened relative to that handle as IdentityByName opens one by its path: for
// its attributes only, a link at its end followed.
Result<FileIdentity> IdentityIn(const UniqueFile& folder, std::wstring_view name);

// Opens the file named name in the folder held open as folder, relative to
// that handle, as OpenExclusiveForReading opens one by its path: for reading,
// without sharing, a link at its end followed. path names it to a fault hook
// only (Operation::Open).
Result<UniqueFile> OpenExclusiveForReadingIn(const UniqueFile& folder, std::wstring_view name,
                                             const std::wstring& path);

// The size of an open file, read through its handle. name names it to a
// fault hook only (Operation::SizeOfOpened).
Result<std::int64_t> SizeOf(const UniqueFile& file, const std::wstring& name);

// Opens the file named name in the folder held open as folder, relative to
// that handle: no path is resolved again, so nothing renamed or swapped in
// above it can redirect the open. The name is taken as listed (no trailing
// dots or spaces dropped, no device names). Only a file opens: a folder
// found there fails with ERROR_DIRECTORY (or ERROR_ACCESS_DENIED).
//
// Opened to be deleted: with the right to delete and to change attributes,
// without write sharing, so that no other program writes to it between the
// judging and the deletion (one that writes to it already makes the open
// fail with ERROR_SHARING_VIOLATION).
Result<UniqueFile> OpenFileToDelete(const UniqueFile& folder, std::wstring_view name);

// Holds the folder named name in the folder held open as parent, opened
// relative to that handle, as HoldFolder holds a folder by its path: each
// level of a tree costs the same however deep it lies, and nothing swapped in
// above it can redirect the open. listedId is the folder's file index as the
// parent's listing gave it (0 when unknown): a folder found there with
// another identity is not the one that was listed, and is then looked at by
// its path (Wine opens what a link points to even when asked for the link
// itself, so only that shows a link put in a listed folder's place). kind
// tells what was found; only PathKind::Folder gives a hold. path names the
// folder to a fault hook, and for that look.
Result<UniqueFile> HoldFolderIn(const UniqueFile& parent, std::wstring_view name,
                                std::uint64_t listedId, const std::wstring& path, PathKind& kind,
                                HoldFor use = HoldFor::Walking);

// Deletes the file through its handle and lets go of it. Where the system
// and the volume have it, the name goes at once (POSIX semantics) and a
// read-only file is deleted as it is; elsewhere the name goes as the handle
// closes, and a read-only attribute is lifted for the deletion only. Either
// way a file that stays keeps every attribute it had, and since attributes
// belong to the file, not to one of its names, so does a file that keeps
// another name (a hard link). state is the file's state as judged. name
// names it to a fault hook only.
Status DeleteOpenedFile(UniqueFile& file, const FileState& state, const std::wstring& name);

// Removes a folder held for removal (see HoldFolder) through its hold, never
// by its path, so that it is the very folder that was held, and lets go of
// it. It must be empty by then (else ERROR_DIR_NOT_EMPTY, and it stays held;
// on Windows a file just deleted that another program still has open can
// keep a folder so for a moment). name names it to a fault hook only.
Status RemoveHeldFolder(UniqueFile& folder, const std::wstring& name);

// The deletion both of them make, for an entry held open with the right to
// delete whose attributes and count of names were last seen as given, asking
// no fault hook but the one step of POSIX semantics
// (Operation::DeleteAtOnce).
Status DeleteHeldEntry(UniqueFile& entry, DWORD attributes, std::uint32_t links,
                       const std::wstring& name);

// Renames the file held open as file (opened with the right to delete, as
// OpenFileToDelete opens it) to target, a full path on the same volume where
// nothing exists yet: never over another file. The handle stays open.
// Across volumes it fails with ERROR_NOT_SAME_DEVICE. name names it to a
// fault hook only (platform::Operation::Move).
Status RenameOpenedFile(const UniqueFile& file, const std::wstring& target,
                        const std::wstring& name);

}  // namespace platform
