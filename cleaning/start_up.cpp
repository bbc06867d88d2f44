#include "cleaning/start_up.h"

namespace cleaning {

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

    // Held for the start-up's own steps: the register is read from the very
    // folder whose identity is kept and which is checked below, and its path
    // is resolved once. Let go when the start-up is done: nothing of the
    // data folder is held while the program waits for its user. A folder
    // that cannot be held is taken by its path, and the steps say what they
    // find there.
    const platform::Result<HeldFolder> held = HoldDataFolder(start.dataFolder);
    auto loaded = held ? host::ReadAccountRegister(held->handle, start.dataFolder)
                       : host::ReadAccountRegister(start.dataFolder);
    if (!loaded) {
        failure.step = StartStep::Register;
        failure.registerFailure = loaded.WhyNot();
        return failure;
    }
    start.accounts = std::move(loaded->accounts);
    start.registerFile = loaded->file;
    if (held) {
        start.dataFolderIdentity = held->identity;
    } else if (const platform::Result<platform::FileIdentity> identity =
                   platform::IdentityByName(start.dataFolder)) {
        start.dataFolderIdentity = *identity;
    }

    failure.step = StartStep::Refused;
    start.folders = FoldersThatStay::OfThisSystem(start.programFolder, host::LocationFolder(),
                                                  request.logFolder);
    if (request.moveTo && request.checkMoveTo) {
        if (const platform::Result<void, Refusal> place =
                request.checkMoveTo(start.dataFolder, start.folders);
            !place) {
            failure.refusal = place.WhyNot();
            return failure;
        }
    }
    // The folder this cleaning moves entries into, and an earlier set-aside
    // folder that the data folder is or lies in.
    if (request.moveTo) {
        start.folders.AddMoveToFolder(*request.moveTo);
    }
    if (request.setAsideHolding) {
        if (const std::wstring setAside = request.setAsideHolding(start.dataFolder);
            !setAside.empty()) {
            start.folders.AddSetAsideHolding(setAside);
        }
    }
    if (const platform::Result<void, Refusal> accepted =
            AcceptedAsDataFolder(start.dataFolder, held ? &*held : nullptr, start.folders);
        !accepted) {
        failure.refusal = accepted.WhyNot();
        return failure;
    }
    return start;
}

}  // namespace cleaning
