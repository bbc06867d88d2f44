// The default disposal: what goes is deleted.
#include "cleaning/cleaning_run.h"
#include "cleaning/folder_removal.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/opened_files.h"

namespace cleaning {

// Removes one entry per call and hands back either Deleted or the system's error code. Dispose
// works from the path alone and chooses between file, folder link and subfolder tree;
// DisposeOpened and DisposeFolderIn work through handles the caller already holds. The three share
// stoppedAt_, which each call clears first, so StoppedAt answers for the latest call only and has
// to be read before the next one.
platform::Result<Outcome> DeleteDisposal::Dispose(const EntryReport& entry,
                                                  const std::wstring& path) {
    stoppedAt_.clear();
    platform::Status removed;
    if (!entry.isFolder) {
        // Its attributes as they are now, to be put back should it stay.
        removed = platform::RemoveFileKeepingAttributes(
            path, platform::EntryAttributes(path).ValueOr(INVALID_FILE_ATTRIBUTES));
    } else if (entry.reason == Reason::FolderLink) {
        // A link is removed as a link; what it points to is never entered.
        removed = platform::RemoveFolder(path);
    } else {
        // A link has isFolder set as well, so its reason must be tested before this branch, or it
        // would be handed to the tree removal.
        const platform::Result<void, RemovalFailure> tree = RemoveFolderTreeOrWhyNot(path);
        if (!tree) {
            removed = platform::Failure(tree.WhyNot().error);
            stoppedAt_ = tree.WhyNot().entry;
        }
    }
    if (!removed) {
        return removed;
    }
    return Outcome::Deleted;
}

platform::Result<Outcome> DeleteDisposal::DisposeOpened(const EntryReport&,
                                                        const std::wstring& path,
                                                        const platform::UniqueFile&,
                                                        platform::UniqueFile& file,
                                                        const platform::FileState& state) {
    stoppedAt_.clear();
    if (const platform::Status deleted = platform::DeleteOpenedFile(file, state, path); !deleted) {
        return deleted;
    }
    return Outcome::Deleted;
}

platform::Result<Outcome> DeleteDisposal::DisposeFolderIn(const EntryReport&,
                                                          const std::wstring& path,
                                                          const platform::UniqueFile& folder,
                                                          const platform::ListedEntry& listed,
                                                          platform::UniqueFile& held) {
    stoppedAt_.clear();
    // An empty held means no hold was had; the subfolder is then reached through its parent's
    // handle and its listing.
    const platform::Result<void, RemovalFailure> tree =
        held ? RemoveHeldFolderTree(held, path) : RemoveFolderTreeIn(folder, listed, path);
    if (!tree) {
        // If "a\held.dat" fails with error 32, StoppedAt gives that name and the caller gets 32.
        stoppedAt_ = tree.WhyNot().entry;
        return platform::Failure(tree.WhyNot().error);
    }
    return Outcome::Deleted;
}

}  // namespace cleaning
