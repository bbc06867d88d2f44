#include <algorithm>
#include <optional>
#include <utility>

#include "cleaning/folder_removal.h"
#include "platform/cleaning_lock.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/folder_lineage.h"
#include "platform/paths.h"
#include "platform/tree_walk.h"
#include "undo/entry_moves.h"
#include "undo/set_aside.h"

namespace undo {

using platform::IsAbsolutePath;
using platform::JoinPath;
using platform::LiteralPath;
using platform::NormalFullPath;
using platform::PlainPath;

using namespace moves;
using platform::TreeVisitor;
using platform::WalkStep;
using platform::WalkTree;

namespace {

// Whether the file copy is a copy of ours that its original at original
// still matches exactly: the same size, time of writing and bytes. A run
// stopped between a copy and the deletion of its original leaves such
// pairs; the copy then adds nothing, and can go.
bool IsExactCopyOf(const std::wstring& copy, const std::wstring& original) {
    const platform::Result<platform::FileStamp> a = platform::StampOf(copy);
    const platform::Result<platform::FileStamp> b = platform::StampOf(original);
    if (!a || !b || *a != *b) {
        return false;
    }
    const platform::Result<platform::UniqueFile> first = platform::OpenExclusiveForReading(copy);
    const platform::Result<platform::UniqueFile> second =
        platform::OpenExclusiveForReading(original);
    if (!first || !second) {
        return false;
    }
    constexpr unsigned long kBlock = 1 << 16;
    std::string one(kBlock, '\0');
    std::string two(kBlock, '\0');
    for (;;) {
        const platform::Result<unsigned long> gotOne =
            platform::ReadBytes(*first, one.data(), kBlock);
        const platform::Result<unsigned long> gotTwo =
            platform::ReadBytes(*second, two.data(), kBlock);
        if (!gotOne || !gotTwo || *gotOne != *gotTwo ||
            one.compare(0, *gotOne, two, 0, *gotTwo) != 0) {
            return false;
        }
        if (*gotOne < kBlock) {
            return true;
        }
    }
}

// Removes a copy of ours that IsExactCopyOf the file original.
bool DropExactCopy(const std::wstring& copy, const std::wstring& original) {
    return IsExactCopyOf(copy, original) &&
           platform::RemoveFileKeepingAttributes(
               copy, platform::EntryAttributes(copy).ValueOr(INVALID_FILE_ATTRIBUTES));
}

// What a merge of a copy into its half-moved original did.
struct Merge {
    bool anyBack = false;           // something went back
    bool allBack = true;            // all of it went back, and the copy is gone
    platform::ErrorCode error = 0;  // why something could not go back
};

// Moves into the folder original each entry of the folder copy that is
// missing there, going down into the folders that are in both; what exists
// in both stays in copy, unless it is an exact copy of the file there. A
// copy that is then empty goes. On the one walk, so that a merge as deep as
// the tree it puts back needs no stack of its own.
class MergeMissing : public TreeVisitor {
  public:
    MergeMissing(const std::wstring& copy, const std::wstring& original,
                 const CopyAnnouncement& announce, Merge& merge)
        : copyLength_(copy.size()), original_(original), announce_(announce), merge_(merge) {}

    WalkStep Visit(const std::wstring& path, const platform::ListedEntry& entry,
                   const platform::UniqueFile*) override {
        const std::wstring target = OriginalOf(path);
        const std::wstring targetFolder =
            OriginalOf(path.substr(0, path.size() - entry.name.size() - 1));
        const EntryKind kind = KindOf(entry.attributes);
        const platform::PathKind there = platform::KindOfPath(target);
        if (there == platform::PathKind::Missing) {
            const MoveResult moved = MoveWhole(path, target, targetFolder, announce_);
            merge_.anyBack = merge_.anyBack || moved.outcome != MoveOutcome::LeftInPlace;
            if (moved.outcome != MoveOutcome::Moved) {
                merge_.allBack = false;
                merge_.error = moved.error;
            }
            return WalkStep::Skip;
        }
        if (there == platform::PathKind::Folder && kind == EntryKind::Folder) {
            return WalkStep::Go;
        }
        if (there != platform::PathKind::File || kind != EntryKind::File ||
            !DropExactCopy(path, target)) {
            merge_.allBack = false;
        }
        return WalkStep::Skip;
    }

