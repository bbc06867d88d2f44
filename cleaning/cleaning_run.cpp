#include "cleaning/cleaning_run.h"

#include "cleaning/folder_removal.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

namespace cleaning {

const wchar_t kWarningText[] =
    L"Innan du rensar din Datamapp bör du skapa en säkerhetskopia i Orvanta.\nVill du fortsätta?";

std::wstring SummaryText(const RunCounts& counts) {
    return L"Din Datamapp har rensats på filer som inte är nödvändiga för Orvanta\n"
           L"Antalet raderade filer: " +
           std::to_wstring(counts.FilesDeleted) + L"\nAntalet raderade mappar: " +
           std::to_wstring(counts.FoldersDeleted);
}

namespace {

// A lookup that failed for a reason other than the file being gone says
// nothing about the file; judging it "size unknown" would delete it, kept
// name or not, so such a file is left alone.
bool LookupFailedForAnotherReason(std::int64_t size, DWORD error) {
    return size < 0 && error != 0 && error != ERROR_FILE_NOT_FOUND &&
           error != ERROR_PATH_NOT_FOUND && error != ERROR_NO_MORE_FILES;
}

// One walk over the current directory. Every action names its entry by the
// exact path under the folder that is current, so the system cannot rewrite
// a listed name into another entry's (a trailing dot or space, a device name).
void CleanCurrentFolder(const AccountIndex& accounts, RunCounts& counts) {
    const std::wstring folder = platform::CurrentFolder();
    if (folder.empty()) {
        return;
    }
    platform::Listing listing(L"*.*");
    for (bool more = listing.HasEntry(); more; more = listing.Next()) {
        const WIN32_FIND_DATAW& entry = listing.Entry();
        const std::wstring_view name = entry.cFileName;
        const std::wstring path = platform::ExactPath(folder, name);
        if (platform::IsFolder(entry)) {
            if (name == L"." || name == L".." || name == L"BACKUP") {
                continue;
            }
            // A link is removed as a link; what it points to is never entered.
            const bool removed = platform::IsFolderLink(entry) ? platform::RemoveFolder(path)
                                                               : RemoveFolderTree(path) != 0;
            if (removed) {
                ++counts.FoldersDeleted;
            }
            continue;
        }
        DWORD lookupError = 0;
        const std::int64_t size = platform::FileSizeByName(path, &lookupError);
        if (LookupFailedForAnotherReason(size, lookupError)) {
            continue;
        }
        if (ClassifyEntry(name, size, accounts, platform::ToAnsiText) == EntryDecision::Keep) {
            continue;
        }
        platform::ClearAttributes(path);
        if (platform::RemoveFile(path)) {
            ++counts.FilesDeleted;
        }
    }
}

// Walks the folder only when it could be made current: never whatever
// directory happened to be current before.
void CleanFolder(const std::wstring& folder, const AccountIndex& accounts, RunCounts& counts) {
    if (!folder.empty() && platform::SetCurrentFolder(folder)) {
        CleanCurrentFolder(accounts, counts);
    }
}

}  // namespace

RunCounts CleanDataFolder(const std::string& dataFolder, const AccountIndex& accounts,
                          RunDialogs& dialogs) {
    platform::SimpleBeep();
    if (dialogs.AskToProceed(kWarningText) != kAnswerYes) {
        return {};
    }
    RunCounts counts;
    const std::wstring data = platform::ToWideText(dataFolder);
    // The host writes the data folder with its closing backslash; without one,
    // appending "BACKUP" would name a sibling folder outside the data folder.
    std::wstring backup;
    if (!data.empty()) {
        backup = data;
        if (backup.back() != L'\\' && backup.back() != L'/') {
            backup += L'\\';
        }
        backup += L"BACKUP";
    }
    CleanFolder(data, accounts, counts);
    CleanFolder(backup, accounts, counts);
    if (!data.empty()) {
        platform::SetCurrentFolder(data);
    }
    platform::SimpleBeep();
    dialogs.ShowSummary(SummaryText(counts));
    return counts;
}

}  // namespace cleaning
