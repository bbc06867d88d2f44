// The cleaning run: after the user's Yes, walk the data folder and then its
// BACKUP subfolder, and hand every file that the entry rules reject and
// every subfolder except BACKUP and the folders that must stay to a
// disposal, which deletes it (DeleteDisposal) or sets it aside (undo/); then
// report the counts. The same walks without the question, changing nothing,
// make the preview. The walk is in cleaning_run.cpp, the entry report's
// predicates in entry_report.cpp, the default disposal in deletion.cpp; the
// command that runs the walks, in its steps, in cleaning_command.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/entry_rules.h"
#include "cleaning/folder_removal.h"
#include "cleaning/folders_that_stay.h"
#include "cleaning/held_folder.h"
#include "cleaning/refusal.h"
#include "cleaning/run_counts.h"
#include "platform/files.h"
#include "platform/opened_files.h"
#include "platform/result.h"

namespace cleaning {

struct Seen;
// What a preview that the user confirmed listed as going, by EntryPath, with
// what it saw of each (see WalkDataFolder's confirmed).
using ConfirmedEntries = std::map<std::wstring, Seen>;

class RunObserver;

// What the walks do with what they judge to go: delete it, or only report it.
enum class RunMode { Delete, Preview };

// The run's two walks: the data folder, then its BACKUP subfolder.
enum class Walk { DataFolder, Backup };

// Why an entry goes or stays.
enum class Reason {
    ByRule,            // a file, decided by the entry rules (see rule)
    SizeLookupFailed,  // a file whose size could not be looked up: left alone
    Spared,            // the BACKUP subfolder, in any case: never removed
    WholeFolder,       // any other subfolder: removed with all it holds
    FolderLink,        // a link to a folder: removed as a link, never entered
    // A name no Windows path can express (see platform::IsExpressibleName),
    // file or folder: never judged and never acted on, left where it is
    // (error: ERROR_INVALID_NAME).
    UnexpressibleName,
    // The account register, in the data folder's walk, where the rules alone
    // would delete it (stored under another case than "ORVW.AVS", or emptied
    // since it was loaded): always kept (rule: KeptName).
    LoadedRegister,
    // Would go now, but the preview that the user confirmed did not list it
    // as going (it came after, or stayed then): left where it is.
    NotConfirmed,
    // Listed as going in the preview the user confirmed, but it is not what
    // was shown then: another file, another size or time of writing, or a
    // subfolder whose contents changed. Left where it is.
    ChangedAfterPreview,
    // Judged to go by its size, but when it was opened to be deleted it was
    // no longer empty (written to meanwhile): left where it is.
    ChangedMeanwhile,
    // A folder that Orvanta or this program needs (see NeededFolder), or a
    // folder that holds one (EntryReport::holdsNeeded), or a folder link that
    // leads to either: never removed.
    ProgramFolder,   // Orvanta's program folder, as Program.txt names it
    LocationFolder,  // Orvanta's folder of location files (Data.txt, Program.txt)
    LogFolder,       // the folder of the cleaning logs
    SetAsideFolder,  // the folder this cleaning moves entries into
};

// Failed: the entry is still in place (whatever the disposal tried failed
// too); Disposed: gone from the data folder by a Disposal other than the
// default, as its label says (EntryReport::disposedAs); Gone: no longer
// there when its turn came (another program deleted or renamed it): not
// deleted by this run, and no failure.
enum class Outcome { NotAttempted, Deleted, Failed, Disposed, Gone };

// What a preview saw of an entry that goes, so that a clean after it acts
// only on that: a file by identity, size and time of writing; a subfolder
// by identity and by what it held (contents, a digest of the identity,
// name, size and time of writing of every entry in it at any depth).
struct Seen {
    bool known = false;  // false: it could not be looked at, so nothing matches it
    platform::FileIdentity identity;
    std::int64_t size = 0;
    std::int64_t writeTime = 0;
    std::uint64_t contents = 0;
    bool operator==(const Seen&) const = default;
};

// One entry of a walk, as the walk handled it.
struct EntryReport {
    Walk walk = Walk::DataFolder;
    std::wstring folder;  // the walked folder, as made current
    std::wstring name;    // the name as listed
    bool isFolder = false;
    bool remove = false;  // the walk removes it (or would, in a preview)
    Reason reason = Reason::ByRule;
    Rule rule = Rule::EmptyOrMissing;  // with Reason::ByRule
    // Kept only because names are matched without regard to case, as the
    // file system matches them: a kept name, extension or letter in another
    // case, or a BACKUP folder spelled otherwise.
    bool keptOnlyIgnoringCase = false;
    std::int64_t bytes = 0;        // a file's size; for a subfolder, the bytes of its files
    std::int64_t filesInside = 0;  // for a subfolder, the files in it at any depth
    Outcome outcome = Outcome::NotAttempted;
    // With Outcome::Disposed: what the disposal did, in its own word
    // (Disposal::Label), for the reports.
    std::string disposedAs = {};
    platform::ErrorCode error = 0;  // with Outcome::Failed, Reason::SizeLookupFailed or
                                    // UnexpressibleName: the system's error code
    // For a subfolder: some listing inside it could not be read to its end,
    // so filesInside and bytes are too low.
    bool countsIncomplete = false;
    // For a subfolder whose removal failed: the entry inside it whose step
    // failed, relative to the subfolder, a folder with its closing backslash
    // ("a\held.dat"); empty when it was the subfolder itself, or when the
    // disposal cannot tell.
    std::wstring stoppedAt = {};
    // With the reasons of a needed folder: the entry is not that folder but
    // holds it (at any depth).
    bool holdsNeeded = false;
    // In a preview, for an entry that goes: what it is (see Seen).
    Seen seen = {};
    // In a preview, for a subfolder that goes, when the observer asks
    // (RunObserver::ListsFolderFiles): the files its measure counted.
    std::vector<TreeFile> filesBelow = {};
};

// True for an entry kept as a needed folder or as one that holds one: the
// reports name it even where they only count what is kept.
bool IsNeededFolder(const EntryReport& entry);

// True for a kept entry that the reports name even where they only count
// what is kept: a needed folder (or one that holds one), and an entry that
// would go now but was not among what the user confirmed.
bool IsNamedWhenKept(const EntryReport& entry);

// An entry that the walk leaves where it is without judging it, such as a
// file whose size could not be read, or a name no path can express: it is
// neither kept by a rule nor deleted, and a report counts it among what was
// not deleted.
bool IsLeftAlone(const EntryReport& entry);

// True when the entry stays although the rules do not keep it: one left
// alone (above), or a deletion or removal that failed. In a preview only the
// first (nothing is attempted). Such an entry counts as not deleted.
bool LeftBehind(const EntryReport& entry);

// An entry that LeftBehind holds, as the summary names it: its path, why it
// stayed, and for a subfolder the entry inside that stopped its removal.
// Whether a refusal came from a read-only folder is looked up on disk, as
// the entry was left.
LeftEntry LeftEntryOf(const EntryReport& entry);

// The entry's path relative to the data folder, a folder with its closing
// backslash: "photo.jpg", "BACKUP\old\".
std::wstring EntryPath(const EntryReport& entry);

// How a walk began.
enum class WalkStatus {
    Walked,            // made current and listed; a listing that broke is told by OnListingFailed
    Missing,           // BACKUP does not exist: nothing to walk
    NotAFolder,        // BACKUP is a file: nothing to walk (error: ERROR_DIRECTORY)
    FolderLink,        // BACKUP is a link or junction: never walked
                       // (error: platform::kErrorReparsePointEncountered)
    NotEntered,        // the folder could not be opened or made current (error says why)
    FolderUnreadable,  // made current, but the walk could not read back its path (error
                       // says why): nothing in it was looked at
    // The folder is Orvanta's program folder or lies in it (the program
    // folder is the data folder, or is BACKUP): nothing in it is touched.
    ProgramFolder,
};

// A walk that did not go through its folder because it could not: a failure.
// A BACKUP that does not exist, is a file or is a link is no failure: there
// is nothing there for the run to clean.
bool IsWalkFailure(WalkStatus status);

// Told about each walk and each entry; only reports, never steers the walk.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // How each walk began, told once per walk before its entries.
    virtual void OnWalkStatus(Walk /*walk*/, const std::wstring& /*folder*/, WalkStatus /*status*/,
                              platform::ErrorCode /*error*/) {}
    virtual void OnEntry(const EntryReport& entry) = 0;
    // True: a preview's subfolders that go come with their files
    // (EntryReport::filesBelow), from the listing that measured them.
    virtual bool ListsFolderFiles() const { return false; }
    // A listing that failed before its normal end; the rest of that walk is not seen.
    virtual void OnListingFailed(Walk walk, platform::ErrorCode error) = 0;
    // After both walks of a cleaning, with its counts, before its summary is
    // shown. Told by CleanDataFolder; a caller of WalkDataFolder tells it
    // itself when it wants it.
    virtual void OnRunEnd(const RunCounts& /*counts*/) {}
    // The cleaning was refused after the user's yes, before anything was
    // deleted; why says why (as CheckAfterYes gives it). No walk follows.
    virtual void OnRunRefused(const Refusal& /*why*/) {}
    // Before the walks, when they go through the data folder held for them:
    // what it is, for an observer that places something by it (the log,
    // kept out of the data folder), so that it need not resolve the folder's
    // path again. Valid only during the call.
    virtual void OnDataFolderHeld(const HeldFolder& /*data*/) {}
};