    WalkStep Leave(const std::wstring& path, platform::UniqueFile& held) override {
        // Let go first: the folder is removed as it was before, by its path,
        // with its attributes kept should it stay.
        held.Reset();
        if (merge_.allBack &&
            !platform::RemoveFolderKeepingAttributes(
                path, platform::EntryAttributes(path).ValueOr(INVALID_FILE_ATTRIBUTES))) {
            merge_.allBack = false;
        }
        return WalkStep::Go;
    }

    WalkStep Failed(const std::wstring&, platform::ErrorCode error) override {
        merge_.allBack = false;
        merge_.error = error;
        return WalkStep::Go;
    }

  private:
    // The place in original of what lies at path in copy.
    std::wstring OriginalOf(const std::wstring& path) const {
        return original_ + path.substr(copyLength_);
    }

    const std::size_t copyLength_;
    const std::wstring& original_;
    const CopyAnnouncement& announce_;
    Merge& merge_;
};

void MoveMissing(const std::wstring& copy, const std::wstring& original,
                 const CopyAnnouncement& announce, Merge& merge) {
    MergeMissing merging(copy, original, announce, merge);
    WalkTree(copy, platform::HoldFor::Walking, merging);
}

RestoredEntry Outcome(RestoredEntry restored, RestoreOutcome outcome,
                      platform::ErrorCode error = 0) {
    restored.outcome = outcome;
    restored.error = error;
    return restored;
}

// The set-aside folder's own side: the folder, held as it was named, and its
// two places, each held as a real folder and listed through that hold. A
// link put in a place leads out of the set-aside folder, and whatever lies
// where it leads would go into the data folder, for the next cleaning to
// delete: such a place is refused, and nothing is taken from it. Held to the
// end of the restore: a held folder cannot be renamed or replaced, so the
// paths below it keep naming what was held.
class HeldPlaces {
  public:
    HeldPlaces(const std::wstring& literalFolder, const std::wstring& plainFolder) {
        if (platform::Result<platform::UniqueFile> folder = platform::OpenFolder(literalFolder)) {
            folder_ = std::move(folder).Value();
        }
        for (const bool backup : {false, true}) {
            Hold(literalFolder, plainFolder, backup);
        }
    }

    // The hold on the place, or null when there is nothing to take from it
    // (it is missing, or refused).
    const platform::UniqueFile* Held(bool backup) {
        platform::UniqueFile& held = places_[backup ? 1 : 0];
        return held.IsValid() ? &held : nullptr;
    }
    bool Refused(bool backup) const { return refused_[backup ? 1 : 0]; }
    const std::vector<RefusedPlace>& RefusedPlaces() const { return refusedPlaces_; }
    // The set-aside folder's hold; invalid when it could not be held.
    const platform::UniqueFile& Folder() const { return folder_; }

    // Removes each place through its hold, when it is empty, and lets go of
    // everything, so that an emptied set-aside folder can go.
    void RemoveEmptyPlaces() {
        for (const bool backup : {false, true}) {
            if (platform::UniqueFile* held = &places_[backup ? 1 : 0]; held->IsValid()) {
                static_cast<void>(
                    platform::RemoveHeldFolder(*held, backup ? kBackupPlace : kDataPlace));
                held->Reset();
            }
        }
        folder_.Reset();
    }

  private:
    void Hold(const std::wstring& literalFolder, const std::wstring& plainFolder, bool backup) {
        const wchar_t* place = backup ? kBackupPlace : kDataPlace;
        const std::wstring path = JoinPath(literalFolder, place);
        platform::PathKind kind = platform::PathKind::Unknown;
        platform::Result<platform::UniqueFile> hold =
            folder_.IsValid()
                ? platform::HoldFolderIn(folder_, place, 0, path, kind, platform::HoldFor::Removal)
                : platform::HoldFolder(path, kind, platform::HoldFor::Removal);
        if (hold) {
            places_[backup ? 1 : 0] = std::move(hold).Value();
            return;
        }
        if (kind == platform::PathKind::Missing) {
            return;  // nothing was set aside from there
        }
        refused_[backup ? 1 : 0] = true;
        refusedPlaces_.push_back({JoinPath(plainFolder, place),
                                  kind == platform::PathKind::FolderLink ? RefusedPlace::Why::Link
                                  : kind == platform::PathKind::File
                                      ? RefusedPlace::Why::NotAFolder
                                      : RefusedPlace::Why::Unreadable,
                                  hold.Error()});
    }

