// Environment, the simple beep and the shell launch.
#pragma once

#include <string>

#include "platform/result.h"

namespace platform {

// The whole value of an environment variable; empty text when it is unset.
std::wstring ReadEnvironmentVariable(const wchar_t* name);

// Folders of the system and of the user that a program reaches through the
// shell's known folders, each by the FOLDERID of the same name.
enum class KnownFolder {
    Windows,          // FOLDERID_Windows
    ProgramFiles,     // FOLDERID_ProgramFiles (the 32-bit one, for a 32-bit process)
    ProgramFilesX86,  // FOLDERID_ProgramFilesX86
    Profile,          // FOLDERID_Profile
    Desktop,          // FOLDERID_Desktop
    Documents,        // FOLDERID_Documents
    Downloads,        // FOLDERID_Downloads
    Pictures,         // FOLDERID_Pictures
    Music,            // FOLDERID_Music
    Videos,           // FOLDERID_Videos
};
// The folder's path as the shell gives it, without creating it; empty when
// the system knows no such folder.
std::wstring KnownFolderPath(KnownFolder folder);

// Lets the thread sleep for about that many milliseconds.
void Pause(unsigned long milliseconds);

// The simple system beep (MessageBeep with 0xFFFFFFFF).
void SimpleBeep();

// Asks the shell to start a program with administrator rights ("runas"),
// parameters passed unchanged, shown normally, without an owner window and
// without waiting. Succeeds when the shell accepted the request.
Status LaunchElevated(const std::wstring& program, const std::wstring& parameters);

// Opens a file in Windows' Notepad with administrator rights: Notepad by its
// full path in the system folder, never by its bare name, which the search
// for a program would look for first in the current directory (the data
// folder, which the user can write to).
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
