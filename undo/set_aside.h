// Setting aside instead of deleting: each entry that a cleaning would delete
// (a file, a whole subfolder or a folder link of the data folder or of its
// BACKUP subfolder) is moved into a new dated folder inside a folder the user
// chose, at the same place under "Datamapp\" or "BACKUP\", with its
// attributes; a manifest there says where each came from. A restore puts
// the entries back, into the data folder the manifest names and nowhere else.
//
// On one volume a move is a rename. Across volumes it is a copy, made under
// a name of its own ("Ofullständig kopia") and renamed to its place only
// once it is complete and on the disk, so nothing at a place is ever a
// partial copy, even after a run that was stopped halfway. Only then is the
// original deleted, and only what was copied: each file only while it is as
// it was before its copy. Whatever appeared in a folder meanwhile, or was
// written to after its copy, stays where it is with its folders. When the
// copy fails, what was copied is removed again; when a deletion fails, what
// was deleted is put back from the copy. Links are moved as links and never
// followed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "platform/opened_files.h"
#include "platform/result.h"
#include "records/dated_names.h"
#include "undo/set_aside_manifest.h"

namespace undo {

// Set-aside folders are named "Rensning_YYYY-MM-DD_hh-mm-ss" (local time),
// with "_02" to "_99" for further cleanings in the same second.
inline constexpr wchar_t kSetAsidePrefix[] = L"Rensning";

// The label (cleaning::Disposal::Label) of an entry set aside instead of
// being deleted.
inline constexpr char kMovedLabel[] = "moved";

// Not a system error: an entry that changed while it was being moved to
// another volume (a file written to after its copy was begun, or a folder
// in which something appeared or was written to). What changed stays where
// it is; to the cleaning it is an entry that changed while it was disposed of.
inline constexpr platform::ErrorCode kErrorChangedWhileMoved = cleaning::kErrorChangedWhileDisposed;

enum class PlaceRefusal {
    None,
    NoFolderGiven,
    // The folder is the data folder or lies in it, however it is spelled or
    // reached: the cleaning would meet it, and the next one would remove it.
    InsideDataFolder,
    DataFolderNotFound,
    // Whether it lies in the data folder could not be told (error says why):
    // the folder or a parent of it could not be looked at, or a folder of
    // the data folder could not be read.
    CannotTell,
    // One of the folders that stay (protection says which): the Windows
    // folder, Orvanta's location folder, the user's profile, ...
    NeverSetAside,
};

// Why entries cannot be set aside in a folder: the folder was refused, or
// (refusal None) the dated folder could not be made there.
struct SetAsideFailure {
    PlaceRefusal refusal = PlaceRefusal::None;
    // With DataFolderNotFound, CannotTell and a folder not made: the
    // system's error code.
    platform::ErrorCode error = 0;
    cleaning::DataFolderRefusal protection = {};  // with NeverSetAside
};

// Whether folder may take set-aside entries of the data folder: not one of
// folders (RefusedAsSetAsideFolder), nor in the data folder. Changes nothing.
platform::Result<void, SetAsideFailure> CheckSetAsideFolder(
    const std::wstring& dataFolder, const std::wstring& folder,
    const cleaning::FoldersThatStay& folders);

enum class MoveOutcome {
    Moved,  // whole at its new place and gone from the old one
    // Not moved: the entry is as it was (error says why). Among the reasons:
    // a link to be moved to another volume (ERROR_NOT_SAME_DEVICE), a link
    // that the system would move only by moving what it leads to
    // (ERROR_NOT_SUPPORTED; Wine does so), and a file written to while it
    // was being copied (kErrorChangedWhileMoved).
    LeftInPlace,
    // Part of it is at the new place and part still at the old one. Across
    // volumes: a folder in which something appeared or was written to while
    // it was being copied; what was copied moved, the rest stayed with its
    // folders (kErrorChangedWhileMoved). Or the original could be deleted
    // only in part and what was deleted could not be put back: all of it is
    // at the new place, and part of it still at the old one too (error: why
    // the deletion failed). Also a link whose target the system moved and
    // that could not be moved back.
    Split,
};

struct MoveResult {
    MoveOutcome outcome = MoveOutcome::LeftInPlace;
    platform::ErrorCode error = 0;  // with LeftInPlace and Split: the system's error code
    bool copied = false;            // the volumes differ: a copy was made (or tried)
    EntryKind kind = EntryKind::File;
};

class SetAsideFolder;

// The dated folder that StartSetAside would make in folder now; changes
// nothing.
std::wstring PlannedSetAsidePath(const std::wstring& folder, const records::LocalTime& when);

// Checks folder (CheckSetAsideFolder), makes it as needed, and makes in it
// a new folder named by when with its two places and an empty manifest.
// When that fails, nothing it made is left.
platform::Result<std::unique_ptr<SetAsideFolder>, SetAsideFailure> StartSetAside(
    const std::wstring& dataFolder, const std::wstring& folder, const records::LocalTime& when,
    const cleaning::FoldersThatStay& folders);

// One cleaning's set-aside folder, from its making to its manifest.
class SetAsideFolder {
  public:
    // Writes the manifest unless Finish did.
    ~SetAsideFolder();
    SetAsideFolder(const SetAsideFolder&) = delete;
    SetAsideFolder& operator=(const SetAsideFolder&) = delete;

