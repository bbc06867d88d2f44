// What setting aside and putting back share: the move of one entry (see
// set_aside.h for what it guarantees) and the manifest on disk. Paths are
// literal ("\\?\") unless a name says otherwise.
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

// Whether path is folder or lies below it, names compared as the file system does.
bool IsBelow(const std::wstring& path, const std::wstring& folder);

EntryKind KindOf(DWORD attributes);
bool Exists(const std::wstring& path);

struct ChildEntry {
    std::wstring name;
    DWORD attributes;
};
// The entries of a folder other than "." and "..", read in full before
// anything is changed.
platform::Result<std::vector<ChildEntry>> ListChildren(const std::wstring& folder);

// Whether a name is one under which a copy to another volume was being made.
bool IsIncompleteCopyName(const std::wstring& name);
MoveResult LeftInPlace(MoveResult result, platform::ErrorCode error);
MoveResult Split(MoveResult result, platform::ErrorCode error);
// Told a copy's path before it is begun, so that a stopped run leaves a
// record of it; a failure leaves the entry where it is.
using CopyAnnouncement = std::function<platform::Status(const std::wstring& incomplete)>;
// Moves one entry to a path where nothing exists yet; across volumes the
// copy is made in incompleteFolder first. acrossVolumes, when given, records
// for the caller's pair of folders that a rename was refused for the volume,
// after which only copies are tried (safe between any two folders).
MoveResult MoveWhole(const std::wstring& from, const std::wstring& to,
                     const std::wstring& incompleteFolder, const CopyAnnouncement& announce = {},
                     bool* acrossVolumes = nullptr);

// Moves the file held open as file (opened through folder as name, and
// judged) from from to to: on one volume a rename through that handle, never
// by the path; across volumes a copy as MoveWhole makes it, the original
// deleted only while it keeps the judged size and time of writing. A file
// changed since, or no longer under its name, stays (kErrorChangedWhileMoved).
MoveResult MoveOpenedFile(platform::UniqueFile& file, const platform::FileState& judged,
                          const platform::UniqueFile& folder, std::wstring_view name,
                          const std::wstring& from, const std::wstring& to,
                          const std::wstring& incompleteFolder, bool* acrossVolumes = nullptr);

// Written beside, then renamed over the old one, so a manifest is always
// either the old or the new one whole.
platform::Status WriteManifest(const std::wstring& literalFolder, const Manifest& manifest);
// Removes a set-aside folder that holds nothing but its manifest and its
// empty places; anything else keeps the folder and its manifest, which still
// names its data folder.
bool RemoveIfEmpty(const std::wstring& literalFolder);
// A text as the manifest can hold it (a lone surrogate replaced).
std::wstring WritableText(const std::wstring& text);

}  // namespace undo::moves
