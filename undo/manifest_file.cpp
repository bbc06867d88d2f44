// The manifest of a set-aside folder on disk: written whole or not at all,
// read back with a limit on its size.
#include <algorithm>
#include <optional>
#include <tuple>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"
#include "records/dated_names.h"
#include "undo/entry_moves.h"
#include "undo/set_aside.h"

namespace undo::moves {

using platform::JoinPath;

// ---- The manifest ----------------------------------------------------------

platform::Status WriteManifest(const std::wstring& literalFolder, const Manifest& manifest) {
    const std::optional<std::string> json = ManifestJson(manifest);
    if (!json) {
        return platform::Failure(ERROR_NO_UNICODE_TRANSLATION);
    }
    const std::wstring target = JoinPath(literalFolder, kManifestName);
    const std::wstring fresh = target + L".new";     // see RemoveIfEmpty
    static_cast<void>(platform::RemoveFile(fresh));  // left by an earlier write that failed
    platform::Result<platform::UniqueFile> file = platform::CreateNewFile(fresh);
    if (!file) {
        return file;
    }
    // On the disk before it replaces the old one: a manifest is never lost to
    // a power cut between the two.
    platform::Status written = platform::WriteAll(*file, *json);
    if (written) {
        written = platform::FlushToDisk(*file);
    }
    file->Reset();
    if (written) {
        written = platform::MoveOver(fresh, target);
    }
    if (!written) {
        static_cast<void>(platform::RemoveFile(fresh));
    }
    return written;
}

bool RemoveIfEmpty(const std::wstring& literalFolder) {
    for (const wchar_t* place : {kDataPlace, kBackupPlace}) {
        const std::wstring path = JoinPath(literalFolder, place);
        const platform::Status removed = platform::RemoveFolder(path);
        if (!removed && !platform::IsNotFound(removed.Error())) {
            return false;
        }
    }
    const std::wstring manifest = JoinPath(literalFolder, kManifestName);
    const platform::Result<std::vector<ChildEntry>> children = ListChildren(literalFolder);
    if (!children) {
        return false;
    }
    for (const ChildEntry& child : *children) {
        // The manifest, and one that a write stopped before putting it in place.
        if (child.name != kManifestName && child.name != kManifestName + std::wstring(L".new")) {
            return false;
        }
    }
    static_cast<void>(platform::RemoveFile(manifest + L".new"));
    static_cast<void>(platform::RemoveFile(manifest));
    return platform::RemoveFolder(literalFolder).Ok();
}

// Reason texts come from the cleaning and may quote a name; a lone surrogate
// there would keep the whole manifest from being written.
std::wstring WritableText(const std::wstring& text) {
    return platform::WideFromUtf8(platform::Utf8Readable(text)).value_or(std::wstring());
}

}  // namespace undo::moves

namespace undo {

platform::Result<Manifest> ReadSetAsideManifest(const std::wstring& folder) {
    const std::wstring path = platform::JoinPath(folder, kManifestName);
    constexpr std::int64_t kLargest = std::int64_t{256} << 20;
    const platform::Result<std::int64_t> size = platform::FileSizeByName(path);
    if (!size || *size < 0) {
        const platform::ErrorCode sizeError = size.Error();
        return platform::Failure(
            sizeError != 0 && sizeError != ERROR_NO_MORE_FILES ? sizeError : ERROR_FILE_NOT_FOUND);
    }
    if (*size > kLargest) {
        return platform::Failure(ERROR_INVALID_DATA);
    }
    const platform::Result<platform::UniqueFile> file = platform::OpenExclusiveForReading(path);
    if (!file) {
        return file;
    }
    std::string bytes(static_cast<size_t>(*size), '\0');
    const platform::Result<unsigned long> got =
        platform::ReadBytes(*file, bytes.data(), static_cast<unsigned long>(*size));
    if (!got) {
        return got;
    }
    bytes.resize(*got);
    std::optional<Manifest> manifest = ParseManifest(bytes);
    if (!manifest) {
        return platform::Failure(ERROR_INVALID_DATA);
    }
    return std::move(*manifest);
}

std::vector<FoundSetAside> SetAsidesIn(const std::wstring& folder) {
    std::vector<FoundSetAside> runs;
    for (platform::Listing listing(folder + L"\\*"); listing.HasEntry(); listing.Next()) {
        const platform::ListedEntry& entry = listing.Entry();
        if (!entry.folder || entry.link) {
            continue;  // a link is not followed, not even to look
        }
        FoundSetAside run{folder + L"\\" + entry.name, L"", std::nullopt, 0};
        if (platform::Result<Manifest> read = ReadSetAsideManifest(run.path)) {
            run.manifest = std::move(read).Value();
        } else {
            run.error = read.Error();
        }
        const std::optional<records::DatedNameParts> named =
            records::ParseDatedName(entry.name, kSetAsidePrefix, L"");
        if (run.manifest) {
            run.when = run.manifest->created;
        } else if (named) {
            run.when = records::TimeText(named->when);
        } else {
            continue;
        }
        runs.push_back(std::move(run));
    }
    // Times first, then names: a second clean in the same second has "_02".
    std::sort(runs.begin(), runs.end(), [](const FoundSetAside& a, const FoundSetAside& b) {
        return std::tie(a.when, a.path) > std::tie(b.when, b.path);
    });
    return runs;
}

std::vector<EntryKind> KindsToPutBack(const std::wstring& folder) {
    const platform::Result<Manifest> read = ReadSetAsideManifest(folder);
    std::vector<EntryKind> kinds;
    for (const ManifestEntry& entry : read ? read->entries : std::vector<ManifestEntry>{}) {
        const std::wstring place = entry.place.substr(0, entry.place.find(L'\\'));
        if (platform::KindOfPath(folder + L"\\" + place) == platform::PathKind::Folder &&
            platform::KindOfPath(folder + L"\\" + entry.place) != platform::PathKind::Missing) {
            kinds.push_back(entry.kind);
        }
    }
    return kinds;
}

std::wstring SetAsideFolderHolding(const std::wstring& folder) {
    for (std::optional<std::wstring> at = platform::PlainPath(folder); at;
         at = platform::ParentPath(*at)) {
        if (ReadSetAsideManifest(*at)) {
            return *at;
        }
    }
    return {};
}

}  // namespace undo
