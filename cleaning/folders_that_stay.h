// The folders that stay, made once when a program starts and asked three
// questions: may a folder be a data folder (a cleaning deletes everything in
// it that Orvanta's rules do not keep, so one of these would take Orvanta's
// settings, the logs, the set-aside entries, Windows or the user's own files
// with it); which folders does a walk keep wherever a setting puts them; and
// may a folder take set-aside entries, or be restored from (a restore empties
// and removes it). Decided by identity, so that no spelling of the path
// (another case, a link, a second drive letter) leads round it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/folder_lineage.h"
#include "platform/result.h"

namespace cleaning {

enum class Protection {
    None,
    LocationFolder,  // Orvanta's folder of location files (TOLMERA\ORVANTA)
    LogFolder,       // the folder of the cleaning logs
    SetAsideFolder,  // the folder a cleaning moves entries into, or an earlier set-aside folder
    DriveRoot,       // the root folder of a drive or share
    WindowsFolder,   // the Windows folder, or a folder in it
    ProgramFiles,    // a Program Files folder itself
    Profile,         // the user's profile folder itself
    KnownFolder,     // Desktop, Documents, Downloads, Pictures, Music or Videos itself
    UserProfiles,    // the folder of the users' profiles (C:\Users) itself
    InUserProfiles,  // a folder directly in it: another user's profile, Default, ...
    Public,          // the users' shared folder (C:\Users\Public) itself
    AppData,         // the profile's AppData, or its Local, LocalLow or Roaming, itself
    ProgramData,     // the programs' shared data (C:\ProgramData) itself
    CommonFiles,     // a Common Files folder of Program Files itself
    Unknown,         // the data folder could not be opened to tell (error says why)
};

struct ProtectedFolder {
    std::wstring path;  // a full path
    Protection kind = Protection::None;
    // A folder anywhere inside it is refused too, not only the folder itself.
    bool withInside = false;
};

enum class Reason;  // cleaning_run.h; a needed folder's is ProgramFolder .. SetAsideFolder

// A folder that Orvanta or this program needs. When a setting puts one in the
// data folder or in BACKUP, the walks never remove it, nor a folder that
// holds it, nor anything in it; whatever road its path takes there (another
// case, a link, a second drive letter) is followed by file identity.
struct NeededFolder {
    std::wstring path;
    Reason reason;
};

// The folders of the system and the user (see Protection) and the program's
// own that are never a data folder. Each is refused as exactly itself (but
// the Windows folder, with all inside it), so that a data folder below one
// stays possible: Orvanta may keep its data there.
std::vector<ProtectedFolder> FoldersNeverCleaned(const std::wstring& locationFolder,
                                                 const std::wstring& logFolder);

struct DataFolderRefusal {
    Protection kind = Protection::None;  // None: the folder may be used
    std::wstring folder;                 // the protected folder it is or lies in
    platform::ErrorCode error = 0;       // with Unknown
    explicit operator bool() const { return kind != Protection::None; }
};

class FoldersThatStay {
  public:
    // None: only the drive roots are refused.
    FoldersThatStay() = default;
    explicit FoldersThatStay(std::vector<ProtectedFolder> neverCleaned,
                             std::vector<NeededFolder> needed = {});

    // What both programs start from: FoldersNeverCleaned, and as needed
    // folders Orvanta's program folder as Program.txt names it, Orvanta's
    // location folder and the log folder.
    static FoldersThatStay OfThisSystem(const std::wstring& programFolder,
                                        const std::wstring& locationFolder,
                                        const std::wstring& logFolder);

    // The folder a cleaning is to set entries aside in (--move-to): never
    // its data folder.
    void AddMoveToFolder(const std::wstring& folder);
    // An earlier set-aside folder that the data folder is or lies in: a
    // cleaning there would delete what a restore puts back.
    void AddSetAsideHolding(const std::wstring& folder);
    // The set-aside folder this run made: the walks never remove it.
    void AddSetAsideFolder(const std::wstring& folder);

    // Whether dataFolder (a full path) is refused as a data folder, and why.
    // A drive root is always refused; each protected folder when the data
    // folder is that very folder (or, withInside, lies in it). A protected
    // folder that does not exist is no refusal, nor is a data folder that
    // does not exist (nothing there is cleaned); one that exists but cannot
    // be opened is refused (Unknown), and so is an empty path. The first
    // refusal found is given.
    DataFolderRefusal RefusedAsDataFolder(const std::wstring& dataFolder) const;
    // The same with the lineage taken from the hold on the folder: its path
    // is not resolved again.
    DataFolderRefusal RefusedAsDataFolder(const std::wstring& dataFolder,
                                          const platform::FolderLineage& lineage) const;

    // Whether folder (a full path) is refused as a folder to set entries
    // aside in, or as a set-aside folder to restore from: the same folders
    // as for a data folder, each as exactly itself (but the Windows folder,
    // with all in it), apart from the set-aside folders themselves. A folder
    // that does not exist yet is refused where it would be made inside the
    // Windows folder. What cannot be looked at is no refusal here: the
    // set-aside folder's own checks tell it.
    DataFolderRefusal RefusedAsSetAsideFolder(const std::wstring& folder) const;

    // The folders the walks keep wherever they lie.
    const std::vector<NeededFolder>& Needed() const { return needed_; }
    // Orvanta's program folder among them; empty when none is named.
    std::wstring ProgramFolder() const;
    const std::vector<ProtectedFolder>& NeverCleaned() const { return neverCleaned_; }

  private:
    std::vector<ProtectedFolder> neverCleaned_;
    std::vector<NeededFolder> needed_;
};

}  // namespace cleaning