    // The new dated folder (plain full path).
    const std::wstring& Path() const { return path_; }
    const Manifest& Contents() const { return manifest_; }

    // Moves the entry name (exactly as the walk listed it) of the data folder
    // or of its BACKUP subfolder (walk says which) to its place here. bytes and reason are
    // recorded as given.
    MoveResult SetAside(cleaning::Walk walk, const std::wstring& name, std::int64_t bytes,
                        const std::wstring& reason);
    // The same for a file the cleaning holds open (platform::OpenFileToDelete)
    // and judged as judged says: it is moved through that handle, so what is
    // moved is what was judged (see moves::MoveOpenedFile); one changed
    // since, or no longer under its name, stays.
    // folder: the folder held open through which the file was opened.
    MoveResult SetAsideOpened(cleaning::Walk walk, const std::wstring& name, std::int64_t bytes,
                              const std::wstring& reason, const platform::UniqueFile& folder,
                              platform::UniqueFile& file, const platform::FileState& judged);

    // Writes the manifest, or, when nothing was set aside, removes the dated
    // folder again, and every folder that the start made for it; again after
    // further moves. A failure when the manifest could not be written: the
    // entries are still restorable, since their places name their origin.
    platform::Status Finish();

  private:
    // Where the entry name of the walk comes from and where it goes here, as
    // SetAside checks them; LeftInPlace when it cannot be set aside.
    struct Route {
        std::wstring from;   // plain full path
        std::wstring place;  // relative to this folder
    };
    platform::Result<Route> RouteOf(cleaning::Walk walk, const std::wstring& name) const;
    void Record(const Route& route, const MoveResult& result, std::int64_t bytes,
                const std::wstring& reason);

    friend platform::Result<std::unique_ptr<SetAsideFolder>, SetAsideFailure> StartSetAside(
        const std::wstring&, const std::wstring&, const records::LocalTime&,
        const cleaning::FoldersThatStay&);
    SetAsideFolder(std::wstring path, Manifest manifest, std::vector<std::wstring> madeParents);

