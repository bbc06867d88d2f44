// The steps of setting entries aside and putting them back, shared by both:
// the paths of a set-aside folder, the entries in it, and the move of one
// entry to its place, a rename on one volume (same_volume_moves.cpp) and a
// copy made whole under a name of its own across volumes
// (across_volume_moves.cpp; see set_aside.h for what a move guarantees).
// Paths are literal ("\\?\") unless a name says otherwise.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/orvanta_names.h"
#include "platform/opened_files.h"
#include "platform/paths.h"
#include "platform/result.h"
#include "undo/set_aside.h"

namespace undo::moves {

// ---- Paths

// Whether path is folder or lies below it, names compared as the file system does.
bool IsBelow(const std::wstring& path, const std::wstring& folder);

// ---- Entries

EntryKind KindOf(DWORD attributes);
bool Exists(const std::wstring& path);

struct ChildEntry {
    std::wstring name;
    DWORD attributes;
};
// The entries of a folder (literal path) other than "." and "..", read in
// full before anything is changed.
platform::Result<std::vector<ChildEntry>> ListChildren(const std::wstring& folder);

// ---- Moving one entry

// Whether a name is one under which a copy to another volume was being made.
bool IsIncompleteCopyName(const std::wstring& name);
MoveResult LeftInPlace(MoveResult result, platform::ErrorCode error);
// Told the literal path of a copy to another volume before that copy is
// begun, so that a run stopped halfway leaves a record of it; a failure
// leaves the entry where it is, with that error.
using CopyAnnouncement = std::function<platform::Status(const std::wstring& incomplete)>;
// Moves one entry (literal paths) to a path where nothing exists yet; a copy
// to another volume is made in incompleteFolder first, and the original is
// deleted only after that copy is whole, and only what was copied.
// acrossVolumes, when given, is the caller's record for moves between the
// same two folders: set once the system refused a rename between them for
// the volume, after which no rename is tried (a copy is the safe move
// between any two folders; only a link then stays, as it would there).
MoveResult MoveWhole(const std::wstring& from, const std::wstring& to,
                     const std::wstring& incompleteFolder, const CopyAnnouncement& announce = {},
                     bool* acrossVolumes = nullptr);

// Moves the file held open as file (by platform::OpenFileToDelete through
// the folder held open as folder, as the name it has there, and judged as
// judged says) from the literal path from, where that name lies, to the
// literal path to, where nothing exists yet: on one volume a rename through
// that very handle, never by the path; across volumes a copy as MoveWhole
// makes it, of which the original is deleted only while it still has the
// judged size and time of writing. A file changed since its judgement, or no
// longer under its name, stays (kErrorChangedWhileMoved). acrossVolumes as
// for MoveWhole.
MoveResult MoveOpenedFile(platform::UniqueFile& file, const platform::FileState& judged,
                          const platform::UniqueFile& folder, std::wstring_view name,
                          const std::wstring& from, const std::wstring& to,
                          const std::wstring& incompleteFolder, bool* acrossVolumes = nullptr);

// ---- The manifest on disk (manifest_file.cpp)

// Written beside, then renamed over the old one, so a manifest is always
// either the old or the new one whole.
platform::Status WriteManifest(const std::wstring& literalFolder, const Manifest& manifest);
platform::Result<Manifest> ReadManifest(const std::wstring& literalFolder);
// Removes a set-aside folder that holds nothing but its manifest and its
// empty places; anything else found in it keeps the folder and its manifest.
bool RemoveIfEmpty(const std::wstring& literalFolder);
// A text as the manifest can hold it (a lone surrogate replaced).
std::wstring WritableText(const std::wstring& text);

}  // namespace undo::moves
