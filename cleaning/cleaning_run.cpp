// The walk: both folders listed through their holds, each entry judged and
// handed to the disposal.
#include "cleaning/cleaning_run.h"

#include <algorithm>
#include <optional>

#include "cleaning/folder_removal.h"
#include "host/orvanta_names.h"
#include "platform/files.h"
#include "platform/folder_lineage.h"
#include "platform/opened_files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace cleaning {

namespace {

// A lookup that failed for a reason other than the file being gone says
// nothing about the file; judging it "size unknown" would delete it, kept
// name or not, so such a file is left alone.
bool LookupFailedForAnotherReason(std::int64_t size, platform::ErrorCode error) {
    return size < 0 && error != 0 && !platform::IsNotFound(error) && error != ERROR_NO_MORE_FILES;
}

using host::kBackupName;
using host::kRegisterName;

// Which file of the data folder is the account register: the one that was
// loaded, and the one its path names when the run starts (the host's own,
// should it have been replaced since).
struct RegisterFiles {
    std::vector<platform::FileIdentity> identities;
    // The path's file could not be told: every look-alike name is kept.
    bool unknown = false;
};

// held: the data folder as held for the run, through which the register is
// reached; null when it is not held.
RegisterFiles FindRegisterFiles(const std::wstring& data, const HeldFolder* held,
                                const std::optional<platform::FileIdentity>& loaded) {
    RegisterFiles files;
    if (loaded) {
        files.identities.push_back(*loaded);
    }
    const platform::Result<platform::FileIdentity> named =
        held != nullptr ? platform::IdentityIn(held->handle, kRegisterName)
                        : platform::IdentityByName(platform::JoinPath(data, kRegisterName));
    if (named) {
        files.identities.push_back(*named);
        // A volume that gives no identity (all zeros) cannot tell the
        // register from a look-alike: each is kept.
        files.unknown = !named->Known();
    } else {
        files.unknown = !platform::IsNotFound(named.Error());
    }
    return files;
}

// The needed folders that lie in the data folder, by identity: the one the
// folder is, and the ones above it up to the data folder, so that a walk
// knows each of its subfolders and links by what it reaches. held: the data
// folder as held for the run, whose lineage places them; null when it is
// not held.
class NeededInData {
  public:
    NeededInData(const std::wstring& data, const HeldFolder* held,
                 const std::vector<NeededFolder>& needed) {
        if (needed.empty()) {
            return;
        }
        platform::ContainingFolder inData = held != nullptr
                                                ? platform::ContainingFolder(data, held->lineage)
                                                : platform::ContainingFolder(data);
        for (const NeededFolder& folder : needed) {
            if (folder.path.empty()) {
                continue;
            }
            platform::FolderPlace place = inData.Place(folder.path);
            // A needed folder that does not exist has nothing to keep.
            if (!place.exists) {
                continue;
            }
            if (place.placement == platform::Placement::Same) {
                // The data folder itself is never removed; only Orvanta's
                // program there makes everything in it stay.
                programIsData_ = programIsData_ || folder.reason == Reason::ProgramFolder;
            } else if (place.placement == platform::Placement::Inside) {
                inside_.push_back({folder.reason, std::move(place.lineage)});
            }
        }
    }

    // Whether the folder at path (a subfolder or a folder link, opened as
    // the system opens it) is a needed folder or holds one; if so, sets the
    // report's reason.
    bool Keeps(const std::wstring& path, EntryReport& report) const {
        if (inside_.empty()) {
            return false;
        }
        const platform::Result<platform::FileIdentity> identity = platform::IdentityByName(path);
        if (!identity) {
            return false;
        }
        // The folder itself first: a needed folder may also hold another.
        for (const Inside& needed : inside_) {
            if (needed.lineage.front() == *identity) {
                report.reason = needed.reason;
                return true;
            }
        }
        for (const Inside& needed : inside_) {
            if (std::find(needed.lineage.begin(), needed.lineage.end(), *identity) !=
                needed.lineage.end()) {
                report.reason = needed.reason;
                report.holdsNeeded = true;
                return true;
            }
        }
        return false;
    }