// What a run does with each entry it removes. The walk hands it the entry as
// reported so far (reason tells a file, a subfolder tree and a folder link
// apart) and its exact path under the folder being walked; it returns
// Deleted or Disposed, or a failure with the entry left in place.
// The default deletes; another may move the entry elsewhere, as a link when
// it is one, never entering it.
class Disposal {
  public:
    virtual ~Disposal() = default;
    virtual platform::Result<Outcome> Dispose(const EntryReport& entry,
                                              const std::wstring& path) = 0;
    // A file the walk has opened to be deleted (platform::OpenFileToDelete)
    // through the folder it holds open as folder, and judged through that
    // handle, as state tells. By default the handle is let go of and the file
    // handed to Dispose by its path.
    virtual platform::Result<Outcome> DisposeOpened(const EntryReport& entry,
                                                    const std::wstring& path,
                                                    const platform::UniqueFile& folder,
                                                    platform::UniqueFile& file,
                                                    const platform::FileState& state) {
        static_cast<void>(folder);
        static_cast<void>(state);
        file.Reset();
        return Dispose(entry, path);
    }
    // A subfolder the walk found as listed in the folder it holds open as
    // folder, to be handed on with all it holds (never a folder link). held
    // is the subfolder itself, held for its removal through folder since
    // before it was measured, where the disposal asks for that
    // (HoldsFoldersForRemoval) and the hold could be had; else it is empty.
    // By default it is let go of and the subfolder handed to Dispose by its
    // path.
    virtual platform::Result<Outcome> DisposeFolderIn(const EntryReport& entry,
                                                      const std::wstring& path,
                                                      const platform::UniqueFile& folder,
                                                      const platform::ListedEntry& listed,
                                                      platform::UniqueFile& held) {
        static_cast<void>(folder);
        static_cast<void>(listed);
        held.Reset();
        return Dispose(entry, path);
    }
    // Whether DisposeFolderIn wants the subfolder held for its removal.
    virtual bool HoldsFoldersForRemoval() const { return false; }
    // After a Dispose of a subfolder that failed: where inside it the step
    // that failed was (see EntryReport::stoppedAt); empty when unknown.
    virtual std::wstring StoppedAt() const { return {}; }
    // What an entry this disposal returned Disposed for became, in a word
    // the layers that report it know ("moved"); the walk only carries it.
    virtual std::string Label() const { return {}; }
};

