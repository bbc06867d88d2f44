#include "cleaning/start_up.h"

#include <string_view>

namespace cleaning {

std::vector<NeededFolder> FoldersToKeep(const std::wstring& programFolder,
                                        const std::wstring& locationFolder,
                                        const std::wstring& logFolder) {
    // Program.txt is taken verbatim: a line end or spaces after the path
    // would name no folder, and the folder Orvanta runs from would go
    // unprotected.
    std::wstring program = programFolder;
    while (!program.empty() &&
           std::wstring_view(L" \t\r\n").find(program.back()) != std::wstring_view::npos) {
        program.pop_back();
    }
    return {{program, Reason::ProgramFolder},
            {locationFolder, Reason::LocationFolder},
            {logFolder, Reason::LogFolder}};
}

platform::Result<StartUp, StartFailure> StartCleaning(const StartRequest& request) {
    StartUp start;
    StartFailure failure;
    const auto found = host::FindInstallation();
    if (found) {
        start.programFolder = found->programFolder;
        start.located = true;
    }
    if (request.dataFolder) {
        start.dataFolder = *request.dataFolder;
    } else {
        if (!found) {
            failure.step = StartStep::Locate;
            failure.located = found.WhyNot();
            failure.dataFolder = found.WhyNot().reached.dataFolder;
            return failure;
        }
        start.dataFolder = found->dataFolder;
    }
    failure.dataFolder = start.dataFolder;
    failure.fromLocationFile = !request.dataFolder;

    auto loaded = host::ReadAccountRegister(start.dataFolder);
    if (!loaded) {
        failure.step = StartStep::Register;
        failure.registerFailure = loaded.WhyNot();
        return failure;
    }
    start.accounts = std::move(loaded->accounts);
    start.registerFile = loaded->file;
    if (const platform::Result<platform::FileIdentity> identity =
            platform::IdentityByName(start.dataFolder)) {
        start.dataFolderIdentity = *identity;
    }

    failure.step = StartStep::Refused;
    if (request.moveTo && request.checkMoveTo) {
        if (const platform::Result<void, Refusal> place = request.checkMoveTo(start.dataFolder);
            !place) {
            failure.refusal = place.WhyNot();
            return failure;
        }
    }
    const std::wstring locationFolder = host::LocationFolder();
    start.neverCleaned = FoldersNeverCleaned(locationFolder, request.logFolder);
    // The folder this cleaning moves entries into, and an earlier set-aside
    // folder that the data folder is or lies in.
    if (request.moveTo) {
        start.neverCleaned.push_back({*request.moveTo, Protection::SetAsideFolder});
    }
    if (request.setAsideHolding) {
        if (const std::wstring setAside = request.setAsideHolding(start.dataFolder);
            !setAside.empty()) {
            start.neverCleaned.push_back({setAside, Protection::SetAsideFolder, true});
        }
    }
    if (const platform::Result<void, Refusal> accepted =
            AcceptedAsDataFolder(start.dataFolder, start.neverCleaned);
        !accepted) {
        failure.refusal = accepted.WhyNot();
        return failure;
    }
    start.needed = FoldersToKeep(start.programFolder, locationFolder, request.logFolder);
    return start;
}

}  // namespace cleaning
