// Removal of one folder with everything in it, depth first, stopping at the
// first entry that cannot be removed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace cleaning {

// 1 when the name is exactly "." or "..", else 0.
int IsDotEntry(const wchar_t* name);

// Removes the folder at path (no closing backslash; best given in the exact
// "\\?\" form so no name is rewritten on the way) with its files and nested
// folders. Folder links inside are removed as links, never entered. Nonzero
// when the folder is gone, 0 when any step failed; what was removed before
// the failure stays removed.
int RemoveFolderTree(const std::wstring& path);
// The same; on failure error receives the system's error code of the step that failed.
int RemoveFolderTree(const std::wstring& path, DWORD* error);

// Counts the files below path at any depth and their bytes, without
// entering folder links and without changing anything (for reports).
void MeasureFolderTree(const std::wstring& path, std::int64_t& files, std::int64_t& bytes);

}  // namespace cleaning
