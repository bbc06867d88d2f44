#include "console/report.h"

#include "records/report_text.h"

namespace console {

void Amount::Add(const cleaning::EntryReport& entry) {
    if (entry.isFolder) {
        ++folders;
        filesInFolders += entry.filesInside;
    } else {
        ++files;
    }
    bytes += entry.bytes > 0 ? entry.bytes : 0;
}

void Tally::OnWalkStatus(cleaning::Walk, const std::wstring&, cleaning::WalkStatus status,
                         platform::ErrorCode) {
    if (cleaning::IsWalkFailure(status)) {
        ++totals_.foldersNotRead;
    }
}

void Tally::OnEntry(const cleaning::EntryReport& entry) {
    if (cleaning::IsLeftAlone(entry)) {
        totals_.leftAlone.Add(entry);
        return;
    }
    if (!entry.remove) {
        totals_.kept.Add(entry);
        return;
    }
    totals_.rejected.Add(entry);
    if (entry.outcome == cleaning::Outcome::Deleted) {
        totals_.deleted.Add(entry);
    } else if (entry.outcome == cleaning::Outcome::Disposed) {
        totals_.moved.Add(entry);
    } else if (entry.outcome == cleaning::Outcome::Failed) {
        totals_.notDeleted.Add(entry);
    }
}

void Tally::OnListingFailed(cleaning::Walk, platform::ErrorCode) { ++totals_.foldersNotRead; }

void Observers::OnWalkStatus(cleaning::Walk walk, const std::wstring& folder,
                             cleaning::WalkStatus status, platform::ErrorCode error) {
    for (cleaning::RunObserver* observer : observers_)
        observer->OnWalkStatus(walk, folder, status, error);
}

void Observers::OnEntry(const cleaning::EntryReport& entry) {
    for (cleaning::RunObserver* observer : observers_) observer->OnEntry(entry);
}

void Observers::OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) {
    for (cleaning::RunObserver* observer : observers_) observer->OnListingFailed(walk, error);
}

}  // namespace console
