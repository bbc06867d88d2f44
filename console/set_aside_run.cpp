/*
 * Carries out --restore at the console: checks the folder given, asks, lets undo move the entries
 * back, then reports. RunRestore passes ConfirmRestore to undo::RestoreSetAside as a callback, so
 * the question comes from within the restore, once the data folder is known. The report is turned
 * into one RestoreLines, from which the screen, the log and the exit status are all made, so the
 * three agree. SetAsideStartError stands outside that path: it words why a clean could not use its
 * --move-to folder.
 */
#include "console/set_aside_run.h"

#include <vector>

#include "cleaning/folders_that_stay.h"
#include "console/logs.h"
#include "console/question.h"
#include "console/run.h"
#include "console/streams.h"
#include "host/installation.h"
#include "platform/files.h"
#include "records/dated_names.h"
#include "records/log_header.h"
#include "records/refusal_text.h"
#include "records/report_text.h"
#include "records/run_log.h"
#include "records/run_log_store.h"
#include "texts/console_texts.h"
#include "texts/log_texts.h"
#include "undo/set_aside_manifest.h"

namespace console {

// Each refusal picks its own text and the detail that explains it: a system error, or the kind of
// protection for NeverSetAside. None is no success here: it leaves the switch, and the failure is
// told by why.error in the last line.
std::wstring SetAsideStartError(const undo::SetAsideFailure& why, const std::wstring& dataFolder,
                                const std::wstring& folder) {
    switch (why.refusal) {
        case undo::PlaceRefusal::InsideDataFolder:
            return texts::Fill(texts::kMoveToInsideDataFolder, folder, dataFolder);
        case undo::PlaceRefusal::NoFolderGiven:
            // There is no folder to name, so the text names the option.
            return texts::Fill(texts::kOptionNeedsFolder, L"--move-to");
        case undo::PlaceRefusal::DataFolderNotFound:
            return texts::Fill(texts::kDataFolderUnreadable, dataFolder,
                               records::ErrorDetail(why.error));
        case undo::PlaceRefusal::CannotTell:
            return texts::Fill(texts::kMoveToUncertain, folder, dataFolder,
                               records::ErrorDetail(why.error));
        case undo::PlaceRefusal::NeverSetAside:
            return texts::Fill(texts::kMoveToNeverSetAside, folder,
                               records::ProtectedFolderText(why.protection));
        case undo::PlaceRefusal::None:
            break;
    }
    return texts::Fill(texts::kMoveToNotMade, folder, records::ErrorDetail(why.error));
}

namespace {

// Entries of a set-aside folder, said as files and folders ("3 filer och 1
// mapp"), as a clean counts what it moves: a folder link is a folder.
struct EntryCount {
    std::int64_t files = 0;
    std::int64_t folders = 0;
    void Add(undo::EntryKind kind) {
        // The conditional yields the counter itself, not its value, so the ++ outside the
        // parentheses raises the one picked. A File and a FolderLink give files 1 and folders 1; a
        // kind added later counts as a file until it is named here.
        ++(kind == undo::EntryKind::Folder || kind == undo::EntryKind::FolderLink ? folders
                                                                                  : files);
    }
    std::wstring Text() const { return records::FilesAndFoldersText(files, folders); }
};

// Names the entry by the path it came from. Where the user may have to look in the set-aside
// folder, the line also gives here, the folder joined with the entry's place in it.
std::wstring RestoreLine(const undo::RestoredEntry& restored, const std::wstring& folder) {
    const std::wstring& from = restored.entry.from;
    const std::wstring here = folder + L"\\" + restored.entry.place;
    switch (restored.outcome) {
        case undo::RestoreOutcome::Restored:
            return texts::Fill(texts::kRestored, from);
        case undo::RestoreOutcome::AlreadyThere:
            return texts::Fill(texts::kAlreadyThere, from, here);
        case undo::RestoreOutcome::PartlyRestored:
            return texts::Fill(texts::kPartlyRestored, from, here);
        case undo::RestoreOutcome::NotFound:
            return texts::Fill(texts::kMissingFromSetAside, from, here);
        case undo::RestoreOutcome::AlreadyBack:
            return texts::Fill(texts::kAlreadyBack, from);
        case undo::RestoreOutcome::Refused:
            return texts::Fill(texts::kRestoreRefused, from, here);
        case undo::RestoreOutcome::Split:
            return texts::Fill(texts::kRestoreSplit, from, records::ErrorDetail(restored.error));
        case undo::RestoreOutcome::PlaceRefused:  // said once, for its place
        case undo::RestoreOutcome::Failed:
            break;
    }
    // Failed ends here with the system's error. PlaceRefused would get the same line, but LinesOf
    // asks for none for such an entry.
    return texts::Fill(texts::kNotMovedBack, from, records::ErrorDetail(restored.error));
}

std::wstring RefusedPlaceLine(const undo::RefusedPlace& place) {
    switch (place.why) {
        case undo::RefusedPlace::Why::Link:
            return texts::Fill(texts::kPlaceRefused, place.path, texts::kPlaceIsLink);
        case undo::RefusedPlace::Why::NotAFolder:
            return texts::Fill(texts::kPlaceRefused, place.path, texts::kPlaceIsFile);
        case undo::RefusedPlace::Why::Unreadable:
            break;
    }
    // The reason is filled in first and then set into the outer text, as the fixed reasons above
    // are. Only this one carries an error, since a link or a file explains itself.
    return texts::Fill(texts::kPlaceRefused, place.path,
                       texts::Fill(texts::kPlaceUnreadable, records::ErrorDetail(place.error)));
}

// Why a restore of setAsideFolder did not begin; empty when the question
// was answered no, which has said so itself.
std::wstring RefusalText(const undo::RestoreNotBegun& why, const std::wstring& setAsideFolder) {
    switch (why.refusal) {
        case undo::RestoreRefusal::ManifestUnreadable:
            return texts::Fill(texts::kSetAsideUnreadable, setAsideFolder,
                               records::ErrorDetail(why.error));
        case undo::RestoreRefusal::DataFolderMissing:
            return texts::Fill(texts::kRestoreDataFolderMissing, why.dataFolder,
                               records::ErrorDetail(why.error));
        case undo::RestoreRefusal::NoRegister:
            return texts::Fill(texts::kRestoreNoRegister, why.dataFolder);
        case undo::RestoreRefusal::CleaningRunning:
            // The same refusal covers two cases: an error means that it could not be told whether
            // a cleaning runs, and 0 that one does. Both stop the restore, and RunRestore returns
            // kStatusRefused for both.
            if (why.error != 0) {
                return texts::Fill(texts::kRestoreLockUnknown, why.dataFolder,
                                   records::ErrorDetail(why.error));
            }
            return texts::Fill(texts::kRestoreWhileCleaning, why.dataFolder);
        case undo::RestoreRefusal::RestoreRunning:
            return texts::Fill(texts::kRestoreWhileRestoring, why.dataFolder);
        case undo::RestoreRefusal::NeverSetAside:
            return texts::Fill(texts::kRestoreFromFolderThatStays, setAsideFolder,
                               records::ProtectedFolderText(why.protection));
        case undo::RestoreRefusal::NotConfirmed:
            break;
    }
    return L"";
}

// A folder that --restore cannot take as it is: why, and where that helps,
// the set-aside folders it holds, each with the command that restores it
// (an answer, not a failure: status 0). Empty when folder holds a manifest.
std::wstring NotASetAsideText(const std::wstring& given, int& status) {
    // Set first so that the early returns below carry it; only the list of found set-aside folders
    // changes it to kStatusDone. With an empty text the status means nothing, and the caller must
    // not use it.
    status = kStatusNotFound;
    std::wstring folder = platform::FullPath(given);
    // Closing separators go, so that names joined to the folder get just one. "D:\Undan\" becomes
    // "D:\Undan", but "D:\" is three characters long and is kept: "D:" alone would mean the
    // current folder of that drive.
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) {
        folder.pop_back();
    }
    switch (platform::KindOfPath(folder)) {
        case platform::PathKind::Missing:
            return texts::Fill(texts::kRestoreFolderMissing, folder);
        case platform::PathKind::File:
            return texts::Fill(texts::kRestoreFolderIsFile, folder);
        default:
            break;
    }
    // Only ERROR_FILE_NOT_FOUND leads on to the search below. Any other error, such as access
    // denied, may hide a manifest that is there, so it must not be answered with "no set-aside
    // here".
    if (const platform::Result<undo::Manifest> read = undo::ReadSetAsideManifest(folder);
        read || read.Error() != ERROR_FILE_NOT_FOUND) {
        return L"";  // a set-aside folder, or one whose manifest the restore will say is unread
    }
    const std::vector<undo::FoundSetAside> runs = undo::SetAsidesIn(folder);
    // The status is still kStatusNotFound here: a folder with nothing to restore is no answer to
    // the user.
    if (runs.empty()) {
        return texts::Fill(texts::kNoSetAsideHere, folder, undo::kManifestName);
    }
    status = kStatusDone;
    std::wstring text = texts::Fill(texts::kSetAsidesHere, folder,
                                    records::CountText(static_cast<std::int64_t>(runs.size()),
                                                       texts::kSetAsideOne, texts::kSetAsideMany));
    for (const undo::FoundSetAside& run : runs) {
        EntryCount held;
        // Without a readable manifest the list is empty and held stays at zero, which the text
        // below then leaves out in favour of the error. The conditional gives a temporary copy of
        // the entries, which the range-for keeps alive through the loop.
        for (const undo::ManifestEntry& entry :
             run.manifest ? run.manifest->entries : std::vector<undo::ManifestEntry>{}) {
            held.Add(entry.kind);
        }
        text += L"\n" + run.when + L"  " +
                (run.manifest
                     ? texts::Fill(texts::kSetAsideFrom, run.manifest->dataFolder, held.Text())
                     : texts::Fill(texts::kManifestUnreadable, records::ErrorDetail(run.error))) +
                texts::Fill(texts::kRestoreCommand, run.path);
    }
    return text;
}

// What the set-aside folder holds to put back, as its manifest lists it:
// "3 filer och 1 mapp".
std::wstring ToPutBack(const std::wstring& setAsideFolder) {
    EntryCount count;
    // Counted before anything moves, so the totals afterwards can differ: an entry may turn out to
    // be missing, back already or impossible to move.
    for (const undo::EntryKind kind : undo::KindsToPutBack(setAsideFolder)) {
        count.Add(kind);
    }
    return count.Text();
}

// Before anything goes back: the data folder and the set-aside folder, then,
// unless --yes, the question with how much goes back, where the route puts
// it, as before a clean.
bool ConfirmRestore(const std::wstring& dataFolder, const std::wstring& setAsideFolder,
                    const QuestionRoute& route, const Options& options) {
    // Goes to standard output even with --yes and wherever the question is put, so the report
    // begins with the two folders in each case.
    Out(texts::Fill(texts::kRestoreHeading, dataFolder, setAsideFolder));
    if (options.yes) {
        return true;
    }
    const Writer write = WriterOf(route.place);
    const std::wstring toPutBack = texts::Fill(texts::kToPutBack, ToPutBack(setAsideFolder));
    // The question may be put somewhere other than the report. The report then gets the count
    // here, and the cancellation below, so that it can be read by itself.
    if (route.reportToo) {
        Out(toPutBack);
    }
    // The heading went to standard output; where the route asks for it, the question repeats the
    // data folder so that the user sees what the answer concerns.
    if (AskYesNo(
            (route.namesFolder ? texts::Fill(texts::kDataFolderHeading, dataFolder) + L"\n" : L"") +
                toPutBack + texts::kRestoreWarning,
            write)) {
        if (route.place == QuestionPlace::Output) {
            Out(L"\n");  // the lines of the restore under the answer, as under the heading
        }
        return true;
    }
    // This is the one message about a no. Returning false ends the restore as NotConfirmed, for
    // which RunRestore prints nothing more.
    write(texts::kRestoreCancelled);
    if (route.reportToo) {
        Out(texts::kRestoreCancelled);
    }
    return false;
}

// What a restore did, in lines: one an entry (and one each incomplete copy
// found), then the totals.
struct RestoreLines {
    // Grows in step with restoredLine, so that an index means the same line in both. Add to them
    // only through Add: ShowRestored reads the two side by side.
    std::vector<std::wstring> lines;
    // Which of lines tell of an entry that is back: left out where
    // --summary shows them; the log still has every line.
    std::vector<bool> restoredLine;
    std::vector<std::wstring> totals;
    // These four counts take files and folders together, for the log's outcome and the exit
    // status; the totals above keep the two apart in words.
    std::int64_t back = 0;
    std::int64_t alreadyBack = 0;
    std::int64_t missing = 0;
    std::int64_t stayed = 0;
    // A place refused, or the manifest not written: not all was done.
    bool trouble = false;

