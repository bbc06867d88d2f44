#include "console/json_report.h"

#include "console/json_text.h"
#include "console/run.h"
#include "console/streams.h"
#include "console/text_report.h"
#include "records/report_text.h"
#include "texts/console_texts.h"
#include "texts/shared_texts.h"

namespace console {

namespace {

const char* WalkId(cleaning::Walk walk) {
    return walk == cleaning::Walk::Backup ? "backup" : "data";
}

const char* TypeId(const cleaning::EntryReport& entry) {
    return entry.reason == cleaning::Reason::FolderLink ? "link"
           : entry.isFolder                             ? "folder"
                                                        : "file";
}

const char* ActionId(const cleaning::EntryReport& entry) {
    return cleaning::IsLeftAlone(entry) ? "leave" : entry.remove ? "delete" : "keep";
}

const char* StatusId(cleaning::WalkStatus status) {
    switch (status) {
        case cleaning::WalkStatus::Walked:
            return "walked";
        case cleaning::WalkStatus::Missing:
            return "missing";
        case cleaning::WalkStatus::NotAFolder:
            return "not-a-folder";
        case cleaning::WalkStatus::FolderLink:
            return "folder-link";
        case cleaning::WalkStatus::NotEntered:
            return "not-entered";
        case cleaning::WalkStatus::ProgramFolder:
            return "program-folder";
        case cleaning::WalkStatus::FolderUnreadable:
            break;
    }
    return "folder-unreadable";
}

Json OutcomeId(const cleaning::EntryReport& entry) {
    switch (entry.outcome) {
        case cleaning::Outcome::Deleted:
            return "deleted";
        case cleaning::Outcome::Failed:
            return "failed";
        case cleaning::Outcome::Disposed:
            return entry.disposedAs;  // "moved"
        case cleaning::Outcome::Gone:
            return "gone";
        case cleaning::Outcome::NotAttempted:
            break;
    }
    return nullptr;
}

}  // namespace

void JsonReport::OnWalkStatus(cleaning::Walk walk, const std::wstring& folder,
                              cleaning::WalkStatus status, platform::ErrorCode error) {
    // Both walks' folders with their closing backslash, as the data folder is written.
    walks_.push_back({walk, WithClosingBackslash(folder), status, error, 0});
}

void JsonReport::OnEntry(const cleaning::EntryReport& entry) {
    if (entry.remove || keep_ || cleaning::IsLeftAlone(entry) || cleaning::IsNamedWhenKept(entry)) {
        // What stopped a failed removal, as the removal reported it.
        const bool blocked = entry.isFolder && entry.outcome == cleaning::Outcome::Failed;
        entries_.push_back({entry, blocked ? records::BlockingEntry(entry) : L""});
    }
}

void JsonReport::OnListingFailed(cleaning::Walk, platform::ErrorCode error) {
    walks_.back().listingError = error;
}

void JsonReport::Cancelled() {
    cancelled_ = true;
    exitStatus_ = kStatusAnsweredNo;
}

void JsonReport::End(const std::wstring& dataFolder, const cleaning::RunTotals& totals) {
    OutUtf8(Document(dataFolder, totals).dump(2) + "\n");
}

Json JsonReport::Document(const std::wstring& dataFolder, const cleaning::RunTotals& totals) const {
    // Beside each count, the text a person reads for it, as the text report
    // and the log write it.
    Json document;
    document["formatVersion"] = kFormatVersion;
    document["dataFolder"] = JsonText(dataFolder);
    document["mode"] = clean_ ? "clean" : "preview";
    document["cancelled"] = cancelled_;
    // The status the program ends with, as --help lists them.
    document["exitStatus"] = exitStatus_;
    Json& walks = document["walks"] = Json::array();
    for (const WalkRecord& w : walks_) {
        walks.push_back(Json::object({{"walk", WalkId(w.walk)},
                                      {"folder", JsonText(w.folder)},
                                      {"entered", w.status == cleaning::WalkStatus::Walked},
                                      {"status", StatusId(w.status)},
                                      {"error", w.error},
                                      {"listingError", w.listingError}}));
    }
    Json& entries = document["entries"] = Json::array();
    for (const auto& [e, blockedBy] : entries_) {
        entries.push_back(Json::object({
            {"walk", WalkId(e.walk)},
            {"path", JsonText(cleaning::EntryPath(e))},
            {"name", JsonText(e.name)},
            {"type", TypeId(e)},
            {"action", ActionId(e)},
            {"rule", records::ReasonId(e)},
            {"reason", JsonText(records::ReasonText(e))},
            {"keptOnlyIgnoringCase", e.keptOnlyIgnoringCase},
            {"bytes", e.bytes},
            {"filesInside", e.filesInside},
            {"countsIncomplete", e.countsIncomplete},
            {"outcome", OutcomeId(e)},
            {"error", e.error},
            {"blockedBy", blockedBy.empty() ? Json() : JsonText(blockedBy)},
        }));
    }
    const cleaning::Amount& rejected = totals.rejected;
    document["totals"] =
        Json::object({{"files", rejected.files},
                      {"folders", rejected.folders},
                      {"filesInFolders", rejected.filesInFolders},
                      {"bytes", rejected.Bytes()},
                      {"text", JsonText(FilesAndFolders(rejected, texts::kHolding))},
                      {"bytesText", JsonText(records::SizeText(rejected.Bytes()))}});
    // A moved entry counts as deleted here, as it does in the window's summary.
    const cleaning::Amount removed = totals.Removed();
    const std::int64_t filesDeleted = clean_ ? removed.files : 0;
    const std::int64_t foldersDeleted = clean_ ? removed.folders : 0;
    document["filesDeleted"] = filesDeleted;
    document["filesDeletedText"] =
        JsonText(records::CountText(filesDeleted, texts::kFileOne, texts::kFileMany));
    document["foldersDeleted"] = foldersDeleted;
    document["foldersDeletedText"] =
        JsonText(records::CountText(foldersDeleted, texts::kFolderOne, texts::kFolderMany));
    document["bytesDeleted"] = totals.deleted.Bytes();
    document["notDeleted"] = totals.notDeleted.Entries();
    document["notDeletedText"] = JsonText(FilesAndFolders(totals.notDeleted, nullptr));
    document["leftAlone"] = totals.leftAlone.Entries();
    document["leftAloneText"] = JsonText(FilesAndFolders(totals.leftAlone, nullptr));
    document["foldersNotRead"] = totals.foldersNotRead;
    document["failures"] = totals.Failures();
    // Where to look afterwards: the log of a clean, and the folder a move
    // put its entries in (null when there is none).
    document["log"] = logPath_.empty() ? Json() : JsonText(logPath_);
    document["setAsideFolder"] = setAsideFolder_.empty() ? Json() : JsonText(setAsideFolder_);
    return document;
}

}  // namespace console
