// Environment, the simple beep and the shell launch.
#pragma once

#include <string>

#include "platform/result.h"

namespace platform {

// The whole value of an environment variable; empty text when it is unset.
std::wstring ReadEnvironmentVariable(const wchar_t* name);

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
