// Which file a handle or a path leads to, and whether two are the same file.
// OS-free, so the comparison is tested natively too.
#pragma once

#include <cstdint>

namespace platform {

// The volume's serial number and the file's identity on it: the 128-bit
// identity where the volume gives one (the 64-bit index in its low half
// otherwise, the high half 0). Two names with the same identity are the same
// file, whatever their case or route.
//
// An identity whose file part is all zeros is unknown: some file systems
// (shares among them) report 0 for every file, so two unknown identities
// are never taken for the same file, nor is an unknown one for a known one,
// nor even an unknown one for itself.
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
