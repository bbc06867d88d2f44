// Which programs run now from a given folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/result.h"

namespace platform {

// A running process and the program file it was started from.
struct RunningProgram {
    DWORD processId = 0;
    std::wstring path;  // its program file, as the system names it
};

// The other processes whose program file lies in folder, by identity, not
// spelling; one whose file cannot be asked for (the system's) is passed
// over. Not found when the folder does not exist.
Result<std::vector<RunningProgram>> ProgramsRunningFrom(const std::wstring& folder);

}  // namespace platform
