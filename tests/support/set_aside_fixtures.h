// Fixtures for the tests of the set-aside folder and the cleaning log: a
// second volume under Wine, and a snapshot of a folder tree that two states
// can be compared by.
#pragma once

#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "tests/support/fixtures.h"

namespace testsupport {

// Under Wine: a drive letter of its own that leads to a folder on another
// file system (a tmpfs under /dev/shm), so that a move there crosses volumes
// as it does between two drives on Windows: MoveFileExW without copying
// fails with ERROR_NOT_SAME_DEVICE. Removed again on destruction.
class SecondVolume {
  public:
    SecondVolume();
    ~SecondVolume();
    SecondVolume(const SecondVolume&) = delete;
    SecondVolume& operator=(const SecondVolume&) = delete;

    // False when it could not be set up here (not under Wine, no WINEPREFIX,
    // no free drive letter).
    bool Ready() const { return !path_.empty(); }
    // An empty folder on that volume, e.g. "Q:\work".
    const std::wstring& Path() const { return path_; }

  private:
    std::string unixFolder_;
    std::unique_ptr<DriveLetter> letter_;
    std::wstring path_;
};

// One entry of a tree as a snapshot holds it: its path below the root
// (folders with a closing "\"), the attributes that a move must keep, and a
// file's bytes. Links are recorded, never followed.
struct TreeNode {
    std::wstring path;
    DWORD attributes = 0;
    std::string bytes;
    bool operator==(const TreeNode&) const = default;
};

// For test failures: path, attributes in hex and size.
void PrintTo(const TreeNode& node, std::ostream* os);

// Every entry below root, sorted by path; names read exactly ("\\?\").
std::vector<TreeNode> Snapshot(const std::wstring& root);

// The attributes a snapshot keeps: read-only, hidden, system, folder, link.
inline constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                         FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                         FILE_ATTRIBUTE_REPARSE_POINT;

}  // namespace testsupport
