// Files, folders and listings: thin wrappers over the Win32 calls, holding no
// logic of the cleaning. Names are passed exactly as given; a relative name
// resolves against the process's current directory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_identity.h"
#include "platform/handle.h"
#include "platform/paths.h"
#include "platform/result.h"

namespace platform {

// The file a CreateFileW call just opened, or the failure of that call.
Result<UniqueFile> OpenedFile(HANDLE opened);

// Opens an existing file for reading without sharing: while it is open no
// other process can open it, and the open fails while any other process has
// it open.
Result<UniqueFile> OpenExclusiveForReading(const std::wstring& path);

// Reads up to count bytes from the current position, going on after short
// reads until count bytes or the end of the file: how many bytes were read.
Result<unsigned long> ReadBytes(const UniqueFile& file, void* buffer, unsigned long count);

// Moves the file position.
Status SeekFromStart(const UniqueFile& file, long offset);

// The size of the file with exactly this name: its attributes are read by
// path (no wildcard matching, no directory search, and it works on a file
// another process holds open), with the system's critical-error box
// suppressed. -1 when it names a folder, or the name ends in ":" or ":\" (a
// bare drive); a failure when the lookup itself failed (no such file among
// the reasons).
Result<std::int64_t> FileSizeByName(const std::wstring& name);
// The same lookup with the time of the file's last write, in the system's
// 100 ns units (0 with a size of -1).
struct NamedFileLook {
    std::int64_t size = -1;
    std::int64_t writeTime = 0;
};
Result<NamedFileLook> FileLookByName(const std::wstring& name);

Status SetCurrentFolder(const std::wstring& folder);
// The current directory.
Result<std::wstring> CurrentFolder();

// Whether a Windows path can name the listed entry. A name holding "\\", "/",
// ":", "*", "?", "\"", "<", ">", "|" or a control character can reach a
// listing from Unix-side or network file systems, but any path built from it
// names something else (another entry, a stream, a pattern) or nothing.
bool IsExpressibleName(std::wstring_view name);

// Whether two names are one to the file system, which ignores case.
bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b);
// An order of names in which those that are one to the file system are
// equal, for sorting and searching many of them.
bool NameBeforeIgnoringCase(std::wstring_view a, std::wstring_view b);

// The identity of an open file (see FileIdentity): the 128-bit one where the
// system and the volume give it, the 64-bit index otherwise.
Result<FileIdentity> IdentityOf(const UniqueFile& file);
// The identity of the file the path names, opened for its attributes only
// (so it works on a file another process holds open).
Result<FileIdentity> IdentityByName(const std::wstring& path);

// What Windows reports for a path that would lead through a reparse point.
inline constexpr ErrorCode kErrorReparsePointEncountered = 4395;