    platform::UniqueFile folder_;
    platform::UniqueFile places_[2];
    bool refused_[2] = {false, false};
    std::vector<RefusedPlace> refusedPlaces_;
};

// The two folders entries go back into, the data folder and its BACKUP.
// Each is held from its first entry to the end of the restore, so that it
// cannot be swapped for a link meanwhile, and the road a write through it
// takes is checked once it is held: it must stay in the data folder. A
// folder that cannot be held (or whose road does not hold) is tried again
// for each entry.
class Destinations {
  public:
    explicit Destinations(const platform::FileIdentity& data) : data_(data) {}

    // Whether entries may go into the folder at literalParent (backup: it is
    // BACKUP), and why not: the outcome and its error.
    std::optional<std::pair<RestoreOutcome, platform::ErrorCode>> Refusal(
        const std::wstring& literalParent, bool backup) {
        Held& held = held_[backup ? 1 : 0];
        if (held.confined) {
            return std::nullopt;
        }
        if (!held.hold) {
            platform::PathKind kind = platform::PathKind::Unknown;
            platform::Result<platform::UniqueFile> hold = platform::HoldFolder(literalParent, kind);
            if (hold) {
                held.hold = std::move(hold).Value();
            } else if (backup) {
                const platform::ErrorCode error = hold.Error();
                // A missing BACKUP is not made again here; a link or a file
                // named BACKUP leads outside the data folder.
                return std::make_pair(
                    kind == platform::PathKind::Missing || kind == platform::PathKind::Unknown
                        ? RestoreOutcome::Failed
                        : RestoreOutcome::Refused,
                    error);
            }
            // A data folder that cannot be held is checked again for each entry.
        }
        // Confined by the road a write takes: a link in the data folder that
        // leads out of it must not carry an entry out with it.
        if (!platform::ResolvedLineageOf(literalParent).Holds(data_)) {
            return std::make_pair(RestoreOutcome::Refused, platform::kErrorReparsePointEncountered);
        }
        // Only a held folder stays as it was checked.
        held.confined = held.hold.IsValid();
        return std::nullopt;
    }

    // Whether a move into the folder was refused a rename for the volume
    // (see MoveWhole).
    bool& AcrossVolumes(bool backup) { return held_[backup ? 1 : 0].acrossVolumes; }

