/*
 * Decides whether a cleaning may begin, by taking the data folder's lock and then looking for
 * programs that run from the program folder. StartGate::Pass gets the lock through LockOf and
 * calls OrvantaRunningRefusal while holding it. On success the lock stays in the gate, so the
 * StartGate must live as long as the cleaning it guards.
 */
#include "cleaning/start_gates.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace cleaning {

platform::Result<void, Refusal> OrvantaRunningRefusal(const std::wstring& programFolder) {
    if (programFolder.empty()) {
        return {};
    }
    const platform::Result<std::vector<platform::RunningProgram>> running =
        platform::ProgramsRunningFrom(programFolder);
    if (!running) {
        if (platform::IsNotFound(running.Error())) {
            return {};
        }
        // A listing that fails for another reason refuses rather than passes, since it leaves open
        // whether anything runs.
        return Refusal{.kind = RefusalKind::OrvantaRunningUnknown, .error = running.Error()};
    }
    std::vector<std::wstring> names;
    for (const platform::RunningProgram& program : *running) {
        // Several processes with the same file name give one entry, so the refusal names it once;
        // the comparison is exact, so names that differ in case both stay.
        const std::wstring name = platform::LastName(program.path);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return {};
    }
    return Refusal{.kind = RefusalKind::OrvantaRunning, .programs = std::move(names)};
}

namespace {
// The data folder's lock: of the very folder held, when held is given.
platform::Result<platform::CleaningLock> LockOf(const std::wstring& dataFolder,
                                                const HeldFolder* held) {
    if (held == nullptr) {
        return platform::TakeCleaningLock(dataFolder);
    }
    const platform::Result<platform::FileIdentity> identity = held->Identity();
    // A failed identity comes back as the lock's error, so Pass puts it through the same tests,
    // not-found included.
    if (!identity) {
        return identity;
    }
    return platform::TakeCleaningLock(*identity, dataFolder);
}
}  // namespace

platform::Result<void, Refusal> StartGate::Pass(const std::wstring& dataFolder,
                                                const HeldFolder* held,
                                                const std::wstring& programFolder) {
    platform::Result<platform::CleaningLock> lock = LockOf(dataFolder, held);
    // A data folder that is not there has nothing to clean and nothing to
    // lock: the walks find it missing and say so.
    if (!lock && !platform::IsNotFound(lock.Error())) {
        if (lock.Error() == platform::kErrorCleaningRunning) {
            return Refusal{.kind = RefusalKind::CleaningRunning, .dataFolder = dataFolder};
        }
        if (lock.Error() == platform::kErrorRestoreRunning) {
            return Refusal{.kind = RefusalKind::RestoreRunning, .dataFolder = dataFolder};
        }
        return Refusal{
            .kind = RefusalKind::LockUnknown, .dataFolder = dataFolder, .error = lock.Error()};
    }
    if (lock) {
        lock_.emplace(std::move(*lock));
    }
    platform::Result<void, Refusal> running = OrvantaRunningRefusal(programFolder);
    if (!running) {
        // Without this, a refused start would go on holding the lock for as long as the gate
        // lives.
        lock_.reset();
    }
    return running;
}

}  // namespace cleaning
