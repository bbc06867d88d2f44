// What a cleaning run counted, and the summary box that tells it: the three
// lines every run ends with, and, when something stayed that should have
// gone, which entries, why, what to do about it and where the log is. No
// windows.h here: the texts build and are tested natively too.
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

// Why a cleaning was refused after the user's yes: the data folder is no
// longer the folder the program started with.
std::wstring DataFolderChangedText(const std::wstring& dataFolder);

// The hindrance in a few words: "används av ett annat program".
std::wstring HindranceText(Hindrance why, platform::ErrorCode error = 0);

// The summary box's text: the two counts, exactly as every run has shown
// them; then, when something stayed that should have gone or a walk could
// not be completed, which entries stayed and why (the first kEntriesNamed,
// then how many more), and what to do about it.
std::wstring SummaryText(const RunCounts& counts);

// What became of the run's log, for the summary.
struct LogPlace {
    bool written = false;
    std::wstring path = {};    // the log, once written
    std::wstring whyNot = {};  // why it was not written, in words
    // Not written since the log folder lies in the data folder: a setting
    // to mend, so it is told even when everything went.
    bool inDataFolder = false;
};

// What the window adds to SummaryText about the log: where it is when the
// run did not finish everything (or that none was written, and why);
// nothing when everything went, so that the summary is the usual three lines.
std::wstring LogText(const RunCounts& counts, const LogPlace& log);

}  // namespace cleaning
