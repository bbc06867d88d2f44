#include "cleaning/start_gates.h"

#include <algorithm>

#include "cleaning/cleaning_run.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "texts/shared_texts.h"

namespace cleaning {

namespace {
Refusal WithError(const std::wstring& text, platform::ErrorCode error) {
    return {texts::Fill(texts::kGateFailed, text, std::to_wstring(error))};
}
}  // namespace

std::wstring ProgramFolderOf(const std::vector<NeededFolder>& needed) {
    for (const NeededFolder& folder : needed) {
        if (folder.reason == Reason::ProgramFolder) {
            return folder.path;
        }
    }
    return {};
}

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
        return WithError(texts::kOrvantaRunningUnknown, running.Error());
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
    // A few names say enough; a program folder that holds every program (a
    // drive's root, named by mistake) would otherwise list them all.
    constexpr std::size_t kNamesShown = 3;
    std::wstring list;
    for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
        list += (list.empty() ? L"" : texts::kNamesSeparator) + names[i];
    }
    if (names.size() > kNamesShown) {
        list += texts::kAndMoreNames;
    }
    return Refusal{texts::Fill(texts::kOrvantaRunning, list, texts::kCloseOrvantaFirst)};
}

platform::Result<void, Refusal> StartGate::Pass(const std::wstring& dataFolder,
                                                const std::wstring& programFolder) {
    platform::Result<platform::CleaningLock> lock = platform::TakeCleaningLock(dataFolder);
    // A data folder that is not there has nothing to clean and nothing to
    // lock: the walks find it missing and say so, as they always did.
    if (!lock && !platform::IsNotFound(lock.Error())) {
        if (lock.Error() == platform::kErrorCleaningRunning) {
            return Refusal{texts::kCleaningRunning};
        }
        return WithError(texts::kCleaningLockUnknown, lock.Error());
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
