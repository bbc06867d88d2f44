// Environment, the simple beep and the shell launch.
#pragma once

#include <string>
#include <vector>

#include "platform/result.h"

namespace platform {

// The whole value of an environment variable; empty text when it is unset.
std::wstring ReadEnvironmentVariable(const wchar_t* name);

// The shell's known folders, each the FOLDERID of its name.
enum class KnownFolder {
    Windows,                // FOLDERID_Windows
    ProgramFiles,           // FOLDERID_ProgramFiles (the 32-bit one, for a 32-bit process)
    ProgramFilesX86,        // FOLDERID_ProgramFilesX86
    Profile,                // FOLDERID_Profile
    Desktop,                // FOLDERID_Desktop
    Documents,              // FOLDERID_Documents
    Downloads,              // FOLDERID_Downloads
    Pictures,               // FOLDERID_Pictures
    Music,                  // FOLDERID_Music
    Videos,                 // FOLDERID_Videos
    UserProfiles,           // FOLDERID_UserProfiles (C:\Users)
    Public,                 // FOLDERID_Public
    RoamingAppData,         // FOLDERID_RoamingAppData (AppData\Roaming)
    LocalAppData,           // FOLDERID_LocalAppData (AppData\Local)
    LocalAppDataLow,        // FOLDERID_LocalAppDataLow (AppData\LocalLow)
    ProgramData,            // FOLDERID_ProgramData
    ProgramFilesCommon,     // FOLDERID_ProgramFilesCommon (the 32-bit one, for a 32-bit process)
    ProgramFilesCommonX86,  // FOLDERID_ProgramFilesCommonX86
};
// The folder's path as the shell gives it, without creating it; empty when
// the system knows no such folder.
std::wstring KnownFolderPath(KnownFolder folder);

// The shell's path, then any kMoreKnownFoldersVariable adds (it only adds),
// so tests of the programs stand folders of their own beside the real ones:
// "Name=path" items apart by "|" ("UserProfiles=C:\T\Users|Public=C:\T\P").
std::vector<std::wstring> KnownFolderPaths(KnownFolder folder);
inline constexpr wchar_t kMoreKnownFoldersVariable[] = L"ORVCLEAN_MORE_KNOWN_FOLDERS";

// Lets the thread sleep for about that many milliseconds.
void Pause(unsigned long milliseconds);

// The simple system beep (MessageBeep with 0xFFFFFFFF).
void SimpleBeep();

// Asks the shell to start a program as administrator ("runas"), without
// waiting; succeeds when the shell accepted.
Status LaunchElevated(const std::wstring& program, const std::wstring& parameters);

// Opens a file in Notepad as administrator, Notepad by its full path: a bare
// name is searched first in the current directory, the writable data folder.
Status OpenInNotepadElevated(const std::wstring& file);

// COM initialised on this thread (single-threaded apartment) for as long as
// it lives, as the open-file dialog and the shell launch expect.
class ComApartment {
  public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool initialised_ = false;
};

}  // namespace platform
