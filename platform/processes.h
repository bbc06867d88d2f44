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

// The processes, other than this one, whose program file lies in folder or
// below it, decided by identity (see ContainingFolder), not by how the paths
// are spelled. A process whose program file cannot be asked for (one of the
// system's own) is passed over. ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
// when the folder does not exist; another failure when it could not be
// told.
Result<std::vector<RunningProgram>> ProgramsRunningFrom(const std::wstring& folder);

}  // namespace platform
