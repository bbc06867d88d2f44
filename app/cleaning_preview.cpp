#include "app/cleaning_preview.h"

#include "cleaning/number_text.h"
#include "records/log_header.h"
#include "records/report_text.h"
#include "texts/shared_texts.h"
#include "texts/window_texts.h"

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

std::wstring CleaningPreview::Line() const {
    const cleaning::Amount& going = Totals().rejected;
    if (going.Empty()) {
        return Failed() ? texts::kPreviewFailed : texts::kNothingToDelete;
    }
    std::wstring what;
    if (going.files > 0) {
        what = texts::Fill(texts::kGoingFiles,
                           cleaning::CountText(going.files, texts::kFileOne, texts::kFileMany),
                           cleaning::SizeText(going.fileBytes));
    }
    if (going.folders > 0) {
        const std::wstring count =
            cleaning::CountText(going.folders, texts::kFolderOne, texts::kFolderMany);
        what += (what.empty() ? L"" : texts::kGoingAnd) +
                (going.filesInFolders > 0
                     ? texts::Fill(texts::kGoingFoldersHolding, count,
                                   cleaning::CountText(going.filesInFolders, texts::kFileOne,
                                                       texts::kFileMany),
                                   cleaning::SizeText(going.folderBytes))
                     : count);
    }
    std::wstring line = texts::Fill(texts::kGoingLine, what);
    if (Failed()) {
        line += L" ";
        line += texts::kPreviewIncomplete;
    }
    return line;
}

ui::ListContent CleaningPreview::List() const {
    ui::ListContent list;
    list.title = texts::kListTitle;
    list.columns = {{texts::kNameColumn, 220, false},
                    {texts::kSizeColumn, 95, true},
                    {texts::kReasonColumn, 440, false}};
    list.copyCaption = texts::kCopyButton;
    list.closeCaption = texts::kCloseButton;
    for (const cleaning::EntryReport& e : Going()) {
        // A name from a share may hold control characters.
        const std::wstring name = records::ShownText(cleaning::EntryPath(e));
        const std::wstring size = SizeOf(e);
        const std::wstring reason = records::ReasonText(e);
        list.rows.push_back({name, size, reason});
        list.copyText += (size.empty() ? texts::Fill(texts::kListLine, name, reason)
                                       : texts::Fill(texts::kListLineSized, name, size, reason)) +
                         L"\n";
    }
    return list;
}

}  // namespace app
