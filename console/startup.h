// Finding the data folder and loading its account register: as the window
// program does, or in the folder given with --data-folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/options.h"
#include "host/account_register.h"
#include "platform/files.h"
#include "platform/result.h"

namespace console {

struct DataFolder {
    std::wstring path;  // full, made at start-up, with its closing backslash
    std::vector<host::AccountEntry> accounts;
    // The register file that was loaded, so that the walk keeps that very file.
    std::optional<platform::FileIdentity> registerFile;
    // The data folder itself as found at start-up: a clean goes on only in
    // that very folder.
    std::optional<platform::FileIdentity> identity;
    // Orvanta's program folder as Program.txt names it, when the location
    // files could be read (also with --data-folder); empty otherwise.
    std::wstring programFolder;
    bool located = false;  // the location files were read
};

// Why the start-up failed: the message that says so, and that the program
// ends.
struct StartupFailure {
    std::wstring message;
};

platform::Result<DataFolder, StartupFailure> LoadDataFolder(const Options& options);

}  // namespace console
