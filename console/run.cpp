#include "console/run.h"

#include <memory>
#include <optional>

#include "cleaning/cleaning_command.h"
#include "cleaning/start_up.h"
#include "console/json_report.h"
#include "console/logs.h"
#include "console/options.h"
#include "console/question.h"
#include "console/set_aside_run.h"
#include "console/streams.h"
#include "console/text_report.h"
#include "platform/files.h"
#include "records/refusal_text.h"
#include "records/report_text.h"
#include "records/run_log.h"
#include "records/run_log_store.h"
#include "records/start_up_text.h"
#include "texts/console_texts.h"
#include "undo/set_aside_disposal.h"

namespace console {

namespace {

std::unique_ptr<Report> MakeReport(const Options& options) {
    if (options.json) {
        return std::make_unique<JsonReport>(options);
    }
    return std::make_unique<TextReport>(options);
}

// The preview before a clean: what it will remove, and its totals; told
// also to report, when there is one.
cleaning::RunTotals PreviewClean(const cleaning::CleaningCommand& command,
                                 cleaning::PreviewedSet& going, cleaning::RunObserver* report) {
    Observers both{&going, report};
    command.Preview(&both);
    return going.Totals();
}

// Before a clean: what the clean will remove (its totals, under the
// preview's lines), then the question, where the route puts it; the folder
// too, where the report's heading is not seen. With nothing to remove there
// is nothing to ask: said where the question would be, and the clean goes on
// to its report.
bool ConfirmClean(const cleaning::StartUp& data, const cleaning::RunTotals& preview,
                  const QuestionRoute& route, const std::wstring& setAsidePath) {
    const Writer write = WriterOf(route.place);
    const std::wstring folder =
        route.namesFolder ? texts::Fill(texts::kDataFolderHeading, data.dataFolder) : L"";
    const bool move = !setAsidePath.empty();
    if (preview.rejected.Empty()) {
        write(folder + (move ? texts::kNothingToSetAside : texts::kNothingToDelete));
        return true;
    }
    const std::wstring totals =
        L"\n" +
        TotalsText(preview, cleaning::RunMode::Preview,
                   move ? records::Removal::Move : records::Removal::Delete) +
        (!setAsidePath.empty() ? texts::Fill(texts::kMovesTo, setAsidePath) : L"") + L"\n";
    // The report read alone says what the run would remove and whether it did.
    if (route.reportToo) {
        Out(totals.substr(0, totals.size() - 1));
    }
    if (AskToClean(folder + totals, write)) {
        return true;
    }
    const wchar_t* cancelled = move ? texts::kSetAsideCancelled : texts::kCleanCancelled;
    write(cancelled);
    if (route.reportToo) {
        Out(L"\n" + std::wstring(cancelled));
    }
    return false;
}

// Says where the entries went, after the manifest was written (or not): on
// the error stream under --json, so that standard output stays one JSON
// document.
void SayWhereTheyWent(undo::SetAsideFolder& folder, bool written, platform::ErrorCode error,
                      const Options& options) {
    void (*write)(const std::wstring&) = options.json ? Err : Out;
    if (folder.Contents().entries.empty()) {
        write(texts::kNothingMoved);
    } else {
        write(texts::Fill(texts::kMovedToRestoreWith, folder.Path()));
    }
    if (!written) {
        Err(texts::Fill(texts::kManifestNotWritten, records::ErrorDetail(error)));
    }
}

// Says why the run stops before anything was done: the sentence on the
// error stream and, under --json, the error document (with id) on standard
// output, where a script reads. The exit status back.
int Stopped(bool json, const char* id, const std::wstring& text, int status) {
    Err(text);
    if (json) {
        OutUtf8(ErrorDocument(id, text, status));
    }
    return status;
}

// Says why a clean may not start, when it may not (id: see Stopped).
bool Refused(const platform::Result<void, cleaning::Refusal>& gate, const Options& options,
             const char* id) {
    if (gate) {
        return false;
    }
    Stopped(options.json, id, records::RefusalText(gate.WhyNot()) + L"\n", kStatusRefused);
    return true;
}

// The start-up step that stopped a run, as the error document names it.
const char* StartFailureId(cleaning::StartStep step) {
    switch (step) {
        case cleaning::StartStep::Locate:
            return "orvanta-not-found";
        case cleaning::StartStep::Register:
            return "register-not-loaded";
        case cleaning::StartStep::Refused:
            break;
    }
    return "folder-refused";
}

// Every folder given on the command line, made full once, against the
// directory the program was started in: taken again later, a relative path
// would lead elsewhere once the walk has made the data folder current.
Options WithFullPaths(Options options) {
    for (std::optional<std::wstring>* given :
         {&options.dataFolder, &options.moveTo, &options.restore}) {
        if (*given && !(*given)->empty()) {
            **given = platform::FullPath(**given);
        }
    }
    return options;
}

// What a clean or preview of one data folder starts from, once the start-up
// has been checked: the installation and the folders that stay, the time that
// names its log and set-aside folder, and where the question goes.
struct CleanStart {
    cleaning::StartUp data;
    records::LocalTime when{};
    std::wstring setAsidePath{};
    QuestionRoute route{};
};

// The exit status of a run that stopped before anything was done.
struct NotStarted {
    int status;
};

// The start-up of a clean or preview: the one both programs have, with the
// --move-to folder checked (only checked: nothing is made there before the
// answer is yes), then whether the question can be answered. When it cannot
// start, why has been said and the exit status is what is left.
platform::Result<CleanStart, NotStarted> StartClean(const Options& options) {
    cleaning::StartRequest request;
    if (options.dataFolder) {
        // Made full once, at start-up (see WithFullPaths); the report names
        // the folder that is walked.
        request.dataFolder = platform::FullPath(WithClosingBackslash(*options.dataFolder));
    }
    request.moveTo = options.moveTo;
    request.logFolder = records::RunLogFolder();
    request.setAsideHolding = undo::SetAsideFolderHolding;
    request.checkMoveTo =
        [&options](
            const std::wstring& dataFolder,
            const cleaning::FoldersThatStay& folders) -> platform::Result<void, cleaning::Refusal> {
        if (const platform::Result<void, undo::SetAsideFailure> place =
                undo::CheckSetAsideFolder(dataFolder, *options.moveTo, folders);
            !place) {
            return cleaning::SaidRefusal(
                SetAsideStartError(place.WhyNot(), dataFolder, *options.moveTo));
        }
        return {};
    };
    platform::Result<cleaning::StartUp, cleaning::StartFailure> started =
        cleaning::StartCleaning(request);
    if (!started) {
        // Orvanta, its data folder or its register not found; or a folder refused.
        const cleaning::StartStep step = started.WhyNot().step;
        return NotStarted{Stopped(
            options.json, StartFailureId(step),
            records::StartFailureText(started.WhyNot(), records::StartFace::Console) + L"\n",
            step == cleaning::StartStep::Refused ? kStatusRefused : kStatusNotFound)};
    }
    CleanStart start{std::move(started).Value()};
    start.when = records::LocalTimeNow();
    if (options.moveTo) {
        start.setAsidePath = undo::PlannedSetAsidePath(*options.moveTo, start.when);
    }
    // Where the question goes, and whether anything can answer it. When
    // nothing can, the clean is refused here, once the start-up has been
    // checked and before anything is shown: waiting would wait for nobody.
    start.route = RouteOfQuestion(options.json, options.yes);
    if (options.clean && start.route.asking == Asking::Refused) {
        return NotStarted{
            Stopped(options.json, "no-answer-possible", texts::kNoAnswerToClean, kStatusRefused)};
    }
    return start;
}

// The preview a clean shows before its question, and the question. True
// when the answer is yes (or nothing needs asking); going then holds what
// the preview listed, as it was then. Answered no, the JSON document still
// comes: what would have gone, and that nothing was done.
bool PreviewAndAsk(const CleanStart& start, const cleaning::CleaningCommand& command,
                   const Options& options, cleaning::PreviewedSet& going) {
    std::unique_ptr<JsonReport> declined;
    std::unique_ptr<TextReport> shown;
    if (options.json) {
        declined = std::make_unique<JsonReport>(options);
    } else {
        shown = std::make_unique<TextReport>(options, cleaning::RunMode::Preview);
    }
    const cleaning::RunTotals preview =
        PreviewClean(command, going,
                     declined ? static_cast<cleaning::RunObserver*>(declined.get()) : shown.get());
    if (ConfirmClean(start.data, preview, start.route, start.setAsidePath)) {
        return true;
    }
    if (declined) {
        declined->Cancelled();
        declined->End(start.data.dataFolder, preview);
    }
    return false;
}

// After the yes and before anything goes: the command's checks (see
// CleaningCommand::CheckAfterAnswer). A refusal is said and logged; true
// when the clean may go on.
bool PassAfterYes(const CleanStart& start, cleaning::CleaningCommand& command,
                  const Options& options) {
    const cleaning::StartUp& data = start.data;
    const platform::Result<void, cleaning::Refusal> passed = command.CheckAfterAnswer();
    if (!Refused(passed, options, "refused-after-answer")) {
        return true;
    }
    records::RunLog refused(L"ORVCleanC", data.dataFolder, start.when);
    if (options.moveTo) {
        refused.MovesTo(start.setAsidePath);
    }
    refused.OnRunRefused(passed.WhyNot());
    SayWhereTheLogIs(refused.Written(), options.json);
    return false;
}

// The walk that previews or cleans, with its report, its log (a clean's
// only: a preview changes nothing to record) and the set-aside folder's
// manifest. going: what a clean after a question may remove; null when
// nobody was asked.
int WalkAndReport(const CleanStart& start, cleaning::CleaningCommand& command,
                  const Options& options, Report& report, const std::wstring& programNote,
                  const cleaning::ConfirmedEntries* going) {
    const cleaning::StartUp& data = start.data;
    std::unique_ptr<undo::SetAsideFolder> setAside;
    if (options.moveTo) {
        platform::Result<std::unique_ptr<undo::SetAsideFolder>, undo::SetAsideFailure> made =
            undo::StartSetAside(data.dataFolder, *options.moveTo, start.when, data.folders);
        if (!made) {
            return Stopped(
                options.json, "set-aside-folder-not-made",
                SetAsideStartError(made.WhyNot(), data.dataFolder, *options.moveTo) + L"\n",
                kStatusRefused);
        }
        setAside = std::move(made).Value();
        command.KeepSetAsideFolder(setAside->Path());
    }
    cleaning::Tally tally;
    // The log bears the set-aside folder's time, taken before the question,
    // so that the two of one run carry the same name.
    records::RunLog log(L"ORVCleanC", data.dataFolder, start.when);
    if (!programNote.empty()) {
        log.Note(programNote);
    }
    if (setAside) {
        log.MovesTo(setAside->Path());
    }
    std::unique_ptr<undo::SetAsideDisposal> moving;
    if (setAside) {
        moving = std::make_unique<undo::SetAsideDisposal>(*setAside);
    }
    Observers previewObservers{&tally, &report};
    Observers cleanObservers{&tally, &report, &log};
    const cleaning::RunCounts counts = options.clean
                                           ? command.Clean(&cleanObservers, moving.get(), going)
                                           : command.Preview(&previewObservers);
    // The manifest and the log first: the report's end names where both are.
    const platform::Status finished = setAside ? setAside->Finish() : platform::Status();
    const bool manifestWritten = finished.Ok();
    const platform::ErrorCode manifestError = finished.Error();
    if (options.clean) {
        log.OnRunEnd(counts);
    }
    const bool moved = setAside && !setAside->Contents().entries.empty();
    const int status =
        tally.Totals().Failures() > 0 || !manifestWritten ? kStatusNotAllDone : kStatusDone;
    report.Trail(log.Written().ValueOr(L""), moved ? setAside->Path() : L"");
    report.ExitStatus(status);
    report.End(data.dataFolder, tally.Totals());
    if (setAside) {
        SayWhereTheyWent(*setAside, manifestWritten, manifestError, options);
    }
    if (options.clean) {
        SayWhereTheLogIs(log.Written(), options.json);
    }
    return status;
}

// A preview, or a clean: its start-up, its question and what it must pass
// after the yes, then the walk.
int RunClean(const Options& options) {
    platform::Result<CleanStart, NotStarted> start = StartClean(options);
    if (!start) {
        return start.WhyNot().status;
    }
    const cleaning::StartUp& data = start->data;
    // The command's checks after the yes hold the data folder's lock until
    // it goes: one clean of a data folder at a time.
    cleaning::CleaningCommand command(data);
    // The report's heading, then the program folder's note, before the
    // entries, where the person reads them (standard output stays one JSON
    // document).
    const std::unique_ptr<Report> report = MakeReport(options);
    report->Begin(data.dataFolder);
    const std::wstring programNote =
        data.located ? records::ProgramFolderNote(data.programFolder) : std::wstring();
    if (!programNote.empty()) {
        (options.json ? Err : Out)(programNote + L"\n");
    }
    // A clean that asked removes only what the preview it showed listed as
    // going, as it was then, and only what the rules still let go with the
    // register read again: Orvanta may have added an account, or a file may
    // have come or changed, meanwhile.
    cleaning::PreviewedSet going;
    if (options.clean) {
        // Not while Orvanta runs: said before the question too, so that
        // nobody is asked in vain.
        if (Refused(command.MayAsk(), options, "orvanta-running")) {
            return kStatusRefused;
        }
        // With --yes nobody is asked, so there is no preview to hold the
        // clean to: the clean is the one walk, and what it deletes is what it
        // reports.
        if (!options.yes && !PreviewAndAsk(*start, command, options, going)) {
            return kStatusAnsweredNo;
        }
        if (!PassAfterYes(*start, command, options)) {
            return kStatusRefused;
        }
    }
    return WalkAndReport(*start, command, options, *report, programNote,
                         options.clean && !options.yes ? &going.Confirmed() : nullptr);
}

}  // namespace

int Run(const std::vector<std::wstring>& arguments) {
    ForgetStreamKinds();
    const FlushOutAtEnd flush;
    const platform::Result<Options, UsageError> parsed = ParseOptions(arguments);
    if (!parsed) {
        return Stopped(AsksForJson(arguments), "wrong-command-line",
                       parsed.WhyNot().text + texts::kSeeHelp, kStatusWrongCommandLine);
    }
    const Options options = WithFullPaths(*parsed);
    if (options.help) {
        Out(texts::kHelp);
        return kStatusDone;
    }
    if (options.version) {
        Out(VersionText());
        return kStatusDone;
    }
    if (options.restore) {
        return RunRestore(*options.restore, options);
    }
    if (options.logs) {
        return options.log ? ShowLog(*options.log) : ListLogs();
    }
    return RunClean(options);
}

}  // namespace console
