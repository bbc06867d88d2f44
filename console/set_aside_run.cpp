#include "console/set_aside_run.h"

#include "cleaning/report_text.h"
#include "console/run.h"
#include "console/streams.h"

namespace console {

cleaning::Outcome SetAsideDisposal::Dispose(const cleaning::EntryReport& entry,
                                            const std::wstring& /*path*/, DWORD& error) {
    // The set-aside folder names the entry by the data folder it was started
    // with and the listed name, as an exact path; the walk's own path is the
    // same entry.
    const cleaning::MoveResult moved =
        folder_.SetAside(entry.walk == cleaning::Walk::Backup ? cleaning::Origin::Backup
                                                              : cleaning::Origin::DataFolder,
                         entry.name, entry.bytes, cleaning::ReasonText(entry));
    if (moved.outcome == cleaning::MoveOutcome::Moved) {
        return cleaning::Outcome::Moved;
    }
    // Split: part of it is still in the data folder, so it did not go.
    error = moved.error;
    return cleaning::Outcome::Failed;
}

std::wstring SetAsideStartError(const cleaning::SetAsideStart& start,
                                const std::wstring& dataFolder, const std::wstring& folder) {
    if (start.folder) {
        return L"";
    }
    switch (start.refusal) {
        case cleaning::PlaceRefusal::InsideDataFolder:
            return L"Mappen " + folder + L" ligger i Datamappen " + dataFolder +
                   L"\nDå skulle rensningen ta med den. Välj en mapp utanför Datamappen.";
        case cleaning::PlaceRefusal::NoFolderGiven:
            return L"--move-to kräver en sökväg till en mapp.";
        case cleaning::PlaceRefusal::DataFolderNotFound:
            return L"Datamappen " + dataFolder + L" kunde inte läsas: " +
                   cleaning::ErrorDetail(start.error);
        case cleaning::PlaceRefusal::CannotTell:
            return L"Det gick inte att avgöra om mappen " + folder + L" ligger i Datamappen " +
                   dataFolder + L": " + cleaning::ErrorDetail(start.error) +
                   L"\nVälj en mapp som går att läsa, utanför Datamappen.";
        case cleaning::PlaceRefusal::None:
            break;
    }
    return L"Mappen " + folder + L" kunde inte skapas: " + cleaning::ErrorDetail(start.error);
}

namespace {

std::wstring RestoreLine(const cleaning::RestoredEntry& restored, const std::wstring& folder) {
    const std::wstring& from = restored.entry.from;
    switch (restored.outcome) {
        case cleaning::RestoreOutcome::Restored:
            return L"Återställdes       " + from;
        case cleaning::RestoreOutcome::AlreadyThere:
            return L"Finns redan        " + from + L": ligger kvar i " + folder + L"\\" +
                   restored.entry.place;
        case cleaning::RestoreOutcome::NotFound:
            return L"Saknas             " + from + L": finns inte i " + folder + L"\\" +
                   restored.entry.place;
        case cleaning::RestoreOutcome::Split:
            return L"Delvis återställd  " + from + L": " + cleaning::ErrorDetail(restored.error);
        case cleaning::RestoreOutcome::Failed:
            break;
    }
    return L"Kunde inte flyttas " + from + L": " + cleaning::ErrorDetail(restored.error);
}

}  // namespace

int RunRestore(const std::wstring& setAsideFolder) {
    const cleaning::RestoreReport report = cleaning::RestoreSetAside(setAsideFolder);
    if (!report.manifestRead) {
        Err(L"Mappen " + setAsideFolder + L" kunde inte läsas som en flyttad rensning: " +
            cleaning::ErrorDetail(report.error) + L"\n");
        return kStatusCannotStart;
    }
    Out(L"Datamapp: " + report.dataFolder + L"\nÅterställs från: " + setAsideFolder + L"\n\n");
    std::int64_t back = 0;
    for (const cleaning::RestoredEntry& restored : report.entries) {
        Out(RestoreLine(restored, setAsideFolder) + L"\n");
        back += restored.outcome == cleaning::RestoreOutcome::Restored ? 1 : 0;
    }
    const std::int64_t stayed = static_cast<std::int64_t>(report.entries.size()) - back;
    Out(L"\nÅterställda: " + cleaning::NumberText(back) + L"\nKvar i mappen: " +
        cleaning::NumberText(stayed) + L"\n");
    return stayed > 0 ? kStatusNotAllDone : kStatusDone;
}

}  // namespace console
