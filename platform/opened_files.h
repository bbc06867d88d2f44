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

// The index of the entry name in the folder held open as folder, opened
// through that handle for its attributes only (no share mode stops that), a
// link not followed. Every entry opened through one folder lies on its
// volume, so two such indexes are equal only for one file.
Result<std::uint64_t> IndexIn(const UniqueFile& folder, std::wstring_view name);
// The same for the entry at a full path.
Result<std::uint64_t> IndexByName(const std::wstring& path);

// Tells the identities of one folder's files from their indexes where its
// volume identifies files by them: a file lies on its folder's volume, so
// none needs to ask for its volume (under Wine a question to another process
// and a climb over every folder above it). Elsewhere each file is asked.
//
// The same for a listed entry, so a preview tells what each entry is without
// opening it. An entry on another volume is a mount point, never judged or
// entered; under Wine a Unix mount below the folder is no reparse point, and
// what lies there gets an identity its own open does not give: it is taken
// for changed after a preview, never for another file.
class FolderVolume {
  public:
    FolderVolume() = default;
    explicit FolderVolume(const UniqueFile& folder);
    Result<FileIdentity> IdentityOfFile(const UniqueFile& file) const;
    // Nothing where the listing cannot tell: the entry must be opened and asked.
    std::optional<FileIdentity> IdentityOfListed(const ListedEntry& entry) const;

  private:
    std::optional<std::uint64_t> serial_;      // a volume whose files are told by their index
    std::optional<std::uint64_t> wideSerial_;  // a volume with 128-bit identities
};

// StateOf with the identity, told as volume tells it.
Result<FileState> StateOf(const UniqueFile& file, const FolderVolume& volume);

// Opens the folder at path to walk it and open what it holds through it,
// a link at its end followed (the data folder may be reached through one);
// without delete sharing, so it cannot be renamed or replaced while held. A
// file there fails with ERROR_DIRECTORY.
Result<UniqueFile> OpenFolder(const std::wstring& path);

// The state of the entry at path, opened for its attributes only (which
// works on a file another program holds), a link at its end not followed.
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

// Opens the file name, as listed, in the folder held open as folder,
// relative to that handle: nothing renamed or swapped in above can redirect
// it. A folder there fails with ERROR_DIRECTORY (or ERROR_ACCESS_DENIED).
// With the rights to delete and to change attributes, without write sharing,
// so no other program writes to it between the judging and the deletion
// (one writing already makes it fail with ERROR_SHARING_VIOLATION).
Result<UniqueFile> OpenFileToDelete(const UniqueFile& folder, std::wstring_view name);

// Holds the folder name in the folder held open as parent, relative to that
// handle, as HoldFolder holds one by path: every level costs the same, and
// nothing swapped in above can redirect it. listedId is the index the
// parent's listing gave (0: unknown); a folder with another is looked at by
// path, since Wine opens what a link points to even when asked for the link,
// and only that shows a link put in its place. Only PathKind::Folder gives a
// hold. path names it to a fault hook and for that look.
Result<UniqueFile> HoldFolderIn(const UniqueFile& parent, std::wstring_view name,
                                std::uint64_t listedId, const std::wstring& path, PathKind& kind,
                                HoldFor use = HoldFor::Walking);

// Deletes the file through its handle and lets go of it: where the system
// and volume have it, the name goes at once (POSIX semantics), read-only or
// not; elsewhere as the handle closes, read-only lifted for the deletion
// only. A file that stays, or keeps another name (a hard link), keeps every
// attribute. state: as judged. name names it to a fault hook only.
Status DeleteOpenedFile(UniqueFile& file, const FileState& state, const std::wstring& name);

// Removes a folder held for removal through its hold, never by its path,
// and lets go of it. It must be empty (else ERROR_DIR_NOT_EMPTY, and it stays
// held; on Windows a deleted file another program still has open can keep it
// so for a moment). name names it to a fault hook only.
Status RemoveHeldFolder(UniqueFile& folder, const std::wstring& name);

// The deletion both make, for an entry held with the right to delete, last
// seen with these attributes and names; asks no fault hook but DeleteAtOnce.
Status DeleteHeldEntry(UniqueFile& entry, DWORD attributes, std::uint32_t links,
                       const std::wstring& name);

// Renames the file held open (as OpenFileToDelete opens it) to target, on
// its volume only (else ERROR_NOT_SAME_DEVICE) and never over another file;
// the handle stays open. name names it to a fault hook only (Operation::Move).
Status RenameOpenedFile(const UniqueFile& file, const std::wstring& target,
                        const std::wstring& name);

}  // namespace platform
