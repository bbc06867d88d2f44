// The operations that write: folders and files made new, entries moved and
// copied, attributes set; and the few questions the set-aside folder and the
// cleaning log ask about paths. Thin wrappers over the Win32 calls, each
// failing with the system's error in its result. None of them ever
// replaces an existing entry, except MoveOver, which is for the program's
// own files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/handle.h"
#include "platform/result.h"

namespace platform {

// Makes one folder; fails with ERROR_ALREADY_EXISTS when the name is taken.
Status MakeFolder(const std::wstring& path);

// Creates a file that must not exist yet, for writing, shared with no one.
// Fails with ERROR_FILE_EXISTS when the name is taken.
Result<UniqueFile> CreateNewFile(const std::wstring& path);

// Writes all the bytes, in as few calls as the system allows.
Status WriteAll(const UniqueFile& file, std::string_view bytes);

// Asks the system to put everything written to the file on the disk now, so
// that a file renamed into place afterwards is there whole even after a
// power cut.
Status FlushToDisk(const UniqueFile& file);

// Renames a file, folder or link to another path, on the same volume only
// (ERROR_NOT_SAME_DEVICE otherwise): never a copy, never over an existing
// entry. A link is moved itself, never what it points to.
Status MoveEntry(const std::wstring& from, const std::wstring& to);

// Renames a file over an existing one (the program's own files only),
// written through to the disk before it returns.
Status MoveOver(const std::wstring& from, const std::wstring& to);

// Copies one file's bytes and attributes to a path where nothing exists yet,
// and has the copy put on the disk before it returns: an original deleted
// afterwards is never lost to a copy still in the system's cache.
Status CopyNewFile(const std::wstring& from, const std::wstring& to);

// What a file was when it was looked at: its size and when it was last
// written. A file written to since has another stamp.
struct FileStamp {
    std::int64_t size = 0;
    std::uint64_t lastWrite = 0;  // the system's file time, as one number
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path.
Result<FileStamp> StampOf(const std::wstring& path);

// Deletes the file at path only while it is as stamp says. It is opened so
// that no one can write it meanwhile (which fails, with
// ERROR_SHARING_VIOLATION, while another program has it open for writing or
// without letting it be deleted), compared, and deleted through that handle,
// so nothing can change it between the look and the deletion. A read-only
// attribute is lifted for the deletion only. Changed when it is not as stamp
// says (a folder there included): then nothing was done. A failure says why
// it could not be looked at or deleted. Tests make it fail through the fault
// seam (Operation::RemoveFile).
enum class IfUnchanged { Removed, Changed };
Result<IfUnchanged> RemoveFileIfUnchanged(const std::wstring& path, const FileStamp& stamp);

// The attributes a program may set on a file or folder; the others (folder,
// link, compression...) only describe it. Whatever puts attributes back or
// carries them to a copy sets these and only these: an entry that stays
// keeps every one it had, and a copy carries every one its original had, as
// a move within one volume would.
inline constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                             FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;

// The entry's own attributes (a link's, not its target's).
Result<DWORD> EntryAttributes(const std::wstring& path);
// Sets the settable ones among attributes, by path or through an open
// handle (which needs FILE_WRITE_ATTRIBUTES); none of them is FILE_ATTRIBUTE_NORMAL.
Status SetAttributes(const std::wstring& path, DWORD attributes);
Status SetAttributesOf(const UniqueFile& file, DWORD attributes);

// Deletes one file, or removes one empty folder, whose attributes were last
// seen as attributes (INVALID_FILE_ATTRIBUTES when unknown). The read-only
// attribute, the only one that stands in the way, is lifted for the attempt
// and put back when the entry stays: what stays keeps every attribute it
// had.
Status RemoveFileKeepingAttributes(const std::wstring& path, DWORD attributes);
Status RemoveFolderKeepingAttributes(const std::wstring& path, DWORD attributes);

// The path by which the system knows an existing folder once every link,
// drive substitution and short name is resolved (the "\\?\" form).
Result<std::wstring> ResolvedFolderPath(const std::wstring& folder);
// The same for a folder held open: the path of the very folder held.
Result<std::wstring> ResolvedPathOf(const UniqueFile& folder);

SYSTEMTIME LocalTimeNow();
// Milliseconds since the system started: for how long ago something was done.
std::uint64_t MillisecondsNow();

}  // namespace platform
