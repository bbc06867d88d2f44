// Moves on one volume, which are renames, and the choice of a move: a
// rename first, and a copy to the other volume only where the system
// refuses the rename for the volume (across_volume_moves.cpp).
#include <optional>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "undo/across_volume_moves.h"
#include "undo/entry_moves.h"

namespace undo::moves {

using platform::IsSameOrBelow;

// ---- Paths ---------------------------------------------------------------

bool IsBelow(const std::wstring& path, const std::wstring& folder) {
    return IsSameOrBelow(path, folder, platform::SameNameIgnoringCase);
}

// ---- Entries ---------------------------------------------------------------

EntryKind KindOf(DWORD attributes) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (link) {
        return folder ? EntryKind::FolderLink : EntryKind::FileLink;
    }
    return folder ? EntryKind::Folder : EntryKind::File;
}

bool Exists(const std::wstring& path) { return platform::EntryAttributes(path).Ok(); }

platform::Result<std::vector<ChildEntry>> ListChildren(const std::wstring& folder) {
    std::vector<ChildEntry> children;
    platform::Listing listing(folder + L"\\*");
    for (bool more = listing.HasEntry(); more; more = listing.Next()) {
        const std::wstring& name = listing.Entry().name;
        if (name != L"." && name != L"..") {
            children.push_back({name, listing.Entry().attributes});
        }
    }
    if (!listing.EndedNormally()) {
        return platform::Failure(listing.Error());
    }
    return children;
}

MoveResult LeftInPlace(MoveResult result, platform::ErrorCode error) {
    result.outcome = MoveOutcome::LeftInPlace;
    result.error = error;
    return result;
}

MoveResult Split(MoveResult result, platform::ErrorCode error) {
    result.outcome = MoveOutcome::Split;
    result.error = error;
    return result;
}

// Windows renames a link itself. Wine renames what the link leads to
// instead, which would carry a folder from outside the data folder into the
// set-aside folder and leave the link behind. When what arrived is no link,
// it goes straight back to where the link led, and the link stays where it
// was. Only when even that fails is the move reported split: what arrived
// stays listed at its place, so a restore brings it back.
MoveResult CheckLinkMoved(const std::wstring& to, const std::wstring& linkTarget,
                          MoveResult result) {
    const platform::Result<DWORD> arrived = platform::EntryAttributes(to);
    if (!arrived || (*arrived & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return result;
    }
    if (!linkTarget.empty() && platform::MoveEntry(to, linkTarget)) {
        return LeftInPlace(result, ERROR_NOT_SUPPORTED);
    }
    return Split(result, ERROR_NOT_SUPPORTED);
}

MoveResult MoveWhole(const std::wstring& from, const std::wstring& to,
                     const std::wstring& incompleteFolder, const CopyAnnouncement& announce,
                     bool* acrossVolumes) {
    MoveResult result;
    const platform::Result<DWORD> read = platform::EntryAttributes(from);
    if (!read) {
        return LeftInPlace(result, read.Error());
    }
    const DWORD attributes = *read;
    result.kind = KindOf(attributes);
    const bool link = result.kind == EntryKind::FolderLink || result.kind == EntryKind::FileLink;
    // A rename that is bound to be refused costs as much as one that is
    // done: the system looks for the new name in its folder first.
    if (acrossVolumes == nullptr || !*acrossVolumes) {
        // Where a link leads, for the check below.
        const std::wstring linkTarget =
            link ? platform::ResolvedFolderPath(from).ValueOr(std::wstring()) : std::wstring();
        const platform::Status moved = platform::MoveEntry(from, to);
        if (moved) {
            result.outcome = MoveOutcome::Moved;
            if (link) {
                return CheckLinkMoved(to, linkTarget, result);
            }
            return result;
        }
        const platform::ErrorCode error = moved.Error();
        if (error != ERROR_NOT_SAME_DEVICE) {
            return LeftInPlace(result, error);
        }
        if (acrossVolumes != nullptr) {
            *acrossVolumes = true;
        }
    }
    result.copied = true;
    if (!link) {
        return MoveAcrossVolumes(from, to, incompleteFolder, attributes, announce, result);
    }
    // Recreating a link on another volume is not always allowed; following
    // it would copy what it points to. It stays.
    return LeftInPlace(result, ERROR_NOT_SAME_DEVICE);
}

MoveResult MoveOpenedFile(platform::UniqueFile& file, const platform::FileState& judged,
                          const platform::UniqueFile& folder, std::wstring_view name,
                          const std::wstring& from, const std::wstring& to,
                          const std::wstring& incompleteFolder, bool* acrossVolumes) {
    MoveResult result;
    result.kind = EntryKind::File;
    // The held file as it is now, and whether its name still names it: the
    // system renames the held file wherever it now is, and Wine renames
    // whatever its old name names now, so either way a file put at the name
    // meanwhile, or the held one renamed elsewhere, is not what was judged.
    // Compared by index, never by the volume's serial number: under Wine each
    // question for that climbs every folder above the file and costs more
    // than the move. The name is looked up through the folder the file was
    // opened through, so both lie on that folder's volume.
    const platform::Result<platform::FileState> now =
        platform::StateOf(file, platform::StateParts::WithoutIdentity);
    if (!now) {
        return LeftInPlace(result, now.Error());
    }
    if (now->size != judged.size || now->writeTime != judged.writeTime) {
        return LeftInPlace(result, kErrorChangedWhileMoved);
    }
    const platform::Result<std::uint64_t> held = platform::IndexOf(file);
    if (!held) {
        return LeftInPlace(result, held.Error());
    }
    const platform::Result<std::uint64_t> named = platform::IndexIn(folder, name);
    if (!named || *named != *held) {
        return LeftInPlace(result, kErrorChangedWhileMoved);
    }
    if (acrossVolumes == nullptr || !*acrossVolumes) {
        const platform::Status renamed = platform::RenameOpenedFile(file, to, from);
        if (renamed) {
            // A rename never leaves its volume (nor, under Wine, the file
            // system it lies on), so what arrived lies on the held file's
            // volume, and its index tells whether it is the held file.
            const platform::Result<std::uint64_t> arrived = platform::IndexByName(to);
            if (arrived && *arrived == *held) {
                result.outcome = MoveOutcome::Moved;
                return result;
            }
            // Another file took the name between the look and the rename,
            // and Wine moved that one: it goes back to where it was.
            if (platform::MoveEntry(to, from)) {
                return LeftInPlace(result, kErrorChangedWhileMoved);
            }
            return Split(result, kErrorChangedWhileMoved);
        }
        if (renamed.Error() != ERROR_NOT_SAME_DEVICE) {
            return LeftInPlace(result, renamed.Error());
        }
        if (acrossVolumes != nullptr) {
            *acrossVolumes = true;
        }
    }
    result.copied = true;
    // The copy and the deletion of the original open it by its path; the
    // deletion only while it has the judged size and time of writing.
    file.Reset();
    const platform::FileStamp stamp{judged.size, static_cast<std::uint64_t>(judged.writeTime)};
    return MoveAcrossVolumes(from, to, incompleteFolder, judged.attributes, {}, result, &stamp);
}

}  // namespace undo::moves