    // Whether the walk's folder is Orvanta's program folder or lies in it.
    bool InProgramFolder(Walk walk, const std::wstring& folder) const {
        if (programIsData_) {
            return true;
        }
        if (walk != Walk::Backup) {
            return false;
        }
        for (const Inside& needed : inside_) {
            if (needed.reason != Reason::ProgramFolder) {
                continue;
            }
            const platform::Result<platform::FileIdentity> identity =
                platform::IdentityByName(folder);
            if (identity && *identity == needed.lineage.front()) {
                return true;
            }
        }
        return false;
    }

  private:
    struct Inside {
        Reason reason;
        std::vector<platform::FileIdentity> lineage;  // the folder first
    };
    std::vector<Inside> inside_;
    bool programIsData_ = false;
};

class Walker {
  public:
    Walker(const AccountIndex& accounts, RunMode mode, RunObserver* observer, RunCounts& counts,
           RegisterFiles registerFiles, Disposal& disposal, const NeededInData& needed,
           const ConfirmedEntries* confirmed)
        : accounts_(accounts),
          mode_(mode),
          observer_(observer),
          counts_(counts),
          register_(std::move(registerFiles)),
          disposal_(disposal),
          needed_(needed),
          confirmed_(confirmed) {}

    // Makes the folder current and walks it; tells how the walk began. held
    // is the walk's hold on the folder: the files that go are reached
    // through it.
    void WalkFolder(Walk walk, const std::wstring& folder, const platform::UniqueFile& held) {
        if (needed_.InProgramFolder(walk, folder)) {
            Begin(walk, folder, WalkStatus::ProgramFolder, 0);
            return;
        }
        if (const platform::Status entered = platform::SetCurrentFolder(folder); !entered) {
            Begin(walk, folder, WalkStatus::NotEntered, entered.Error());
            return;
        }
        platform::Result<std::wstring> current = platform::CurrentFolder();
        if (!current) {
            Begin(walk, folder, WalkStatus::FolderUnreadable, current.Error());
            return;
        }
        folder_ = std::move(current).Value();
        held_ = &held;
        // Asked once: every file here lies on the folder's volume.
        volume_ = platform::FolderVolume(held);
        Begin(walk, folder, WalkStatus::Walked, 0);
        CleanCurrentFolder(walk);
        held_ = nullptr;
    }

    // BACKUP's index as the data folder's listing gave it (0: not listed, or
    // not told).
    std::uint64_t BackupListed() const { return backupListed_; }

    void Begin(Walk walk, const std::wstring& folder, WalkStatus status,
               platform::ErrorCode error) {
        if (IsWalkFailure(status)) {
            counts_.WalkIncomplete = true;
        }
        if (observer_ != nullptr) {
            observer_->OnWalkStatus(walk, folder, status, error);
        }
    }

  private:
    // One walk over the current directory, listed through the walk's hold
    // on it: the folder made current is the one held, and its entries are
    // read from that folder whatever its path names meanwhile. Every action
    // names its entry by the exact path under the folder that is current, so
    // the system cannot rewrite a listed name into another entry's (a
    // trailing dot or space, a device name).
    void CleanCurrentFolder(Walk walk) {
        walk_ = walk;
        platform::Listing listing(*held_, folder_);
        for (bool more = listing.HasEntry(); more; more = listing.Next()) {
            const platform::ListedEntry& entry = listing.Entry();
            EntryReport report;
            report.walk = walk;
            report.folder = folder_;
            report.name = entry.name;
            report.isFolder = entry.folder;
            if (!platform::IsExpressibleName(entry.name)) {
                // Any path built from it would name another entry or none.
                report.reason = Reason::UnexpressibleName;
                report.error = ERROR_INVALID_NAME;
                report.bytes = entry.folder ? 0 : entry.size;
            } else if (entry.folder) {
                HandleFolder(entry, report);
            } else {
                HandleFile(entry, report);
            }
            Tell(report);
        }
        if (!listing.EndedNormally()) {
            counts_.WalkIncomplete = true;
            if (observer_ != nullptr) {
                observer_->OnListingFailed(walk, listing.Error());
            }
        }
    }

