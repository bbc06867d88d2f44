// The folders that are never cleaned as a data folder, whatever Data.txt or
// --data-folder names: a cleaning deletes everything in its data folder that
// Orvanta's rules do not keep, so a data folder that is one of these would
// take Orvanta's settings, the logs, the set-aside entries, Windows or the
// user's own files with it. Decided by identity, so that no spelling of the
// path (another case, a link, a second drive letter) leads round it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "cleaning/refusal.h"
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
    Unknown,         // the data folder could not be opened to tell (error says why)
};

struct ProtectedFolder {
    std::wstring path;  // a full path
    Protection kind = Protection::None;
    // A folder anywhere inside it is refused too, not only the folder itself.
    bool withInside = false;
};

// The folders of the system and the user that are never a data folder: the
// Windows folder (with all inside it), both Program Files folders (also the
// 64-bit one from a 32-bit process, %ProgramW6432%), the profile folder and
// its known folders Desktop, Documents, Downloads, Pictures, Music and Videos
// (FOLDERID_Windows, FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86,
// FOLDERID_Profile, FOLDERID_Desktop, FOLDERID_Documents, FOLDERID_Downloads,
// FOLDERID_Pictures, FOLDERID_Music, FOLDERID_Videos), and the program's own:
// Orvanta's location folder and the log folder. A set-aside folder is added
// by the run that moves entries there.
std::vector<ProtectedFolder> FoldersNeverCleaned(const std::wstring& locationFolder,
                                                 const std::wstring& logFolder);

struct DataFolderRefusal {
    Protection kind = Protection::None;  // None: the folder may be cleaned
    std::wstring folder;                 // the protected folder it is or lies in
    platform::ErrorCode error = 0;       // with Unknown
    explicit operator bool() const { return kind != Protection::None; }
};

// Whether dataFolder (a full path) is refused as a data folder, and why. A
// drive root is always refused; each of protectedFolders when the data
// folder is that very folder (or, withInside, lies in it). A protected
// folder that does not exist is no refusal, nor is a data folder that does
// not exist (nothing there is cleaned); one that exists but cannot be opened
// is refused (Unknown), and so is an empty path. The first refusal found is
// given.
DataFolderRefusal RefusedAsDataFolder(const std::wstring& dataFolder,
                                      const std::vector<ProtectedFolder>& protectedFolders);

// The sentence both programs show for a refusal, at start-up and at Yes.
std::wstring DataFolderRefusalText(const std::wstring& dataFolder,
                                   const DataFolderRefusal& refusal);

// The same judgement as the cleaning's other checks give theirs: passed, or
// the refusal with its sentence.
platform::Result<void, Refusal> AcceptedAsDataFolder(
    const std::wstring& dataFolder, const std::vector<ProtectedFolder>& protectedFolders);

}  // namespace cleaning
