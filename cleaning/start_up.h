// What a cleaning starts from, for both programs: Orvanta's installation as
// its location files give it (or a data folder given instead), the account
// register read from the data folder, and the folders that stay. Made once,
// when the program starts, by StartCleaning; every later step reads it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/folders_that_stay.h"
#include "cleaning/refusal.h"
#include "host/account_register.h"
#include "host/installation.h"
#include "platform/file_identity.h"
#include "platform/result.h"

namespace cleaning {

struct StartUp {
    std::wstring dataFolder;  // full, made once at start-up, with its closing backslash
    // Orvanta's program folder as Program.txt names it, when the location
    // files could be read (also with a data folder given); empty otherwise.
    std::wstring programFolder;
    bool located = false;  // the location files were read
    // The register as it was read, and the file it was read from, so that the
    // walk keeps that very file under any case of its name.
    std::vector<host::AccountEntry> accounts;
    std::optional<platform::FileIdentity> registerFile;
    // The data folder itself as found at start-up: a cleaning goes on only in
    // that very folder.
    std::optional<platform::FileIdentity> dataFolderIdentity;
    FoldersThatStay folders;
};

// What the program adds to what the installation says.
struct StartRequest {
    // The data folder given instead of the one Data.txt names (full).
    std::optional<std::wstring> dataFolder;
    // The folder a cleaning moves entries into (full), never a data folder.
    std::optional<std::wstring> moveTo;
    // The folder of the cleaning logs.
    std::wstring logFolder;
    // The earlier set-aside folder that a folder is or lies in; empty for none.
    std::function<std::wstring(const std::wstring& folder)> setAsideHolding;
    // A check of moveTo against the data folder and the folders that stay,
    // before the data folder's own refusal: it says more where the two meet.
    std::function<platform::Result<void, Refusal>(const std::wstring& dataFolder,
                                                  const FoldersThatStay& folders)>
        checkMoveTo;
};

// Which step stopped the start-up.
enum class StartStep {
    Locate,    // the location files could not be read as they must be
    Register,  // the account register could not be loaded
    Refused,   // the data folder is one that is never cleaned (or moveTo's check refused)
};

struct StartFailure {
    StartStep step = StartStep::Locate;
    host::LocateFailure located;  // with Locate
    // What the steps before the failure reached: the data folder and where
    // its path came from.
    std::wstring dataFolder;
    bool fromLocationFile = false;          // Data.txt named it
    host::RegisterFailure registerFailure;  // with Register
    Refusal refusal;                        // with Refused
};

// The location files, the data folder (request's, or Data.txt's), its
// register, the folders that stay and the data folder's check against them,
// in that order; the first step that fails stops it.
platform::Result<StartUp, StartFailure> StartCleaning(const StartRequest& request);

}  // namespace cleaning