    void Add(std::wstring line, bool restored = false) {
        lines.push_back(std::move(line));
        restoredLine.push_back(restored);
    }
};

// Refused places come first, then the entries, then copies left incomplete and last a manifest
// that could not be written. The screen and the log both keep this order.
RestoreLines LinesOf(const undo::RestoreReport& report, const std::wstring& setAsideFolder) {
    RestoreLines said;
    for (const undo::RefusedPlace& place : report.refusedPlaces) {
        said.Add(RefusedPlaceLine(place));
    }
    // Each entry once: put back, back already, missing from the folder, or
    // still in it.
    EntryCount back;
    EntryCount alreadyBack;
    EntryCount missing;
    // Takes every outcome but the three above, so an entry that is PartlyRestored, Split or
    // AlreadyThere counts as not put back.
    EntryCount stayed;
    for (const undo::RestoredEntry& restored : report.entries) {
        const undo::RestoreOutcome outcome = restored.outcome;
        // An entry in a refused place gets no line, since the place has its own, but is still
        // counted below: ten entries in one refused place give one line and ten stayed.
        if (outcome != undo::RestoreOutcome::PlaceRefused) {
            said.Add(RestoreLine(restored, setAsideFolder),
                     outcome == undo::RestoreOutcome::Restored ||
                         outcome == undo::RestoreOutcome::AlreadyBack);
        }
        (outcome == undo::RestoreOutcome::Restored      ? back
         : outcome == undo::RestoreOutcome::AlreadyBack ? alreadyBack
         : outcome == undo::RestoreOutcome::NotFound    ? missing
                                                        : stayed)
            .Add(restored.entry.kind);
    }
    // Incomplete copies, here and in the next loop, only add lines. They touch neither the counts
    // nor trouble, so by themselves they leave the status at kStatusDone.
    for (const std::wstring& copy : report.incompleteCopies) {
        said.Add(texts::Fill(texts::kIncompleteCopyOfClean, copy));
    }
    for (const std::wstring& copy : report.stoppedRestoreCopies) {
        said.Add(texts::Fill(texts::kIncompleteCopyOfRestore, copy));
    }
    if (report.manifestNotWritten) {
        said.Add(texts::Fill(texts::kRestoreManifestNotWritten, report.manifestNotWritten->path,
                             records::ErrorDetail(report.manifestNotWritten->error)));
    }
    // A manifest that could not be written matters only while the folder is still there to be
    // restored from again. If the folder was removed, the line above is still said, but the status
    // is not affected.
    said.trouble = !report.refusedPlaces.empty() ||
                   (report.manifestNotWritten.has_value() && !report.folderRemoved);
    said.back = back.files + back.folders;
    said.alreadyBack = alreadyBack.files + alreadyBack.folders;
    said.missing = missing.files + missing.folders;
    said.stayed = stayed.files + stayed.folders;
    said.totals = {texts::Fill(texts::kRestoredTotal, back.Text())};
    // What went back and what stayed are told even at zero; the totals for already back and
    // missing appear only when there is something to count.
    if (said.alreadyBack > 0) {
        said.totals.push_back(texts::Fill(texts::kAlreadyBackTotal, alreadyBack.Text()));
    }
    said.totals.push_back(texts::Fill(texts::kStayedTotal, stayed.Text()));
    if (said.missing > 0) {
        said.totals.push_back(texts::Fill(texts::kMissingTotal, missing.Text()));
    }
    return said;
}

void ShowRestored(const RestoreLines& said, const Options& options) {
    std::wstring shown;
    for (size_t i = 0; i < said.lines.size(); ++i) {
        // Without --summary every line is shown. With it, lines marked as restored are skipped,
        // while refused places, failures and incomplete copies remain.
        if (!options.summary || !said.restoredLine[i]) {
            shown += said.lines[i] + L"\n";
        }
    }
    // The empty line parts the entries from the totals. When --summary has left nothing to show,
    // there is nothing to part and it is dropped.
    if (!options.summary || !shown.empty()) {
        shown += L"\n";
    }
    for (const std::wstring& line : said.totals) shown += line + L"\n";
    Out(shown);
}

// The same in a log, beside the logs of the cleanings, so that what came
// back can be read afterwards as what went can.
void LogRestore(const RestoreLines& said, const undo::RestoreReport& report,
                const std::wstring& setAsideFolder, const records::LocalTime& when) {
    records::LogHeader header;
    header.when = when;
    header.program = L"ORVCleanC";
    header.version = records::kProgramVersion;
    header.kind = records::LogKind::Restore;
    header.dataFolder = report.dataFolder;
    // Made full because the log is read later, when a relative path would no longer tell which
    // folder was meant.
    header.restoredFrom = platform::FullPath(setAsideFolder);
    // With 3 back, 0 stayed, 2 already back and 0 missing, the outcome has three parts: back,
    // stayed and already back. Stayed is named even at zero.
    header.outcome =
        texts::Fill(texts::kLogOutcomePart,
                    records::CountText(said.back, texts::kRestoredOne, texts::kRestoredMany)) +
        texts::Fill(texts::kLogOutcomeStayed, records::NumberText(said.stayed)) +
        (said.alreadyBack > 0
             ? texts::Fill(texts::kLogOutcomeAlreadyBack, records::NumberText(said.alreadyBack))
             : L"") +
        (said.missing > 0
             ? texts::Fill(texts::kLogOutcomeMissing, records::NumberText(said.missing))
             : L"");
    std::vector<std::wstring> log = records::LogHeaderLines(header);
    // An empty line, here and before the totals, to set the header, the entries and the totals
    // apart.
    log.emplace_back();
    log.insert(log.end(), said.lines.begin(), said.lines.end());
    log.emplace_back();
    log.insert(log.end(), said.totals.begin(), said.totals.end());
    // The result of the write goes only to the message about the log. The exit status is reckoned
    // from the RestoreLines, so a log that could not be written does not change it.
    SayWhereTheLogIs(records::WriteRunLog(log, when, report.dataFolder, records::kRestoreLogPrefix),
                     false, texts::kOfTheRestore);
}

}  // namespace

