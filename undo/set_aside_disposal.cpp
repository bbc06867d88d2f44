#include "undo/set_aside_disposal.h"

#include "platform/files.h"
#include "records/report_text.h"

namespace undo {

namespace {

// After a move that left part of a subfolder in place: the first entry still
// in it, followed down through folders, relative to the subfolder (a folder
// with its closing backslash); empty when nothing is left inside. A move
// takes all it copied, so what is left is what stopped it.
std::wstring FirstLeftInside(std::wstring path) {
    std::wstring relative;
    for (;;) {
        platform::Listing listing(path + L"\\*");
        if (!listing.HasEntry()) {
            return relative;
        }
        const platform::ListedEntry& inside = listing.Entry();
        relative += inside.name;
        if (!inside.folder || inside.IsFolderLink()) {
            return relative;
        }
        relative += L"\\";
        path += L"\\" + inside.name;
    }
}

}  // namespace

platform::Result<cleaning::Outcome> SetAsideDisposal::Dispose(const cleaning::EntryReport& entry,
                                                              const std::wstring& path) {
    stoppedAt_.clear();
    // The set-aside folder names the entry by the data folder it was started
    // with and the listed name, as an exact path; the walk's own path is the
    // same entry.
    const MoveResult moved =
        folder_.SetAside(entry.walk, entry.name, entry.bytes, records::ReasonText(entry));
    if (moved.outcome == MoveOutcome::Moved) {
        return cleaning::Outcome::Disposed;
    }
    // Split: part of it is still in the data folder, so it did not go.
    if (entry.isFolder && entry.reason == cleaning::Reason::WholeFolder) {
        stoppedAt_ = FirstLeftInside(path);
    }
    return platform::Failure(moved.error);
}

platform::Result<cleaning::Outcome> SetAsideDisposal::DisposeOpened(
    const cleaning::EntryReport& entry, const std::wstring& path,
    const platform::UniqueFile& folder, platform::UniqueFile& file,
    const platform::FileState& state) {
    stoppedAt_.clear();
    if (entry.isFolder) {
        return Disposal::DisposeOpened(entry, path, folder, file, state);
    }
    const MoveResult moved = folder_.SetAsideOpened(
        entry.walk, entry.name, entry.bytes, records::ReasonText(entry), folder, file, state);
    file.Reset();
    if (moved.outcome == MoveOutcome::Moved) {
        return cleaning::Outcome::Disposed;
    }
    return platform::Failure(moved.error);
}

}  // namespace undo
