#include "app/cleaning_preview.h"

#include "app/window_texts.h"
#include "cleaning/number_text.h"
#include "records/log_header.h"
#include "records/report_text.h"

namespace app {
namespace {

// As the console's preview shows it: files and whole subfolders have a
// size; a folder link, and a subfolder not measured to its end, have none.
bool HasSize(const cleaning::EntryReport& e) {
    return e.bytes >= 0 && !e.countsIncomplete &&
           (!e.isFolder || e.reason == cleaning::Reason::WholeFolder);
}

std::wstring SizeOf(const cleaning::EntryReport& e) {
    return HasSize(e) ? cleaning::SizeText(e.bytes) : std::wstring();
}

}  // namespace

void CleaningPreview::OnWalkStatus(cleaning::Walk, const std::wstring&, cleaning::WalkStatus status,
                                   DWORD) {
    failed_ = failed_ || cleaning::IsWalkFailure(status);
}

void CleaningPreview::OnEntry(const cleaning::EntryReport& entry) {
    if (entry.remove) {
        going_.push_back(entry);
        confirmed_.emplace(cleaning::EntryPath(entry), entry.seen);
    }
}

void CleaningPreview::OnListingFailed(cleaning::Walk, DWORD) { failed_ = true; }

std::wstring CleaningPreview::Line() const {
    std::int64_t files = 0, fileBytes = 0, folders = 0, filesInFolders = 0, folderBytes = 0;
    for (const cleaning::EntryReport& e : going_) {
        const std::int64_t bytes = e.bytes > 0 ? e.bytes : 0;
        if (e.isFolder) {
            ++folders;
            filesInFolders += e.filesInside;
            folderBytes += bytes;
        } else {
            ++files;
            fileBytes += bytes;
        }
    }
    if (going_.empty()) {
        return failed_ ? windowtext::kPreviewFailed : windowtext::kNothingToDelete;
    }
    std::wstring line;
    if (files > 0) {
        line = cleaning::CountText(files, L"fil", L"filer") + L" (" +
               cleaning::SizeText(fileBytes) + L")";
    }
    if (folders > 0) {
        line += (line.empty() ? L"" : windowtext::kAnd) +
                cleaning::CountText(folders, L"mapp", L"mappar");
        if (filesInFolders > 0) {
            line += windowtext::kFoldersHold +
                    cleaning::CountText(filesInFolders, L"fil", L"filer") + L", " +
                    cleaning::SizeText(folderBytes) + L")";
        }
    }
    line += windowtext::kGoes;
    line += L" ";
    line += windowtext::kStays;
    if (failed_) {
        line += L" ";
        line += windowtext::kPreviewIncomplete;
    }
    return line;
}

ui::ListContent CleaningPreview::List() const {
    ui::ListContent list;
    list.title = windowtext::kListTitle;
    list.columns = {{windowtext::kNameColumn, 220, false},
                    {windowtext::kSizeColumn, 70, true},
                    {windowtext::kReasonColumn, 440, false}};
    list.copyCaption = windowtext::kCopy;
    list.closeCaption = windowtext::kClose;
    for (const cleaning::EntryReport& e : going_) {
        // A name from a share may hold control characters.
        const std::wstring name = records::ShownText(cleaning::EntryPath(e));
        const std::wstring size = SizeOf(e);
        const std::wstring reason = records::ReasonText(e);
        list.rows.push_back({name, size, reason});
        // As the console's preview writes each line, without its outcome.
        list.copyText += name + (size.empty() ? L"" : L" (" + size + L")") + L": " + reason + L"\n";
    }
    return list;
}

}  // namespace app
