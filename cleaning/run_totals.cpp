#include "cleaning/run_totals.h"

namespace cleaning {

void Amount::Add(const EntryReport& entry) {
    const std::int64_t bytes = entry.bytes > 0 ? entry.bytes : 0;
    if (entry.isFolder) {
        ++folders;
        filesInFolders += entry.filesInside;
        folderBytes += bytes;
    } else {
        ++files;
        fileBytes += bytes;
    }
}

void RunTotals::CountWalk(WalkStatus status) {
    if (IsWalkFailure(status)) {
        ++foldersNotRead;
    }
}

void RunTotals::CountEntry(const EntryReport& entry) {
    if (IsLeftAlone(entry)) {
        leftAlone.Add(entry);
        return;
    }
    if (!entry.remove) {
        kept.Add(entry);
        return;
    }
    rejected.Add(entry);
    switch (entry.outcome) {
        case Outcome::Deleted:
            deleted.Add(entry);
            break;
        case Outcome::Disposed:
            moved.Add(entry);
            break;
        case Outcome::Failed:
            notDeleted.Add(entry);
            break;
        case Outcome::Gone:
            gone.Add(entry);
            break;
        case Outcome::NotAttempted:
            break;
    }
}

Amount RunTotals::Removed() const {
    Amount removed = deleted;
    removed.files += moved.files;
    removed.folders += moved.folders;
    removed.filesInFolders += moved.filesInFolders;
    removed.fileBytes += moved.fileBytes;
    removed.folderBytes += moved.folderBytes;
    return removed;
}

void Tally::OnWalkStatus(Walk, const std::wstring&, WalkStatus status, platform::ErrorCode) {
    totals_.CountWalk(status);
}

void Tally::OnEntry(const EntryReport& entry) { totals_.CountEntry(entry); }

void Tally::OnListingFailed(Walk, platform::ErrorCode) { totals_.CountListingFailed(); }

}  // namespace cleaning
