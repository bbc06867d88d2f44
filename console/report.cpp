/*
 * Passes each event of a run to several observers in the order they were given, so that one walk
 * feeds them all.
 */
#include "console/report.h"

namespace console {

void Observers::OnWalkStatus(cleaning::Walk walk, const std::wstring& folder,
                             cleaning::WalkStatus status, platform::ErrorCode error) {
    // No null check is needed, since the constructor drops nulls; the pointers are not owned, so
    // the observers must outlive this object.
    for (cleaning::RunObserver* observer : observers_)
        observer->OnWalkStatus(walk, folder, status, error);
}

void Observers::OnEntry(const cleaning::EntryReport& entry) {
    for (cleaning::RunObserver* observer : observers_) observer->OnEntry(entry);
}

void Observers::OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) {
    for (cleaning::RunObserver* observer : observers_) observer->OnListingFailed(walk, error);
}

void Observers::OnDataFolderHeld(const cleaning::HeldFolder& data) {
    for (cleaning::RunObserver* observer : observers_) observer->OnDataFolderHeld(data);
}

}  // namespace console