  private:
    struct Held {
        platform::UniqueFile hold;
        bool confined = false;
        bool acrossVolumes = false;
    };
    const platform::FileIdentity& data_;
    Held held_[2];
};

// Where an entry goes back: the folder of its old place in the data folder,
// and whether that is BACKUP.
struct OldPlace {
    std::wstring parent;
    bool backup = false;
};

// The old place of an entry, when the place it has here names the same one
// as the manifest says it came from: an edited manifest must not send an
// entry anywhere but back where its place puts it.
std::optional<OldPlace> OldPlaceOf(const ManifestEntry& entry, const std::wstring& dataFolder) {
    bool backup = false;
    const std::optional<std::wstring> name = PlaceName(entry.place, &backup);
    if (!name) {
        return std::nullopt;
    }
    std::wstring parent = backup ? JoinPath(dataFolder, host::kBackupName) : dataFolder;
    if (entry.from != JoinPath(parent, *name)) {
        return std::nullopt;
    }
    return OldPlace{std::move(parent), backup};
}

// Something is at the old place (there says what): it stays. With a merge, a
// file that the entry is an exact copy of makes the entry needless, and a
// folder gets what it is missing from the entry.
RestoredEntry MeetOccupiedPlace(const RestoredEntry& restored, const std::wstring& source,
                                const std::wstring& target, platform::PathKind there, bool merge,
                                const CopyAnnouncement& announce) {
    const platform::PathKind kind = platform::KindOfPath(source);
    if (merge && there == platform::PathKind::File && kind == platform::PathKind::File &&
        DropExactCopy(source, target)) {
        return Outcome(restored, RestoreOutcome::Restored);
    }
    if (merge && there == platform::PathKind::Folder && kind == platform::PathKind::Folder) {
        Merge merged;
        MoveMissing(source, target, announce, merged);
        return merged.allBack   ? Outcome(restored, RestoreOutcome::Restored)
               : merged.anyBack ? Outcome(restored, RestoreOutcome::PartlyRestored, merged.error)
                                : Outcome(restored, RestoreOutcome::AlreadyThere, merged.error);
    }
    return Outcome(restored, RestoreOutcome::AlreadyThere);
}

// Moves the entry at source to its old place target, in the folder
// literalParent, and says how that went.
RestoredEntry MoveBack(const RestoredEntry& restored, const std::wstring& source,
                       const std::wstring& target, const std::wstring& literalParent,
                       const CopyAnnouncement& announce, bool& acrossVolumes) {
    const MoveResult moved = MoveWhole(source, target, literalParent, announce, &acrossVolumes);
    switch (moved.outcome) {
        case MoveOutcome::Moved:
            return Outcome(restored, RestoreOutcome::Restored);
        case MoveOutcome::Split:
            return Outcome(restored, RestoreOutcome::Split, moved.error);
        case MoveOutcome::LeftInPlace:
            break;
    }
    // Something is at the old place again (or took it between the look and
    // the move).
    return Outcome(restored,
                   moved.error == ERROR_ALREADY_EXISTS || moved.error == ERROR_FILE_EXISTS
                       ? RestoreOutcome::AlreadyThere
                       : RestoreOutcome::Failed,
                   moved.error);
}

// Whether the old place at target holds an entry of the kind and size the
// manifest records for entry: one put back there by a restore stopped before
// it rewrote the manifest, or by hand. A link has no size of its own.
bool IsBackAlready(const ManifestEntry& entry, const std::wstring& target) {
    const platform::Result<DWORD> attributes = platform::EntryAttributes(target);
    if (!attributes || KindOf(*attributes) != entry.kind) {
        return false;
    }
    switch (entry.kind) {
        case EntryKind::File: {
            const platform::Result<std::int64_t> size = platform::FileSizeByName(target);
            return size && *size == entry.bytes;
        }
        case EntryKind::Folder: {
            const cleaning::TreeMeasure measure = cleaning::MeasureFolderTree(target);
            return measure.complete && measure.bytes == entry.bytes;
        }
        case EntryKind::FolderLink:
        case EntryKind::FileLink:
            break;
    }
    return true;
}

// Puts one entry back. Its old place must be the one its place here names,
// in the data folder, and must lie in that folder by identity (destinations
// holds the folder it goes into and tells). merge: a folder that exists at
// its old place gets what is missing in it.
RestoredEntry RestoreOne(const std::wstring& literalFolder, const ManifestEntry& entry,
                         const std::wstring& dataFolder, const HeldPlaces& places,
                         Destinations& destinations, bool merge, const CopyAnnouncement& announce) {
    const RestoredEntry restored{entry, RestoreOutcome::Failed, 0};
    const std::optional<OldPlace> old = OldPlaceOf(entry, dataFolder);
    if (!old) {
        return Outcome(restored, RestoreOutcome::Refused, ERROR_INVALID_DATA);
    }
    if (places.Refused(old->backup)) {
        return Outcome(restored, RestoreOutcome::PlaceRefused);
    }
    const std::wstring source = JoinPath(literalFolder, entry.place);
    const std::wstring literalParent = LiteralPath(old->parent);
    if (const platform::Result<DWORD> found = platform::EntryAttributes(source); !found) {
        const platform::ErrorCode error = found.Error();
        if (!platform::IsNotFound(error)) {
            return Outcome(restored, RestoreOutcome::Failed, error);
        }
        // Only an old place inside the data folder can tell that it is back.
        const bool back = !destinations.Refusal(literalParent, old->backup) &&
                          IsBackAlready(entry, LiteralPath(entry.from));
        return Outcome(restored, back ? RestoreOutcome::AlreadyBack : RestoreOutcome::NotFound,
                       back ? 0 : error);
    }
    if (const auto refusal = destinations.Refusal(literalParent, old->backup)) {
        return Outcome(restored, refusal->first, refusal->second);
    }
    const std::wstring target = LiteralPath(entry.from);
    // Without a merge, whatever is at the old place again stays, and a
    // rename, which never replaces an entry, tells so itself: no look first
    // for a name that is normally not there, which can cost the system a
    // search of the whole folder. A copy from another volume is only put in
    // place at its end: the place is looked at before it is begun.
    bool& acrossVolumes = destinations.AcrossVolumes(old->backup);
    const platform::PathKind there =
        merge || acrossVolumes ? platform::KindOfPath(target) : platform::PathKind::Missing;
    if (there != platform::PathKind::Missing) {
        return MeetOccupiedPlace(restored, source, target, there, merge, announce);
    }
    return MoveBack(restored, source, target, literalParent, announce, acrossVolumes);
}

// Entries in the places that the manifest does not list: the origin of each
// follows from its place.
std::vector<ManifestEntry> Unlisted(const std::wstring& literalFolder, const Manifest& manifest,
                                    HeldPlaces& places) {
    std::vector<ManifestEntry> found;
    // Sorted once and searched, not compared with every entry for every one
    // found: a manifest may list tens of thousands.
    std::vector<std::wstring_view> listed;
    for (const ManifestEntry& entry : manifest.entries) {
        listed.push_back(entry.place);
    }
    std::sort(listed.begin(), listed.end(), platform::NameBeforeIgnoringCase);
    for (const bool backup : {false, true}) {
        const platform::UniqueFile* held = places.Held(backup);
        if (held == nullptr) {
            continue;
        }
        const wchar_t* place = backup ? kBackupPlace : kDataPlace;
        const std::wstring origin =
            backup ? JoinPath(manifest.dataFolder, host::kBackupName) : manifest.dataFolder;
        // Read in full before anything moves; what cannot be listed stays
        // where it is, for the next restore.
        std::vector<ManifestEntry> inPlace;
        platform::Listing listing(*held, JoinPath(literalFolder, place));
        for (; listing.HasEntry(); listing.Next()) {
            const platform::ListedEntry& child = listing.Entry();
            const std::wstring entryPlace = std::wstring(place) + L"\\" + child.name;
            if (!std::binary_search(listed.begin(), listed.end(), std::wstring_view(entryPlace),
                                    platform::NameBeforeIgnoringCase)) {
                inPlace.push_back(
                    {JoinPath(origin, child.name), entryPlace, KindOf(child.attributes), 0, L""});
            }
        }
        if (listing.EndedNormally()) {
            found.insert(found.end(), inPlace.begin(), inPlace.end());
        }
    }
    return found;
}

// Copies a stopped run left in the set-aside folder, listed through its hold.
std::vector<std::wstring> IncompleteCopies(const std::wstring& literalFolder,
                                           const std::wstring& plainFolder,
                                           const HeldPlaces& places) {
    std::vector<std::wstring> found;
    auto take = [&](const std::wstring& name) {
        if (IsIncompleteCopyName(name)) {
            found.push_back(JoinPath(plainFolder, name));
        }
    };
    if (!places.Folder().IsValid()) {
        for (const ChildEntry& child : ListChildren(literalFolder).ValueOr({})) take(child.name);
        return found;
    }
    for (platform::Listing listing(places.Folder(), literalFolder); listing.HasEntry();
         listing.Next()) {
        take(listing.Entry().name);
    }
    return found;
}

// Whether entries may go back into the data folder the manifest names: only
// into that folder, and only while it is still Orvanta's, since an edited
// manifest can name any folder. Its identity when they may; otherwise why
// not.
platform::Result<platform::FileIdentity, RestoreNotBegun> FitDataFolder(
    const std::wstring& dataFolder) {
    const std::wstring dataLiteral =
        IsAbsolutePath(dataFolder) ? LiteralPath(dataFolder) : std::wstring();
    const platform::Result<platform::FileIdentity> data =
        dataLiteral.empty() ? platform::Failure(ERROR_INVALID_DATA)
                            : platform::IdentityByName(dataLiteral);
    if (!data || platform::KindOfPath(dataLiteral) == platform::PathKind::File) {
        return RestoreNotBegun{RestoreRefusal::DataFolderMissing,
                               data ? platform::ErrorCode{ERROR_DIRECTORY} : data.Error(),
                               dataFolder};
    }
    if (const platform::Result<std::int64_t> size =
            platform::FileSizeByName(JoinPath(dataLiteral, host::kRegisterName));
        !size || *size < 0) {
        return RestoreNotBegun{RestoreRefusal::NoRegister, size.Error(), dataFolder};
    }
    return *data;
}

// The manifest as it is on the disk, naming only the copies an earlier
// restore left in the data folder that are still there. Such a copy's
// original never left this folder, so it adds nothing. It is named, never
// deleted, and stays in the manifest until it is gone.
Manifest WithCopiesStillThere(const Manifest& manifest) {
    Manifest onDisk = manifest;
    onDisk.incompleteCopies.clear();
    for (const std::wstring& copy : manifest.incompleteCopies) {
        if (IsAbsolutePath(copy) && Exists(LiteralPath(copy))) {
            onDisk.incompleteCopies.push_back(copy);
        }
    }
    return onDisk;
}

// Names each copy into the data folder in the manifest on the disk before it
// is begun, so that a restore stopped halfway leaves a record of what it was
// making there. A copy is made under the first free name of its folder, which
// is free again once the copy before it is in place, so most copies reuse a
// path that the manifest on the disk already names: that one is not written
// again.
//
// A manifest that cannot be written (its volume full, say) stops none of the
// copies: each still has its original in the set-aside folder until it is
// complete and in place, so a stopped restore loses nothing without the
// record, and stopping would leave every entry away from the data folder.
// The failure is kept, to be said once, and no further write is tried.
class CopyRecord {
  public:
    CopyRecord(const std::wstring& literalFolder, const Manifest& onDisk)
        : literalFolder_(literalFolder), onDisk_(onDisk) {}

