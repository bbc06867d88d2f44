#include "console/report.h"

#include "cleaning/report_text.h"

namespace console {

void Tally::OnWalk(int walk, const std::wstring&, bool entered, DWORD error) {
    if (!entered && !cleaning::IsMissingBackup(walk, error)) {
        ++totals_.failures;
    }
}

void Tally::OnEntry(const cleaning::EntryReport& entry) {
    if (entry.remove) {
        if (entry.isFolder) {
            ++totals_.folders;
            totals_.filesInFolders += entry.filesInside;
        } else {
            ++totals_.files;
        }
        totals_.bytes += entry.bytes > 0 ? entry.bytes : 0;
    }
    if (entry.outcome == cleaning::Outcome::Failed) {
        ++totals_.failures;
    }
}

void Tally::OnListingFailed(int, DWORD) { ++totals_.failures; }

void Observers::OnWalk(int walk, const std::wstring& folder, bool entered, DWORD error) {
    for (cleaning::RunObserver* observer : observers_)
        observer->OnWalk(walk, folder, entered, error);
}

void Observers::OnEntry(const cleaning::EntryReport& entry) {
    for (cleaning::RunObserver* observer : observers_) observer->OnEntry(entry);
}

void Observers::OnListingFailed(int walk, DWORD error) {
    for (cleaning::RunObserver* observer : observers_) observer->OnListingFailed(walk, error);
}

}  // namespace console
