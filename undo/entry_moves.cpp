#include "undo/entry_moves.h"

#include <optional>

#include "cleaning/folder_paths.h"
#include "platform/file_writes.h"
#include "platform/files.h"

namespace cleaning::moves {

// ---- Paths ---------------------------------------------------------------

// The plain full path of what the user or the caller gave: "..", ".", "/"
// and a relative path resolved by the system, the literal prefix taken off
// first (the system does not resolve ".." behind it).
std::wstring NormalFullPath(const std::wstring& path) {
    return PlainPath(platform::FullPath(PlainPath(path)));
}

bool IsBelow(const std::wstring& path, const std::wstring& folder) {
    return IsSameOrBelow(path, folder, platform::SameNameIgnoringCase);
}

// ---- Entries ---------------------------------------------------------------

// What a copy carries over of its original: the attributes a program may set
// on a file or folder, less those that tell how the system stores it.
constexpr DWORD kCopiedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                    FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

EntryKind KindOf(DWORD attributes) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (link) {
        return folder ? EntryKind::FolderLink : EntryKind::FileLink;
    }
    return folder ? EntryKind::Folder : EntryKind::File;
}

bool Exists(const std::wstring& path) { return platform::EntryAttributes(path).Ok(); }

// The entries of a folder (literal path) other than "." and "..", read in
// full before anything is changed.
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

// Gives a copied folder the attributes of its original (after its contents,
// so a read-only folder does not stand in their way).
platform::Status CopyAttributes(const std::wstring& path, DWORD attributes) {
    const DWORD settable = attributes & kCopiedAttributes;
    if (settable == 0) {
        return {};
    }
    return platform::SetAttributes(path, settable);
}

