/*
 * Turns the events of a run into lines on standard output as they come, then closes with a table
 * of totals. Begin writes the heading; OnWalkStatus, OnEntry and OnListingFailed choose what to
 * show and pass it through Line; End writes what TotalsText builds. No entry is stored or counted
 * here, so the totals must come ready from the caller. The free functions only build text, and the
 * members of TextReport do the writing.
 */
#include "console/text_report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "console/streams.h"
#include "records/log_header.h"
#include "records/report_text.h"
#include "texts/console_texts.h"
#include "texts/shared_texts.h"

namespace console {

namespace {

std::wstring Padded(std::wstring text, size_t width) {
    // Never cuts: a text longer than width keeps its length.
    text.resize(std::max(text.size(), width), L' ');
    return text;
}

// Lines of "label: value", the values in one column.
std::wstring Table(const std::vector<std::pair<std::wstring, std::wstring>>& rows) {
    size_t width = 0;
    // The 1 is for the colon: labels of 5 and 9 characters give a width of 10, and after the space
    // both values start at offset 11.
    for (const auto& [label, value] : rows) width = std::max(width, label.size() + 1);
    std::wstring text;
    for (const auto& [label, value] : rows)
        text += Padded(label + L":", width) + L" " + value + L"\n";
    return text;
}

std::wstring EntryLine(const cleaning::EntryReport& e, cleaning::RunMode mode,
                       records::Removal removal) {
    // Files and whole subfolders have a size; BACKUP, links, files that were
    // gone or could not be read, and subfolders not measured to the end have none.
    const bool sized = e.bytes >= 0 && !cleaning::IsLeftAlone(e) && !e.countsIncomplete &&
                       (!e.isFolder || e.reason == cleaning::Reason::WholeFolder);
    // A size of 0 is still shown; only a negative one counts as unknown.
    std::wstring line =
        Padded(records::OutcomeText(e, mode, removal), records::OutcomeWidth(mode, removal)) +
        L"  " + cleaning::EntryPath(e) + (sized ? L" (" + records::SizeText(e.bytes) + L")" : L"") +
        L": " + records::ReasonText(e);
    if (e.outcome == cleaning::Outcome::Failed) {
        line += L"; " + records::FailureText(e);
    }
    // A name from a share may hold control characters.
    return records::ShownText(std::move(line));
}

// " (som innehöll 3 filer)": the files the folders hold, with the verb
// holding; empty for none, or a null verb.
std::wstring HeldText(const cleaning::Amount& amount, const wchar_t* holding) {
    if (holding == nullptr || amount.filesInFolders <= 0) {
        return L"";
    }
    return texts::Fill(
        texts::kFoldersHolding, holding,
        records::CountText(amount.filesInFolders, texts::kFileOne, texts::kFileMany));
}

}  // namespace

std::wstring FilesAndFolders(const cleaning::Amount& amount, const wchar_t* holding) {
    // Held files are named only beside at least one folder.
    return records::FilesAndFoldersText(amount.files, amount.folders) +
           (amount.folders > 0 ? HeldText(amount, holding) : L"");
}

std::wstring TotalsText(const cleaning::RunTotals& totals, cleaning::RunMode mode,
                        records::Removal removal, bool kept) {
    const bool move = removal == records::Removal::Move;
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    // A preview takes what would go from rejected alone; moved, deleted and notDeleted are read
    // only for a clean.
    if (mode == cleaning::RunMode::Preview) {
        rows.emplace_back(move ? texts::kToSetAside : texts::kToDelete,
                          FilesAndFolders(totals.rejected, texts::kHolding));
        if (!totals.rejected.Empty()) {
            rows.emplace_back(texts::kTotalSize, records::SizeText(totals.rejected.Bytes()));
        }
    } else {
        const cleaning::Amount& deleted = totals.deleted;
        // A move names what it moved; what it deleted only when there was some.
        if (move) {
            rows.emplace_back(texts::kSetAside, FilesAndFolders(totals.moved, texts::kHeld));
        }
        // A plain delete shows both rows even at 0, so the report says outright that nothing went.
        if (!move || !deleted.Empty()) {
            rows.emplace_back(texts::kDeletedFiles, records::NumberText(deleted.files));
            rows.emplace_back(texts::kDeletedFolders, records::NumberText(deleted.folders) +
                                                          HeldText(deleted, texts::kHeld));
        }
        // One move can fill both amounts: 300 bytes moved and 200 deleted give 500 here. Unlike in
        // a preview, the row stays when the sum is 0.
        rows.emplace_back(texts::kTotalSize,
                          records::SizeText(deleted.Bytes() + totals.moved.Bytes()));
        if (!totals.notDeleted.Empty()) {
            rows.emplace_back(move ? texts::kFailedMoveClean : texts::kFailedClean,
                              FilesAndFolders(totals.notDeleted, nullptr));
        }
    }
    if (kept) {
        rows.emplace_back(
            mode == cleaning::RunMode::Preview ? texts::kStaysPreview : texts::kStaysClean,
            FilesAndFolders(totals.kept, nullptr) +
                (totals.kept.Empty() ? L"" : L", " + records::SizeText(totals.kept.Bytes())));
    }
    // Shown whatever kept says, and without a size, just as EntryLine gives these entries none.
    if (!totals.leftAlone.Empty()) {
        rows.emplace_back(
            mode == cleaning::RunMode::Preview ? texts::kLeftAlonePreview : texts::kLeftAloneClean,
            FilesAndFolders(totals.leftAlone, nullptr));
    }
    if (totals.foldersNotRead > 0) {
        rows.emplace_back(
            texts::kNotRead,
            records::CountText(totals.foldersNotRead, texts::kFolderOne, texts::kFolderMany));
    }
    return Table(rows);
}

void TextReport::Begin(const std::wstring& dataFolder) {
    Out(texts::Fill(texts::kDataFolderHeading, dataFolder) +
        (mode_ == cleaning::RunMode::Preview ? texts::kPreviewChangesNothing : L""));
}

void TextReport::Line(const std::wstring& text) {
    // Only the first line gets the empty line before it. bodyStarted_ is never set back, so each
    // run needs its own TextReport.
    Out((bodyStarted_ ? L"" : L"\n") + text + L"\n");
    bodyStarted_ = true;
}

void TextReport::OnWalkStatus(cleaning::Walk, const std::wstring& folder,
                              cleaning::WalkStatus status, platform::ErrorCode error) {
    // A folder that was walked gives no line. A summary also drops the other statuses that
    // IsWalkFailure does not count as failures.
    if (status != cleaning::WalkStatus::Walked && (!summary_ || cleaning::IsWalkFailure(status))) {
        Line(records::WalkStatusText(folder, status, error));
    }
}

void TextReport::OnEntry(const cleaning::EntryReport& entry) {
    // A summary still names what could not be done: the totals count it, and
    // only its line says which entry it is.
    if (summary_) {
        if (cleaning::IsLeftAlone(entry) || entry.outcome == cleaning::Outcome::Failed) {
            Line(EntryLine(entry, mode_, removal_));
        }
        // Returning here means keep_ lists no entries in a summary, though End still adds its row
        // of what stays.
        return;
    }
    // An entry that stays is silent unless keep_ asks for it or one of the two checks names it.
    if (entry.remove || keep_ || cleaning::IsLeftAlone(entry) || cleaning::IsNamedWhenKept(entry)) {
        Line(EntryLine(entry, mode_, removal_));
    }
}

void TextReport::OnListingFailed(cleaning::Walk walk, platform::ErrorCode error) {
    // Written in a summary too, since summary_ is not asked.
    Line(records::ListingFailedText(walk, error));
}

void TextReport::End(const std::wstring&, const cleaning::RunTotals& totals) {
    // The folder is not repeated, as Begin has named it.
    Out(L"\n" + TotalsText(totals, mode_, removal_, keep_));
}

}  // namespace console
