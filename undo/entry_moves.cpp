#include "undo/entry_moves.h"

#include <optional>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/tree_walk.h"

namespace undo::moves {

using platform::IsSameOrBelow;
using platform::JoinPath;
using platform::PlainPath;
using platform::TreeVisitor;
using platform::WalkStep;
using platform::WalkTree;
using records::kLastSequence;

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
    const DWORD settable = attributes & platform::kSettableAttributes;
    if (settable == 0) {
        return {};
    }
    return platform::SetAttributes(path, settable);
}

// Removes a folder tree of plain files and folders on the one walk: the
// files as it meets them, the folders once it has ended and let go of them,
// innermost first. Stops at the first failure. It is only ever given copies
// this module made, which hold no links; meeting a link anyway, it stops
// without touching it.
class TreeRemoval : public TreeVisitor {
  public:
    TreeRemoval(const std::wstring& root, DWORD attributes) : folders_{{root, attributes}} {}

    WalkStep Visit(const std::wstring& path, const platform::ListedEntry& entry,
                   const platform::UniqueFile*) override {
        if (entry.link || (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
            !platform::IsExpressibleName(entry.name)) {
            return Fail(ERROR_NOT_SAME_DEVICE);
        }
        if (entry.folder) {
            folders_.push_back({path, entry.attributes});
            return WalkStep::Go;
        }
        const platform::Status removed =
            platform::RemoveFileKeepingAttributes(path, entry.attributes);
        return removed ? WalkStep::Go : Fail(removed.Error());
    }

    WalkStep Failed(const std::wstring&, platform::ErrorCode error) override { return Fail(error); }

    // The folders, each after every folder inside it.
    platform::Status RemoveFolders() const {
        if (error_ != 0) {
            return platform::Failure(error_);
        }
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
            if (const platform::Status removed =
                    platform::RemoveFolderKeepingAttributes(folder->path, folder->attributes);
                !removed) {
                return removed;
            }
        }
        return {};
    }

  private:
    struct Folder {
        std::wstring path;
        DWORD attributes;
    };

    WalkStep Fail(platform::ErrorCode error) {
        error_ = error;
        return WalkStep::Stop;
    }

    std::vector<Folder> folders_;  // as the walk met them, each before what it holds
    platform::ErrorCode error_ = 0;
};

platform::Status RemoveTree(const std::wstring& folder, DWORD folderAttributes) {
    TreeRemoval removal(folder, folderAttributes);
    WalkTree(folder, platform::HoldFor::Walking, removal);
    return removal.RemoveFolders();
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

// What a copy took of an entry, each entry before what it holds: a file with
// its stamp from before its copy, a folder with where the entries it held
// end. Only this is ever deleted of the original afterwards.
struct CopiedEntry {
    std::wstring path;  // below the entry copied: empty for itself, else "\\a\\b"
    DWORD attributes = 0;
    platform::FileStamp stamp;
    std::size_t end = 0;  // a folder: the index after the last entry inside it
};
using Copied = std::vector<CopiedEntry>;

// Copies a folder tree on the one walk, so that no depth can use up the
// stack: each folder made as the walk enters it, each file as it is met,
// each folder given its original's attributes as the walk leaves it (after
// its contents, so a read-only folder does not stand in their way), the top
// one excepted. Stops at the first step that fails.
class TreeCopy : public TreeVisitor {
  public:
    TreeCopy(const std::wstring& from, const std::wstring& to, DWORD attributes, Copied& copied)
        : fromLength_(from.size()), to_(to), attributes_(attributes), copied_(copied) {}

    WalkStep Enter(const std::wstring& path) override {
        if (copied_.empty()) {
            copied_.push_back({L"", attributes_, {}, 0});
        }
        if (const platform::Status made = platform::MakeFolder(Target(path)); !made) {
            return Fail(made.Error());
        }
        open_.push_back(copied_.size() - 1);
        return WalkStep::Go;
    }

    WalkStep Visit(const std::wstring& path, const platform::ListedEntry& entry,
                   const platform::UniqueFile*) override {
        // A link cannot be carried to another volume as a link and is never
        // followed.
        if (entry.link || (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return Fail(ERROR_NOT_SAME_DEVICE);
        }
        if (!platform::IsExpressibleName(entry.name)) {
            return Fail(ERROR_INVALID_NAME);
        }
        copied_.push_back({path.substr(fromLength_), entry.attributes, {}, 0});
        if (entry.folder) {
            return WalkStep::Go;
        }
        const platform::Result<platform::FileStamp> stamp = platform::StampOf(path);
        if (!stamp) {
            return Fail(stamp.Error());
        }
        if (const platform::Status copy = platform::CopyNewFile(path, Target(path)); !copy) {
            return Fail(copy.Error());
        }
        copied_.back().stamp = *stamp;
        return WalkStep::Go;
    }

    WalkStep Leave(const std::wstring& path, platform::UniqueFile&) override {
        const std::size_t index = open_.back();
        open_.pop_back();
        copied_[index].end = copied_.size();
        if (index != 0) {
            if (const platform::Status set =
                    CopyAttributes(Target(path), copied_[index].attributes);
                !set) {
                return Fail(set.Error());
            }
        }
        return WalkStep::Go;
    }

    WalkStep Failed(const std::wstring&, platform::ErrorCode error) override { return Fail(error); }

    platform::Status Result() const {
        return error_ == 0 ? platform::Status() : platform::Failure(error_);
    }

  private:
    std::wstring Target(const std::wstring& path) const { return to_ + path.substr(fromLength_); }

    WalkStep Fail(platform::ErrorCode error) {
        error_ = error;
        return WalkStep::Stop;
    }

    std::size_t fromLength_;
    const std::wstring& to_;
    DWORD attributes_;
    Copied& copied_;
    std::vector<std::size_t> open_;  // the folders entered and not yet left
    platform::ErrorCode error_ = 0;
};

// Copies the entry from (a file, or a folder without links) with the
// attributes given to the path to, where nothing exists yet, and records in
// copied what it took. Each folder is read in full before anything in it is
// copied; what appears in it afterwards is not taken. Gives the folders
// inside the attributes of their originals, but not the folder to itself,
// which its caller may still have to rename. Meeting a link fails with
// ERROR_NOT_SAME_DEVICE. On failure, what was copied stays for the caller
// to remove.
platform::Status CopyEntry(const std::wstring& from, const std::wstring& to, DWORD attributes,
                           Copied& copied) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const platform::Result<platform::FileStamp> stamp = platform::StampOf(from);
        if (!stamp) {
            return stamp;
        }
        if (const platform::Status copy = platform::CopyNewFile(from, to); !copy) {
            return copy;
        }
        copied.push_back({L"", attributes, *stamp, 1});
        return {};
    }
    TreeCopy copy(from, to, attributes, copied);
    if (!WalkTree(from, platform::HoldFor::Walking, copy)) {
        return copy.Result().Ok() ? platform::Failure(ERROR_CANCELLED) : copy.Result();
    }
    return {};
}

