// Which file a handle or a path leads to, and whether two are the same file.
// OS-free, so the comparison is tested natively too.
#pragma once

#include <cstdint>

namespace platform {

// The volume's serial and the file's 128-bit identity on it (or its 64-bit
// index in the low half): two names with one identity are one file.
//
// All zeros is unknown (shares among others report 0 for every file): an
// unknown identity equals none, not even itself.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool Known() const { return low != 0 || high != 0; }
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.Known() && b.Known() && a.volume == b.volume && a.low == b.low && a.high == b.high;
    }
};

}  // namespace platform
