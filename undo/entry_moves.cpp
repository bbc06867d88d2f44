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

bool Exists(const std::wstring& path) {
    return platform::EntryAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// The entries of a folder (literal path) other than "." and "..", read in
// full before anything is changed. False when the listing failed.
bool ListChildren(const std::wstring& folder, std::vector<ChildEntry>& children, DWORD& error) {
    platform::Listing listing(folder + L"\\*");
    for (bool more = listing.HasEntry(); more; more = listing.Next()) {
        const std::wstring& name = listing.Entry().name;
        if (name != L"." && name != L"..") {
            children.push_back({name, listing.Entry().attributes});
        }
    }
    if (!listing.EndedNormally()) {
        error = listing.Error();
        return false;
    }
    return true;
}

// Gives a copied folder the attributes of its original (after its contents,
// so a read-only folder does not stand in their way).
bool CopyAttributes(const std::wstring& path, DWORD attributes, DWORD& error) {
    const DWORD settable = attributes & kCopiedAttributes;
    if (settable == 0 || platform::SetAttributes(path, settable)) {
        return true;
    }
    error = GetLastError();
    return false;
}

// Removes a folder tree of plain files and folders, depth first, stopping at
// the first failure. It is only ever given copies this module made, which
// hold no links; meeting a link anyway, it stops without touching it.
bool RemoveTree(const std::wstring& folder, DWORD folderAttributes, DWORD& error) {
    std::vector<ChildEntry> children;
    if (!ListChildren(folder, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        const std::wstring path = JoinPath(folder, child.name);
        if ((child.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            error = ERROR_NOT_SAME_DEVICE;
            return false;
        }
        const bool done =
            (child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                ? RemoveTree(path, child.attributes, error)
                : platform::RemoveFileKeepingAttributes(path, child.attributes, error);
        if (!done) {
            return false;
        }
    }
    return platform::RemoveFolderKeepingAttributes(folder, folderAttributes, error);
}

// Removes a copy this module made (a file or a folder tree); it is ours, so
// no stamp is asked.
void RemoveCopy(const std::wstring& path) {
    const DWORD attributes = platform::EntryAttributes(path);
    DWORD ignored = 0;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(path, attributes, ignored);
    } else {
        platform::RemoveFileKeepingAttributes(path, attributes, ignored);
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
        if (platform::EntryAttributes(path) == INVALID_FILE_ATTRIBUTES &&
            platform::IsNotFound(GetLastError())) {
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
bool CopyEntry(const std::wstring& from, const std::wstring& to, Copied& copied, DWORD& error) {
    if ((copied.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const std::optional<platform::FileStamp> stamp = platform::StampOf(from);
        if (!stamp || !platform::CopyNewFile(from, to)) {
            error = GetLastError();
            return false;
        }
        copied.stamp = *stamp;
        return true;
    }
    std::vector<ChildEntry> children;
    if (!platform::MakeFolder(to)) {
        error = GetLastError();
        return false;
    }
    if (!ListChildren(from, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        if ((child.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            error = ERROR_NOT_SAME_DEVICE;
            return false;
        }
        copied.inside.push_back({child.name, child.attributes, {}, {}});
        const std::wstring target = JoinPath(to, child.name);
        if (!CopyEntry(JoinPath(from, child.name), target, copied.inside.back(), error)) {
            return false;
        }
        if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            !CopyAttributes(target, child.attributes, error)) {
            return false;
        }
    }
    return true;
}

// Deletes of the original at path exactly what copied records, entry by
// entry: each file only while it is as it was before its copy, each folder
// only once what was copied of it is gone and nothing else is in it. What
// was written to after its copy, or appeared meanwhile, stays with its
// folders, and kept is set. False when a deletion failed for another reason
// (error says why); what was deleted so far is then gone.
bool DeleteCopied(const std::wstring& path, const Copied& copied, bool& kept, DWORD& error) {
    if ((copied.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        bool changed = false;
        if (platform::RemoveFileIfUnchanged(path, copied.stamp, changed) || changed) {
            kept = kept || changed;
            return true;
        }
        error = GetLastError();
        return platform::IsNotFound(error);  // deleted meanwhile by someone else: the copy has it
    }
    // A folder replaced meanwhile (by a link, say) is not what was copied.
    const platform::PathKind kind = platform::KindOfPath(path);
    if (kind == platform::PathKind::Missing) {
        return true;
    }
    if (kind != platform::PathKind::Folder) {
        kept = true;
        return true;
    }
    bool keptInside = false;
    for (const Copied& child : copied.inside) {
        if (!DeleteCopied(JoinPath(path, child.name), child, keptInside, error)) {
            return false;
        }
    }
    if (!keptInside && platform::RemoveFolderKeepingAttributes(path, copied.attributes, error)) {
        return true;
    }
    if (keptInside || error == ERROR_DIR_NOT_EMPTY) {
        kept = true;
        return true;
    }
    return false;
}

// Copies one file across volumes into a folder of the original, under a
// name of its own first, so that a run stopped halfway leaves no partial
// file at its place.
bool CopyFileIntoPlace(const std::wstring& source, const std::wstring& target,
                       const std::wstring& folder, DWORD& error) {
    const std::wstring incomplete = IncompleteCopyPath(folder);
    if (incomplete.empty()) {
        error = ERROR_CANNOT_MAKE;
        return false;
    }
    if (platform::CopyNewFile(source, incomplete) && platform::MoveEntry(incomplete, target)) {
        return true;
    }
    error = GetLastError();
    RemoveCopy(incomplete);
    return false;
}

// After a deletion that stopped halfway: makes the original whole again from
// the complete copy, adding only what is missing and giving the folders back
// the attributes the deletion may have lifted.
bool PutBackMissing(const std::wstring& copy, const std::wstring& original, DWORD& error) {
    std::vector<ChildEntry> children;
    if (!ListChildren(copy, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        const std::wstring source = JoinPath(copy, child.name);
        const std::wstring target = JoinPath(original, child.name);
        if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (!Exists(target) && !platform::MakeFolder(target)) {
                error = GetLastError();
                return false;
            }
            if (!PutBackMissing(source, target, error) ||
                !CopyAttributes(target, child.attributes, error)) {
                return false;
            }
        } else if (!Exists(target) && !CopyFileIntoPlace(source, target, original, error)) {
            return false;
        }
    }
    return true;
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
    DWORD error = 0;
    if (!CopyEntry(from, incomplete, copied, error)) {
        RemoveCopy(incomplete);
        return LeftInPlace(result, error);
    }
    if (!platform::MoveEntry(incomplete, to)) {
        error = GetLastError();
        RemoveCopy(incomplete);
        return LeftInPlace(result, error);
    }
    // A folder gets its attributes at its place: a read-only one might not
    // let itself be renamed there.
    if (folder && !CopyAttributes(to, attributes, error)) {
        RemoveCopy(to);
        return LeftInPlace(result, error);
    }
    // The copy is complete and at its place: only now is the original deleted.
    bool kept = false;
    if (DeleteCopied(from, copied, kept, error)) {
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
    DWORD putBackError = 0;
    if ((Exists(from) || platform::MakeFolder(from)) && PutBackMissing(to, from, putBackError) &&
        CopyAttributes(from, attributes, putBackError)) {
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
    const DWORD arrived = platform::EntryAttributes(to);
    if (arrived == INVALID_FILE_ATTRIBUTES || (arrived & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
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
    const DWORD attributes = platform::EntryAttributes(from);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LeftInPlace(result, GetLastError());
    }
    result.kind = KindOf(attributes);
    const bool link = result.kind == EntryKind::FolderLink || result.kind == EntryKind::FileLink;
    // Where a link leads, for the check below.
    const std::wstring linkTarget = link ? platform::ResolvedFolderPath(from) : std::wstring();
    if (platform::MoveEntry(from, to)) {
        result.outcome = MoveOutcome::Moved;
        if (link) {
            return CheckLinkMoved(to, linkTarget, result);
        }
        return result;
    }
    const DWORD error = GetLastError();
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
