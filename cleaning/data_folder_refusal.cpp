#include "cleaning/data_folder_refusal.h"

#include "platform/files.h"
#include "platform/folder_lineage.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "texts/shared_texts.h"

namespace cleaning {

namespace {

// Whether the folder at path is the root of its drive or share: by its
// path, and by where the system leads it once links and substituted drives
// are followed (a link to "C:\" is a root too).
bool IsRootFolder(const std::wstring& path) {
    if (!platform::ParentPath(platform::PlainPath(path))) {
        return true;
    }
    const platform::FolderLineage resolved = platform::ResolvedLineageOf(path);
    return resolved.error == 0 && resolved.root && !resolved.identities.empty() &&
           *resolved.root == resolved.identities.front();
}

std::wstring WhatItIs(const DataFolderRefusal& refusal) {
    const std::wstring& folder = refusal.folder;
    switch (refusal.kind) {
        case Protection::LocationFolder:
            return texts::Fill(texts::kIsLocationFolder, folder);
        case Protection::LogFolder:
            return texts::Fill(texts::kIsLogFolder, folder);
        case Protection::SetAsideFolder:
            return texts::Fill(texts::kIsSetAsideFolder, folder);
        case Protection::DriveRoot:
            return texts::kIsDriveRoot;
        case Protection::WindowsFolder:
            return texts::Fill(texts::kIsWindowsFolder, folder);
        case Protection::ProgramFiles:
            return texts::Fill(texts::kIsProgramFiles, folder);
        case Protection::Profile:
            return texts::Fill(texts::kIsProfile, folder);
        case Protection::KnownFolder:
            return texts::Fill(texts::kIsKnownFolder, folder);
        case Protection::None:
        case Protection::Unknown:
            break;
    }
    return {};
}

}  // namespace

std::vector<ProtectedFolder> FoldersNeverCleaned(const std::wstring& locationFolder,
                                                 const std::wstring& logFolder) {
    using platform::KnownFolder;
    using platform::KnownFolderPath;
    std::vector<ProtectedFolder> folders = {
        {locationFolder, Protection::LocationFolder},
        {logFolder, Protection::LogFolder},
        {KnownFolderPath(KnownFolder::Windows), Protection::WindowsFolder, true},
        {KnownFolderPath(KnownFolder::ProgramFiles), Protection::ProgramFiles},
        {KnownFolderPath(KnownFolder::ProgramFilesX86), Protection::ProgramFiles},
        // A 32-bit process is told the 32-bit folder for FOLDERID_ProgramFiles.
        {platform::ReadEnvironmentVariable(L"ProgramW6432"), Protection::ProgramFiles},
        {KnownFolderPath(KnownFolder::Profile), Protection::Profile},
    };
    for (const KnownFolder known :
         {KnownFolder::Desktop, KnownFolder::Documents, KnownFolder::Downloads,
          KnownFolder::Pictures, KnownFolder::Music, KnownFolder::Videos}) {
        folders.push_back({KnownFolderPath(known), Protection::KnownFolder});
    }
    return folders;
}

DataFolderRefusal RefusedAsDataFolder(const std::wstring& dataFolder,
                                      const std::vector<ProtectedFolder>& protectedFolders) {
    // No folder named is the current directory, wherever that is: no data folder.
    if (dataFolder.empty()) {
        return {Protection::Unknown, {}, ERROR_PATH_NOT_FOUND};
    }
    if (IsRootFolder(platform::FullPath(dataFolder))) {
        return {Protection::DriveRoot, platform::PlainPath(platform::FullPath(dataFolder))};
    }
    const platform::FolderLineage lineage = platform::LineageOf(dataFolder);
    if (lineage.identities.empty()) {
        // A folder that is not there is none of the protected ones, and the
        // walk finds nothing there to clean; one that cannot be opened might
        // be any of them.
        if (platform::IsNotFound(lineage.error)) {
            return {};
        }
        return {Protection::Unknown, {}, lineage.error};
    }
    for (const ProtectedFolder& folder : protectedFolders) {
        if (folder.path.empty()) {
            continue;
        }
        // One that cannot be found cannot be the data folder.
        const platform::Result<platform::FileIdentity> identity =
            platform::IdentityByName(folder.path);
        if (!identity) {
            continue;
        }
        if (folder.withInside ? lineage.Holds(*identity)
                              : lineage.identities.front() == *identity) {
            return {folder.kind, platform::PlainPath(folder.path)};
        }
    }
    return {};
}

std::wstring DataFolderRefusalText(const std::wstring& dataFolder,
                                   const DataFolderRefusal& refusal) {
    if (refusal.kind == Protection::Unknown) {
        return texts::Fill(texts::kDataFolderUncheckable, dataFolder,
                           std::to_wstring(refusal.error));
    }
    return texts::Fill(texts::kDataFolderNeverCleaned, dataFolder, WhatItIs(refusal));
}

platform::Result<void, Refusal> AcceptedAsDataFolder(
    const std::wstring& dataFolder, const std::vector<ProtectedFolder>& protectedFolders) {
    if (const DataFolderRefusal refusal = RefusedAsDataFolder(dataFolder, protectedFolders)) {
        return Refusal{DataFolderRefusalText(dataFolder, refusal)};
    }
    return {};
}

}  // namespace cleaning