// Not a system error, for a disposal other than the default: the entry
// changed while the disposal was handling it (something appeared in it or
// was written to it meanwhile). What changed stays where it is, and the
// entry counts as changed meanwhile. Bit 29 marks an application's own code.
inline constexpr platform::ErrorCode kErrorChangedWhileDisposed = 0x20000000 | 1;

// Deletes: a file (a read-only one with that attribute lifted for the
// deletion only), a subfolder with all it holds, a folder link as a link.
// What stays keeps its attributes.
class DeleteDisposal : public Disposal {
  public:
    platform::Result<Outcome> Dispose(const EntryReport& entry, const std::wstring& path) override;
    // Deletes the very file that was judged, through its handle.
    platform::Result<Outcome> DisposeOpened(const EntryReport& entry, const std::wstring& path,
                                            const platform::UniqueFile& folder,
                                            platform::UniqueFile& file,
                                            const platform::FileState& state) override;
    // Removes the subfolder through the hold on the folder that listed it:
    // its path is not resolved again.
    platform::Result<Outcome> DisposeFolderIn(const EntryReport& entry, const std::wstring& path,
                                              const platform::UniqueFile& folder,
                                              const platform::ListedEntry& listed,
                                              platform::UniqueFile& held) override;
    bool HoldsFoldersForRemoval() const override { return true; }
    std::wstring StoppedAt() const override { return stoppedAt_; }