    platform::Status Announce(const std::wstring& incomplete) {
        if (failure_ != 0) {
            return platform::Status();
        }
        const std::wstring path = PlainPath(incomplete);
        for (const std::wstring& told : announced_) {
            if (told == path) {
                return platform::Status();
            }
        }
        Manifest told = onDisk_;
        told.incompleteCopies.insert(told.incompleteCopies.end(), announced_.begin(),
                                     announced_.end());
        told.incompleteCopies.push_back(path);
        if (const platform::Status written = WriteManifest(literalFolder_, told); !written) {
            failure_ = written.Error();
            return platform::Status();
        }
        announced_.push_back(path);
        return platform::Status();
    }

    // Every copy named so far (full paths).
    const std::vector<std::wstring>& Announced() const { return announced_; }
    // Why the manifest could not be written, or 0.
    platform::ErrorCode WriteFailure() const { return failure_; }

  private:
    const std::wstring& literalFolder_;
    const Manifest& onDisk_;
    std::vector<std::wstring> announced_;
    platform::ErrorCode failure_ = 0;
};

// Puts back every entry the manifest lists, then those in the places that it
// does not, each into its report line. The entries that stayed, as the next
// restore needs them.
std::vector<ManifestEntry> RestoreEntries(const std::wstring& literalFolder,
                                          const Manifest& manifest,
                                          const platform::FileIdentity& data, HeldPlaces& places,
                                          const CopyAnnouncement& announce, RestoreReport& report) {
    std::vector<ManifestEntry> entries = manifest.entries;
    const size_t listed = entries.size();
    for (ManifestEntry& entry : Unlisted(literalFolder, manifest, places)) {
        entries.push_back(std::move(entry));
    }
    std::vector<ManifestEntry> remaining;
    Destinations destinations(data);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ManifestEntry& entry = entries[i];
        // A folder moved in part, or one that a stopped run never listed
        // (and may have left half moved), gets back what it is missing.
        const bool merge = entry.partial || i >= listed;
        report.entries.push_back(RestoreOne(literalFolder, entry, manifest.dataFolder, places,
                                            destinations, merge, announce));
        const RestoreOutcome outcome = report.entries.back().outcome;
        if (outcome == RestoreOutcome::PlaceRefused) {
            remaining.push_back(entry);  // as it was: nothing was looked at
        } else if (outcome != RestoreOutcome::Restored && outcome != RestoreOutcome::NotFound &&
                   outcome != RestoreOutcome::AlreadyBack) {
            remaining.push_back(entry);
            // Part of it may be back now: the next restore merges it too.
            remaining.back().partial = merge || outcome == RestoreOutcome::PartlyRestored ||
                                       outcome == RestoreOutcome::Split;
        }
    }
    return remaining;
}

// Leaves the set-aside folder as the restore ends: removed when nothing of
// it stayed, else with a manifest of what stayed.
void FinishRestore(const std::wstring& literalFolder, const std::wstring& plainFolder,
                   Manifest remaining, const Manifest& onDisk, const CopyRecord& copies,
                   HeldPlaces& places, RestoreReport& report) {
    const std::vector<std::wstring>& announced = copies.Announced();
    report.incompleteCopies = IncompleteCopies(literalFolder, plainFolder, places);
    report.refusedPlaces = places.RefusedPlaces();
    platform::ErrorCode notWritten = copies.WriteFailure();
    remaining.incompleteCopies = onDisk.incompleteCopies;
    for (const std::wstring& copy : announced) {
        // Only one whose removal failed is still there.
        if (Exists(LiteralPath(copy))) {
            remaining.incompleteCopies.push_back(copy);
        }
    }
    report.stoppedRestoreCopies = remaining.incompleteCopies;
    if (remaining.entries.empty() && report.incompleteCopies.empty() &&
        remaining.incompleteCopies.empty() && report.refusedPlaces.empty()) {
        places.RemoveEmptyPlaces();
        report.folderRemoved = RemoveIfEmpty(literalFolder);
    } else if (const platform::Status written = WriteManifest(literalFolder, remaining);
               !written && notWritten == 0) {
        // The old one stays in place, and still lists every entry that
        // stayed.
        notWritten = written.Error();
    }
    if (notWritten != 0) {
        report.manifestNotWritten =
            ManifestNotWritten{JoinPath(plainFolder, kManifestName), notWritten};
    }
}

}  // namespace

