#include "app/cleaning_preview.h"

#include "records/log_header.h"
#include "records/number_text.h"
#include "records/report_text.h"
#include "records/run_log_store.h"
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
    return HasSize(e) ? records::SizeText(e.bytes) : std::wstring();
}

}  // namespace

void CleaningPreview::OnWalkStatus(cleaning::Walk walk, const std::wstring& folder,
                                   cleaning::WalkStatus status, platform::ErrorCode error) {
    PreviewedSet::OnWalkStatus(walk, folder, status, error);
    if (walk == cleaning::Walk::DataFolder) {
        dataFolder_ = folder;
        when_ = records::LocalTimeNow();
    }
}

std::wstring CleaningPreview::WhatGoes() const {
    const cleaning::Amount& going = Totals().rejected;
    std::wstring what;
    if (going.files > 0) {
        what = texts::Fill(texts::kGoingFiles,
                           records::CountText(going.files, texts::kFileOne, texts::kFileMany),
                           records::SizeText(going.fileBytes));
    }
    if (going.folders > 0) {
        const std::wstring count =
            records::CountText(going.folders, texts::kFolderOne, texts::kFolderMany);
        what += (what.empty() ? L"" : texts::kGoingAnd) +
                (going.filesInFolders > 0
                     ? texts::Fill(texts::kGoingFoldersHolding, count,
                                   records::CountText(going.filesInFolders, texts::kFileOne,
                                                      texts::kFileMany),
                                   records::SizeText(going.folderBytes))
                     : count);
    }
    return what;
}

std::wstring CleaningPreview::Line() const {
    if (Totals().rejected.Empty()) {
        return Failed() ? texts::kPreviewFailed : texts::kNothingToDelete;
    }
    std::wstring line = texts::Fill(texts::kGoingLine, WhatGoes());
    if (Failed()) {
        line += L" ";
        line += texts::kPreviewIncomplete;
    }
    return line;
}

ui::ListContent CleaningPreview::List() const {
    // A subfolder's files stand under its row, set in by this much.
    static constexpr wchar_t kPartIndent[] = L"    ";
    ui::ListContent list;
    list.title = texts::kListTitle;
    list.columns = {{texts::kNameColumn, 220, false, false},
                    {texts::kSizeColumn, 95, true, true},
                    {texts::kReasonColumn, 440, false, false}};
    list.copyCaption = texts::kCopyButton;
    list.copiedCaption = texts::kCopiedButton;
    list.closeCaption = texts::kCloseButton;
    std::wstring lines;
    auto add = [&](std::wstring name, std::int64_t bytes, const std::wstring& size,
                   const std::wstring& reason, bool part) {
        lines += (size.empty() ? texts::Fill(texts::kListLine, name, reason)
                               : texts::Fill(texts::kListLineSized, name, size, reason)) +
                 L"\n";
        list.rows.push_back(
            {{std::move(name), size, reason}, {0, size.empty() ? -1 : bytes, 0}, part});
    };
    for (const cleaning::EntryReport& e : Going()) {
        // A name from a share may hold control characters.
        add(records::ShownText(cleaning::EntryPath(e)), e.bytes, SizeOf(e), records::ReasonText(e),
            false);
        for (const cleaning::TreeFile& file : e.filesBelow) {
            add(kPartIndent + records::ShownText(file.path), file.bytes,
                records::SizeText(file.bytes), texts::kGoesWithFolder, true);
        }
    }
    const cleaning::Amount& going = Totals().rejected;
    const std::wstring what = WhatGoes();
    const std::wstring total = records::SizeText(going.Bytes());
    if (!going.Empty()) {
        list.closingRow = {texts::kListTotalRow, total, what};
    }
    list.copyText = texts::Fill(texts::kListHead, records::ShownText(dataFolder_),
                                records::TimeText(when_), what, total) +
                    lines;
    return list;
}

}  // namespace app
