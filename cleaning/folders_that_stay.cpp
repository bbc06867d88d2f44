#include "cleaning/folders_that_stay.h"

#include <string_view>

#include "cleaning/cleaning_run.h"
#include "cleaning/refusal.h"
#include "platform/files.h"
#include "platform/folder_lineage.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace cleaning {

using platform::JoinPath;
using platform::ParentPath;
using platform::PlainPath;

namespace {

// Whether the folder at path is the root of its drive or share: by its
// path, and by where the system leads it once links and substituted drives
// are followed (a link to "C:\" is a root too), as its lineage shows it:
// the resolved road up ends at the folder itself.
bool IsRootFolder(const std::wstring& path, const platform::FolderLineage& lineage) {
    if (!ParentPath(PlainPath(path))) {
        return true;
    }
    return lineage.root && !lineage.identities.empty() &&
           *lineage.root == lineage.identities.front();
}

// The protected folder that the folder of lineage is (when itselfToo) or
// lies in (withInside); none when it is none of them. setAside: asked of a
// set-aside folder, which the set-aside folders themselves do not refuse.
DataFolderRefusal Matching(const std::vector<ProtectedFolder>& folders,
                           const platform::FolderLineage& lineage, bool itselfToo, bool setAside) {
    for (const ProtectedFolder& folder : folders) {
        if (folder.path.empty() || (setAside && folder.kind == Protection::SetAsideFolder)) {
            continue;
        }
        // One that cannot be found cannot be the folder.
        const platform::Result<platform::FileIdentity> identity =
            platform::IdentityByName(folder.path);
        if (!identity) {
            continue;
        }
        if (folder.withInside ? lineage.Holds(*identity)
                              : itselfToo && lineage.identities.front() == *identity) {
            return {folder.kind, PlainPath(folder.path)};
        }
    }
    return {};
}

// Every folder directly in the folder at path, and every link to one there:
// the users' profiles in C:\Users, and its Public, Default and the like.
std::vector<std::wstring> FoldersIn(const std::wstring& path) {
    std::vector<std::wstring> folders;
    platform::Listing listing(JoinPath(path, L"*"));
    for (bool more = listing.HasEntry(); more; more = listing.Next()) {
        const platform::ListedEntry& entry = listing.Entry();
        if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            !platform::IsDotName(entry.name)) {
            folders.push_back(JoinPath(path, entry.name));
        }
    }
    return folders;
}

}  // namespace

std::vector<ProtectedFolder> FoldersNeverCleaned(const std::wstring& locationFolder,
                                                 const std::wstring& logFolder) {
    using platform::KnownFolder;
    std::vector<ProtectedFolder> folders = {
        {locationFolder, Protection::LocationFolder},
        {logFolder, Protection::LogFolder},
    };
    auto add = [&folders](KnownFolder known, Protection kind, bool withInside = false) {
        for (std::wstring& path : platform::KnownFolderPaths(known)) {
            folders.push_back({std::move(path), kind, withInside});
        }
    };
    add(KnownFolder::Windows, Protection::WindowsFolder, true);
    add(KnownFolder::ProgramFiles, Protection::ProgramFiles);
    add(KnownFolder::ProgramFilesX86, Protection::ProgramFiles);
    // A 32-bit process is told the 32-bit folders for FOLDERID_ProgramFiles
    // and FOLDERID_ProgramFilesCommon.
    folders.push_back(
        {platform::ReadEnvironmentVariable(L"ProgramW6432"), Protection::ProgramFiles});
    add(KnownFolder::ProgramFilesCommon, Protection::CommonFiles);
    add(KnownFolder::ProgramFilesCommonX86, Protection::CommonFiles);
    folders.push_back(
        {platform::ReadEnvironmentVariable(L"CommonProgramW6432"), Protection::CommonFiles});
    // The profile before the folders beside it, so that the user's own is
    // named as such.
    add(KnownFolder::Profile, Protection::Profile);
    for (const KnownFolder known :
         {KnownFolder::Desktop, KnownFolder::Documents, KnownFolder::Downloads,
          KnownFolder::Pictures, KnownFolder::Music, KnownFolder::Videos}) {
        add(known, Protection::KnownFolder);
    }
    // AppData has no known folder of its own: it is the profile's. Its three
    // are known folders, since a policy may put them elsewhere (and then what
    // holds them is no AppData).
    for (const std::wstring& profile : platform::KnownFolderPaths(KnownFolder::Profile)) {
        folders.push_back({JoinPath(profile, L"AppData"), Protection::AppData});
    }
    add(KnownFolder::RoamingAppData, Protection::AppData);
    add(KnownFolder::LocalAppData, Protection::AppData);
    add(KnownFolder::LocalAppDataLow, Protection::AppData);
    add(KnownFolder::Public, Protection::Public);
    add(KnownFolder::UserProfiles, Protection::UserProfiles);
    for (const std::wstring& profiles : platform::KnownFolderPaths(KnownFolder::UserProfiles)) {
        for (std::wstring& folder : FoldersIn(profiles)) {
            folders.push_back({std::move(folder), Protection::InUserProfiles});
        }
    }
    add(KnownFolder::ProgramData, Protection::ProgramData);
    return folders;
}

