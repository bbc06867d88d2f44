#include "undo/set_aside_manifest.h"

#include <nlohmann/json.hpp>

#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace undo {

namespace {

using json = nlohmann::ordered_json;

struct KindName {
    EntryKind kind;
    const char* name;
};
// Read in both directions, so a new EntryKind needs a row here: without one, KindText would write
// it as "file" and it would come back as a file. Changing a name makes manifests already on disk
// unreadable, since an unknown kind is refused.
constexpr KindName kKinds[] = {
    {EntryKind::File, "file"},
    {EntryKind::Folder, "folder"},
    {EntryKind::FolderLink, "folderLink"},
    {EntryKind::FileLink, "fileLink"},
};

const char* KindText(EntryKind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    return "file";
}

// Sets ok to false when the text has no exact UTF-8 form.
std::string Exactly(std::wstring_view text, bool& ok) {
    // ok is only ever lowered, never set back to true, so one flag can serve a whole series of
    // calls and be tested once at the end.
    std::optional<std::string> utf8 = platform::Utf8Exactly(text);
    if (!utf8) {
        ok = false;
        return {};
    }
    return *utf8;
}

// A missing key, a value that is not a string and a failed conversion all give nothing, so callers
// need a single test.
std::optional<std::wstring> WideField(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return platform::WideFromUtf8(it->get_ref<const std::string&>());
}

// The kind that a manifest names by this word; nothing for a word it never writes.
std::optional<EntryKind> KindNamed(const std::string& word) {
    for (const KindName& k : kKinds) {
        if (word == k.name) {
            return k.kind;
        }
    }
    return std::nullopt;
}

// Whether the document is a manifest of the format this program writes.
// Its field is named as the report's; manifests written before say "format",
// and set-aside folders from then are on disks still.
bool IsOurFormat(const json& document) {
    auto format = document.find("formatVersion");
    if (format == document.end()) {
        format = document.find("format");
    }
    return format != document.end() && format->is_number_integer() &&
           format->get<std::int64_t>() == kManifestFormat;
}

// One item of "entries"; nothing when a field is missing or not of its type.
std::optional<ManifestEntry> ReadEntry(const json& item) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    std::optional<std::wstring> from = WideField(item, "from");
    std::optional<std::wstring> place = WideField(item, "place");
    std::optional<std::wstring> reason = WideField(item, "reason");
    const auto kind = item.find("kind");
    const auto bytes = item.find("bytes");
    if (!from || !place || !reason || kind == item.end() || !kind->is_string() ||
        bytes == item.end() || !bytes->is_number_integer()) {
        return std::nullopt;
    }
    const std::optional<EntryKind> known = KindNamed(kind->get_ref<const std::string&>());
    if (!known) {
        return std::nullopt;
    }
    ManifestEntry entry;
    entry.kind = *known;
    entry.from = std::move(*from);
    entry.place = std::move(*place);
    entry.reason = std::move(*reason);
    entry.bytes = bytes->get<std::int64_t>();
    // Written only where true, so a manifest without it reads as before.
    const auto partial = item.find("partial");
    if (partial != item.end()) {
        if (!partial->is_boolean()) {
            return std::nullopt;
        }
        entry.partial = partial->get<bool>();
    }
    return entry;
}

// The paths of "incompleteCopies", written only when there are any, so a
// manifest without it reads as before, with none; nothing when it is there
// but is not an array of texts.
std::optional<std::vector<std::wstring>> ReadIncompleteCopies(const json& document) {
    std::vector<std::wstring> paths;
    const auto copies = document.find("incompleteCopies");
    if (copies == document.end()) {
        return paths;
    }
    if (!copies->is_array()) {
        return std::nullopt;
    }
    for (const json& item : *copies) {
        std::optional<std::wstring> path =
            item.is_string() ? platform::WideFromUtf8(item.get_ref<const std::string&>())
                             : std::nullopt;
        if (!path) {
            return std::nullopt;
        }
        paths.push_back(std::move(*path));
    }
    return paths;
}

std::optional<Manifest> ReadManifest(const json& document) {
    if (!document.is_object() || !IsOurFormat(document)) {
        return std::nullopt;
    }
    std::optional<std::wstring> dataFolder = WideField(document, "dataFolder");
    std::optional<std::wstring> created = WideField(document, "created");
    const auto entries = document.find("entries");
    if (!dataFolder || !created || entries == document.end() || !entries->is_array()) {
        return std::nullopt;
    }
    Manifest manifest;
    manifest.dataFolder = std::move(*dataFolder);
    manifest.created = std::move(*created);
    for (const json& item : *entries) {
        std::optional<ManifestEntry> entry = ReadEntry(item);
        if (!entry) {
            return std::nullopt;
        }
        manifest.entries.push_back(std::move(*entry));
    }
    std::optional<std::vector<std::wstring>> copies = ReadIncompleteCopies(document);
    if (!copies) {
        return std::nullopt;
    }
    manifest.incompleteCopies = std::move(*copies);
    return manifest;
}

}  // namespace

std::optional<std::string> ManifestJson(const Manifest& manifest) {
    bool ok = true;
    json entries = json::array();
    for (const ManifestEntry& entry : manifest.entries) {
        json item = {
            {"from", Exactly(entry.from, ok)},     {"place", Exactly(entry.place, ok)},
            {"kind", KindText(entry.kind)},        {"bytes", entry.bytes},
            {"reason", Exactly(entry.reason, ok)},
        };
        if (entry.partial) {
            item["partial"] = true;
        }
        entries.push_back(std::move(item));
    }
    json document = {
        {"formatVersion", kManifestFormat},
        {"created", Exactly(manifest.created, ok)},
        {"dataFolder", Exactly(manifest.dataFolder, ok)},
        {"entries", std::move(entries)},
    };
    if (!manifest.incompleteCopies.empty()) {
        json copies = json::array();
        for (const std::wstring& path : manifest.incompleteCopies) {
            copies.push_back(Exactly(path, ok));
        }
        document["incompleteCopies"] = std::move(copies);
    }
    if (!ok) {
        return std::nullopt;
    }
    return document.dump(2) + "\n";
}

std::optional<Manifest> ParseManifest(std::string_view text) {
    // The library reports what does not fit by exceptions; none leaves here.
    try {
        // With false as the third argument, malformed text gives a discarded value instead of an
        // exception.
        const json document = json::parse(text, nullptr, false);
        if (document.is_discarded()) {
            return std::nullopt;
        }
        return ReadManifest(document);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<std::wstring> PlaceName(std::wstring_view place, bool* backup) {
    for (const std::wstring_view root :
         {std::wstring_view(kDataPlace), std::wstring_view(kBackupPlace)}) {
        if (place.size() > root.size() && place.substr(0, root.size()) == root &&
            place[root.size()] == L'\\' && platform::IsPlainName(place.substr(root.size() + 1))) {
            if (backup != nullptr) {
                *backup = root == kBackupPlace;
            }
            return std::wstring(place.substr(root.size() + 1));
        }
    }
    return std::nullopt;
}

}  // namespace undo
