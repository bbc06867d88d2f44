#include "console/set_aside_run.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "console/logs.h"
#include "console/question.h"
#include "console/run.h"
#include "console/streams.h"
#include "platform/files.h"
#include "records/dated_names.h"
#include "records/log_header.h"
#include "records/report_text.h"
#include "records/run_log.h"
#include "records/run_log_store.h"
#include "undo/set_aside_manifest.h"

namespace console {

namespace {

// After a move that left part of a subfolder in place: the first entry still
// in it, followed down through folders, relative to the subfolder (a folder
// with its closing backslash); empty when nothing is left inside. A move
// takes all it copied, so what is left is what stopped it.
std::wstring FirstLeftInside(std::wstring path) {
    std::wstring relative;
    for (;;) {
        platform::Listing listing(path + L"\\*");
        if (!listing.HasEntry()) {
            return relative;
        }
        const platform::ListedEntry& inside = listing.Entry();
        relative += inside.name;
        if (!inside.folder || inside.IsFolderLink()) {
            return relative;
        }
        relative += L"\\";
        path += L"\\" + inside.name;
    }
}

}  // namespace

platform::Result<cleaning::Outcome> SetAsideDisposal::Dispose(const cleaning::EntryReport& entry,
                                                              const std::wstring& path) {
    stoppedAt_.clear();
    // The set-aside folder names the entry by the data folder it was started
    // with and the listed name, as an exact path; the walk's own path is the
    // same entry.
    const undo::MoveResult moved = folder_.SetAside(
        entry.walk == cleaning::Walk::Backup ? undo::Origin::Backup : undo::Origin::DataFolder,
        entry.name, entry.bytes, records::ReasonText(entry));
    if (moved.outcome == undo::MoveOutcome::Moved) {
        return cleaning::Outcome::Disposed;
    }
    // Split: part of it is still in the data folder, so it did not go.
    if (entry.isFolder && entry.reason == cleaning::Reason::WholeFolder) {
        stoppedAt_ = FirstLeftInside(path);
    }
    return platform::Failure(moved.error);
}

std::wstring SetAsideStartError(const undo::SetAsideStart& start, const std::wstring& dataFolder,
                                const std::wstring& folder) {
    if (start.folder) {
        return L"";
    }
    switch (start.refusal) {
        case undo::PlaceRefusal::InsideDataFolder:
            return L"Mappen " + folder + L" ligger i Datamappen " + dataFolder +
                   L"\nDå skulle rensningen ta med den. Välj en mapp utanför Datamappen.";
        case undo::PlaceRefusal::NoFolderGiven:
            return L"--move-to kräver en sökväg till en mapp.";
        case undo::PlaceRefusal::DataFolderNotFound:
            return L"Datamappen " + dataFolder + L" kunde inte läsas: " +
                   records::ErrorDetail(start.error);
        case undo::PlaceRefusal::CannotTell:
            return L"Det gick inte att avgöra om mappen " + folder + L" ligger i Datamappen " +
                   dataFolder + L": " + records::ErrorDetail(start.error) +
                   L"\nVälj en mapp som går att läsa, utanför Datamappen.";
        case undo::PlaceRefusal::None:
            break;
    }
    return L"Mappen " + folder + L" kunde inte skapas: " + records::ErrorDetail(start.error);
}

namespace {

std::wstring RestoreLine(const undo::RestoredEntry& restored, const std::wstring& folder) {
    const std::wstring& from = restored.entry.from;
    const std::wstring here = folder + L"\\" + restored.entry.place;
    switch (restored.outcome) {
        case undo::RestoreOutcome::Restored:
            return L"Återställdes       " + from;
        case undo::RestoreOutcome::AlreadyThere:
            return L"Finns redan        " + from + L": ligger kvar i " + here;
        case undo::RestoreOutcome::PartlyRestored:
            return L"Delvis återställd  " + from + L": det som saknades där lades tillbaka; " +
                   L"det som redan fanns där ligger kvar i " + here;
        case undo::RestoreOutcome::NotFound:
            return L"Saknas             " + from + L": finns inte i " + here;
        case undo::RestoreOutcome::Refused:
            return L"Vägrades           " + from + L": ligger inte i Datamappen; ligger kvar i " +
                   here;
        case undo::RestoreOutcome::Split:
            return L"Delvis återställd  " + from + L": " + records::ErrorDetail(restored.error);
        case undo::RestoreOutcome::Failed:
            break;
    }
    return L"Kunde inte flyttas " + from + L": " + records::ErrorDetail(restored.error);
}

// Why a restore did not begin; empty when it did.
std::wstring RefusalText(const undo::RestoreReport& report) {
    switch (report.refusal) {
        case undo::RestoreRefusal::DataFolderMissing:
            return L"Datamappen " + report.dataFolder + L" som förteckningen anger finns inte: " +
                   records::ErrorDetail(report.error) + L"\nIngenting återställdes.\n";
        case undo::RestoreRefusal::NoRegister:
            return L"Datamappen " + report.dataFolder +
                   L" som förteckningen anger har inget kontoregister (ORVW.AVS), så den är "
                   L"inte Orvantas Datamapp.\nIngenting återställdes.\n";
        case undo::RestoreRefusal::NotConfirmed:
        case undo::RestoreRefusal::None:
            break;
    }
    return L"";
}

// A set-aside folder inside the folder --move-to was given: one with a
// manifest, or one named as a clean names them.
struct SetAsideRun {
    std::wstring path;
    std::wstring when;  // "YYYY-MM-DD hh:mm:ss"
    std::optional<undo::Manifest> manifest;
    DWORD error = 0;  // why the manifest could not be read
};

// The set-aside folders in folder, newest first.
std::vector<SetAsideRun> RunsIn(const std::wstring& folder) {
    std::vector<SetAsideRun> runs;
    for (platform::Listing listing(folder + L"\\*"); listing.HasEntry(); listing.Next()) {
        const platform::ListedEntry& entry = listing.Entry();
        if (!entry.folder || entry.link) {
            continue;  // a link is not followed, not even to look
        }
        SetAsideRun run{folder + L"\\" + entry.name, L"", std::nullopt, 0};
        if (platform::Result<undo::Manifest> read = undo::ReadSetAsideManifest(run.path)) {
            run.manifest = std::move(read).Value();
        } else {
            run.error = read.Error();
        }
        const std::optional<records::DatedNameParts> named =
            records::ParseDatedName(entry.name, undo::kSetAsidePrefix, L"");
        if (run.manifest) {
            run.when = run.manifest->created;
        } else if (named) {
            run.when = records::TimeText(named->when);
        } else {
            continue;
        }
        runs.push_back(std::move(run));
    }
    // Times first, then names: a second clean in the same second has "_02".
    std::sort(runs.begin(), runs.end(), [](const SetAsideRun& a, const SetAsideRun& b) {
        return std::tie(a.when, a.path) > std::tie(b.when, b.path);
    });
    return runs;
}

// A folder that --restore cannot take as it is: why, and where that helps,
// the set-aside folders it holds, each with the command that restores it.
// Empty when folder holds a manifest.
std::wstring NotASetAsideText(const std::wstring& given, int& status) {
    status = kStatusCannotStart;
    std::wstring folder = platform::FullPath(given);
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) {
        folder.pop_back();
    }
    switch (platform::KindOfPath(folder)) {
        case platform::PathKind::Missing:
            return L"Mappen " + folder + L" finns inte.\n";
        case platform::PathKind::File:
            return folder + L" är en fil, inte en mapp som en rensning flyttade undan till.\n";
        default:
            break;
    }
    if (const platform::Result<undo::Manifest> read = undo::ReadSetAsideManifest(folder);
        read || read.Error() != ERROR_FILE_NOT_FOUND) {
        return L"";  // a set-aside folder, or one whose manifest the restore will say is unread
    }
    const std::vector<SetAsideRun> runs = RunsIn(folder);
    if (runs.empty()) {
        return L"Mappen " + folder +
               L" är ingen flyttad rensning och innehåller ingen: där finns ingen "
               L"förteckning (" +
               undo::kManifestName + L"), och ingen undermapp Rensning_<datum> med en.\n";
    }
    std::wstring text = L"Mappen " + folder + L" är ingen flyttad rensning, men den innehåller " +
                        cleaning::CountText(static_cast<std::int64_t>(runs.size()),
                                            L"flyttad rensning", L"flyttade rensningar") +
                        L", nyaste först. Återställ en med kommandot under den:\n";
    for (const SetAsideRun& run : runs) {
        text +=
            L"\n" + run.when + L"  " +
            (run.manifest
                 ? L"från " + run.manifest->dataFolder + L", " +
                       cleaning::CountText(static_cast<std::int64_t>(run.manifest->entries.size()),
                                           L"post", L"poster")
                 : L"förteckningen kunde inte läsas: " + records::ErrorDetail(run.error)) +
            L"\n  ORVCleanC --restore \"" + run.path + L"\"\n";
    }
    return text;
}

}  // namespace