// What a deletion of what was copied left of the original.
enum class Deletion {
    Whole,            // everything copied is gone
    KeptWhatChanged,  // something written to or come in after its copy stays
};

// Deletes of the original at path exactly what copied records, entry by
// entry: each file only while it is as it was before its copy, each folder
// only once what was copied of it is gone and nothing else is in it. What
// was written to after its copy, or appeared meanwhile, stays with its
// folders. Iterative like the copy: the folders being emptied are a list,
// innermost last.
class CopiedDeletion {
  public:
    CopiedDeletion(const std::wstring& path, const Copied& copied) : path_(path), copied_(copied) {}

    // A failure when a deletion failed for another reason than a change;
    // what was deleted so far is then gone.
    platform::Result<Deletion> Run() {
        while (next_ < copied_.size() || !open_.empty()) {
            const platform::Status step = InnermostEmptied() ? LeaveFolder() : DeleteNext();
            if (!step) {
                return step;
            }
        }
        return kept_ ? Deletion::KeptWhatChanged : Deletion::Whole;
    }

  private:
    struct Open {
        std::size_t index;  // the folder's place in copied
        bool keptInside = false;
    };

    // Every entry copied of the innermost folder being emptied has had its turn.
    bool InnermostEmptied() const {
        return !open_.empty() && next_ >= copied_[open_.back().index].end;
    }

    // Where something that stays is told: the innermost folder being
    // emptied, or, outside every folder, the entry itself.
    bool& KeptHere() { return open_.empty() ? kept_ : open_.back().keptInside; }

    // The innermost folder, emptied of what was copied: removed, unless
    // something stays in it, or came into it (then it stays too, and so
    // does the folder around it).
    platform::Status LeaveFolder() {
        const Open done = open_.back();
        open_.pop_back();
        if (done.keptInside) {
            KeptHere() = true;
            return {};
        }
        const CopiedEntry& folder = copied_[done.index];
        const platform::Status removed =
            platform::RemoveFolderKeepingAttributes(path_ + folder.path, folder.attributes);
        if (!removed) {
            if (removed.Error() != ERROR_DIR_NOT_EMPTY) {
                return removed;
            }
            KeptHere() = true;
        }
        return {};
    }

    // The next entry copied: a file is deleted, a folder is entered.
    platform::Status DeleteNext() {
        const CopiedEntry& entry = copied_[next_];
        if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            ++next_;
            return DeleteCopiedFile(entry);
        }
        EnterFolder(entry);
        return {};
    }

    // A file goes only while it is as it was before its copy.
    platform::Status DeleteCopiedFile(const CopiedEntry& entry) {
        const platform::Result<platform::IfUnchanged> removal =
            platform::RemoveFileIfUnchanged(path_ + entry.path, entry.stamp);
        if (removal) {
            if (*removal == platform::IfUnchanged::Changed) {
                KeptHere() = true;
            }
            return {};
        }
        // Deleted meanwhile by someone else: the copy has it.
        if (platform::IsNotFound(removal.Error())) {
            return {};
        }
        return removal;
    }

    // A folder replaced meanwhile (by a link, say) is not what was copied:
    // nothing below it is touched. One that is gone leaves nothing to do.
    void EnterFolder(const CopiedEntry& entry) {
        const platform::PathKind kind = platform::KindOfPath(path_ + entry.path);
        if (kind == platform::PathKind::Folder) {
            open_.push_back({next_});
            ++next_;
            return;
        }
        if (kind != platform::PathKind::Missing) {
            KeptHere() = true;
        }
        next_ = entry.end;
    }

    const std::wstring& path_;
    const Copied& copied_;
    std::vector<Open> open_;
    std::size_t next_ = 0;
    bool kept_ = false;
};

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
// the complete copy, on the one walk over that copy, adding only what is
// missing and giving the folders back the attributes the deletion may have
// lifted (each as the walk leaves it, after what it holds).
class PutBack : public TreeVisitor {
  public:
    PutBack(const std::wstring& copy, const std::wstring& original)
        : copyLength_(copy.size()), original_(original) {}

