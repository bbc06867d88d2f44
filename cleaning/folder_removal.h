// Removal of one folder with everything in it, depth first, stopping at the
// first entry that cannot be removed; and the measuring of a folder tree.
// Both go through the one tree walk (platform/tree_walk.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/result.h"

namespace cleaning {

// 1 when the name is exactly "." or "..", else 0.
int IsDotEntry(const wchar_t* name);

// Where a removal stopped: the step that failed, and why.
struct RemovalFailure {
    platform::ErrorCode error = 0;  // the system's error code of that step
    // The entry whose step failed, relative to the folder being removed, a
    // folder with its closing backslash ("a\held.dat", "a\b\"); empty when
    // it was that folder itself.
    std::wstring entry;
};

// Removes the folder at path (no closing backslash; best given in the exact
// "\\?\" form so no name is rewritten on the way) with its files and nested
// folders, to any depth, in listing order. Each folder is judged as it is
// when the removal enters it, held while it is emptied, and removed through
// that hold, never by its path again: meanwhile it cannot be renamed or
// swapped for a link. A link, found in a listing or in a folder's place, is
// removed as a link and never entered. An entry whose name no path can
// express is never acted on: the removal stops there (ERROR_INVALID_NAME).
// A read-only file is deleted as the system allows (see
// platform::DeleteOpenedFile): a file that stays keeps every attribute it
// had; folders keep theirs untouched. A folder emptied of all it listed that
// still answers ERROR_DIR_NOT_EMPTY is tried again for about a quarter of a
// second before that is its failure.
// Succeeds when the folder is gone; a failure names the step that failed.
// What was removed before the failure stays removed.
platform::Result<void, RemovalFailure> RemoveFolderTreeOrWhyNot(const std::wstring& path);
// The same for the folder listed as listed in the folder held open as
// parent, entered through that hold (see platform::WalkTreeIn), so that not
// even its own path is resolved again; path is its path, for the failure's
// names and the fault hooks.
platform::Result<void, RemovalFailure> RemoveFolderTreeIn(const platform::UniqueFile& parent,
                                                          const platform::ListedEntry& listed,
                                                          const std::wstring& path);
// The same for the folder at path held for its removal as held (see
// platform::HoldFolderIn with platform::HoldFor::Removal), through that hold;
// what it leaves of the hold is let go of.
platform::Result<void, RemovalFailure> RemoveHeldFolderTree(platform::UniqueFile& held,
                                                            const std::wstring& path);
// The same, as the cleaning's convention has it: nonzero when the folder is
// gone, 0 when any step failed.
int RemoveFolderTree(const std::wstring& path);

// What a measure of a folder tree found. A measure that could not see the
// whole tree still says what it saw: the reports show those counts, marked
// as too low.
struct TreeMeasure {
    std::int64_t files = 0;  // the files below the folder, at any depth
    std::int64_t bytes = 0;  // their bytes
    // A digest of what the tree holds: the name, identity, size and time of
    // writing of every entry at any depth, in whatever order they are
    // listed, so that two measures of an unchanged tree agree and a tree in
    // which anything appeared, went or was written to does not.
    std::uint64_t contents = 0;
    // False when some listing in the tree could not be read to its end, or
    // a folder's name could not be expressed as a path: files and bytes are
    // then too low, and contents leaves out what was not seen.
    bool complete = true;
};

// A file found below a measured folder: its names below that folder
// ("2017\rapport.txt"), as the listing gave them, and its size.
struct TreeFile {
    std::wstring path;
    std::int64_t bytes = 0;
};

// Measures the tree below path, without entering folder links and without
// changing anything (for reports, and for telling whether a tree changed).
// files, when given, gets every file the measure counted, in listing order:
// the same listing, so their sizes add up to the measure's bytes.
TreeMeasure MeasureFolderTree(const std::wstring& path, std::vector<TreeFile>* files = nullptr);
// The same for the folder listed as listed in the folder held open as
// parent, entered through that hold (see platform::WalkTreeIn); path is its
// path.
TreeMeasure MeasureFolderTreeIn(const platform::UniqueFile& parent,
                                const platform::ListedEntry& listed, const std::wstring& path,
                                std::vector<TreeFile>* files = nullptr);
// The same for the folder at path held as held, through that hold, which it
// keeps (see platform::WalkHeldTree), so that the folder measured is the one
// then removed through it.
TreeMeasure MeasureHeldFolderTree(platform::UniqueFile& held, const std::wstring& path,
                                  std::vector<TreeFile>* files = nullptr);

}  // namespace cleaning