platform::Result<RestoreReport, RestoreNotBegun> RestoreSetAside(
    const std::wstring& setAsideFolder, const cleaning::FoldersThatStay& folders,
    const RestoreConfirmation& confirm) {
    const std::wstring plain = NormalFullPath(setAsideFolder);
    // A manifest put in one of these would have the restore move out what
    // the folder holds, and remove the folder once it is empty.
    if (const cleaning::DataFolderRefusal stays = folders.RefusedAsSetAsideFolder(plain)) {
        return RestoreNotBegun{RestoreRefusal::NeverSetAside, 0, {}, stays};
    }
    const std::wstring literal = LiteralPath(plain);
    const platform::Result<Manifest> manifest = ReadSetAsideManifest(literal);
    if (!manifest) {
        return RestoreNotBegun{RestoreRefusal::ManifestUnreadable, manifest.Error(), {}};
    }
    const platform::Result<platform::FileIdentity, RestoreNotBegun> data =
        FitDataFolder(manifest->dataFolder);
    if (!data) {
        return data.WhyNot();
    }
    if (confirm && !confirm(manifest->dataFolder)) {
        return RestoreNotBegun{RestoreRefusal::NotConfirmed, 0, manifest->dataFolder};
    }
    // Not while the data folder is being cleaned: the cleaning would delete
    // what is put back, this time for good. Held to the end, as a cleaning
    // holds it, so that neither a cleaning nor a second restore starts
    // meanwhile.
    const platform::Result<platform::CleaningLock> lock =
        platform::TakeCleaningLock(manifest->dataFolder, platform::LockHolder::Restore);
    if (!lock) {
        if (lock.Error() == platform::kErrorRestoreRunning) {
            return RestoreNotBegun{RestoreRefusal::RestoreRunning, 0, manifest->dataFolder};
        }
        return RestoreNotBegun{RestoreRefusal::CleaningRunning,
                               lock.Error() == platform::kErrorCleaningRunning ? 0 : lock.Error(),
                               manifest->dataFolder};
    }
    RestoreReport report;
    report.dataFolder = manifest->dataFolder;
    const Manifest onDisk = WithCopiesStillThere(*manifest);
    CopyRecord copies(literal, onDisk);
    const CopyAnnouncement announce = [&copies](const std::wstring& incomplete) {
        return copies.Announce(incomplete);
    };
    HeldPlaces places(literal, plain);
    Manifest remaining = *manifest;
    remaining.entries = RestoreEntries(literal, *manifest, *data, places, announce, report);
    FinishRestore(literal, plain, std::move(remaining), onDisk, copies, places, report);
    return report;
}

}  // namespace undo
