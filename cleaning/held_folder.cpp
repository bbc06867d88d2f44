#include "cleaning/held_folder.h"

#include "platform/files.h"
#include "platform/opened_files.h"

namespace cleaning {

platform::Result<platform::FileIdentity> HeldFolder::Identity() const {
    if (identity) {
        return *identity;
    }
    return platform::IdentityOf(handle);
}

platform::Result<HeldFolder> HoldDataFolder(const std::wstring& dataFolder) {
    platform::Result<platform::UniqueFile> opened = platform::OpenFolder(dataFolder);
    if (!opened) {
        return opened;
    }
    HeldFolder held{std::move(opened).Value(), std::nullopt, dataFolder, {}};
    if (const platform::Result<platform::FileIdentity> identity =
            platform::IdentityOf(held.handle)) {
        held.identity = *identity;
    }
    held.lineage = platform::LineageOf(held.handle, dataFolder);
    return held;
}

}  // namespace cleaning