    void HandleFolder(const platform::ListedEntry& entry, EntryReport& report) {
        // The file system takes "Backup" for the BACKUP that the second walk
        // enters: removing it here would take Orvanta's backups with it.
        if (MatchesIgnoringCase(report.name, kBackupName)) {
            report.reason = Reason::Spared;
            report.keptOnlyIgnoringCase = report.name != kBackupName;
            if (walk_ == Walk::DataFolder && !report.keptOnlyIgnoringCase) {
                backupListed_ = entry.fileId;
            }
            return;
        }
        const std::wstring path = platform::LiteralPath(platform::JoinPath(folder_, report.name));
        const bool link = entry.IsFolderLink();
        if (needed_.Keeps(path, report)) {
            return;
        }
        report.reason = link ? Reason::FolderLink : Reason::WholeFolder;
        report.remove = true;
        // Measured whoever listens, so that an entry's report is the same for
        // the window, its log and the console; the same listing says what the
        // folder holds, before anything in it is deleted. The folder is
        // reached through the hold on the folder that listed it, and its
        // identity taken from that listing, asking no volume: in a preview,
        // and in the clean after it, whose own listing tells the folder as it
        // is then.
        // A clean whose disposal removes through holds holds the folder for
        // its removal before it is measured, and measures and removes it
        // through that one hold, so that what is removed is what was
        // measured; where it cannot be held so, it is measured and handed on
        // as it is listed, and what that finds decides.
        const bool preview = mode_ == RunMode::Preview;
        Seen now;
        platform::UniqueFile hold;
        if (!link) {
            if (!preview && disposal_.HoldsFoldersForRemoval()) {
                platform::PathKind kind;
                if (platform::Result<platform::UniqueFile> held =
                        platform::HoldFolderIn(*held_, report.name, entry.fileId, path, kind,
                                               platform::HoldFor::Removal)) {
                    hold = std::move(held).Value();
                }
            }
            const bool listFiles = preview && observer_ != nullptr && observer_->ListsFolderFiles();
            std::vector<TreeFile>* files = listFiles ? &report.filesBelow : nullptr;
            const TreeMeasure measure = hold ? MeasureHeldFolderTree(hold, path, files)
                                             : MeasureFolderTreeIn(*held_, entry, path, files);
            report.filesInside = measure.files;
            report.bytes = measure.bytes;
            report.countsIncomplete = !measure.complete;
            now.contents = measure.contents;
        }
        // The identity only where a preview's is compared, as for a file.
        if (preview || confirmed_ != nullptr) {
            std::optional<platform::FileIdentity> identity = volume_.IdentityOfListed(entry);
            if (!identity) {
                // On the walked folder's volume: a folder on another one
                // would be a mount point, a link, never entered. Under Wine a
                // Unix mount here is no reparse point; its identity then rests
                // on this folder's serial and its own index, as the preview's
                // does.
                if (const platform::Result<platform::FileState> state =
                        platform::StateByName(path, volume_)) {
                    identity = state->identity;
                }
            }
            if (identity) {
                now.known = !report.countsIncomplete;
                now.identity = *identity;
            }
        }
        if (mode_ == RunMode::Preview) {
            report.seen = now;
            ++counts_.FoldersDeleted;
            return;
        }
        if (!Confirmed(report, now)) {
            return;
        }
        if (link) {
            Settle(report, path, counts_.FoldersDeleted);
            return;
        }
        Record(report, disposal_.DisposeFolderIn(report, path, *held_, entry, hold),
               counts_.FoldersDeleted);
    }

