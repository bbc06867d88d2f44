// The manifest of a set-aside folder: for each entry that a cleaning moved
// there instead of deleting it, where it came from, its place in the
// set-aside folder, what it is, its size and why it went. Pure: the JSON
// text and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace undo {

inline constexpr int kManifestFormat = 1;
inline constexpr wchar_t kManifestName[] = L"manifest.json";
// The two places in a set-aside folder: entries of the data folder and of
// its BACKUP subfolder.
inline constexpr wchar_t kDataPlace[] = L"Datamapp";
inline constexpr wchar_t kBackupPlace[] = L"BACKUP";

enum class EntryKind { File, Folder, FolderLink, FileLink };

struct ManifestEntry {
    std::wstring from;   // the entry's full path where the cleaning found it (plain form)
    std::wstring place;  // its path in the set-aside folder: "Datamapp\<name>" or "BACKUP\<name>"
    EntryKind kind = EntryKind::File;
    std::int64_t bytes = 0;  // a file's size; for a folder, the bytes of the files in it
    std::wstring reason;     // why the cleaning took it, as the cleaning said it
    // Only part of it was moved: a folder of which some stayed at its old
    // place (what appeared or changed there while it was being moved, or what
    // could not be deleted there and not be put back). A restore puts back
    // into that folder what is missing there.
    bool partial = false;
};

struct Manifest {
    std::wstring dataFolder;  // plain full path
    std::wstring created;     // local date and time, "YYYY-MM-DD hh:mm:ss"
    std::vector<ManifestEntry> entries;
    // Copies a restore was making in the data folder (plain full paths),
    // named here before each was begun: one that a stopped restore left
    // behind is found by this, not by its name.
    std::vector<std::wstring> incompleteCopies;
};

// The manifest as JSON text (UTF-8). Nothing when a text in it has no UTF-8
// form (a name with a lone surrogate), since its name could not be read back
// exactly.
std::optional<std::string> ManifestJson(const Manifest& manifest);

// The manifest in the JSON text; nothing when the text is not a manifest of
// this format (not JSON, a field missing or of the wrong kind, a path that
// is not UTF-8).
std::optional<Manifest> ParseManifest(std::string_view json);

// The entry's name when place is exactly "Datamapp\<name>" or
// "BACKUP\<name>" with one plain name (no separator, not "." or "..", no
// ":"); nothing otherwise, so a manifest can never lead outside its folder.
std::optional<std::wstring> PlaceName(std::wstring_view place, bool* backup = nullptr);

// Whether a name can be given a place: one entry of a folder, named exactly.
bool IsPlainName(std::wstring_view name);

}  // namespace undo
