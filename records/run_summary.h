// The window's summary box of a run. OS-free.
#pragma once

#include <string>

#include "cleaning/run_counts.h"
#include "platform/result.h"

namespace records {

// The hindrance in a few words: "används av ett annat program".
std::wstring HindranceText(cleaning::Hindrance why, platform::ErrorCode error = 0);

// The two counts, as every run has shown them; then, when something stayed
// that should have gone or a walk was not completed, which entries and why
// (the first kEntriesNamed, then how many more), and what to do.
std::wstring SummaryText(const cleaning::RunCounts& counts);

struct LogPlace {
    bool written = false;
    std::wstring path = {};    // the log, once written
    std::wstring whyNot = {};  // why it was not written, in words
    // The log folder lies in the data folder: a setting to mend, told even
    // when everything went.
    bool inDataFolder = false;
};

// Where the log is (or why none was written) when something stayed; nothing
// when everything went, so the summary keeps its usual three lines.
std::wstring LogText(const cleaning::RunCounts& counts, const LogPlace& log);

}  // namespace records
