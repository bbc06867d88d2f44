#include "platform/cleaning_lock.h"

#include <cwchar>

#include "platform/files.h"

namespace platform {

namespace {
std::wstring Hex(std::uint64_t value) {
    wchar_t text[17];
    std::swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(value));
    return text;
}

// FNV-1a over the path in upper case: a lock name has no room for a long
// path, nor for its backslashes.
std::uint64_t HashOfPath(const std::wstring& path) {
    std::wstring upper = path;
    if (!upper.empty()) {
        CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    }
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : upper) {
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    }
    return hash;
}

// The name of the mark a restore holds beside the lock of that name.
std::wstring RestoreMarkName(const std::wstring& lockName) { return lockName + L"-restore"; }

// Who holds the lock of that name, which this process was refused: a
// restore while its mark is there (one that belongs to another user's
// session is there too, though it cannot be opened), else a cleaning. A
// restore that has just taken the lock and not yet made its mark is taken
// for a cleaning for that moment.
ErrorCode HolderOf(const std::wstring& lockName) {
    UniqueKernelHandle mark(OpenMutexW(SYNCHRONIZE, FALSE, RestoreMarkName(lockName).c_str()));
    if (mark || GetLastError() == ERROR_ACCESS_DENIED) {
        return kErrorRestoreRunning;
    }
    return kErrorCleaningRunning;
}

// Takes the lock of that name for holder, without waiting.
Result<CleaningLock> TakeLockNamed(const std::wstring& name, LockHolder holder) {
    UniqueKernelHandle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!mutex) {
        const Failure failure = LastFailure();
        // The lock exists and belongs to another user, whose run holds it.
        return Failure(failure.Code() == ERROR_ACCESS_DENIED ? HolderOf(name) : failure.Code());
    }
    switch (WaitForSingleObject(mutex.Get(), 0)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED: {  // its holder ended without letting go: free
            UniqueKernelHandle mark;
            if (holder == LockHolder::Restore) {
                mark.Reset(CreateMutexW(nullptr, FALSE, RestoreMarkName(name).c_str()));
                if (!mark) {
                    const Failure failure = LastFailure();
                    ReleaseMutex(mutex.Get());
                    return failure;
                }
            }
            return CleaningLock(std::move(mutex), std::move(mark));
        }
        case WAIT_TIMEOUT:
            return Failure(HolderOf(name));
        default:
            return LastFailure();
    }
}

}  // namespace

Result<std::wstring> CleaningLockName(const std::wstring& folder) {
    const Result<FileIdentity> identity = IdentityByName(folder);
    if (!identity) {
        return identity;
    }
    // The full path only where the identity says nothing.
    return CleaningLockName(*identity, identity->Known() ? folder : FullPath(folder));
}

std::wstring CleaningLockName(const FileIdentity& identity, const std::wstring& fullPath) {
    // In the global namespace: a cleaning in another session (a second user
    // on the same machine, the same shared folder) is a cleaning too.
    const std::wstring prefix = L"Global\\ORVClean-Datamapp-";
    if (identity.Known()) {
        return prefix + Hex(identity.volume) + L"-" + Hex(identity.high) + Hex(identity.low);
    }
    return prefix + L"path-" +
           Hex(HashOfPath(fullPath.empty() || fullPath.back() != L'\\'
                              ? fullPath
                              : fullPath.substr(0, fullPath.size() - 1)));
}

CleaningLock::~CleaningLock() {
    // The mark goes first: whoever takes the lock next must not find it.
    restoreMark_.Reset();
    if (mutex_) {
        ReleaseMutex(mutex_.Get());
    }
}

Result<CleaningLock> TakeCleaningLock(const std::wstring& folder, LockHolder holder) {
    const Result<std::wstring> name = CleaningLockName(folder);
    if (!name) {
        return name;
    }
    return TakeLockNamed(*name, holder);
}

Result<CleaningLock> TakeCleaningLock(const FileIdentity& identity, const std::wstring& fullPath,
                                      LockHolder holder) {
    return TakeLockNamed(CleaningLockName(identity, fullPath), holder);
}

}  // namespace platform
