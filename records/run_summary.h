// The summary box that tells what a cleaning run counted: the three lines
// every run ends with, and, when something stayed that should have gone,
// which entries, why, what to do about it and where the log is. No windows.h
// here: the texts build and are tested natively too.
#pragma once

#include <string>

#include "cleaning/run_counts.h"
#include "platform/result.h"

namespace records {

// The hindrance in a few words: "används av ett annat program".
std::wstring HindranceText(cleaning::Hindrance why, platform::ErrorCode error = 0);

// The summary box's text: the two counts, exactly as every run has shown
// them; then, when something stayed that should have gone or a walk could
// not be completed, which entries stayed and why (the first kEntriesNamed,
// then how many more), and what to do about it.
std::wstring SummaryText(const cleaning::RunCounts& counts);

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
std::wstring LogText(const cleaning::RunCounts& counts, const LogPlace& log);

}  // namespace records