  private:
    std::wstring stoppedAt_;
};

// Both walks, without the question or the summary: the engine of the window's
// command and of the console's preview and run. dataFolder is the data
// folder's path. In Preview nothing on disk is changed; the counts are those
// a run would reach if every removal succeeded.
//
// The second walk runs only in a BACKUP that is a real folder, as it is
// before the first walk (a file or link named BACKUP may go in that walk) and
// again when the walk enters it; it is held while walked, so that it cannot
// be swapped for a link meanwhile.
//
// In the data folder's walk, the account register is always kept, whatever
// the case of its name: the file that was loaded (loadedRegister, its
// identity when the caller has it) and the file that the data folder's
// "ORVW.AVS" names when the run starts. Only names that the file system
// takes for "ORVW.AVS" are looked at; one whose file cannot be told is kept.
//
// disposal: what a Delete run does with each entry that goes (null: delete).
// A moved entry counts as deleted, one that could not be moved as left.
//
// needed: the folders that Orvanta and the program need (see NeededFolder),
// placed by identity when the run starts.
//
// confirmed: in a Delete run, the entries that a preview the user confirmed
// listed as going (by EntryPath), with what it saw of each; an entry that
// goes now but is not among them stays (Reason::NotConfirmed), and so does
// one that is not what the preview saw (Reason::ChangedAfterPreview). Null:
// no such limit.
//
// In a Delete run each file that goes is opened through the folder that
// holds it and judged again through that handle before it is deleted
// through it: a file written to since its size was looked up stays
// (Reason::ChangedMeanwhile), one that is gone by then was not deleted by
// the run (Outcome::Gone).
RunCounts WalkDataFolder(const std::wstring& dataFolder, const AccountIndex& accounts, RunMode mode,
                         RunObserver* observer,
                         const std::optional<platform::FileIdentity>& loadedRegister = {},
                         Disposal* disposal = nullptr, const std::vector<NeededFolder>& needed = {},
                         const ConfirmedEntries* confirmed = nullptr);
// The same through the data folder held for the run: it is not opened again,
// and BACKUP is reached through its hold.
RunCounts WalkDataFolder(const HeldFolder& data, const AccountIndex& accounts, RunMode mode,
                         RunObserver* observer,
                         const std::optional<platform::FileIdentity>& loadedRegister,
                         Disposal* disposal, const std::vector<NeededFolder>& needed,
                         const ConfirmedEntries* confirmed);

}  // namespace cleaning
