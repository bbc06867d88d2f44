// Setting aside instead of deleting: each entry a cleaning would delete is
// moved into a new dated folder in a folder the user chose, at the same place
// under "Datamapp\" or "BACKUP\", with a manifest saying where each came
// from; a restore puts them back into the data folder the manifest names.
//
// On one volume a move is a rename. Across volumes it is a copy under a name
// of its own ("Ofullständig kopia"), renamed to its place only once complete
// and on the disk, so no place ever holds a partial copy; then only what was
// copied, and is still as it was, is deleted. A failed copy is removed, a
// failed deletion put back from the copy. Links move as links, never followed.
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

// Set-aside folders are "Rensning_YYYY-MM-DD_hh-mm-ss", local time (records::DatedName).
inline constexpr wchar_t kSetAsidePrefix[] = L"Rensning";

// cleaning::Disposal::Label of an entry set aside.
inline constexpr char kMovedLabel[] = "moved";

// Not a system error: an entry changed while it was copied to another
// volume; what changed stays where it is.
inline constexpr platform::ErrorCode kErrorChangedWhileMoved = cleaning::kErrorChangedWhileDisposed;

enum class PlaceRefusal {
    None,
    NoFolderGiven,
    // The data folder or in it, however spelled or reached: the next
    // cleaning would remove it.
    InsideDataFolder,
    DataFolderNotFound,
    CannotTell,     // whether it lies in the data folder could not be told (error says why)
    NeverSetAside,  // one of the folders that stay (protection says which)
};

// The folder was refused, or (refusal None) the dated folder could not be made.
struct SetAsideFailure {
    PlaceRefusal refusal = PlaceRefusal::None;
    platform::ErrorCode error = 0;                // with DataFolderNotFound, CannotTell and None
    cleaning::DataFolderRefusal protection = {};  // with NeverSetAside
};

// Whether folder may take the data folder's entries: not one of folders,
// nor in the data folder. Changes nothing.
platform::Result<void, SetAsideFailure> CheckSetAsideFolder(
    const std::wstring& dataFolder, const std::wstring& folder,
    const cleaning::FoldersThatStay& folders);

enum class MoveOutcome {
    Moved,  // whole at its new place and gone from the old one
    // Not moved: the entry is as it was (error says why), e.g. a link to
    // another volume (ERROR_NOT_SAME_DEVICE), a link the system would move
    // only with its target (ERROR_NOT_SUPPORTED; Wine does so), a file
    // written to during its copy (kErrorChangedWhileMoved).
    LeftInPlace,
    // Part at the new place, part still at the old: a folder that changed
    // during its copy (kErrorChangedWhileMoved), an original deleted only in
    // part and not put back, or a link whose target moved and could not be
    // moved back.
    Split,
};

struct MoveResult {
    MoveOutcome outcome = MoveOutcome::LeftInPlace;
    platform::ErrorCode error = 0;  // with LeftInPlace and Split: the system's error code
    bool copied = false;            // the volumes differ: a copy was made (or tried)
    EntryKind kind = EntryKind::File;
};

class SetAsideFolder;

// The dated folder StartSetAside would make in folder now; changes nothing.
std::wstring PlannedSetAsidePath(const std::wstring& folder, const records::LocalTime& when);

// Checks folder, makes it as needed, and makes in it the dated folder with
// its two places and an empty manifest; on failure nothing made is left.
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

    // Moves the entry name (as the walk listed it) of walk's folder to its
    // place here; bytes and reason are recorded as given.
    MoveResult SetAside(cleaning::Walk walk, const std::wstring& name, std::int64_t bytes,
                        const std::wstring& reason);
    // The same for a file the cleaning holds open (opened through folder) and
    // judged: moved through that handle, so what moves is what was judged;
    // one changed since, or no longer under its name, stays.
    MoveResult SetAsideOpened(cleaning::Walk walk, const std::wstring& name, std::int64_t bytes,
                              const std::wstring& reason, const platform::UniqueFile& folder,
                              platform::UniqueFile& file, const platform::FileState& judged);

    // Writes the manifest, or, when nothing was set aside, removes the dated
    // folder and every folder the start made. A manifest not written leaves
    // the entries restorable: their places name their origin.
    platform::Status Finish();

  private:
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
    std::vector<std::wstring> madeParents_;  // made by the start, literal, outermost first
    // Per walk: a rename was refused for the volume, so later moves copy.
    bool acrossVolumes_[2] = {false, false};
    bool finished_ = false;
};

