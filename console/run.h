// One run of ORVCleanC, from its arguments to its exit status; apart from
// the process entry so tests can run it in-process with injected faults.
#pragma once

#include <string>
#include <vector>

namespace console {

// The exit statuses --help lists: one meaning each, for scripts.
inline constexpr int kStatusDone = 0;
inline constexpr int kStatusNotAllDone = 1;  // something that should go stayed, or was not read
inline constexpr int kStatusWrongCommandLine = 2;  // the arguments are not understood
inline constexpr int kStatusAnsweredNo = 3;
// Refused before anything was done (Orvanta or another run is running, the
// folder is refused, nothing can answer the question).
inline constexpr int kStatusRefused = 4;
// What the run works on is missing or unreadable.
inline constexpr int kStatusNotFound = 5;

int Run(const std::vector<std::wstring>& arguments);

}  // namespace console
