// What the benchmarks share: which entries of the two walked folders go.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "cleaning/cleaning_run.h"

namespace bench {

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
    void OnListingFailed(cleaning::Walk, DWORD) override {}
    std::set<std::pair<cleaning::Walk, std::wstring>> names;
};

}  // namespace bench
