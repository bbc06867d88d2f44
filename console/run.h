// One run of ORVCleanC, from its arguments to its exit status: start-up, the
// question before a clean, the walks and the report. Kept apart from the
// process entry so that tests can run it in their own process, with a fault
// injected at the platform seam.
#pragma once

#include <string>
#include <vector>

namespace console {

// The exit statuses, as --help lists them.
inline constexpr int kStatusDone = 0;
inline constexpr int kStatusNotAllDone = 1;  // something that should go stayed, or was not read
inline constexpr int kStatusCannotStart = 2;
inline constexpr int kStatusAnsweredNo = 3;

int Run(const std::vector<std::wstring>& arguments);

}  // namespace console