int RunRestore(const std::wstring& setAsideFolder, bool yes) {
    int status = 0;
    const std::wstring notASetAside = NotASetAsideText(setAsideFolder, status);
    if (!notASetAside.empty()) {
        Err(notASetAside);
        return status;
    }
    const records::LocalTime when = records::LocalTimeNow();
    // The data folder and the question before anything goes back. The
    // question goes where the person sees it, as before a clean.
    auto confirm = [&](const undo::RestoreReport& plan) {
        Out(L"Datamapp: " + plan.dataFolder + L"\nÅterställs från: " + setAsideFolder + L"\n\n");
        if (yes) {
            return true;
        }
        const bool onOutput = OutputIsConsole();
        void (*write)(const std::wstring&) = onOutput ? Out : Err;
        const bool folderSeen = onOutput || ErrorGoesWithOutput();
        if (AskYesNo((folderSeen ? L"" : L"Datamapp: " + plan.dataFolder + L"\n") +
                         L"Det som flyttades undan läggs tillbaka i Datamappen. Ingenting "
                         L"skrivs över.\nVill du fortsätta?",
                     write)) {
            if (onOutput) {
                Out(L"\n");  // the lines of the restore under the answer, as under the heading
            }
            return true;
        }
        write(L"Avbrutet: ingenting återställdes.\n");
        return false;
    };
    const undo::RestoreReport report = undo::RestoreSetAside(setAsideFolder, confirm);
    if (!report.manifestRead) {
        Err(L"Mappen " + setAsideFolder + L" kunde inte läsas som en flyttad rensning: " +
            records::ErrorDetail(report.error) + L"\n");
        return kStatusCannotStart;
    }
    if (report.refusal == undo::RestoreRefusal::NotConfirmed) {
        return kStatusAnsweredNo;
    }
    if (report.refusal != undo::RestoreRefusal::None) {
        Err(RefusalText(report));
        return kStatusCannotStart;
    }
    std::int64_t back = 0;
    std::int64_t missing = 0;
    std::vector<std::wstring> lines;
    for (const undo::RestoredEntry& restored : report.entries) {
        lines.push_back(RestoreLine(restored, setAsideFolder));
        back += restored.outcome == undo::RestoreOutcome::Restored ? 1 : 0;
        missing += restored.outcome == undo::RestoreOutcome::NotFound ? 1 : 0;
    }
    for (const std::wstring& copy : report.incompleteCopies) {
        lines.push_back(
            L"Ofullständig kopia " + copy +
            L": en rensning avbröts medan den kopierades, innan något av originalet togs bort. "
            L"Den läggs inte tillbaka.");
    }
    for (const std::wstring& copy : report.stoppedRestoreCopies) {
        lines.push_back(L"Ofullständig kopia " + copy +
                        L": en återställning avbröts medan den kopierades till datamappen. "
                        L"Originalet låg kvar i mappen för undanlagda filer, så kopian behövs "
                        L"inte och kan tas bort.");
    }
    const std::int64_t stayed = static_cast<std::int64_t>(report.entries.size()) - back - missing;
    std::vector<std::wstring> totals{L"Återställda: " + cleaning::NumberText(back),
                                     L"Kvar i mappen: " + cleaning::NumberText(stayed)};
    if (missing > 0) {
        totals.push_back(L"Saknas: " + cleaning::NumberText(missing));
    }
    std::wstring shown;
    for (const std::wstring& line : lines) shown += line + L"\n";
    shown += L"\n";
    for (const std::wstring& line : totals) shown += line + L"\n";
    Out(shown);

    // The same in a log, beside the logs of the cleanings, so that what came
    // back can be read afterwards as what went can.
    records::LogHeader header;
    header.when = when;
    header.program = L"ORVCleanC";
    header.version = records::kProgramVersion;
    header.kind = records::LogKind::Restore;
    header.dataFolder = report.dataFolder;
    header.restoredFrom = platform::FullPath(setAsideFolder);
    header.outcome = cleaning::CountText(back, L"återställd", L"återställda") + L", " +
                     cleaning::NumberText(stayed) + L" kvar" +
                     (missing > 0 ? L", " + cleaning::NumberText(missing) + L" saknas" : L"");
    std::vector<std::wstring> log = records::LogHeaderLines(header);
    log.emplace_back();
    log.insert(log.end(), lines.begin(), lines.end());
    log.emplace_back();
    log.insert(log.end(), totals.begin(), totals.end());
    SayWhereTheLogIs(records::WriteRunLog(log, when, report.dataFolder, records::kRestoreLogPrefix),
                     false, L"återställningen");
    return stayed > 0 || missing > 0 ? kStatusNotAllDone : kStatusDone;
}

}  // namespace console
