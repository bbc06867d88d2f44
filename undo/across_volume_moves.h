// A move of one entry to another volume, which the moves of entry_moves.h
// make where the system refuses a rename for the volume: a copy made whole
// under a name of its own ("Ofullständig kopia") in incompleteFolder (the
// folder of to, or one beside it on the same volume), renamed to to only
// then; the original is deleted only after that, and only what was copied.
// Paths are literal.
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_writes.h"
#include "undo/entry_moves.h"

namespace undo::moves {

// attributes: the entry's, as read just before. result: what the move found
// so far (its kind, that a copy is made), completed here. judged, when
// given, is what a file was when it was judged: a file that no longer is so
// when its copy begins stays.
MoveResult MoveAcrossVolumes(const std::wstring& from, const std::wstring& to,
                             const std::wstring& incompleteFolder, DWORD attributes,
                             const CopyAnnouncement& announce, MoveResult result,
                             const platform::FileStamp* judged = nullptr);

}  // namespace undo::moves
