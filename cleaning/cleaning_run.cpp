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

class Walk {
  public:
    Walk(const AccountIndex& accounts, RunMode mode, RunObserver* observer, RunCounts& counts)
        : accounts_(accounts), mode_(mode), observer_(observer), counts_(counts) {}

    // One walk over the current directory. Every action names its entry by
    // the exact path under the folder that is current, so the system cannot
    // rewrite a listed name into another entry's (a trailing dot or space, a
    // device name).
    void CleanCurrentFolder(int walk) {
        folder_ = platform::CurrentFolder();
        if (folder_.empty()) {
            return;
        }
        platform::Listing listing(L"*.*");
        for (bool more = listing.HasEntry(); more; more = listing.Next()) {
            EntryReport report;
            report.walk = walk;
            report.folder = folder_;
            report.name = listing.Entry().name;
            if (listing.Entry().folder) {
                if (report.name == L"." || report.name == L"..") {
                    continue;
                }
                HandleFolder(listing.Entry(), report);
            } else {
                HandleFile(report);
            }
            if (observer_ != nullptr) {
                observer_->OnEntry(report);
            }
        }
        if (observer_ != nullptr && !listing.EndedNormally()) {
            observer_->OnListingFailed(walk, listing.Error());
        }
    }

  private:
    void HandleFolder(const platform::ListedEntry& entry, EntryReport& report) {
        report.isFolder = true;
        if (report.name == L"BACKUP") {
            report.reason = Reason::Spared;
            return;
        }
        const std::wstring path = platform::ExactPath(folder_, report.name);
        const bool link = entry.IsFolderLink();
        report.reason = link ? Reason::FolderLink : Reason::WholeFolder;
        report.remove = true;
        if (!link && observer_ != nullptr) {
            MeasureFolderTree(path, report.filesInside, report.bytes);
        }
        if (mode_ == RunMode::Preview) {
            ++counts_.FoldersDeleted;
            return;
        }
        // A link is removed as a link; what it points to is never entered.
        bool removed;
        if (link) {
            removed = platform::RemoveFolder(path);
            report.error = removed ? 0 : GetLastError();
        } else {
            removed = RemoveFolderTree(path, &report.error) != 0;
        }
        Settle(report, removed, counts_.FoldersDeleted);
    }

    void HandleFile(EntryReport& report) {
        const std::wstring path = platform::ExactPath(folder_, report.name);
        DWORD lookupError = 0;
        const std::int64_t size = platform::FileSizeByName(path, &lookupError);
        report.bytes = size;
        if (LookupFailedForAnotherReason(size, lookupError)) {
            report.reason = Reason::SizeLookupFailed;
            report.error = lookupError;
            return;
        }
        const Verdict verdict = JudgeEntry(report.name, size, accounts_, platform::ToAnsiText);
        report.rule = verdict.rule;
        if (verdict.decision == EntryDecision::Keep) {
            return;
        }
        report.remove = true;
        if (mode_ == RunMode::Preview) {
            ++counts_.FilesDeleted;
            return;
        }
        platform::ClearAttributes(path);
        const bool deleted = platform::RemoveFile(path);
        report.error = deleted ? 0 : GetLastError();
        Settle(report, deleted, counts_.FilesDeleted);
    }

    static void Settle(EntryReport& report, bool done, std::int32_t& counter) {
        report.outcome = done ? Outcome::Deleted : Outcome::Failed;
        if (done) {
            ++counter;
        }
    }

    const AccountIndex& accounts_;
    const RunMode mode_;
    RunObserver* const observer_;
    RunCounts& counts_;
    std::wstring folder_;
};

// The data folder's BACKUP subfolder. The host writes the data folder with
// its closing backslash; without one, appending "BACKUP" would name a sibling
// folder outside the data folder.
std::wstring BackupFolder(const std::wstring& data) {
    std::wstring backup = data;
    if (backup.back() != L'\\' && backup.back() != L'/') {
        backup += L'\\';
    }
    return backup + L"BACKUP";
}

}  // namespace

RunCounts WalkDataFolder(const std::wstring& dataFolder, const AccountIndex& accounts, RunMode mode,
                         RunObserver* observer) {
    RunCounts counts;
    if (dataFolder.empty()) {
        return counts;  // no folder named: never "whatever is current"
    }
    Walk walker(accounts, mode, observer, counts);
    // Resolved once: a relative data folder would otherwise be taken again
    // from inside itself once the first walk has made it current.
    const std::wstring data = platform::FullPath(dataFolder);
    const std::wstring folders[] = {data, BackupFolder(data)};
    for (int walk = 0; walk < 2; ++walk) {
        // A walk runs only in the folder it could make current.
        const bool entered = platform::SetCurrentFolder(folders[walk]);
        const DWORD error = entered ? 0 : GetLastError();
        if (observer != nullptr) {
            observer->OnWalk(walk, folders[walk], entered, error);
        }
        if (entered) {
            walker.CleanCurrentFolder(walk);
        }
    }
    platform::SetCurrentFolder(data);
    return counts;
}

RunCounts CleanDataFolder(const std::string& dataFolder, const AccountIndex& accounts,
                          RunDialogs& dialogs) {
    platform::SimpleBeep();
    if (dialogs.AskToProceed(kWarningText) != kAnswerYes) {
        return {};
    }
    const RunCounts counts =
        WalkDataFolder(platform::ToWideText(dataFolder), accounts, RunMode::Delete, nullptr);
    platform::SimpleBeep();
    dialogs.ShowSummary(SummaryText(counts));
    return counts;
}

}  // namespace cleaning
