// The one cleaning command both programs run, in its steps and in this
// order: the start-up (StartCleaning), Orvanta not running before the
// question, the preview of what goes, the checks after the answer, and the
// cleaning of the confirmed set through a disposal. The programs only ask,
// show and report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"
#include "cleaning/entry_rules.h"
#include "cleaning/refusal.h"
#include "cleaning/run_totals.h"
#include "cleaning/start_gates.h"
#include "cleaning/start_up.h"
#include "platform/result.h"

namespace cleaning {

// What a preview lists as going, in its order, with what it saw of each:
// all that a clean after it may remove, and only while each is still what
// was shown.
class PreviewedSet : public Tally {
  public:
    void OnEntry(const EntryReport& entry) override;

    const std::vector<EntryReport>& Going() const { return going_; }
    // The same, as the clean after the yes takes it.
    const ConfirmedEntries& Confirmed() const { return confirmed_; }
    // A walk could not be entered, or a listing broke off: what it did not
    // see is not counted, and stays.
    bool Failed() const { return Totals().foldersNotRead > 0; }

  private:
    std::vector<EntryReport> going_;
    ConfirmedEntries confirmed_;
};

// How the run asks its question and shows its summary: the window's message
// dialogs, or a test's own answers. The run sounds the simple beep before each.
class RunDialogs {
  public:
    virtual ~RunDialogs() = default;
    // Warning with Yes and No; true only for Yes (No, Escape and the close
    // control all leave everything as it is).
    virtual bool AskToProceed(const std::wstring& text) = 0;
    // Before the beep and the question, once the checks before it have
    // passed: a window previews here what the question will count.
    virtual void BeforeQuestion() {}
    // After a Yes: what the question showed as going; the clean removes only
    // that, each only while it is what was shown. Null: the question showed
    // nothing, and the clean is not limited.
    virtual const ConfirmedEntries* Confirmed() const { return nullptr; }
    // Confirmation with OK alone, of what the run counted (in the words of
    // records::SummaryText).
    virtual void ShowSummary(const RunCounts& counts) = 0;
    // An error box with OK alone (records::RefusalText): the cleaning may not
    // start or go on, and nothing was deleted.
    virtual void ShowRefusal(const Refusal& refusal) = 0;
};

class CleaningCommand {
  public:
    // start must outlive the command. accounts: the register as start read
    // it (a caller with its own index gives it instead).
    explicit CleaningCommand(const StartUp& start);
    CleaningCommand(const StartUp& start, AccountIndex accounts);

    // Before the question: not while Orvanta runs, so that nobody is asked in vain.
    platform::Result<void, Refusal> MayAsk() const;
    // Both walks, changing nothing: what a clean now would remove, told to observer.
    RunCounts Preview(RunObserver* observer) const;
    // After the yes and before anything goes: no other cleaning of the data
    // folder runs (its lock is then held until the command goes), Orvanta
    // does not run, the folder is still one that may be cleaned and the one
    // found at start-up, and the register can be read again, whose accounts
    // then keep their files too.
    platform::Result<void, Refusal> CheckAfterAnswer();
    // The set-aside folder the clean moves entries into: never removed.
    void KeepSetAsideFolder(const std::wstring& folder);
    // Both walks, handing what goes to disposal (null: delete). confirmed:
    // what the preview the user confirmed listed; null when nobody was asked.
    RunCounts Clean(RunObserver* observer, Disposal* disposal, const ConfirmedEntries* confirmed);

  private:
    // Both walks, through held when the folder is held, else by its path.
    RunCounts WalkWith(const HeldFolder* held, RunMode mode, RunObserver* observer,
                       Disposal* disposal, const ConfirmedEntries* confirmed) const;

    const StartUp& start_;
    AccountIndex accounts_;
    FoldersThatStay folders_;
    StartGate gate_;
    // Held from the checks after the yes to the end of the clean's walks.
    std::optional<HeldFolder> held_;
};

// The whole command as the window runs it, through its dialogs: a refusal
// before the question (Orvanta running), the preview and the question, the
// checks after the yes, the clean of what the preview listed, and the
// summary. A refusal is shown in an error box (after the yes also told to
// the observer), and nothing is deleted. Returns the counts (zero when the
// answer was not yes, or the cleaning was refused). observer, when given, is
// told about the clean's walks and their end, and only when the answer was
// yes.
RunCounts CleanDataFolder(CleaningCommand& command, RunDialogs& dialogs,
                          RunObserver* observer = nullptr);

// The same, for a data folder given by its path (full, ending with its
// backslash) and what a start-up would have found there: accounts, the
// register file that was loaded, the folders that stay, and the data
// folder's identity then (none: not checked).
RunCounts CleanDataFolder(const std::wstring& dataFolder, const AccountIndex& accounts,
                          RunDialogs& dialogs,
                          const std::optional<platform::FileIdentity>& loadedRegister = {},
                          RunObserver* observer = nullptr, const FoldersThatStay& folders = {},
                          const std::optional<platform::FileIdentity>& dataFolderAtStart = {});

}  // namespace cleaning
