#include "cleaning/cleaning_command.h"

#include "host/installation.h"
#include "platform/files.h"
#include "platform/system.h"
#include "texts/shared_texts.h"

namespace cleaning {

void PreviewedSet::OnEntry(const EntryReport& entry) {
    Tally::OnEntry(entry);
    if (entry.remove) {
        going_.push_back(entry);
        confirmed_.emplace(EntryPath(entry), entry.seen);
    }
}

namespace {
// What must still hold when the user has said yes, before anything is
// deleted: the data folder is the very folder checked at start-up (by
// identity, when dataFolderAtStart is given: a folder renamed away and
// another put at its path is not cleaned), and the account register can be
// read again (Orvanta may have added an account while the question was
// open; a register it holds open for a backup, or one that is gone, leaves
// the accounts unknown). Passed, with accounts then also holding the
// accounts read now. held, when the folder could be held: its identity is
// the hold's, and the register is the one in the very folder held, whatever
// its path names meanwhile.
platform::Result<void, Refusal> CheckAfterYes(
    const std::wstring& dataFolder, const std::optional<platform::FileIdentity>& dataFolderAtStart,
    const HeldFolder* held, AccountIndex& accounts) {
    if (dataFolderAtStart) {
        const platform::Result<platform::FileIdentity> now =
            held ? held->Identity() : platform::IdentityByName(dataFolder);
        if (!now || *now != *dataFolderAtStart) {
            return Refusal{.kind = RefusalKind::DataFolderChanged, .dataFolder = dataFolder};
        }
    }
    // An account added since start-up keeps its files; one removed since
    // keeps them too, as it did when the program started. The register's
    // path as the walks name it: inside the folder even when the folder came
    // without its closing backslash.
    const std::wstring folder =
        dataFolder.empty() || dataFolder.back() == L'\\' ? dataFolder : dataFolder + L'\\';
    const auto now =
        held ? host::ReadAccountRegister(held->handle, folder) : host::ReadAccountRegister(folder);
    if (!now) {
        return Refusal{.kind = RefusalKind::RegisterNotReread,
                       .dataFolder = folder,
                       .registerFailure = now.WhyNot()};
    }
    accounts.Add(now->accounts);
    return {};
}

}  // namespace

CleaningCommand::CleaningCommand(const StartUp& start)
    : CleaningCommand(start, AccountIndex(start.accounts)) {}

CleaningCommand::CleaningCommand(const StartUp& start, AccountIndex accounts)
    : start_(start), accounts_(std::move(accounts)), folders_(start.folders) {}

platform::Result<void, Refusal> CleaningCommand::MayAsk() const {
    return OrvantaRunningRefusal(folders_.ProgramFolder());
}

RunCounts CleaningCommand::WalkWith(const HeldFolder* held, RunMode mode, RunObserver* observer,
                                    Disposal* disposal, const ConfirmedEntries* confirmed) const {
    if (held != nullptr) {
        return WalkDataFolder(*held, accounts_, mode, observer, start_.registerFile, disposal,
                              folders_.Needed(), confirmed);
    }
    return WalkDataFolder(start_.dataFolder, accounts_, mode, observer, start_.registerFile,
                          disposal, folders_.Needed(), confirmed);
}

RunCounts CleaningCommand::Preview(RunObserver* observer) const {
    // Held for the preview's walks only: while the question waits, nothing
    // of the data folder is held, so that Orvanta can go on as it does.
    const platform::Result<HeldFolder> held = HoldDataFolder(start_.dataFolder);
    return WalkWith(held ? &*held : nullptr, RunMode::Preview, observer, nullptr, nullptr);
}

platform::Result<void, Refusal> CleaningCommand::CheckAfterAnswer() {
    // Held from here to the end of the clean, and every check made on the
    // hold: the folder locked and checked is the one walked, whatever its
    // path names meanwhile. One that cannot be held is checked by its path,
    // and its walks say what they find there.
    if (platform::Result<HeldFolder> hold = HoldDataFolder(start_.dataFolder)) {
        held_.emplace(std::move(hold).Value());
    }
    const HeldFolder* held = held_ ? &*held_ : nullptr;
    platform::Result<void, Refusal> passed =
        gate_.Pass(start_.dataFolder, held, folders_.ProgramFolder());
    // What the folder is may have changed while the question waited.
    if (passed) {
        passed = AcceptedAsDataFolder(start_.dataFolder, held, folders_);
    }
    if (passed) {
        passed = CheckAfterYes(start_.dataFolder, start_.dataFolderIdentity, held, accounts_);
    }
    if (!passed) {
        held_.reset();
    }
    return passed;
}

void CleaningCommand::KeepSetAsideFolder(const std::wstring& folder) {
    folders_.AddSetAsideFolder(folder);
}

RunCounts CleaningCommand::Clean(RunObserver* observer, Disposal* disposal,
                                 const ConfirmedEntries* confirmed) {
    const RunCounts counts =
        WalkWith(held_ ? &*held_ : nullptr, RunMode::Delete, observer, disposal, confirmed);
    // Nothing of the data folder is held while the summary is read.
    held_.reset();
    return counts;
}

namespace {
// Shows a refusal, when there is one. One that comes after the Yes is told to
// the observer too (the log keeps it): the user asked for a cleaning that
// then did not happen.
bool Refused(RunDialogs& dialogs, const platform::Result<void, Refusal>& gate,
             RunObserver* afterYes = nullptr) {
    if (gate) {
        return false;
    }
    const Refusal& refusal = gate.WhyNot();
    if (afterYes != nullptr) {
        afterYes->OnRunRefused(refusal);
    }
    platform::SimpleBeep();
    dialogs.ShowRefusal(refusal);
    return true;
}
}  // namespace

RunCounts CleanDataFolder(CleaningCommand& command, RunDialogs& dialogs, RunObserver* observer) {
    if (Refused(dialogs, command.MayAsk())) {
        return {};
    }
    dialogs.BeforeQuestion();
    platform::SimpleBeep();
    if (!dialogs.AskToProceed(texts::kCleanWarning)) {
        return {};
    }
    if (Refused(dialogs, command.CheckAfterAnswer(), observer)) {
        return {};
    }
    RunCounts counts = command.Clean(observer, nullptr, dialogs.Confirmed());
    if (observer != nullptr) {
        observer->OnRunEnd(counts);
    }
    platform::SimpleBeep();
    dialogs.ShowSummary(counts);
    return counts;
}

RunCounts CleanDataFolder(const std::wstring& dataFolder, const AccountIndex& accounts,
                          RunDialogs& dialogs,
                          const std::optional<platform::FileIdentity>& loadedRegister,
                          RunObserver* observer, const FoldersThatStay& folders,
                          const std::optional<platform::FileIdentity>& dataFolderAtStart) {
    StartUp start;
    // Made full as the start-up makes it: a relative path taken again once
    // the walk has made the data folder current would lead elsewhere.
    start.dataFolder = dataFolder.empty() ? dataFolder : platform::FullPath(dataFolder);
    start.registerFile = loadedRegister;
    start.dataFolderIdentity = dataFolderAtStart;
    start.folders = folders;
    CleaningCommand command(start, accounts);
    return CleanDataFolder(command, dialogs, observer);
}

}  // namespace cleaning