    WalkStep Visit(const std::wstring& path, const platform::ListedEntry& entry,
                   const platform::UniqueFile*) override {
        // The copy is ours and holds no links.
        if (entry.link || (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
            !platform::IsExpressibleName(entry.name)) {
            return Fail(ERROR_NOT_SAME_DEVICE);
        }
        const std::wstring target = original_ + path.substr(copyLength_);
        if (entry.folder) {
            if (!Exists(target)) {
                if (const platform::Status made = platform::MakeFolder(target); !made) {
                    return Fail(made.Error());
                }
            }
            folders_.push_back(entry.attributes);
            return WalkStep::Go;
        }
        if (Exists(target)) {
            return WalkStep::Go;
        }
        const std::size_t slash = target.rfind(L'\\');
        const platform::Status placed = CopyFileIntoPlace(path, target, target.substr(0, slash));
        return placed ? WalkStep::Go : Fail(placed.Error());
    }

    WalkStep Leave(const std::wstring& path, platform::UniqueFile&) override {
        if (path.size() == copyLength_) {
            return WalkStep::Go;  // the top one is its caller's
        }
        const DWORD attributes = folders_.back();
        folders_.pop_back();
        const platform::Status set =
            CopyAttributes(original_ + path.substr(copyLength_), attributes);
        return set ? WalkStep::Go : Fail(set.Error());
    }

    WalkStep Failed(const std::wstring&, platform::ErrorCode error) override { return Fail(error); }

    platform::Status Result() const {
        return error_ == 0 ? platform::Status() : platform::Failure(error_);
    }

  private:
    WalkStep Fail(platform::ErrorCode error) {
        error_ = error;
        return WalkStep::Stop;
    }

    std::size_t copyLength_;
    const std::wstring& original_;
    std::vector<DWORD> folders_;  // the attributes of the folders entered, innermost last
    platform::ErrorCode error_ = 0;
};

platform::Status PutBackMissing(const std::wstring& copy, const std::wstring& original) {
    PutBack putBack(copy, original);
    if (!WalkTree(copy, platform::HoldFor::Walking, putBack)) {
        return putBack.Result().Ok() ? platform::Failure(ERROR_CANCELLED) : putBack.Result();
    }
    return {};
}

MoveResult LeftInPlace(MoveResult result, platform::ErrorCode error) {
    result.outcome = MoveOutcome::LeftInPlace;
    result.error = error;
    return result;
}

// Moves a file or a folder (literal paths) to the path to on another
// volume. The copy is made complete under a name of its own in
// incompleteFolder (the folder of to, or one beside it on the same volume),
// and renamed to to only then; the original is deleted only after that, and
// only what was copied.
// judged, when given, is what the file was when it was judged: a file that
// no longer is so when its copy begins stays.
MoveResult MoveAcrossVolumes(const std::wstring& from, const std::wstring& to,
                             const std::wstring& incompleteFolder, DWORD attributes,
                             const CopyAnnouncement& announce, MoveResult result,
                             const platform::FileStamp* judged = nullptr) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring incomplete = IncompleteCopyPath(incompleteFolder);
    if (incomplete.empty()) {
        return LeftInPlace(result, ERROR_CANNOT_MAKE);
    }
    if (announce) {
        if (const platform::Status told = announce(incomplete); !told) {
            return LeftInPlace(result, told.Error());
        }
    }
    Copied copied;
    if (const platform::Status copy = CopyEntry(from, incomplete, attributes, copied); !copy) {
        RemoveCopy(incomplete);
        return LeftInPlace(result, copy.Error());
    }
    // Its deletion afterwards compares the stamp taken before its copy; that
    // stamp must be the judged one, or what is copied is not what was judged.
    if (judged != nullptr && (copied.empty() || !(copied.front().stamp == *judged))) {
        RemoveCopy(incomplete);
        return LeftInPlace(result, kErrorChangedWhileMoved);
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
    const platform::Result<Deletion> deleted = CopiedDeletion(from, copied).Run();
    const platform::ErrorCode error = deleted.Error();
    if (deleted) {
        if (*deleted == Deletion::Whole) {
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
            result.outcome = MoveOutcome::Split;
            result.error = kErrorChangedWhileMoved;
            return result;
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