    void HandleFile(const platform::ListedEntry& entry, EntryReport& report) {
        const std::wstring path = platform::LiteralPath(platform::JoinPath(folder_, report.name));
        const platform::Result<platform::NamedFileLook> looked = platform::FileLookByName(path);
        const std::int64_t size = looked ? looked->size : -1;
        const platform::ErrorCode lookupError = looked.Error();
        report.bytes = size;
        if (LookupFailedForAnotherReason(size, lookupError)) {
            report.reason = Reason::SizeLookupFailed;
            report.error = lookupError;
            return;
        }
        const Verdict verdict = JudgeEntry(report.name, size, accounts_, platform::ToAnsiText);
        report.rule = verdict.rule;
        report.keptOnlyIgnoringCase = verdict.keptOnlyIgnoringCase;
        if (verdict.decision == EntryDecision::Keep) {
            return;
        }
        if (walk_ == Walk::DataFolder && IsLoadedRegister(report.name, path)) {
            report.reason = Reason::LoadedRegister;
            report.rule = Rule::KeptName;
            return;
        }
        report.remove = true;
        if (mode_ == RunMode::Preview) {
            report.seen = SeenInPreview(entry, path, looked ? *looked : platform::NamedFileLook{});
            ++counts_.FilesDeleted;
            return;
        }
        DeleteFile(report, path);
    }

    // What the preview saw of a file that goes, without opening it: its
    // identity from the listing, its size and time of writing from the size
    // lookup that judged it (a listing's copy of those may lag behind the
    // file's own on NTFS). Only where the listing cannot tell the identity is
    // the file opened to be asked. A file gone by the size lookup is seen as
    // nothing: nothing matches it.
    Seen SeenInPreview(const platform::ListedEntry& entry, const std::wstring& path,
                       const platform::NamedFileLook& looked) const {
        if (looked.size < 0) {
            return {};
        }
        if (const std::optional<platform::FileIdentity> identity =
                volume_.IdentityOfListed(entry)) {
            return {true, *identity, looked.size, looked.writeTime, 0};
        }
        if (const platform::Result<platform::FileState> state =
                platform::StateByName(path, volume_);
            state && !state->folder) {
            return {true, state->identity, state->size, state->writeTime, 0};
        }
        return {};
    }

    // The file that was judged to go is opened through the folder that holds
    // it and judged again as it is now; only then, and only through that
    // handle, is it deleted. Whatever changed in between stays.
    void DeleteFile(EntryReport& report, const std::wstring& path) {
        platform::Result<platform::UniqueFile> opened =
            platform::OpenFileToDelete(*held_, report.name);
        if (!opened) {
            if (platform::IsNotFound(opened.Error())) {
                // Deleted or renamed by another program since it was listed.
                report.outcome = Outcome::Gone;
                return;
            }
            Fail(report, opened.Error());
            return;
        }
        // The identity only where a preview's is compared, told as the
        // preview told it: on the volume of the folder, from the file's index.
        const platform::Result<platform::FileState> state =
            confirmed_ != nullptr
                ? platform::StateOf(*opened, volume_)
                : platform::StateOf(*opened, platform::StateParts::WithoutIdentity);
        if (!state) {
            Fail(report, state.Error());
            return;
        }
        const Verdict verdict =
            JudgeEntry(report.name, state->size, accounts_, platform::ToAnsiText);
        if (verdict.decision == EntryDecision::Keep) {
            report.remove = false;
            report.reason = Reason::ChangedMeanwhile;
            report.bytes = state->size;
            return;
        }
        if (!Confirmed(report, {true, state->identity, state->size, state->writeTime, 0})) {
            return;
        }
        const platform::Result<Outcome> disposed =
            disposal_.DisposeOpened(report, path, *held_, *opened, *state);
        Record(report, disposed, counts_.FilesDeleted);
    }

