// What a cleaning run counted: what went, and what stayed that should have
// gone, with why. Values only; records/run_summary.h puts them in words. No
// windows.h here: the summary's texts build and are tested natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"

namespace cleaning {

// Why an entry that should have gone is still there, in the words of the
// person who started the cleaning rather than the system's.
enum class Hindrance {
    InUse,             // another program holds it open
    ReadOnlyFolder,    // refused, and the folder (or the one holding it) is read-only
    AccessDenied,      // refused for another reason: rights, a deletion already pending
    WriteProtected,    // the drive is write-protected
    DriveNotReady,     // the drive is not ready
    UnusableName,      // a name no Windows path can express, never acted on
    PathTooLong,       // a path longer than the system takes
    SizeUnreadable,    // its size could not be looked up, so it was not judged
    ChangedMeanwhile,  // set aside: it appeared or changed while it was moved
    Other,             // any other system error (LeftEntry::error says which)
};

// One entry that stayed although the rules do not keep it.
struct LeftEntry {
    std::wstring path;  // relative to the data folder, a folder with its closing backslash
    Hindrance why = Hindrance::Other;
    platform::ErrorCode error = 0;  // the system's error code behind why
    // For a subfolder: the entry inside it whose step failed, relative to
    // the data folder; empty when it was the subfolder itself.
    std::wstring blocker = {};

    bool operator==(const LeftEntry&) const = default;
};

// How many entries the summary names of those that stayed.
inline constexpr std::size_t kEntriesNamed = 5;

struct RunCounts {
    std::int32_t FilesDeleted = 0;
    std::int32_t FoldersDeleted = 0;
    // What the run could not finish. EntriesLeft counts the entries that
    // stayed although the rules do not keep them (see LeftBehind);
    // FirstLeft names the first kEntriesNamed of them, each with why.
    // WalkIncomplete: a walk could not go through the whole of its folder,
    // or not begin (see WalkStatus).
    std::int32_t EntriesLeft = 0;
    std::vector<LeftEntry> FirstLeft = {};
    bool WalkIncomplete = false;
};

}  // namespace cleaning
