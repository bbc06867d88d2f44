/*
 * Turns the events of a cleaning or move run into log lines and hands them to the log store. The
 * first walk status begins the log on disk, later events append to body_ and totals_, and the
 * run's end rebuilds the whole text from those two so the header can carry the outcome. onDisk_
 * marks how much of body_ has already been handed to the open log. An empty setAsideFolder_ means
 * the run deletes, a filled one that it moves, and the wording and totals follow it. So MovesTo,
 * Note and OnDataFolderHeld belong before the first walk status if the log begun there is to
 * reflect them.
 */
#include "records/run_log.h"

#include <string_view>
#include <utility>

#include "host/installation.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "records/log_header.h"
#include "records/refusal_text.h"
#include "records/report_text.h"
#include "texts/log_texts.h"
#include "texts/shared_texts.h"

namespace records {

using cleaning::EntryPath;
using cleaning::EntryReport;
using cleaning::IsLeftAlone;
using cleaning::IsNamedWhenKept;
using cleaning::Outcome;
using cleaning::RunCounts;
using cleaning::RunMode;
using cleaning::Walk;
using cleaning::WalkStatus;

// A link to a folder counts as a folder. Whatever else the path turns out to be, a plain file
// included, gives the note that the folder is missing.
std::wstring ProgramFolderNote(const std::wstring& programFolder) {
    const std::wstring from = host::LocationFile(L"Program.txt");
    if (programFolder.empty()) {
        return texts::Fill(texts::kProgramTxtNamesNoFolder, from);
    }
    if (const platform::PathKind kind = platform::KindOfPath(programFolder);
        kind == platform::PathKind::Folder || kind == platform::PathKind::FolderLink) {
        return {};
    }
    return texts::Fill(texts::kProgramFolderMissing, programFolder, from);
}

std::wstring LogInDataFolderText() {
    return texts::Fill(texts::kLogFolderInDataFolder, RunLogFolder());
}

// The data folder case is tested first because the store gives it error 0, which has no system
// reason to put into words. The log folder is looked up again here, so a missing base folder gets
// its own text instead of an error code.
std::wstring LogNotWrittenText(const LogNotWritten& why) {
    if (why.inDataFolder) {
        return LogInDataFolderText();
    }
    const std::wstring folder = RunLogFolder();
    if (folder.empty()) {
        return texts::kNoLogFolder;
    }
    return texts::Fill(texts::kLogFolderUnusable, folder, ErrorDetail(why.error));
}

// when_ dates both the header and the log's file name, so a log written afresh at the end still
// bears this time and not the time of writing.
RunLog::RunLog(std::wstring program, std::wstring dataFolder, LocalTime when)
    : program_(std::move(program)), dataFolder_(std::move(dataFolder)), when_(when) {}

void RunLog::OnDataFolderHeld(const cleaning::HeldFolder& data) { heldLineage_ = data.lineage; }

// Until the held lineage has been told, it is empty and the store places the data folder by its
// path alone.
LoggedDataFolder RunLog::Logged() const { return {dataFolder_, heldLineage_}; }

void RunLog::MovesTo(std::wstring setAsideFolder) { setAsideFolder_ = std::move(setAsideFolder); }

void RunLog::Note(std::wstring line) { notes_.push_back(std::move(line)); }

namespace {

// Enough entries for a write that costs little beside their deletions, and
// few enough that a run stopped dead loses few of them from its log.
constexpr std::size_t kEntriesPerAdd = 32;
// A slow run, one whose entries take long to delete, adds them this often.
constexpr std::uint64_t kMostMillisecondsBetweenAdds = 250;

}  // namespace

void RunLog::Begin() {
    const LocalTime now = LocalTimeNow();
    // Set before Head is called, since Head includes this line only once it is filled; the whole
    // log at the end then repeats it with the same time.
    begun_ = texts::Fill(setAsideFolder_.empty() ? texts::kLogCleaningBegun : texts::kLogMoveBegun,
                         TimeText(now));
    // The empty outcome tells Head that the run is still going.
    std::vector<std::wstring> lines = Head(L"");
    // Failed: the log is tried again, whole, at the run's end.
    if (const RunLogWrite begun = live_.Begin(lines, when_, Logged()); !begun) {
        written_ = begun;
    }
    lastAdded_ = platform::MillisecondsNow();
}

// Works only when an event calls it, as there is no timer: lines that wait during one long
// deletion are written at the next event. With 31 lines waiting and 100 ms gone nothing is
// written; the 32nd line, or an event at 250 ms or later, writes them all.
void RunLog::AddAsTheRunGoes(bool now) {
    if (!live_.IsOpen() || onDisk_ == body_.size()) {
        return;
    }
    if (!now && body_.size() - onDisk_ < kEntriesPerAdd &&
        platform::MillisecondsNow() - lastAdded_ < kMostMillisecondsBetweenAdds) {
        return;
    }
    // body_ only grows at its end, so onDisk_ stays a valid start for the lines still to be
    // written.
    std::vector<std::wstring> lines(body_.begin() + static_cast<std::ptrdiff_t>(onDisk_),
                                    body_.end());
    // This interim count goes to disk but not into body_, so onDisk_ does not count it and the
    // whole log written at the end is without it.
    lines.push_back(texts::Fill(texts::kLogSoFar, Outcome()));
    live_.Add(lines);
    onDisk_ = body_.size();
    lastAdded_ = platform::MillisecondsNow();
}

void RunLog::OnWalkStatus(Walk, const std::wstring& folder, WalkStatus status,
                          platform::ErrorCode error) {
    // Whatever the status of the first walk, the log begins here, ahead of that walk's own line in
    // body_. walked_ also tells OnRunEnd that there is something to write.
    if (!walked_) {
        walked_ = true;
        Begin();
    }
    if (status != WalkStatus::Walked) {
        body_.push_back(WalkStatusText(folder, status, error));
    }
    totals_.CountWalk(status);
    // Between the walks: what the first one did is on disk before the second begins.
    AddAsTheRunGoes(true);
}

void RunLog::OnEntry(const EntryReport& entry) {
    // Counted before the filter below, so entries that get no line still reach the totals.
    totals_.CountEntry(entry);
    if (!entry.remove && !IsLeftAlone(entry)) {
        // Kept entries are only counted, unless a technician must see why:
        // a folder kept because it is needed (else why a subfolder stayed
        // would be a riddle), one not among what the user confirmed, or one
        // kept only for a name in another case.
        if (!IsNamedWhenKept(entry) && !entry.keptOnlyIgnoringCase) {
            return;
        }
    }
    std::wstring line =
        texts::Fill(texts::kLogEntry, OutcomeText(entry, RunMode::Delete, RemovalOfRun()),
                    EntryPath(entry), ReasonText(entry));
    // Outcome before :: means the cleaning type, because name lookup there passes over the member
    // function of the same name.
    if (entry.outcome == Outcome::Failed) {
        line += texts::Fill(texts::kLogEntryFailure, FailureText(entry));
    }
    body_.push_back(ShownText(std::move(line)));
    AddAsTheRunGoes();
}

void RunLog::OnListingFailed(Walk walk, platform::ErrorCode error) {
    body_.push_back(ListingFailedText(walk, error));
    totals_.CountListingFailed();
    AddAsTheRunGoes();
}

// A deleting run states its deleted counts even when they are zero. A move states its moved counts
// likewise, and deleted ones only if something was deleted. The remaining lines appear only when
// they have something to count.
std::vector<std::wstring> RunLog::Totals() const {
    std::vector<std::wstring> lines;
    // What went, under the word for what became of it.
    auto went = [&](const wchar_t* verb, const cleaning::Amount& amount) {
        lines.push_back(texts::Fill(texts::kLogFilesWent, verb, NumberText(amount.files)));
        lines.push_back(
            texts::Fill(texts::kLogFoldersWent, verb, NumberText(amount.folders)) +
            (amount.filesInFolders > 0
                 ? texts::Fill(texts::kLogFilesInFolders,
                               CountText(amount.filesInFolders, texts::kFileOne, texts::kFileMany))
                 : L""));
    };
    const bool move = !setAsideFolder_.empty();
    if (move) {
        went(texts::kLogMovedVerb, totals_.moved);
    }
    if (!move || totals_.deleted.Entries() > 0) {
        went(texts::kLogDeletedVerb, totals_.deleted);
    }
    if (totals_.notDeleted.Entries() > 0) {
        lines.push_back(
            texts::Fill(move ? texts::kLogNotMoved : texts::kLogNotDeleted,
                        FilesAndFoldersText(totals_.notDeleted.files, totals_.notDeleted.folders)));
    }
    if (totals_.leftAlone.Entries() > 0) {
        lines.push_back(
            texts::Fill(texts::kLogLeftAlone,
                        FilesAndFoldersText(totals_.leftAlone.files, totals_.leftAlone.folders)));
    }
    if (totals_.foldersNotRead > 0) {
        lines.push_back(
            texts::Fill(texts::kLogNotRead,
                        CountText(totals_.foldersNotRead, texts::kFolderOne, texts::kFolderMany)));
    }
    if (!totals_.gone.Empty()) {
        lines.push_back(texts::Fill(texts::kLogGone, NumberText(totals_.gone.Entries())));
    }
    return lines;
}

Removal RunLog::RemovalOfRun() const {
    return setAsideFolder_.empty() ? Removal::Delete : Removal::Move;
}

LogHeader RunLog::Header() const {
    LogHeader header;
    header.when = when_;
    header.program = program_;
    header.version = kProgramVersion;
    header.kind = setAsideFolder_.empty() ? LogKind::Cleaning : LogKind::Move;
    header.dataFolder = dataFolder_;
    return header;
}

// Two entries not deleted and three left alone give 5 as stayed; entries the rules kept are not in
// that number.
std::wstring RunLog::Outcome() const {
    // Files and folders apart, as the window's summary and the console count them.
    auto went = [](const cleaning::Amount& amount, const wchar_t* one, const wchar_t* many,
                   const wchar_t* nothing) {
        return amount.Empty() ? std::wstring(nothing)
                              : texts::Fill(texts::kLogOutcomeWent,
                                            FilesAndFoldersText(amount.files, amount.folders),
                                            amount.Entries() == 1 ? one : many);
    };
    const bool move = !setAsideFolder_.empty();
    std::wstring outcome;
    if (move) {
        outcome += texts::Fill(
            texts::kLogOutcomePart,
            went(totals_.moved, texts::kMovedOne, texts::kMovedMany, texts::kLogNothingMoved));
    }
    if (!move || !totals_.deleted.Empty()) {
        outcome += texts::Fill(texts::kLogOutcomePart,
                               went(totals_.deleted, texts::kDeletedOne, texts::kDeletedMany,
                                    texts::kLogNothingDeleted));
    }
    const std::int64_t stayed = totals_.notDeleted.Entries() + totals_.leftAlone.Entries();
    return outcome + texts::Fill(texts::kLogOutcomeStayed, NumberText(stayed));
}

// Each note and the begun line is followed by an empty line, so the head ends with one and the
// entries can follow directly.
std::vector<std::wstring> RunLog::Head(const std::wstring& outcome) const {
    LogHeader header = Header();
    // A move that moved nothing leaves no folder behind to name; until the
    // end the folder is named.
    header.movedTo = setAsideFolder_.empty() || !totals_.moved.Empty() || outcome.empty()
                         ? setAsideFolder_
                         : texts::kLogNothingMoved;
    header.outcome = outcome;
    std::vector<std::wstring> lines = LogHeaderLines(header);
    lines.emplace_back();
    for (const std::wstring& note : notes_) {
        lines.push_back(note);
        lines.emplace_back();
    }
    if (!begun_.empty()) {
        lines.push_back(begun_);
        lines.emplace_back();
    }
    return lines;
}

std::vector<std::wstring> RunLog::Lines() const {
    std::vector<std::wstring> lines = Head(Outcome());
    lines.insert(lines.end(), body_.begin(), body_.end());
    const std::vector<std::wstring> closing = Closing();
    lines.insert(lines.end(), closing.begin(), closing.end());
    return lines;
}

std::vector<std::wstring> RunLog::Closing() const {
    std::vector<std::wstring> lines;
    // With no entries, the empty line that ends the head already separates the closing.
    if (!body_.empty()) {
        lines.emplace_back();
    }
    // Kept entries: only how many, in the words an entry line would use.
    EntryReport kept;
    // The default report must read as a kept entry for this wording to be right.
    lines.push_back(
        texts::Fill(texts::kLogKept, OutcomeText(kept, RunMode::Delete, RemovalOfRun()),
                    CountText(totals_.kept.files, texts::kFileOne, texts::kFileMany),
                    CountText(totals_.kept.folders, texts::kFolderOne, texts::kFolderMany)));
    lines.emplace_back();
    const std::vector<std::wstring> totals = Totals();
    lines.insert(lines.end(), totals.begin(), totals.end());
    return lines;
}

// The counts handed in are not used, since totals_ has tallied the same events. If the log could
// not be begun, this is the second try, with the full text; otherwise the open log is finished.
void RunLog::OnRunEnd(const RunCounts& /*counts*/) {
    if (!walked_) {
        return;
    }
    if (!live_.IsOpen()) {
        written_ = WriteRunLog(Lines(), when_, Logged());
        return;
    }
    // Should the whole log not take its place, the rest is added to the
    // log as it stands.
    std::vector<std::wstring> rest(body_.begin() + static_cast<std::ptrdiff_t>(onDisk_),
                                   body_.end());
    const std::vector<std::wstring> closing = Closing();
    rest.insert(rest.end(), closing.begin(), closing.end());
    written_ = live_.Finish(Lines(), rest);
}

void RunLog::OnRunRefused(const cleaning::Refusal& why) { OnRunRefused(RefusalText(why)); }

// Builds its own short text from the header and the reason, without notes, entries or totals, and
// writes it as a log of its own.
void RunLog::OnRunRefused(const std::wstring& why) {
    LogHeader header = Header();
    header.outcome = setAsideFolder_.empty() ? texts::kLogRefused : texts::kLogMoveRefused;
    std::vector<std::wstring> lines = LogHeaderLines(header);
    lines.emplace_back();
    std::size_t start = 0;
    // The test is <= so that an empty reason still gives one empty line, and a reason ending in a
    // line break gives an empty last line. "a\nb" gives "a" from 0 and "b" from 2, where no
    // further break is found and the loop ends.
    while (start <= why.size()) {
        const std::size_t end = why.find(L'\n', start);
        lines.push_back(why.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 1;
    }
    written_ = WriteRunLog(lines, when_, Logged());
}

}  // namespace records