enum class RestoreOutcome {
    Restored,
    AlreadyThere,  // something is at the old place again: both stay, this one here
    // A folder moved only in part, or left half moved by a stopped run: what
    // was missing went back, what was there already stays here too.
    PartlyRestored,
    NotFound,  // the manifest names it, but it is not in the set-aside folder
    // Not here, while its old place holds an entry of the recorded kind and
    // size: put back by a stopped restore, or by hand.
    AlreadyBack,
    PlaceRefused,  // its place here is no real folder (RefusedPlace); it stays listed
    // Its old place is not in the data folder (a manifest edited by hand, a
    // BACKUP that now leads elsewhere); it stays here.
    Refused,
    Failed,  // left in the set-aside folder (error says why)
    Split,   // as MoveOutcome::Split, in the other direction
};

struct RestoredEntry {
    ManifestEntry entry;
    RestoreOutcome outcome = RestoreOutcome::Failed;
    platform::ErrorCode error = 0;
};

// Why a restore did not begin; nothing was done.
enum class RestoreRefusal {
    ManifestUnreadable,  // no manifest, or one that cannot be read (error says why)
    DataFolderMissing,   // the data folder the manifest names is not there (error says why)
    NoRegister,          // the data folder holds no account register ("ORVW.AVS", in any case)
    NotConfirmed,        // the caller's question was not answered yes
    CleaningRunning,     // or, with error, whether one runs could not be told
    RestoreRunning,      // another restore into the data folder is under way
    NeverSetAside,       // one of the folders that stay, whatever manifest it holds
};

struct RestoreNotBegun {
    RestoreRefusal refusal = RestoreRefusal::ManifestUnreadable;
    platform::ErrorCode error = 0;
    std::wstring dataFolder;  // as the manifest names it; empty when none was read
    cleaning::DataFolderRefusal protection = {};  // with NeverSetAside
};

// A place (Datamapp or BACKUP) that is no real folder: a link there leads
// out of the set-aside folder, to what is not ours to put back.
struct RefusedPlace {
    enum class Why { Link, NotAFolder, Unreadable };
    std::wstring path;  // plain full path
    Why why = Why::Unreadable;
    platform::ErrorCode error = 0;  // with Unreadable: the system's error code
};

// The manifest could not be rewritten; the old one still lists every entry
// that stayed (and some that went back, which the next restore finds back).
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
    // Copies a stopped run left incomplete (full paths); their originals
    // were untouched. They stay.
    std::vector<std::wstring> incompleteCopies;
    // Incomplete copies a stopped restore left in the data folder; their
    // sources are still here. They stay.
    std::vector<std::wstring> stoppedRestoreCopies;
    bool folderRemoved = false;  // all went back, and the emptied folder is gone
};

// Asked once the manifest is read and the data folder found fit, before
// anything is done; false stops the restore (NotConfirmed).
using RestoreConfirmation = std::function<bool(const std::wstring& dataFolder)>;

// Puts every entry back at its old place in the data folder the manifest
// names, only while that folder holds the account register. Each old place
// must lie in that folder by file identity and be the one its place here
// names, or the entry is refused. Never writes over an entry that exists
// again, except to fill in a folder moved in part. What stays is listed in a
// rewritten manifest. Entries in the places but not in the manifest (a
// cleaning stopped before writing it) go back too. One of folders is never
// restored from.
platform::Result<RestoreReport, RestoreNotBegun> RestoreSetAside(
    const std::wstring& setAsideFolder, const cleaning::FoldersThatStay& folders,
    const RestoreConfirmation& confirm = {});

// The manifest at folder, read whole; a failure when missing, unreadable or none.
platform::Result<Manifest> ReadSetAsideManifest(const std::wstring& folder);

// A set-aside folder found in a folder: one with a manifest, or a dated name.
struct FoundSetAside {
    std::wstring path;
    std::wstring when;  // "YYYY-MM-DD hh:mm:ss"
    std::optional<Manifest> manifest;
    platform::ErrorCode error = 0;  // why the manifest could not be read
};

// The set-aside folders directly in folder, newest first; links not followed.
std::vector<FoundSetAside> SetAsidesIn(const std::wstring& folder);

// The kinds of the entries at folder that a restore would put back: the
// manifest's, less those whose place is empty or no real folder.
std::vector<EntryKind> KindsToPutBack(const std::wstring& folder);

// The set-aside folder (with a manifest) that folder is or lies in, at any
// depth; empty when none. Never a data folder: a cleaning there would delete
// what a restore puts back.
std::wstring SetAsideFolderHolding(const std::wstring& folder);

}  // namespace undo
