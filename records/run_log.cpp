#include "records/run_log.h"

#include <string_view>
#include <utility>

#include "host/installation.h"
#include "platform/files.h"
#include "records/log_header.h"
#include "records/report_text.h"
#include "texts/log_texts.h"
#include "texts/shared_texts.h"

namespace records {

using cleaning::CountText;
using cleaning::EntryPath;
using cleaning::EntryReport;
using cleaning::FilesAndFoldersText;
using cleaning::IsLeftAlone;
using cleaning::IsNamedWhenKept;
using cleaning::IsWalkFailure;
using cleaning::NeededFolder;
using cleaning::NumberText;
using cleaning::Outcome;
using cleaning::Reason;
using cleaning::RunCounts;
using cleaning::RunMode;
using cleaning::Walk;
using cleaning::WalkStatus;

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

RunLog::RunLog(std::wstring program, std::wstring dataFolder, LocalTime when)
    : program_(std::move(program)), dataFolder_(std::move(dataFolder)), when_(when) {}

void RunLog::MovesTo(std::wstring setAsideFolder) { setAsideFolder_ = std::move(setAsideFolder); }

void RunLog::Note(std::wstring line) { notes_.push_back(std::move(line)); }

void RunLog::Amount::Add(const EntryReport& entry) {
    if (entry.isFolder) {
        ++folders;
        filesInFolders += entry.filesInside;
    } else {
        ++files;
    }
}

void RunLog::OnWalkStatus(Walk, const std::wstring& folder, WalkStatus status,
                          platform::ErrorCode error) {
    walked_ = true;
    if (status != WalkStatus::Walked) {
        body_.push_back(WalkStatusText(folder, status, error));
    }
    foldersNotRead_ += IsWalkFailure(status) ? 1 : 0;
}

void RunLog::OnEntry(const EntryReport& entry) {
    if (IsLeftAlone(entry)) {
        leftAlone_.Add(entry);
    } else if (entry.outcome == Outcome::Deleted) {
        deleted_.Add(entry);
    } else if (entry.outcome == Outcome::Disposed) {
        moved_.Add(entry);
    } else if (entry.outcome == Outcome::Failed) {
        notDeleted_.Add(entry);
    } else if (entry.outcome == Outcome::Gone) {
        ++gone_;
    }
    if (!entry.remove && !IsLeftAlone(entry)) {
        kept_.Add(entry);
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
    if (entry.outcome == Outcome::Failed) {
        line += texts::Fill(texts::kLogEntryFailure, FailureText(entry));
    }
    body_.push_back(ShownText(std::move(line)));
}

void RunLog::OnListingFailed(Walk walk, platform::ErrorCode error) {
    body_.push_back(ListingFailedText(walk, error));
    ++foldersNotRead_;
}

std::vector<std::wstring> RunLog::Totals() const {
    std::vector<std::wstring> lines;
    // What went, under the word for what became of it.
    auto went = [&](const wchar_t* verb, const Amount& amount) {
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
        went(texts::kLogMovedVerb, moved_);
    }
    if (!move || deleted_.Entries() > 0) {
        went(texts::kLogDeletedVerb, deleted_);
    }
    if (notDeleted_.Entries() > 0) {
        lines.push_back(texts::Fill(move ? texts::kLogNotMoved : texts::kLogNotDeleted,
                                    FilesAndFoldersText(notDeleted_.files, notDeleted_.folders)));
    }
    if (leftAlone_.Entries() > 0) {
        lines.push_back(texts::Fill(texts::kLogLeftAlone,
                                    FilesAndFoldersText(leftAlone_.files, leftAlone_.folders)));
    }
    if (foldersNotRead_ > 0) {
        lines.push_back(texts::Fill(
            texts::kLogNotRead, CountText(foldersNotRead_, texts::kFolderOne, texts::kFolderMany)));
    }
    if (gone_ > 0) {
        lines.push_back(texts::Fill(texts::kLogGone, NumberText(gone_)));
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

std::vector<std::wstring> RunLog::Lines(const RunCounts& /*counts*/) const {
    LogHeader header = Header();
    // A move that moved nothing leaves no folder behind to name.
    header.movedTo =
        setAsideFolder_.empty() || moved_.Entries() > 0 ? setAsideFolder_ : texts::kLogNothingMoved;
    const std::int64_t stayed = notDeleted_.Entries() + leftAlone_.Entries();
    header.outcome =
        (setAsideFolder_.empty()
             ? L""
             : texts::Fill(texts::kLogOutcomePart,
                           CountText(moved_.Entries(), texts::kMovedOne, texts::kMovedMany))) +
        (setAsideFolder_.empty() || deleted_.Entries() > 0
             ? texts::Fill(texts::kLogOutcomePart,
                           CountText(deleted_.Entries(), texts::kDeletedOne, texts::kDeletedMany))
             : L"") +
        texts::Fill(texts::kLogOutcomeStayed, NumberText(stayed));
    std::vector<std::wstring> lines = LogHeaderLines(header);
    lines.emplace_back();
    for (const std::wstring& note : notes_) {
        lines.push_back(note);
        lines.emplace_back();
    }
    lines.insert(lines.end(), body_.begin(), body_.end());
    if (!body_.empty()) {
        lines.emplace_back();
    }
    // Kept entries: only how many, in the words an entry line would use.
    EntryReport kept;
    lines.push_back(texts::Fill(texts::kLogKept, OutcomeText(kept, RunMode::Delete, RemovalOfRun()),
                                CountText(kept_.files, texts::kFileOne, texts::kFileMany),
                                CountText(kept_.folders, texts::kFolderOne, texts::kFolderMany)));
    lines.emplace_back();
    const std::vector<std::wstring> totals = Totals();
    lines.insert(lines.end(), totals.begin(), totals.end());
    return lines;
}

void RunLog::OnRunEnd(const RunCounts& counts) {
    if (walked_) {
        written_ = WriteRunLog(Lines(counts), when_, dataFolder_);
    }
}

void RunLog::OnRunRefused(const std::wstring& why) {
    LogHeader header = Header();
    header.outcome = setAsideFolder_.empty() ? texts::kLogRefused : texts::kLogMoveRefused;
    std::vector<std::wstring> lines = LogHeaderLines(header);
    lines.emplace_back();
    std::size_t start = 0;
    while (start <= why.size()) {
        const std::size_t end = why.find(L'\n', start);
        lines.push_back(why.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 1;
    }
    written_ = WriteRunLog(lines, when_, dataFolder_);
}

}  // namespace records
