// The manifest of a set-aside folder: where each entry came from, its place
// here, what it is, its size and why it went. Pure: JSON text and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace undo {

inline constexpr int kManifestFormat = 1;
inline constexpr wchar_t kManifestName[] = L"manifest.json";
// The places of the data folder's entries and of its BACKUP's.
inline constexpr wchar_t kDataPlace[] = L"Datamapp";
inline constexpr wchar_t kBackupPlace[] = L"BACKUP";

enum class EntryKind { File, Folder, FolderLink, FileLink };

struct ManifestEntry {
    std::wstring from;   // the entry's full path where the cleaning found it (plain form)
    std::wstring place;  // its path in the set-aside folder: "Datamapp\<name>" or "BACKUP\<name>"
    EntryKind kind = EntryKind::File;
    std::int64_t bytes = 0;  // a file's size; for a folder, the bytes of the files in it
    std::wstring reason;     // why the cleaning took it, as the cleaning said it
    // A folder of which some stayed at its old place; a restore fills in
    // what is missing there.
    bool partial = false;
};

struct Manifest {
    std::wstring dataFolder;  // plain full path
    std::wstring created;     // local date and time, "YYYY-MM-DD hh:mm:ss"
    std::vector<ManifestEntry> entries;
    // Copies a restore was making in the data folder (plain full paths),
    // named before each was begun, so that a stopped restore's are found.
    std::vector<std::wstring> incompleteCopies;
};

// The manifest as UTF-8 JSON; nothing when a text has no UTF-8 form (a lone
// surrogate), since it could not be read back exactly.
std::optional<std::string> ManifestJson(const Manifest& manifest);

// The manifest in the JSON text; nothing when it is not one of this format.
std::optional<Manifest> ParseManifest(std::string_view json);

// The entry's name when place is exactly "Datamapp\<name>" or
// "BACKUP\<name>" with one plain name (no separator, not "." or "..", no
// ":"); nothing otherwise, so a manifest can never lead outside its folder.
std::optional<std::wstring> PlaceName(std::wstring_view place, bool* backup = nullptr);

}  // namespace undo