// Whether an error says that nothing is there: the entry, or a folder on its
// way (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND).
inline bool IsNotFound(ErrorCode error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// What a path names as it is now, a link at its end not followed.
enum class PathKind {
    Missing,     // nothing (the error is ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND)
    File,        // a file, or a link to one
    FolderLink,  // a symbolic link, junction or mount point to a folder
    // A real folder, also one that is a reparse point of another kind (a
    // cloud-file placeholder): see IsLinkReparsePoint.
    Folder,
    Unknown,  // it could not be looked at
};

// What a path names, and for Missing and Unknown the error that said so.
struct PathLook {
    PathKind kind = PathKind::Unknown;
    ErrorCode error = 0;
};

// What the path names now, from its attributes; nothing is kept open.
PathLook LookAtPath(const std::wstring& path);
inline PathKind KindOfPath(const std::wstring& path) { return LookAtPath(path).kind; }

// What a folder is held for: walking it (listing it, acting on what it
// holds), or also removing it through the hold once it is empty.
enum class HoldFor { Walking, Removal };

// Opens the folder at path and holds it until the handle is closed: without
// delete sharing, so that meanwhile it cannot be renamed, replaced or
// removed, while other programs can still read and write inside it. Whether
// it is a folder is decided on what path names at the time of the open, not
// on an earlier listing; kind tells what was found. It succeeds only for
// PathKind::Folder; otherwise the failure says why (ERROR_DIRECTORY for a
// file). A hold for removal also asks for the right to delete the folder,
// and so fails while another program has it open without delete sharing.
Result<UniqueFile> HoldFolder(const std::wstring& path, PathKind& kind,
                              HoldFor use = HoldFor::Walking);

Status RemoveFile(const std::wstring& name);
// Removes an empty folder, or a folder link itself.
Status RemoveFolder(const std::wstring& name);

// Whether a listed name is one of the two entries by which a folder names
// itself and its parent, "." and "..".
bool IsDotName(std::wstring_view name);

// One entry of a folder listing, as the listing reported it.
struct ListedEntry {
    std::wstring name;    // exactly as listed
    bool folder = false;  // a folder, or a link to one
    // A reparse point that is a link (see IsLinkReparsePoint): on a folder,
    // a symbolic link, junction or mount point.
    bool link = false;
    bool readOnly = false;  // the read-only attribute
    std::int64_t size = 0;  // a file's size when it was listed
    // Every attribute bit, for code that must carry them over to a copy.
    std::uint32_t attributes = 0;
    std::int64_t writeTime = 0;  // the last write, in the system's 100 ns units
    // The file's index on its volume, from a listing through a held folder;
    // 0 from a listing by pattern, which does not tell it, and where the
    // file's identity is wider than an index.
    std::uint64_t fileId = 0;
    // The file's 128-bit identity, where the listing gives it (see Listing):
    // wideId says it did.
    bool wideId = false;
    std::uint64_t wideIdLow = 0;
    std::uint64_t wideIdHigh = 0;

    bool IsFolderLink() const { return folder && link; }
};

// A folder listing. Opening it fetches the first entry; Next() fetches the
// following ones. The entries "." and ".." are passed over by their names
// (not by their place: a drive root, for one, lists neither), so a listing
// gives only what the folder holds. A listing ends normally only with
// ERROR_NO_MORE_FILES: any other error is a failure, which Error() reports.
class Listing {
  public:
    // The entries that match pattern, a folder's path followed by "\*".
    explicit Listing(const std::wstring& pattern);
    // The entries of the folder held open as folder (see HoldFolder), read
    // through that handle: exactly the folder held, whatever its path names
    // by now, each with its index, size, times and attributes, so that no
    // entry needs to be opened to be told apart. The listing must not
    // outlive the handle. path, the folder's path, names the listing to a
    // fault hook only (as path + "\*").
    //
    // Windows 8 and later give each entry's 128-bit identity in the listing
    // (FileIdExtdDirectoryInfo), which a volume with identities wider than
    // an index (ReFS) needs; Windows 7 and Wine 8 refuse that class (Wine
    // with ERROR_INVALID_PARAMETER) and give the 64-bit index
    // (FileIdBothDirectoryInfo), which Wine takes from the Unix inode.
    Listing(const UniqueFile& folder, const std::wstring& path);

    bool HasEntry() const { return hasEntry_; }
    const ListedEntry& Entry() const { return entry_; }
    // Fetches the next entry; false at the end or on failure.
    bool Next();
    // The error that ended the listing (ERROR_NO_MORE_FILES at a normal end,
    // or the reason the first entry could not be had); 0 while it has entries.
    ErrorCode Error() const { return error_; }
    bool EndedNormally() const { return !hasEntry_ && error_ == ERROR_NO_MORE_FILES; }

  private:
    // The find record stays in here; callers see the typed entry only.
    void Take(const WIN32_FIND_DATAW& data);
    // The next entry of the source, whatever its name.
    bool Fetch();
    // From a held folder: the next batch of entries the system gives, in
    // the class it gives (wide_).
    bool ReadBatch(bool first);
    void TakeFromBatch();
    // After the first entry: past "." and "..".
    void SkipDots();
    void End(ErrorCode error);

    std::wstring pattern_;
    UniqueFind find_;
    // Listing through a held folder: its handle (borrowed), the batch read
    // last, and where in it the current entry stands.
    HANDLE folder_ = INVALID_HANDLE_VALUE;
    std::unique_ptr<std::uint64_t[]> batch_;
    std::size_t offset_ = 0;
    bool wide_ = false;  // the batch holds 128-bit identities
    ListedEntry entry_;
    bool hasEntry_ = false;
    ErrorCode error_ = 0;
};

}  // namespace platform
