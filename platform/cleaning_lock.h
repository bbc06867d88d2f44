// One cleaning of a data folder at a time, across processes (the window and
// the console, or two consoles): a named lock whose name comes from the
// folder's identity, so every road to the folder (another case, a second
// drive letter, a link) meets the same lock.
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_identity.h"
#include "platform/handle.h"
#include "platform/result.h"

namespace platform {

// The lock's name for the folder at path. From the folder's identity; where
// the volume gives none (a share may not), from its full path without
// regard to case. A failure when the folder cannot be opened.
Result<std::wstring> CleaningLockName(const std::wstring& folder);
// The same for the folder whose identity is known (from a hold on it), at
// fullPath: its path is not resolved again.
std::wstring CleaningLockName(const FileIdentity& identity, const std::wstring& fullPath);

// Who takes a data folder's lock: a cleaning, or a restore (which puts back
// what a cleaning would delete again).
enum class LockHolder { Cleaning, Restore };

// What TakeCleaningLock gives when another process holds the lock: a
// cleaning, or a restore. Bit 29 marks an application's own code.
inline constexpr ErrorCode kErrorCleaningRunning = ERROR_BUSY;
inline constexpr ErrorCode kErrorRestoreRunning = 0x20000000 | 0x102;

// The lock of one data folder, held from TakeCleaningLock until destruction.
class CleaningLock {
  public:
    CleaningLock(UniqueKernelHandle mutex, UniqueKernelHandle restoreMark)
        : mutex_(std::move(mutex)), restoreMark_(std::move(restoreMark)) {}
    ~CleaningLock();
    CleaningLock(CleaningLock&&) = default;
    CleaningLock& operator=(CleaningLock&&) = delete;
    CleaningLock(const CleaningLock&) = delete;
    CleaningLock& operator=(const CleaningLock&) = delete;

  private:
    UniqueKernelHandle mutex_;
    // Held by a restore beside the lock, so that whoever is refused the
    // lock can say which of the two holds it.
    UniqueKernelHandle restoreMark_;
};

// Takes the lock of the folder at path for holder, without waiting:
// kErrorCleaningRunning while a cleaning of that folder holds it,
// kErrorRestoreRunning while a restore into it does. A lock left by a
// process that ended without letting go (it was killed) is free.
Result<CleaningLock> TakeCleaningLock(const std::wstring& folder,
                                      LockHolder holder = LockHolder::Cleaning);
// The same for the folder whose identity is known (see CleaningLockName):
// the lock of the very folder held.
Result<CleaningLock> TakeCleaningLock(const FileIdentity& identity, const std::wstring& fullPath,
                                      LockHolder holder = LockHolder::Cleaning);

}  // namespace platform
