// The move of one entry where the system refuses a rename for the volume:
// a copy made whole in incompleteFolder (on to's volume), renamed to to, and
// only then the original deleted, only what was copied. Paths are literal.
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_writes.h"
#include "undo/entry_moves.h"

namespace undo::moves {

// attributes: the entry's, just read. result: what the move found so far,
// completed here. judged: what a file was when judged; one changed since stays.
MoveResult MoveAcrossVolumes(const std::wstring& from, const std::wstring& to,
                             const std::wstring& incompleteFolder, DWORD attributes,
                             const CopyAnnouncement& announce, MoveResult result,
                             const platform::FileStamp* judged = nullptr);

}  // namespace undo::moves