    // The file system takes any case of "ORVW.AVS" for the register's name,
    // so the register that was loaded may stand under a name that the rules,
    // which compare exactly, would delete.
    bool IsLoadedRegister(const std::wstring& name, const std::wstring& path) const {
        if (!platform::SameNameIgnoringCase(name, kRegisterName)) {
            return false;
        }
        if (register_.unknown) {
            return true;
        }
        if (register_.identities.empty()) {
            return false;  // there is no register in the data folder
        }
        const platform::Result<platform::FileIdentity> identity = platform::IdentityByName(path);
        return !identity || std::find(register_.identities.begin(), register_.identities.end(),
                                      *identity) != register_.identities.end();
    }

    // Whether the user agreed to the entry going; one that did not go in the
    // preview the user saw stays, whatever the rules say of it now, and so
    // does one that is no longer what the preview showed.
    bool Confirmed(EntryReport& report, const Seen& now) const {
        if (confirmed_ == nullptr) {
            return true;
        }
        const auto shown = confirmed_->find(EntryPath(report));
        if (shown != confirmed_->end() && shown->second.known && shown->second == now) {
            return true;
        }
        report.remove = false;
        report.reason =
            shown == confirmed_->end() ? Reason::NotConfirmed : Reason::ChangedAfterPreview;
        return false;
    }

    // Hands the entry to the disposal; anything but Deleted or Disposed leaves
    // it in place.
    void Settle(EntryReport& report, const std::wstring& path, std::int32_t& counter) {
        Record(report, disposal_.Dispose(report, path), counter);
    }

    void Record(EntryReport& report, const platform::Result<Outcome>& disposed,
                std::int32_t& counter) {
        if (disposed && (*disposed == Outcome::Deleted || *disposed == Outcome::Disposed)) {
            report.outcome = *disposed;
            report.error = 0;
            if (*disposed == Outcome::Disposed) {
                report.disposedAs = disposal_.Label();
            }
            ++counter;
        } else if (disposed && *disposed == Outcome::Gone) {
            report.outcome = Outcome::Gone;
        } else {
            Fail(report, disposed.Error());
            report.stoppedAt = disposal_.StoppedAt();
        }
    }

    static void Fail(EntryReport& report, platform::ErrorCode error) {
        report.outcome = Outcome::Failed;
        report.error = error;
    }

    void Tell(const EntryReport& report) {
        if (LeftBehind(report)) {
            ++counts_.EntriesLeft;
            if (counts_.FirstLeft.size() < kEntriesNamed) {
                counts_.FirstLeft.push_back(LeftEntryOf(report));
            }
        }
        if (observer_ != nullptr) {
            observer_->OnEntry(report);
        }
    }

