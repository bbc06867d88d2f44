// The operations that write: folders and files made new, entries moved and
// copied, attributes set; and the few questions the set-aside folder and the
// cleaning log ask about paths. Thin wrappers over the Win32 calls, each
// failing the Win32 way (false, GetLastError tells why). None of them ever
// replaces an existing entry, except MoveOver, which is for the program's
// own files.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/handle.h"

namespace platform {

// Makes one folder; fails with ERROR_ALREADY_EXISTS when the name is taken.
bool MakeFolder(const std::wstring& path);

// Creates a file that must not exist yet, for writing, shared with no one.
// Invalid handle on failure (ERROR_FILE_EXISTS when the name is taken).
UniqueFile CreateNewFile(const std::wstring& path);

// Writes all the bytes, in as few calls as the system allows.
bool WriteAll(const UniqueFile& file, std::string_view bytes);

// Renames a file, folder or link to another path, on the same volume only
// (ERROR_NOT_SAME_DEVICE otherwise): never a copy, never over an existing
// entry. A link is moved itself, never what it points to.
bool MoveEntry(const std::wstring& from, const std::wstring& to);

// Renames a file over an existing one (the program's own files only).
bool MoveOver(const std::wstring& from, const std::wstring& to);

// Copies one file's bytes and attributes to a path where nothing exists yet.
bool CopyNewFile(const std::wstring& from, const std::wstring& to);

// The entry's own attributes (a link's, not its target's), or
// INVALID_FILE_ATTRIBUTES with the reason in GetLastError.
DWORD EntryAttributes(const std::wstring& path);
bool SetAttributes(const std::wstring& path, DWORD attributes);

// The path by which the system knows an existing folder once every link,
// drive substitution and short name is resolved (the "\\?\" form); empty when it
// cannot be had.
std::wstring ResolvedFolderPath(const std::wstring& folder);

// Whether two names are the same to the file system (case ignored as it does).
bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b);

SYSTEMTIME LocalTimeNow();

}  // namespace platform
