#include "undo/across_volume_moves.h"

#include <optional>

#include "cleaning/folder_removal.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/tree_walk.h"
#include "records/dated_names.h"

namespace undo::moves {

using platform::JoinPath;
using platform::TreeVisitor;
using platform::WalkStep;
using platform::WalkTree;
using records::kLastSequence;

// Gives a copied folder the attributes of its original (after its contents,
// so a read-only folder does not stand in their way).
platform::Status CopyAttributes(const std::wstring& path, DWORD attributes) {
    const DWORD settable = attributes & platform::kSettableAttributes;
    if (settable == 0) {
        return {};
    }
    return platform::SetAttributes(path, settable);
}

// Removes a copy this module made (a file, or a folder tree through the
// cleaning's removal of a tree); it is ours, so no stamp is asked. What
// cannot be removed stays.
void RemoveCopy(const std::wstring& path) {
    const platform::Result<DWORD> attributes = platform::EntryAttributes(path);
    if (!attributes) {
        return;
    }
    if ((*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        static_cast<void>(cleaning::RemoveFolderTreeOrWhyNot(path));
    } else {
        static_cast<void>(platform::RemoveFileKeepingAttributes(path, *attributes));
    }
}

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

// A walk that stops at its first failure.
class StoppingVisitor : public TreeVisitor {
  public:
    WalkStep Failed(const std::wstring&, platform::ErrorCode error) override { return Fail(error); }
    platform::ErrorCode error = 0;

  protected:
    WalkStep Fail(platform::ErrorCode why) {
        error = why;
        return WalkStep::Stop;
    }
};

// Walks the tree at path: the first failure, or ERROR_CANCELLED for a walk
// that ended early without one.
platform::Status WalkStopping(const std::wstring& path, StoppingVisitor& visitor) {
    if (WalkTree(path, platform::HoldFor::Walking, visitor)) {
        return {};
    }
    return platform::Failure(visitor.error == 0 ? ERROR_CANCELLED : visitor.error);
}

// Copies a folder tree on the one walk, so that no depth can use up the
// stack: each folder made as the walk enters it, each file as it is met,
// each folder given its original's attributes as the walk leaves it (after
// its contents, so a read-only folder does not stand in their way), the top
// one excepted. Stops at the first step that fails.
class TreeCopy : public StoppingVisitor {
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

  private:
    std::wstring Target(const std::wstring& path) const { return to_ + path.substr(fromLength_); }

    std::size_t fromLength_;
    const std::wstring& to_;
    DWORD attributes_;
    Copied& copied_;
    std::vector<std::size_t> open_;  // the folders entered and not yet left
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
    return WalkStopping(from, copy);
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
class PutBack : public StoppingVisitor {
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

  private:
    std::size_t copyLength_;
    const std::wstring& original_;
    std::vector<DWORD> folders_;  // the attributes of the folders entered, innermost last
};

platform::Status PutBackMissing(const std::wstring& copy, const std::wstring& original) {
    PutBack putBack(copy, original);
    return WalkStopping(copy, putBack);
}

MoveResult MoveAcrossVolumes(const std::wstring& from, const std::wstring& to,
                             const std::wstring& incompleteFolder, DWORD attributes,
                             const CopyAnnouncement& announce, MoveResult result,
                             const platform::FileStamp* judged) {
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
        return Split(result, kErrorChangedWhileMoved);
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
    return Split(result, error);
}

}  // namespace undo::moves