    const AccountIndex& accounts_;
    const RunMode mode_;
    RunObserver* const observer_;
    RunCounts& counts_;
    const RegisterFiles register_;
    Disposal& disposal_;
    const NeededInData& needed_;
    const ConfirmedEntries* const confirmed_;
    const platform::UniqueFile* held_ = nullptr;
    platform::FolderVolume volume_;
    std::wstring folder_;
    Walk walk_ = Walk::DataFolder;
    std::uint64_t backupListed_ = 0;
};

WalkStatus StatusOf(platform::PathKind kind) {
    switch (kind) {
        case platform::PathKind::Missing:
            return WalkStatus::Missing;
        case platform::PathKind::File:
            return WalkStatus::NotAFolder;
        case platform::PathKind::FolderLink:
            return WalkStatus::FolderLink;
        case platform::PathKind::Folder:
            return WalkStatus::Walked;
        case platform::PathKind::Unknown:
            break;
    }
    return WalkStatus::NotEntered;
}

platform::ErrorCode ErrorOf(const platform::PathLook& look) {
    switch (look.kind) {
        case platform::PathKind::File:
            return ERROR_DIRECTORY;
        case platform::PathKind::FolderLink:
            return platform::kErrorReparsePointEncountered;
        case platform::PathKind::Folder:
            return 0;
        default:
            return look.error;
    }
}

// Both walks of the data folder at data (full), held as dataHeld when it
// could be opened (otherwise notHeld says why).
RunCounts WalkFolders(const std::wstring& data, const HeldFolder* dataHeld,
                      platform::ErrorCode notHeld, const AccountIndex& accounts, RunMode mode,
                      RunObserver* observer,
                      const std::optional<platform::FileIdentity>& loadedRegister,
                      Disposal* disposal, const std::vector<NeededFolder>& needed,
                      const ConfirmedEntries* confirmed) {
    RunCounts counts;
    // The host writes the data folder with its closing backslash; without
    // one, appending "BACKUP" would name a sibling outside the data folder.
    const std::wstring backup = platform::JoinPath(data, kBackupName);
    // What BACKUP is before anything changes: the first walk may delete a
    // file or link of that name, and a preview must tell what a run does.
    const platform::PathLook backupLook = platform::LookAtPath(backup);
    platform::PathKind backupKind = backupLook.kind;
    platform::ErrorCode backupError = ErrorOf(backupLook);

    DeleteDisposal deletion;
    const NeededInData neededInData(data, dataHeld, needed);
    Walker walker(accounts, mode, observer, counts,
                  FindRegisterFiles(data, dataHeld, loadedRegister),
                  disposal != nullptr ? *disposal : deletion, neededInData, confirmed);
    const platform::UniqueFile* heldData = dataHeld != nullptr ? &dataHeld->handle : nullptr;
    // Held while walked, so that it stays the folder the walk is in.
    if (heldData != nullptr) {
        if (observer != nullptr) {
            observer->OnDataFolderHeld(*dataHeld);
        }
        walker.WalkFolder(Walk::DataFolder, data, *heldData);
    } else {
        walker.Begin(Walk::DataFolder, data, WalkStatus::NotEntered, notHeld);
    }

    // Only a real folder is walked, as it is when the walk begins, and it is
    // held while walked: a link there would take the walk, and its
    // deletions, out of the data folder. Reached through the data folder's
    // hold when the listing there told which folder it is.
    platform::UniqueFile held;
    if (backupKind == platform::PathKind::Folder) {
        platform::Result<platform::UniqueFile> hold =
            heldData != nullptr ? platform::HoldFolderIn(*heldData, kBackupName,
                                                         walker.BackupListed(), backup, backupKind)
                                : platform::HoldFolder(backup, backupKind);
        backupError = hold.Error();
        if (hold) {
            held = std::move(hold).Value();
        }
    }
    if (backupKind == platform::PathKind::Folder) {
        walker.WalkFolder(Walk::Backup, backup, held);
    } else {
        walker.Begin(Walk::Backup, backup, StatusOf(backupKind), backupError);
    }
    held.Reset();
    // Back where the run began; a failure leaves the current folder in the
    // data folder, which the next run sets again anyway.
    static_cast<void>(platform::SetCurrentFolder(data));
    return counts;
}

}  // namespace

RunCounts WalkDataFolder(const std::wstring& dataFolder, const AccountIndex& accounts, RunMode mode,
                         RunObserver* observer,
                         const std::optional<platform::FileIdentity>& loadedRegister,
                         Disposal* disposal, const std::vector<NeededFolder>& needed,
                         const ConfirmedEntries* confirmed) {
    if (dataFolder.empty()) {
        return {};  // no folder named: never "whatever is current"
    }
    // Resolved once: a relative data folder would otherwise be taken again
    // from inside itself once the first walk has made it current.
    const std::wstring data = platform::FullPath(dataFolder);
    const platform::Result<HeldFolder> held = HoldDataFolder(data);
    return WalkFolders(data, held ? &*held : nullptr, held.Error(), accounts, mode, observer,
                       loadedRegister, disposal, needed, confirmed);
}

RunCounts WalkDataFolder(const HeldFolder& data, const AccountIndex& accounts, RunMode mode,
                         RunObserver* observer,
                         const std::optional<platform::FileIdentity>& loadedRegister,
                         Disposal* disposal, const std::vector<NeededFolder>& needed,
                         const ConfirmedEntries* confirmed) {
    return WalkFolders(data.path, &data, 0, accounts, mode, observer, loadedRegister, disposal,
                       needed, confirmed);
}

}  // namespace cleaning
