// One run of ORVCleanC, from its arguments to its exit status: start-up, the
// question before a clean, the walks and the report. Kept apart from the
// process entry so that tests can run it in their own process, with a fault
// injected at the platform seam.
#pragma once

#include <string>
#include <vector>

namespace console {

// The exit statuses, as --help lists them: each means one thing, so that
// a script can act on it.
inline constexpr int kStatusDone = 0;
inline constexpr int kStatusNotAllDone = 1;  // something that should go stayed, or was not read
inline constexpr int kStatusWrongCommandLine = 2;  // the arguments are not understood
inline constexpr int kStatusAnsweredNo = 3;
// Refused before anything was done: Orvanta runs, another cleaning or
// restore of the folder runs, the folder is refused, nothing can answer the
// question.
inline constexpr int kStatusRefused = 4;
// What the run works on is not there or cannot be read: Orvanta 8, its data
// folder or account register, the folder to restore from, the logs.
inline constexpr int kStatusNotFound = 5;

int Run(const std::vector<std::wstring>& arguments);

}  // namespace console
