#include "console/text_report.h"

#include <algorithm>

#include "cleaning/report_text.h"
#include "console/streams.h"

namespace console {

namespace {

std::wstring EntryLine(const cleaning::EntryReport& e) {
    // Files and whole subfolders have a size; BACKUP and links are not measured.
    const bool sized = !e.isFolder || e.reason == cleaning::Reason::WholeFolder;
    const std::wstring size =
        sized ? L" (" + std::to_wstring(e.bytes < 0 ? 0 : e.bytes) + L" byte)" : L"";
    // The outcome in a column 17 wide, then the path.
    std::wstring head = cleaning::OutcomeText(e);
    head.resize(std::max<size_t>(head.size(), 17), L' ');
    std::wstring line =
        head + L" " + cleaning::EntryPath(e) + size + L": " + cleaning::ReasonText(e);
    if (e.outcome == cleaning::Outcome::Failed) {
        line += L"; " + cleaning::ErrorDetail(e.error);
    }
    return line + L"\n";
}

}  // namespace

void TextReport::Begin(const std::wstring& dataFolder) {
    Out(L"Datamapp: " + dataFolder + L"\n" +
        (clean_ ? L"Rensning: det som inte behövs raderas.\n\n"
                : L"Förhandsvisning: ingenting raderas eller ändras.\n\n"));
}

void TextReport::OnWalk(int walk, const std::wstring& folder, bool entered, DWORD error) {
    if (!entered) {
        Out(cleaning::WalkNotEnteredText(walk, folder, error) + L"\n");
    }
}

void TextReport::OnEntry(const cleaning::EntryReport& entry) {
    if (entry.remove || keep_) {
        Out(EntryLine(entry));
    }
}

void TextReport::OnListingFailed(int walk, DWORD error) {
    Out(cleaning::ListingFailedText(walk, error) + L"\n");
}

void TextReport::End(const std::wstring&, const cleaning::RunCounts& counts,
                     const RunTotals& totals) {
    if (clean_) {
        Out(L"\nAntalet raderade filer: " + std::to_wstring(counts.FilesDeleted) +
            L"\nAntalet raderade mappar: " + std::to_wstring(counts.FoldersDeleted) +
            L"\nKunde inte raderas eller läsas: " + std::to_wstring(totals.failures) + L"\n");
    } else {
        Out(L"\nSumma: " + std::to_wstring(totals.files) + L" filer och " +
            std::to_wstring(totals.folders) + L" mappar (med " +
            std::to_wstring(totals.filesInFolders) + L" filer i sig), " +
            std::to_wstring(totals.bytes) + L" byte.\n");
    }
}

}  // namespace console