    std::wstring path_;
    Manifest manifest_;
    // The chosen folder and its parents that the start made (literal paths,
    // outermost first).
    std::vector<std::wstring> madeParents_;
    // For each origin (the data folder, BACKUP): whether a move from there
    // was refused a rename for the volume, so that the moves after it copy.
    bool acrossVolumes_[2] = {false, false};
    bool finished_ = false;
};

enum class RestoreOutcome {
    Restored,
    AlreadyThere,  // something is at the old place again: both stay, this one here
    // A folder of which part stayed at its old place when it was moved (see
    // ManifestEntry::partial), or that a stopped run left half moved: what
    // was missing there went back, and what was there already stays here too.
    PartlyRestored,
    NotFound,  // the manifest names it, but it is not in the set-aside folder
    // Not in the set-aside folder, while its old place holds an entry of the
    // kind and size the manifest records: put back already, by a restore
    // that was stopped before it rewrote the manifest, or by hand.
    AlreadyBack,
    // Its place here (Datamapp or BACKUP) is no real folder (see
    // RefusedPlace): nothing is taken from it, and the entry stays listed.
    PlaceRefused,
    // Its old place does not lie in the data folder (a manifest edited by
    // hand, or a BACKUP that now leads elsewhere): nothing is written there,
    // and the entry stays here.
    Refused,
    Failed,  // left in the set-aside folder (error says why)
    Split,   // as MoveOutcome::Split, in the other direction
};

struct RestoredEntry {
    ManifestEntry entry;
    RestoreOutcome outcome = RestoreOutcome::Failed;
    platform::ErrorCode error = 0;
};

// Why a restore did not begin; nothing was done then.
enum class RestoreRefusal {
    ManifestUnreadable,  // no manifest, or one that cannot be read (error says why)
    DataFolderMissing,   // the data folder the manifest names is not there (error says why)
    NoRegister,          // the data folder holds no account register ("ORVW.AVS", in any case)
    NotConfirmed,        // the caller's question was not answered yes
    // A cleaning of the data folder is under way; or, with error, whether a
    // cleaning or a restore is could not be told.
    CleaningRunning,
    RestoreRunning,  // another restore into the data folder is under way
    // The folder given is one of the folders that stay (protection says
    // which): never a set-aside folder, whatever manifest it holds.
    NeverSetAside,
};

struct RestoreNotBegun {
    RestoreRefusal refusal = RestoreRefusal::ManifestUnreadable;
    platform::ErrorCode error = 0;
    std::wstring dataFolder;  // as the manifest names it; empty when none was read
    cleaning::DataFolderRefusal protection = {};  // with NeverSetAside
};

// A place of the set-aside folder (Datamapp or BACKUP) that is no real
// folder: a link there leads out of the set-aside folder, and what lies where
// it leads is not the cleaning's to put back. Nothing is taken from it.
struct RefusedPlace {
    enum class Why { Link, NotAFolder, Unreadable };
    std::wstring path;  // plain full path
    Why why = Why::Unreadable;
    platform::ErrorCode error = 0;  // with Unreadable: the system's error code
};

// The manifest of the set-aside folder could not be rewritten during the
// restore: where it lies and why. The restore went on without it; the
// manifest there is the one before, which still lists every entry that
// stayed (and some that went back, which the next restore finds back).
struct ManifestNotWritten {
    std::wstring path;  // plain full path
    platform::ErrorCode error = 0;
};

// What a restore that began did.
struct RestoreReport {
    std::wstring dataFolder;
    std::vector<RestoredEntry> entries;
    std::vector<RefusedPlace> refusedPlaces;
    std::optional<ManifestNotWritten> manifestNotWritten;
    // Copies that a run stopped before they were complete (full paths): their
    // originals had not been touched yet. None goes back; they stay.
    std::vector<std::wstring> incompleteCopies;
    // Copies that a restore stopped before they were complete left in the
    // data folder (full paths), as its manifest names them: what they were
    // copied from was still in the set-aside folder. They stay.
    std::vector<std::wstring> stoppedRestoreCopies;
    bool folderRemoved = false;  // all went back, and the emptied folder is gone
};

// Asked once the manifest is read and the data folder (named here) found
// fit, before anything is done; false stops the restore
// (RestoreRefusal::NotConfirmed).
using RestoreConfirmation = std::function<bool(const std::wstring& dataFolder)>;

// Puts every entry of a set-aside folder back at its old place in the data
// folder its manifest names, and only while that folder holds the account
// register. Every old place must lie in that folder, decided by file
// identity (links and drive letters resolved), and must be the place the
// entry's place here names; an entry whose old place does not is refused.
// Never writes over an entry that exists there again, except to put back
// into a folder moved only in part what is missing in it. What stays behind
// is listed in a rewritten manifest. Entries found in the places but missing
// from the manifest (a cleaning that ended before writing it) go back too: a
// place names its origin. A restore that does not begin does nothing and
// says why. A set-aside folder that is one of folders
// (RefusedAsSetAsideFolder) is never restored from.
platform::Result<RestoreReport, RestoreNotBegun> RestoreSetAside(
    const std::wstring& setAsideFolder, const cleaning::FoldersThatStay& folders,
    const RestoreConfirmation& confirm = {});

// The manifest of the set-aside folder at folder, read whole; a failure when
// there is none, it cannot be read or it is no manifest.
platform::Result<Manifest> ReadSetAsideManifest(const std::wstring& folder);

// A set-aside folder found in a folder (the one --move-to was given): one
// with a manifest, or one named as a cleaning names them.
struct FoundSetAside {
    std::wstring path;
    std::wstring when;  // "YYYY-MM-DD hh:mm:ss"
    std::optional<Manifest> manifest;
    platform::ErrorCode error = 0;  // why the manifest could not be read
};

// The set-aside folders directly in folder, newest first. A link there is
// not followed, not even to look.
std::vector<FoundSetAside> SetAsidesIn(const std::wstring& folder);

// The kinds of the entries the set-aside folder at folder holds to put
// back, as its manifest lists them. An entry whose place there is empty has
// nothing to put back ("missing" after the restore) and is left out, as is
// one in a place that is no real folder, which the restore refuses.
std::vector<EntryKind> KindsToPutBack(const std::wstring& folder);

// The set-aside folder (one with a manifest) that folder (a full path) is or
// lies in, at any depth; empty when there is none. Never a data folder: a
// cleaning there would delete what a restore puts back.
std::wstring SetAsideFolderHolding(const std::wstring& folder);

}  // namespace undo
