// The data folder held for one run: opened once by its path, then reached
// only through the hold, which is what is checked, locked, walked and
// cleaned. What the checks ask of the folder (its identity, the folders that
// hold it) is taken once, from the hold: no step of the run resolves the
// folder's path again.
#pragma once

#include <optional>
#include <string>

#include "platform/file_identity.h"
#include "platform/folder_lineage.h"
#include "platform/handle.h"
#include "platform/result.h"

namespace cleaning {

struct HeldFolder {
    // Held without delete sharing, so that the folder cannot be renamed or
    // replaced meanwhile.
    platform::UniqueFile handle;
    // The folder's identity as the hold tells it; none when it cannot be told.
    std::optional<platform::FileIdentity> identity;
    std::wstring path;  // full, as the start-up made it
    // The folder and the folders that hold it, as they were when it was held.
    platform::FolderLineage lineage;

    // identity, or why the hold cannot tell it.
    platform::Result<platform::FileIdentity> Identity() const;
};

// Opens dataFolder (a full path) and holds it; the failure when it cannot be
// opened as a folder.
platform::Result<HeldFolder> HoldDataFolder(const std::wstring& dataFolder);

}  // namespace cleaning
