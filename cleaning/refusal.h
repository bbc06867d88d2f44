// Why a cleaning may not start or go on: the sentence a person reads, which
// says why, that nothing was deleted, and what to do. A check that can refuse
// gives platform::Result<void, Refusal>: passed, or this.
#pragma once

#include <string>

namespace cleaning {

struct Refusal {
    std::wstring text;
};

}  // namespace cleaning
