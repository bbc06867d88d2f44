/*
 * Collects what a cleaning run reports and writes it as one JSON document at the end. The On...
 * methods gather walks and entries, and JsonEntries packs the entries into a run of bytes, with
 * repeated texts stored once and referred to by index. End calls Write, which takes the other
 * fields from Head and unpacks the entries one at a time through ForEach, so they never all exist
 * as Json values together. JsonEntries::Add and ForEach share one byte format and must change
 * together. ErrorDocument stands apart and builds a short document for an error.
 */
#include "console/json_report.h"

#include "console/block_writer.h"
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
    // The reason is tested before isFolder, so an entry reported as a folder link is a "link" even
    // when isFolder is set.
    return entry.reason == cleaning::Reason::FolderLink ? "link"
           : entry.isFolder                             ? "folder"
                                                        : "file";
}

const char* ActionId(const cleaning::EntryReport& entry) {
    // Being left alone wins over the remove flag, so such an entry is never shown as "delete".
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
            // Leaves the switch for the return below, as a value outside the enum would. With no
            // default case, a compiler can warn when a new status is not handled.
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
            // Ends in the null below, which Add tests for: kOutcome then stays unset and no
            // outcome text is stored.
            break;
    }
    return nullptr;
}

// A number in seven bits a byte, the eighth saying that more follow; and a
// signed one folded onto it, small either side of zero.
std::uint64_t Folded(std::int64_t value) {
    // Maps 0, -1, 1, -2 to 0, 1, 2, 3: the shift doubles the value, and the xor flips every bit
    // when it is negative. Unfolded, -1 would have all 64 bits set and take ten bytes in Number
    // instead of one.
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t Unfolded(std::uint64_t value) {
    // The low bit brings the sign back: 3 gives 1 ^ -1, which is -2, and 2 gives 1 ^ 0, which is
    // 1.
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// The flags of an entry's first byte.
enum : unsigned char {
    // Each is a bit of its own, so they combine in one byte: a backup entry with its name in its
    // path and an outcome has 1 + 16 + 32 = 49. kBlocked, kNameInPath and kOutcome also tell
    // ForEach which optional fields were written, so a wrong bit would shift every read after it.
    kBackup = 1,
    kKeptOnlyIgnoringCase = 2,
    kCountsIncomplete = 4,
    kBlocked = 8,
    kNameInPath = 16,
    kOutcome = 32,
};

// A value as it stands in the document at a depth of indent spaces: its own
// lines indented further. Every line break of a dump is between values; a
// text's own are escaped.
std::string Indented(const Json& value, size_t indent) {
    const std::string text = value.dump(2);
    std::string shifted;
    shifted.reserve(text.size());
    for (char c : text) {
        shifted += c;
        // Only the lines after the first are shifted; the caller has already written what stands
        // before the first.
        if (c == '\n') {
            shifted.append(indent, ' ');
        }
    }
    return shifted;
}

}  // namespace

std::uint32_t JsonEntries::Text(const std::string& text) {
    // The index offered is the one the text gets if it is new: with five texts stored, a sixth
    // becomes 5. For a known text try_emplace changes nothing and gives the index stored earlier.
    // The map and texts_ must grow together, or the indexes in the bytes would point at other
    // texts.
    const auto [at, added] =
        textIndex_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
    if (added) {
        texts_.push_back(text);
    }
    return at->second;
}

void JsonEntries::Number(std::uint64_t value) {
    // The lowest seven bits go first. 300 leaves 44 in the low bits and 2 above them, so it is
    // written as 0xAC (44 with the high bit set) and 0x02. The test comes at the end so that 0
    // still writes one byte.
    do {
        const unsigned char low = value & 0x7f;
        value >>= 7;
        bytes_.push_back(value != 0 ? low | 0x80 : low);
    } while (value != 0);
}

void JsonEntries::Raw(const std::string& bytes) {
    // The length goes first, since the bytes may hold any value and no end mark could be told from
    // them.
    Number(bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void JsonEntries::Add(const cleaning::EntryReport& e, const std::wstring& blockedBy) {
    const std::string name = platform::Utf8Readable(e.name);
    const std::string path = platform::Utf8Readable(cleaning::EntryPath(e));
    // The path as the parts around the name, which repeat ("BACKUP", "").
    const size_t at = name.empty() ? std::string::npos : path.rfind(name);
    const Json outcome = OutcomeId(e);
    unsigned char flags = 0;
    flags |= e.walk == cleaning::Walk::Backup ? kBackup : 0;
    flags |= e.keptOnlyIgnoringCase ? kKeptOnlyIgnoringCase : 0;
    flags |= e.countsIncomplete ? kCountsIncomplete : 0;
    flags |= blockedBy.empty() ? 0 : kBlocked;
    flags |= at != std::string::npos ? kNameInPath : 0;
    flags |= outcome.is_null() ? 0 : kOutcome;
    bytes_.push_back(flags);
    // The last match is taken, as a folder on the way may hold the same text: name "a" in path
    // "a\a" leaves "a\" before it and nothing after. An empty name would match at the path's end,
    // so it is kept out above and the path is stored whole.
    if (at != std::string::npos) {
        Number(Text(path.substr(0, at)));
        Number(Text(path.substr(at + name.size())));
    } else {
        Number(Text(path));
    }
    // The name is written out in full, not by index, and ForEach puts it back between the two path
    // parts. From here on the fields must stand in the order in which ForEach reads them.
    Raw(name);
    Number(Text(TypeId(e)));
    Number(Text(ActionId(e)));
    Number(Text(records::ReasonId(e)));
    Number(Text(platform::Utf8Readable(records::ReasonText(e))));
    Number(Folded(e.bytes));
    Number(Folded(e.filesInside));
    if (!outcome.is_null()) {
        Number(Text(outcome.get<std::string>()));
    }
    Number(e.error);
    if (!blockedBy.empty()) {
        Raw(platform::Utf8Readable(blockedBy));
    }
    ++count_;
}

void JsonEntries::ForEach(const std::function<void(const Json&)>& visit) const {
    // One position moves through all the entries, and nothing marks where an entry starts, so each
    // field must be read exactly once and in order. The visitor must not add entries to this
    // object: the position points into bytes_, and the texts below are references into texts_.
    auto next = bytes_.begin();
    auto number = [&] {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char byte = *next++;
            // Each further byte lands seven bits higher: 0xAC, 0x02 gives 44 + (2 << 7) = 300.
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
    };
    auto text = [&]() -> const std::string& { return texts_[number()]; };
    auto raw = [&] {
        const size_t size = number();
        std::string bytes(next, next + size);
        next += size;
        return bytes;
    };
    for (size_t i = 0; i < count_; ++i) {
        const unsigned char flags = *next++;
        std::string path = text();
        // Without the flag Add wrote a single index, for the whole path, so reading a second one
        // here would take the start of the name for it.
        const std::string suffix = (flags & kNameInPath) != 0 ? text() : std::string();
        const std::string name = raw();
        if ((flags & kNameInPath) != 0) {
            path += name + suffix;
        }
        const std::string& type = text();
        const std::string& action = text();
        const std::string& rule = text();
        const std::string& reason = text();
        const std::int64_t bytes = Unfolded(number());
        const std::int64_t filesInside = Unfolded(number());
        // A default Json is null, so an entry without a stored outcome still has the field in the
        // document.
        const Json outcome = (flags & kOutcome) != 0 ? Json(text()) : Json();
        const auto error = static_cast<platform::ErrorCode>(number());
        const Json blockedBy = (flags & kBlocked) != 0 ? Json(raw()) : Json();
        visit(Json::object({
            {"walk",
             WalkId((flags & kBackup) != 0 ? cleaning::Walk::Backup : cleaning::Walk::DataFolder)},
            {"path", path},
            {"name", name},
            {"type", type},
            {"action", action},
            {"rule", rule},
            {"reason", reason},
            {"keptOnlyIgnoringCase", (flags & kKeptOnlyIgnoringCase) != 0},
            {"bytes", bytes},
            {"filesInside", filesInside},
            {"countsIncomplete", (flags & kCountsIncomplete) != 0},
            {"outcome", outcome},
            {"error", error},
            {"blockedBy", blockedBy},
        }));
    }
}

void JsonReport::OnWalkStatus(cleaning::Walk walk, const std::wstring& folder,
                              cleaning::WalkStatus status, platform::ErrorCode error) {
    // Both walks' folders with their closing backslash, as the data folder is written.
    walks_.push_back({walk, WithClosingBackslash(folder), status, error, 0});
}

void JsonReport::OnEntry(const cleaning::EntryReport& entry) {
    // A plainly kept entry is listed only when keep_ is set. One that is to be removed, left alone
    // or named when kept is listed either way.
    if (entry.remove || keep_ || cleaning::IsLeftAlone(entry) || cleaning::IsNamedWhenKept(entry)) {
        // What stopped a failed removal, as the removal reported it.
        const bool blocked = entry.isFolder && entry.outcome == cleaning::Outcome::Failed;
        // An empty text leaves kBlocked unset in Add, and blockedBy then comes out as null.
        entries_.Add(entry, blocked ? records::BlockingEntry(entry) : L"");
    }
}

void JsonReport::OnListingFailed(cleaning::Walk, platform::ErrorCode error) {
    // The error goes to the walk reported last, so OnWalkStatus must have been called before, and
    // for the same walk.
    walks_.back().listingError = error;
}

std::string ErrorDocument(const char* id, std::wstring text, int status) {
    // Takes off all line breaks at the end, not just one; those inside the text stay.
    while (!text.empty() && text.back() == L'\n') {
        text.pop_back();
    }
    Json document;
    document["formatVersion"] = kFormatVersion;
    document["error"] = id;
    document["text"] = JsonText(text);
    document["exitStatus"] = status;
    return document.dump(2) + "\n";
}

void JsonReport::Cancelled() {
    // Head reads both values, so this must come before End to show in the document.
    cancelled_ = true;
    exitStatus_ = kStatusAnsweredNo;
}

void JsonReport::End(const std::wstring& dataFolder, const cleaning::RunTotals& totals) {
    Write(dataFolder, totals, [](std::string_view block) { OutUtf8(std::string(block)); });
}

void JsonReport::Write(const std::wstring& dataFolder, const cleaning::RunTotals& totals,
                       const std::function<void(std::string_view)>& write) const {
    // The layout of the whole document dumped with an indent of two, one
    // field at a time, the entries one at a time.
    // Pieces are never split, so no letter is cut in two between blocks.
    BlockWriter out(write);
    // Head gives "entries" as an empty array that only marks its place among the fields; the real
    // entries are put in when the loop reaches it.
    const Json head = Head(dataFolder, totals);
    out.Add("{");
    // The separator goes before each field, so no comma follows the last one: the first field gets
    // a bare line break, the later ones a comma and a line break. The entries below work the same
    // way.
    const char* between = "\n";
    for (auto field = head.begin(); field != head.end(); ++field) {
        out.Add(between);
        between = ",\n";
        out.Add("  " + Json(field.key()).dump() + ": ");
        // With no entries the empty array from Head is written as it is, since the branch below
        // would close a bracket it never opened.
        if (field.key() != "entries" || entries_.Empty()) {
            out.Add(Indented(field.value(), 2));
            continue;
        }
        const char* before = "[\n    ";
        entries_.ForEach([&](const Json& entry) {
            out.Add(before);
            before = ",\n    ";
            // Four spaces for an entry's own lines, as it lies two levels deep; the text in before
            // has already indented its first line.
            out.Add(Indented(entry, 4));
        });
        out.Add("\n  ]");
    }
    out.Add(head.empty() ? "}\n" : "\n}\n");
    // Add hands bytes on only when a block is full, so without this the end of the document, or
    // all of a short one, would stay in the writer.
    out.Flush();
}

Json JsonReport::Head(const std::wstring& dataFolder, const cleaning::RunTotals& totals) const {
    // Beside each count, the text a person reads for it, as the text report
    // and the log write it.
    Json document;
    document["formatVersion"] = kFormatVersion;
    document["dataFolder"] = JsonText(dataFolder);
    document["mode"] = clean_ ? "clean" : "preview";
    document["cancelled"] = cancelled_;
    // The status the program ends with, as --help lists them.
    document["exitStatus"] = exitStatus_;
    // The reference is used only until the next key is added to the document, so it need not
    // survive an insertion.
    Json& walks = document["walks"] = Json::array();
    for (const WalkRecord& w : walks_) {
        walks.push_back(Json::object({{"walk", WalkId(w.walk)},
                                      {"folder", JsonText(w.folder)},
                                      {"entered", w.status == cleaning::WalkStatus::Walked},
                                      {"status", StatusId(w.status)},
                                      {"error", w.error},
                                      {"listingError", w.listingError}}));
    }
    // Must be present even though it stays empty: Write finds the place for the entries by this
    // key, and without it they would be left out.
    document["entries"] = Json::array();
    const cleaning::Amount& rejected = totals.rejected;
    document["totals"] =
        Json::object({{"files", rejected.files},
                      {"folders", rejected.folders},
                      {"filesInFolders", rejected.filesInFolders},
                      {"bytes", rejected.Bytes()},
                      {"text", JsonText(FilesAndFolders(rejected, texts::kHolding))},
                      {"bytesText", JsonText(records::SizeText(rejected.Bytes()))}});
    // What the rules keep, counted as the entries --keep lists.
    const cleaning::Amount& kept = totals.kept;
    document["kept"] = Json::object({{"files", kept.files},
                                     {"folders", kept.folders},
                                     {"bytes", kept.Bytes()},
                                     {"text", JsonText(FilesAndFolders(kept, nullptr))},
                                     {"bytesText", JsonText(records::SizeText(kept.Bytes()))}});
    // A moved entry counts as deleted here, as it does in the window's summary.
    const cleaning::Amount removed = totals.Removed();
    // A preview removes nothing, so both counts and the texts made from them are for zero,
    // whatever the totals hold.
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
