// Why a cleaning may not start or go on, as a value: which check refused it
// and what it found. The words are made where it is shown
// (records::RefusalText): why, that nothing was deleted, and what to do. A
// check that can refuse gives platform::Result<void, Refusal>: passed, or
// this.
#pragma once

#include <string>
#include <vector>

#include "cleaning/folders_that_stay.h"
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
    // The data folder is no longer the folder found at start-up.
    DataFolderChanged,
    // The register could not be read again after the yes (registerFailure).
    RegisterNotReread,
    // Refused by a check of a program above the cleaning, in its own words
    // (text).
    Said,
};

struct Refusal {
    RefusalKind kind = RefusalKind::Said;
    std::wstring dataFolder;        // as the check was given it
    DataFolderRefusal folder = {};  // with NeverCleaned
    platform::ErrorCode error = 0;  // with LockUnknown and OrvantaRunningUnknown
    // With OrvantaRunning: the programs' file names, each once, in the order found.
    std::vector<std::wstring> programs = {};
    host::RegisterFailure registerFailure = {};  // with RegisterNotReread
    std::wstring text = {};                      // with Said
};

// A refusal of a program above the cleaning, in its own words.
inline Refusal SaidRefusal(std::wstring text) {
    Refusal refusal;
    refusal.text = std::move(text);
    return refusal;
}

// The data folder checked against the folders that stay, as the cleaning's
// other checks give theirs: passed, or NeverCleaned with what it is.
platform::Result<void, Refusal> AcceptedAsDataFolder(const std::wstring& dataFolder,
                                                     const FoldersThatStay& folders);
// The same for a data folder whose lineage is known (see
// FoldersThatStay::RefusedAsDataFolder).
platform::Result<void, Refusal> AcceptedAsDataFolder(const std::wstring& dataFolder,
                                                     const platform::FolderLineage& lineage,
                                                     const FoldersThatStay& folders);

}  // namespace cleaning