// Removes a folder tree of plain files and folders, depth first, stopping at
// the first failure. It is only ever given copies this module made, which
// hold no links; meeting a link anyway, it stops without touching it.
platform::Status RemoveTree(const std::wstring& folder, DWORD folderAttributes) {
    const platform::Result<std::vector<ChildEntry>> children = ListChildren(folder);
    if (!children) {
        return platform::Failure(children.Error());
    }
    for (const ChildEntry& child : *children) {
        const std::wstring path = JoinPath(folder, child.name);
        if ((child.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return platform::Failure(ERROR_NOT_SAME_DEVICE);
        }
        const platform::Status done =
            (child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                ? RemoveTree(path, child.attributes)
                : platform::RemoveFileKeepingAttributes(path, child.attributes);
        if (!done) {
            return done;
        }
    }
    return platform::RemoveFolderKeepingAttributes(folder, folderAttributes);
}

// Removes a copy this module made (a file or a folder tree); it is ours, so
// no stamp is asked. What cannot be removed stays.
void RemoveCopy(const std::wstring& path) {
    const platform::Result<DWORD> attributes = platform::EntryAttributes(path);
    if (!attributes) {
        return;
    }
    if ((*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        static_cast<void>(RemoveTree(path, *attributes));
    } else {
        static_cast<void>(platform::RemoveFileKeepingAttributes(path, *attributes));
    }
}

// ---- Across volumes --------------------------------------------------------

// The name under which a copy to another volume is made, in the folder of
// its place, until it is complete; with a number when a run that was
// stopped left one behind.
constexpr wchar_t kIncompleteCopyName[] = L"Ofullständig kopia";

bool IsIncompleteCopyName(const std::wstring& name) {
    return name.rfind(kIncompleteCopyName, 0) == 0;
}

// A free path in folder for a copy in the making; empty when there is none.
std::wstring IncompleteCopyPath(const std::wstring& folder) {
    for (int number = 1; number <= kLastSequence; ++number) {
        const std::wstring path =
            JoinPath(folder, number == 1 ? std::wstring(kIncompleteCopyName)
                                         : kIncompleteCopyName + (L" " + std::to_wstring(number)));
        const platform::Result<DWORD> attributes = platform::EntryAttributes(path);
        if (!attributes && platform::IsNotFound(attributes.Error())) {
            return path;
        }
    }
    return {};
}

// What a copy took of an entry: a file with its stamp from before its copy,
// a folder with what was copied of it. Only this is ever deleted of the
// original afterwards.
struct Copied {
    std::wstring name;
    DWORD attributes = 0;
    platform::FileStamp stamp;
    std::vector<Copied> inside;
};

// Copies the entry from (a file, or a folder without links) to the path to,
// where nothing exists yet, and records in copied what it took. A folder is
// read in full before anything is copied; what appears in it afterwards is
// not taken. Gives the folders inside the attributes of their originals,
// but not the folder to itself, which its caller may still have to rename.
// Meeting a link, which cannot be carried to another volume as a link and
// is never followed, fails with ERROR_NOT_SAME_DEVICE. On failure, what was
// copied stays for the caller to remove.
platform::Status CopyEntry(const std::wstring& from, const std::wstring& to, Copied& copied) {
    if ((copied.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const platform::Result<platform::FileStamp> stamp = platform::StampOf(from);
        if (!stamp) {
            return platform::Failure(stamp.Error());
        }
        if (const platform::Status copy = platform::CopyNewFile(from, to); !copy) {
            return copy;
        }
        copied.stamp = *stamp;
        return {};
    }
    if (const platform::Status made = platform::MakeFolder(to); !made) {
        return made;
    }
    const platform::Result<std::vector<ChildEntry>> children = ListChildren(from);
    if (!children) {
        return platform::Failure(children.Error());
    }
    for (const ChildEntry& child : *children) {
        if ((child.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return platform::Failure(ERROR_NOT_SAME_DEVICE);
        }
        copied.inside.push_back({child.name, child.attributes, {}, {}});
        const std::wstring target = JoinPath(to, child.name);
        if (const platform::Status copy =
                CopyEntry(JoinPath(from, child.name), target, copied.inside.back());
            !copy) {
            return copy;
        }
        if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (const platform::Status set = CopyAttributes(target, child.attributes); !set) {
                return set;
            }
        }
    }
    return {};
}

// Deletes of the original at path exactly what copied records, entry by
// entry: each file only while it is as it was before its copy, each folder
// only once what was copied of it is gone and nothing else is in it. What
// was written to after its copy, or appeared meanwhile, stays with its
// folders, and kept is set. A failure when a deletion failed for another
// reason; what was deleted so far is then gone.
platform::Status DeleteCopied(const std::wstring& path, const Copied& copied, bool& kept) {
    if ((copied.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const platform::Result<platform::IfUnchanged> removal =
            platform::RemoveFileIfUnchanged(path, copied.stamp);
        if (removal) {
            kept = kept || *removal == platform::IfUnchanged::Changed;
            return {};
        }
        if (platform::IsNotFound(removal.Error())) {
            return {};  // deleted meanwhile by someone else: the copy has it
        }
        return platform::Failure(removal.Error());
    }
    // A folder replaced meanwhile (by a link, say) is not what was copied.
    const platform::PathKind kind = platform::KindOfPath(path);
    if (kind == platform::PathKind::Missing) {
        return {};
    }
    if (kind != platform::PathKind::Folder) {
        kept = true;
        return {};
    }
    bool keptInside = false;
    for (const Copied& child : copied.inside) {
        if (const platform::Status deleted =
                DeleteCopied(JoinPath(path, child.name), child, keptInside);
            !deleted) {
            return deleted;
        }
    }
    if (keptInside) {
        kept = true;
        return {};
    }
    const platform::Status removed =
        platform::RemoveFolderKeepingAttributes(path, copied.attributes);
    if (!removed && removed.Error() == ERROR_DIR_NOT_EMPTY) {
        kept = true;
        return {};
    }
    return removed;
}

// Copies one file across volumes into a folder of the original, under a
// name of its own first, so that a run stopped halfway leaves no partial
// file at its place.
platform::Status CopyFileIntoPlace(const std::wstring& source, const std::wstring& target,
                                   const std::wstring& folder) {
    const std::wstring incomplete = IncompleteCopyPath(folder);
    if (incomplete.empty()) {
        return platform::Failure(ERROR_CANNOT_MAKE);
    }
    platform::Status placed = platform::CopyNewFile(source, incomplete);
    if (placed) {
        placed = platform::MoveEntry(incomplete, target);
    }
    if (!placed) {
        RemoveCopy(incomplete);
    }
    return placed;
}

// After a deletion that stopped halfway: makes the original whole again from
// the complete copy, adding only what is missing and giving the folders back
// the attributes the deletion may have lifted.
platform::Status PutBackMissing(const std::wstring& copy, const std::wstring& original) {
    const platform::Result<std::vector<ChildEntry>> children = ListChildren(copy);
    if (!children) {
        return platform::Failure(children.Error());
    }
    for (const ChildEntry& child : *children) {
        const std::wstring source = JoinPath(copy, child.name);
        const std::wstring target = JoinPath(original, child.name);
        platform::Status step;
        if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (!Exists(target)) {
                step = platform::MakeFolder(target);
            }
            if (step) {
                step = PutBackMissing(source, target);
            }
            if (step) {
                step = CopyAttributes(target, child.attributes);
            }
        } else if (!Exists(target)) {
            step = CopyFileIntoPlace(source, target, original);
        }
        if (!step) {
            return step;
        }
    }
    return {};
}

MoveResult LeftInPlace(MoveResult result, DWORD error) {
    result.outcome = MoveOutcome::LeftInPlace;
    result.error = error;
    return result;
}

// Moves a file or a folder (literal paths) to the path to on another
// volume. The copy is made complete under a name of its own in
// incompleteFolder (the folder of to, or one beside it on the same volume),
// and renamed to to only then; the original is deleted only after that, and
// only what was copied.
MoveResult MoveAcrossVolumes(const std::wstring& from, const std::wstring& to,
                             const std::wstring& incompleteFolder, DWORD attributes,
                             MoveResult result) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring incomplete = IncompleteCopyPath(incompleteFolder);
    if (incomplete.empty()) {
        return LeftInPlace(result, ERROR_CANNOT_MAKE);
    }
    Copied copied{L"", attributes, {}, {}};
    if (const platform::Status copy = CopyEntry(from, incomplete, copied); !copy) {
        RemoveCopy(incomplete);
        return LeftInPlace(result, copy.Error());
    }
    if (const platform::Status moved = platform::MoveEntry(incomplete, to); !moved) {
        RemoveCopy(incomplete);
        return LeftInPlace(result, moved.Error());
    }
    // A folder gets its attributes at its place: a read-only one might not
    // let itself be renamed there.
    if (folder) {
        if (const platform::Status set = CopyAttributes(to, attributes); !set) {
            RemoveCopy(to);
            return LeftInPlace(result, set.Error());
        }
    }
    // The copy is complete and at its place: only now is the original deleted.
    bool kept = false;
    const platform::Status deleted = DeleteCopied(from, copied, kept);
    const DWORD error = deleted.Error();
    if (deleted) {
        if (!kept) {
            result.outcome = MoveOutcome::Moved;
            return result;
        }
        if (!folder) {
            RemoveCopy(to);  // the file stays as it now is; this copy is older
            return LeftInPlace(result, kErrorChangedWhileMoved);
        }
        result.outcome = MoveOutcome::Split;
        result.error = kErrorChangedWhileMoved;
        return result;
    }
    if (!folder) {
        RemoveCopy(to);  // its deletion failed: it is still there, unchanged
        return LeftInPlace(result, error);
    }
    if ((Exists(from) || platform::MakeFolder(from)) && PutBackMissing(to, from) &&
        CopyAttributes(from, attributes)) {
        RemoveCopy(to);
        return LeftInPlace(result, error);
    }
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
    result.outcome = MoveOutcome::Split;
    result.error = ERROR_NOT_SUPPORTED;
    return result;
}

// Moves one entry (literal paths) to a path where nothing exists yet; a copy
// to another volume is made in incompleteFolder first (see
// MoveAcrossVolumes).
MoveResult MoveWhole(const std::wstring& from, const std::wstring& to,
                     const std::wstring& incompleteFolder) {
    MoveResult result;
    const platform::Result<DWORD> read = platform::EntryAttributes(from);
    if (!read) {
        return LeftInPlace(result, read.Error());
    }
    const DWORD attributes = *read;
    result.kind = KindOf(attributes);
    const bool link = result.kind == EntryKind::FolderLink || result.kind == EntryKind::FileLink;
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
    const DWORD error = moved.Error();
    if (error != ERROR_NOT_SAME_DEVICE) {
        return LeftInPlace(result, error);
    }
    result.copied = true;
    if (!link) {
        return MoveAcrossVolumes(from, to, incompleteFolder, attributes, result);
    }
    // Recreating a link on another volume is not always allowed; following
    // it would copy what it points to. It stays.
    return LeftInPlace(result, ERROR_NOT_SAME_DEVICE);
}

}  // namespace cleaning::moves