FoldersThatStay::FoldersThatStay(std::vector<ProtectedFolder> neverCleaned,
                                 std::vector<NeededFolder> needed)
    : neverCleaned_(std::move(neverCleaned)), needed_(std::move(needed)) {}

FoldersThatStay FoldersThatStay::OfThisSystem(const std::wstring& programFolder,
                                              const std::wstring& locationFolder,
                                              const std::wstring& logFolder) {
    // Program.txt is taken verbatim: a line end or spaces after the path
    // would name no folder, and the folder Orvanta runs from would go
    // unprotected.
    std::wstring program = programFolder;
    while (!program.empty() &&
           std::wstring_view(L" \t\r\n").find(program.back()) != std::wstring_view::npos) {
        program.pop_back();
    }
    return FoldersThatStay(FoldersNeverCleaned(locationFolder, logFolder),
                           {{program, Reason::ProgramFolder},
                            {locationFolder, Reason::LocationFolder},
                            {logFolder, Reason::LogFolder}});
}

void FoldersThatStay::AddMoveToFolder(const std::wstring& folder) {
    neverCleaned_.push_back({folder, Protection::SetAsideFolder});
}

void FoldersThatStay::AddSetAsideHolding(const std::wstring& folder) {
    neverCleaned_.push_back({folder, Protection::SetAsideFolder, true});
}

void FoldersThatStay::AddSetAsideFolder(const std::wstring& folder) {
    needed_.push_back({folder, Reason::SetAsideFolder});
}

std::wstring FoldersThatStay::ProgramFolder() const {
    for (const NeededFolder& folder : needed_) {
        if (folder.reason == Reason::ProgramFolder) {
            return folder.path;
        }
    }
    return {};
}

DataFolderRefusal FoldersThatStay::RefusedAsDataFolder(const std::wstring& dataFolder) const {
    if (dataFolder.empty()) {
        return RefusedAsDataFolder(dataFolder, {});
    }
    return RefusedAsDataFolder(platform::FullPath(dataFolder), platform::LineageOf(dataFolder));
}

DataFolderRefusal FoldersThatStay::RefusedAsDataFolder(
    const std::wstring& dataFolder, const platform::FolderLineage& lineage) const {
    // No folder named is the current directory, wherever that is: no data folder.
    if (dataFolder.empty()) {
        return {Protection::Unknown, {}, ERROR_PATH_NOT_FOUND};
    }
    if (IsRootFolder(dataFolder, lineage)) {
        return {Protection::DriveRoot, PlainPath(platform::FullPath(dataFolder))};
    }
    if (lineage.identities.empty()) {
        // A folder that is not there is none of the protected ones, and the
        // walk finds nothing there to clean; one that cannot be opened might
        // be any of them.
        if (platform::IsNotFound(lineage.error)) {
            return {};
        }
        return {Protection::Unknown, {}, lineage.error};
    }
    return Matching(neverCleaned_, lineage, true, false);
}

DataFolderRefusal FoldersThatStay::RefusedAsSetAsideFolder(const std::wstring& folder) const {
    if (folder.empty()) {
        return {};
    }
    // A folder not made yet lies where its nearest existing parent is.
    std::wstring path = PlainPath(platform::FullPath(folder));
    bool itself = true;
    platform::FolderLineage lineage = platform::LineageOf(path);
    while (lineage.identities.empty() && platform::IsNotFound(lineage.error)) {
        const std::optional<std::wstring> parent = ParentPath(path);
        if (!parent) {
            return {};
        }
        path = *parent;
        itself = false;
        lineage = platform::LineageOf(path);
    }
    if (lineage.identities.empty()) {
        return {};
    }
    return Matching(neverCleaned_, lineage, itself, true);
}

platform::Result<void, Refusal> AcceptedAsDataFolder(const std::wstring& dataFolder,
                                                     const HeldFolder* held,
                                                     const FoldersThatStay& folders) {
    if (const DataFolderRefusal refusal =
            held ? folders.RefusedAsDataFolder(dataFolder, held->lineage)
                 : folders.RefusedAsDataFolder(dataFolder)) {
        return Refusal{
            .kind = RefusalKind::NeverCleaned, .dataFolder = dataFolder, .folder = refusal};
    }
    return {};
}

}  // namespace cleaning