int RunRestore(const std::wstring& setAsideFolder, const Options& options) {
    int status = 0;
    const std::wstring notASetAside = NotASetAsideText(setAsideFolder, status);
    if (!notASetAside.empty()) {
        (status == kStatusDone ? Out : Err)(notASetAside);
        return status;
    }
    // Nothing put back when nothing can answer the question: waiting would
    // wait for nobody.
    const QuestionRoute route = RouteOfQuestion(false, options.yes);
    if (route.asking == Asking::Refused) {
        Err(texts::kNoAnswerToRestore);
        return kStatusRefused;
    }
    // Taken before the question and the moves, so the log bears the time when the restore was
    // begun, not when it ended.
    const records::LocalTime when = records::LocalTimeNow();
    const platform::Result<undo::RestoreReport, undo::RestoreNotBegun> restored =
        undo::RestoreSetAside(setAsideFolder,
                              cleaning::FoldersThatStay::OfThisSystem({}, host::LocationFolder(),
                                                                      records::RunLogFolder()),
                              [&](const std::wstring& dataFolder) {
                                  // Called while RestoreSetAside runs, which is why the captures
                                  // by reference hold. The data folder comes as an argument, since
                                  // RunRestore itself does not know it.
                                  return ConfirmRestore(dataFolder, setAsideFolder, route, options);
                              });
    if (!restored) {
        // Must come before the Err below: RefusalText has no text for this case, and
        // ConfirmRestore has already told of it.
        if (restored.WhyNot().refusal == undo::RestoreRefusal::NotConfirmed) {
            return kStatusAnsweredNo;
        }
        Err(RefusalText(restored.WhyNot(), setAsideFolder));
        const undo::RestoreRefusal refusal = restored.WhyNot().refusal;
        // A running cleaning or restore, or a folder that must stay, gives kStatusRefused. An
        // unreadable manifest, a missing data folder or a missing register gives kStatusNotFound.
        return refusal == undo::RestoreRefusal::CleaningRunning ||
                       refusal == undo::RestoreRefusal::RestoreRunning ||
                       refusal == undo::RestoreRefusal::NeverSetAside
                   ? kStatusRefused
                   : kStatusNotFound;
    }
    const undo::RestoreReport& report = *restored;
    const RestoreLines said = LinesOf(report, setAsideFolder);
    ShowRestored(said, options);
    LogRestore(said, report, setAsideFolder, when);
    // Entries already back do not count against the run: restoring the same folder again with
    // everything in place gives kStatusDone. A single entry missing or left behind, or trouble,
    // gives kStatusNotAllDone, however many went back.
    return said.stayed > 0 || said.missing > 0 || said.trouble ? kStatusNotAllDone : kStatusDone;
}

}  // namespace console
