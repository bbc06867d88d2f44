#include "cleaning/start_gates.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace cleaning {

namespace {
Refusal Refused(RefusalKind kind, const std::wstring& dataFolder, platform::ErrorCode error = 0) {
    Refusal refusal;
    refusal.kind = kind;
    refusal.dataFolder = dataFolder;
    refusal.error = error;
    return refusal;
}
}  // namespace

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
        return Refused(RefusalKind::OrvantaRunningUnknown, {}, running.Error());
    }
    std::vector<std::wstring> names;
    for (const platform::RunningProgram& program : *running) {
        const std::wstring name = platform::LastName(program.path);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return {};
    }
    Refusal refusal = Refused(RefusalKind::OrvantaRunning, {});
    refusal.programs = std::move(names);
    return refusal;
}

platform::Result<void, Refusal> StartGate::Pass(const std::wstring& dataFolder,
                                                const std::wstring& programFolder) {
    return PassWith(platform::TakeCleaningLock(dataFolder), dataFolder, programFolder);
}

platform::Result<void, Refusal> StartGate::Pass(const HeldFolder& dataFolder,
                                                const std::wstring& programFolder) {
    // The identity the hold told, or the reason the hold could not tell it.
    const platform::Result<platform::FileIdentity> identity =
        dataFolder.identity ? platform::Result<platform::FileIdentity>(*dataFolder.identity)
                            : platform::IdentityOf(dataFolder.handle);
    if (!identity) {
        return PassWith(identity, dataFolder.path, programFolder);
    }
    return PassWith(platform::TakeCleaningLock(*identity, dataFolder.path), dataFolder.path,
                    programFolder);
}

platform::Result<void, Refusal> StartGate::PassWith(platform::Result<platform::CleaningLock> lock,
                                                    const std::wstring& dataFolder,
                                                    const std::wstring& programFolder) {
    // A data folder that is not there has nothing to clean and nothing to
    // lock: the walks find it missing and say so, as they always did.
    if (!lock && !platform::IsNotFound(lock.Error())) {
        if (lock.Error() == platform::kErrorCleaningRunning) {
            return Refused(RefusalKind::CleaningRunning, dataFolder);
        }
        if (lock.Error() == platform::kErrorRestoreRunning) {
            return Refused(RefusalKind::RestoreRunning, dataFolder);
        }
        return Refused(RefusalKind::LockUnknown, dataFolder, lock.Error());
    }
    if (lock) {
        lock_.emplace(std::move(*lock));
    }
    platform::Result<void, Refusal> running = OrvantaRunningRefusal(programFolder);
    if (!running) {
        lock_.reset();
    }
    return running;
}

}  // namespace cleaning
