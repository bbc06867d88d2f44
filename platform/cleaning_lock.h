// One cleaning of a data folder at a time, across processes (the window and
// the console, or two consoles): a named lock whose name comes from the
// folder's identity, so every road to the folder (another case, a second
// drive letter, a link) meets the same lock.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handle.h"
#include "platform/result.h"

namespace platform {

// The lock's name for the folder at path. From the folder's identity; where
// the volume gives none (a share may not), from its full path without
// regard to case. A failure when the folder cannot be opened.
Result<std::wstring> CleaningLockName(const std::wstring& folder);

// What TakeCleaningLock gives when another process holds the lock.
inline constexpr ErrorCode kErrorCleaningRunning = ERROR_BUSY;

// The lock of one data folder, held from TakeCleaningLock until destruction.
class CleaningLock {
  public:
    explicit CleaningLock(UniqueKernelHandle mutex) : mutex_(std::move(mutex)) {}
    ~CleaningLock();
    CleaningLock(CleaningLock&&) = default;
    CleaningLock& operator=(CleaningLock&&) = delete;
    CleaningLock(const CleaningLock&) = delete;
    CleaningLock& operator=(const CleaningLock&) = delete;

  private:
    UniqueKernelHandle mutex_;
};

// Takes the lock of the folder at path, without waiting: kErrorCleaningRunning
// while another cleaning of that folder holds it. A lock left by a cleaning
// that ended without letting go (its process was killed) is free.
Result<CleaningLock> TakeCleaningLock(const std::wstring& folder);

}  // namespace platform
