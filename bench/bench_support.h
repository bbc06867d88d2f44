// What the benchmarks share: the accounts of their registers, and which
// entries of the two walked folders go.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "host/account_register.h"

namespace bench {

// The benchmarks' account numbers: eight digits, the i-th account's i.
inline std::string AccountNumber(int i) {
    char number[16];
    std::snprintf(number, sizeof number, "%08d", i);
    return number;
}

// The first count accounts, each with the same number in both fields.
inline std::vector<host::AccountEntry> NumberedAccounts(int count) {
    std::vector<host::AccountEntry> entries;
    for (int i = 0; i < count; ++i) {
        host::AccountEntry entry{};
        std::snprintf(entry.first, sizeof entry.first, "%s", AccountNumber(i).c_str());
        std::snprintf(entry.second, sizeof entry.second, "%s", AccountNumber(i).c_str());
        entries.push_back(entry);
    }
    return entries;
}

// Starts the command line with the given standard streams, which it
// inherits (with whatever other inheritable handles there are); info as
// CreateProcessW fills it. False when it did not start.
inline bool StartWithStreams(std::wstring command, HANDLE input, HANDLE output, HANDLE error,
                             PROCESS_INFORMATION& info) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    info = {};
    return CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &info) != FALSE;
}

// The middle one of figures taken in turn: one slow round (another program
// busy meanwhile) moves it less than it moves a mean.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Which entries of the two walked folders go: what a preview of the same
// layout reports, gathered before a floor is timed so that deciding costs it
// nothing.
class Goes : public cleaning::RunObserver {
  public:
    void OnEntry(const cleaning::EntryReport& entry) override {
        if (entry.remove) {
            names.insert({entry.walk, entry.name});
        }
    }
    void OnListingFailed(cleaning::Walk, platform::ErrorCode) override {}
    std::set<std::pair<cleaning::Walk, std::wstring>> names;
};

}  // namespace bench
