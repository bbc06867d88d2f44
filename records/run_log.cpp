#include "records/run_log.h"

#include <string_view>
#include <utility>

#include "records/report_text.h"

namespace cleaning {

std::vector<NeededFolder> FoldersToKeep(const std::wstring& programFolder,
                                        const std::wstring& locationFolder) {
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
            {RunLogFolder(), Reason::LogFolder}};
}

std::wstring LogInDataFolderText() {
    return L"loggmappen " + RunLogFolder() +
           L" ligger i Datamappen, där nästa rensning skulle ta bort loggen";
}

std::wstring LogNotWrittenText(const RunLogWrite& write) {
    if (write.inDataFolder) {
        return LogInDataFolderText();
    }
    const std::wstring folder = RunLogFolder();
    if (folder.empty()) {
        return L"LOCALAPPDATA anger ingen fullständig sökväg till en mapp för loggarna";
    }
    return L"loggmappen " + folder + L" gick inte att använda, " + ErrorDetail(write.error);
}

RunLog::RunLog(std::wstring program, std::wstring dataFolder, LocalTime when)
    : program_(std::move(program)), dataFolder_(std::move(dataFolder)), when_(when) {}

void RunLog::OnWalkStatus(Walk, const std::wstring& folder, WalkStatus status, DWORD error) {
    walked_ = true;
    if (status != WalkStatus::Walked) {
        body_.push_back(WalkStatusText(folder, status, error));
    }
}

void RunLog::OnEntry(const EntryReport& entry) {
    if (!entry.remove && !IsLeftAlone(entry)) {
        (entry.isFolder ? keptFolders_ : keptFiles_) += 1;
        // Kept entries are only counted, unless a technician must see why:
        // a folder kept because it is needed (else why a subfolder stayed
        // would be a riddle), one not among what the user confirmed, or one
        // kept only for a name in another case.
        if (!IsNamedWhenKept(entry) && !entry.keptOnlyIgnoringCase) {
            return;
        }
    }
    std::wstring line = std::wstring(OutcomeText(entry, RunMode::Delete)) + L": " +
                        EntryPath(entry) + L" (" + ReasonText(entry) + L")";
    if (entry.outcome == Outcome::Failed) {
        line += L"; " + FailureText(entry);
    }
    body_.push_back(std::move(line));
}

void RunLog::OnListingFailed(Walk walk, DWORD error) {
    body_.push_back(ListingFailedText(walk, error));
}

std::vector<std::wstring> RunLog::Lines(const RunCounts& counts) const {
    std::vector<std::wstring> lines{L"Rensning " + TimeText(when_),
                                    program_ + L" " + kProgramVersion, L"Datamapp: " + dataFolder_,
                                    L""};
    if (counts.RegisterNotReread) {
        lines.push_back(
            L"Kontoregistret kunde inte läsas på nytt före rensningen; kontona från när "
            L"programmet startade gällde.");
        lines.emplace_back();
    }
    lines.insert(lines.end(), body_.begin(), body_.end());
    if (!body_.empty()) {
        lines.emplace_back();
    }
    // Kept entries: only how many, in the words an entry line would use.
    EntryReport kept;
    lines.push_back(std::wstring(OutcomeText(kept, RunMode::Delete)) + L": " +
                    CountText(keptFiles_, L"fil", L"filer") + L" och " +
                    CountText(keptFolders_, L"mapp", L"mappar"));
    lines.emplace_back();
    lines.push_back(SummaryText(counts));
    return lines;
}

void RunLog::OnRunEnd(const RunCounts& counts) {
    if (walked_) {
        written_ = WriteRunLog(Lines(counts), when_, dataFolder_);
    }
}

}  // namespace cleaning
