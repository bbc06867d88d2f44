// The operations that write, thin over the Win32 calls. None replaces an
// existing entry, except MoveOver, which is for the program's own files.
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

// A new file for writing, shared with no one; ERROR_FILE_EXISTS when taken.
Result<UniqueFile> CreateNewFile(const std::wstring& path);

// Writes all the bytes, in as few calls as the system allows.
Status WriteAll(const UniqueFile& file, std::string_view bytes);

// Puts what was written on the disk now, so that a file renamed into place
// afterwards is whole even after a power cut.
Status FlushToDisk(const UniqueFile& file);

// Renames an entry on its volume (else ERROR_NOT_SAME_DEVICE), never over
// another; a link is moved itself, not what it points to.
Status MoveEntry(const std::wstring& from, const std::wstring& to);

// Renames a file over an existing one, written through to the disk.
Status MoveOver(const std::wstring& from, const std::wstring& to);

// Copies a file with its attributes to a new path, on the disk before it
// returns: an original deleted afterwards is never lost to the cache.
Status CopyNewFile(const std::wstring& from, const std::wstring& to);

// A file's size and last write: one written to since has another stamp.
struct FileStamp {
    std::int64_t size = 0;
    std::uint64_t lastWrite = 0;  // the system's file time, as one number
    bool operator==(const FileStamp&) const = default;
};

Result<FileStamp> StampOf(const std::wstring& path);

// Deletes the file at path only while it is as stamp says: opened so no one
// can write it (ERROR_SHARING_VIOLATION while another program writes it),
// compared and deleted through that handle, read-only lifted for the
// deletion only. Changed (a folder there too): nothing was done.
enum class IfUnchanged { Removed, Changed };
Result<IfUnchanged> RemoveFileIfUnchanged(const std::wstring& path, const FileStamp& stamp);

// The attributes a program may set (the others only describe the entry);
// whatever puts them back or carries them to a copy sets exactly these.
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

// Deletes a file or an empty folder last seen with attributes
// (INVALID_FILE_ATTRIBUTES: unknown), read-only lifted for the attempt and
// put back when the entry stays.
Status RemoveFileKeepingAttributes(const std::wstring& path, DWORD attributes);
Status RemoveFolderKeepingAttributes(const std::wstring& path, DWORD attributes);

// An existing folder's path once links, substituted drives and short names
// are resolved ("\\?\" form).
Result<std::wstring> ResolvedFolderPath(const std::wstring& folder);
// The same for a folder held open: the path of the very folder held.
Result<std::wstring> ResolvedPathOf(const UniqueFile& folder);

SYSTEMTIME LocalTimeNow();
// Milliseconds since the system started: for how long ago something was done.
std::uint64_t MillisecondsNow();

}  // namespace platform
