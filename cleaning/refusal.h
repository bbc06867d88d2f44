// Why a cleaning may not start or go on, as a value: which check refused it
// and what it found. records::RefusalText makes the words (why, that nothing
// was deleted, and what to do). A check that can refuse gives
// platform::Result<void, Refusal>.
#pragma once

#include <string>
#include <vector>

#include "cleaning/folders_that_stay.h"
#include "cleaning/held_folder.h"
#include "host/installation.h"
#include "platform/result.h"

namespace cleaning {

enum class RefusalKind {
    // The data folder is one that is never cleaned (folder says which, or
    // with Protection::Unknown why it could not be told).
    NeverCleaned,
    CleaningRunning,        // another cleaning of the data folder holds its lock
    RestoreRunning,         // a restore into the data folder holds its lock
    LockUnknown,            // whether either does could not be told (error)
    OrvantaRunning,         // programs run from Orvanta's program folder (programs)
    OrvantaRunningUnknown,  // whether one does could not be told (error)
    DataFolderChanged,      // the data folder is no longer the folder found at start-up
    RegisterNotReread,      // the register could not be read again after the yes
    // Refused by a check of a program above the cleaning, in that program's
    // own words (text): the cleaning does not know the check.
    Said,
};

struct Refusal {
    RefusalKind kind = RefusalKind::Said;
    std::wstring dataFolder = {};   // as the check was given it
    DataFolderRefusal folder = {};  // with NeverCleaned
    platform::ErrorCode error = 0;  // with LockUnknown and OrvantaRunningUnknown
    // With OrvantaRunning: the programs' file names, each once, in the order found.
    std::vector<std::wstring> programs = {};
    host::RegisterFailure registerFailure = {};  // with RegisterNotReread
    std::wstring text = {};                      // with Said
};

inline Refusal SaidRefusal(std::wstring text) { return {.text = std::move(text)}; }

// The data folder checked against the folders that stay: passed, or
// NeverCleaned with what it is. held, when the folder is held for the run:
// its lineage is taken from the hold instead of from the path.
platform::Result<void, Refusal> AcceptedAsDataFolder(const std::wstring& dataFolder,
                                                     const HeldFolder* held,
                                                     const FoldersThatStay& folders);

}  // namespace cleaning
