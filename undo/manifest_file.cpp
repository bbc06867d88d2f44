// The manifest of a set-aside folder on disk: written whole or not at all,
// read back with a limit on its size.
#include <optional>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/utf8_text.h"
#include "undo/entry_moves.h"

namespace cleaning::moves {

// ---- The manifest ----------------------------------------------------------

// Written beside, then renamed over the old one, so a manifest is always
// either the old or the new one whole.
bool WriteManifest(const std::wstring& literalFolder, const Manifest& manifest, DWORD& error) {
    const std::optional<std::string> json = ManifestJson(manifest);
    if (!json) {
        error = ERROR_NO_UNICODE_TRANSLATION;
        return false;
    }
    const std::wstring target = JoinPath(literalFolder, kManifestName);
    const std::wstring fresh = target + L".new";  // see RemoveIfEmpty
    platform::RemoveFile(fresh);                  // left by an earlier write that failed
    platform::UniqueFile file = platform::CreateNewFile(fresh);
    if (!file) {
        error = GetLastError();
        return false;
    }
    // On the disk before it replaces the old one: a manifest is never lost to
    // a power cut between the two.
    const bool written = platform::WriteAll(file, *json) && platform::FlushToDisk(file);
    error = written ? 0 : GetLastError();
    file.Reset();
    if (written && platform::MoveOver(fresh, target)) {
        return true;
    }
    if (written) {
        error = GetLastError();
    }
    platform::RemoveFile(fresh);
    return false;
}

std::optional<Manifest> ReadManifest(const std::wstring& literalFolder, DWORD& error) {
    const std::wstring path = JoinPath(literalFolder, kManifestName);
    constexpr std::int64_t kLargest = std::int64_t{256} << 20;
    DWORD sizeError = 0;
    const std::int64_t size = platform::FileSizeByName(path, &sizeError);
    if (size < 0) {
        error =
            sizeError != 0 && sizeError != ERROR_NO_MORE_FILES ? sizeError : ERROR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    if (size > kLargest) {
        error = ERROR_INVALID_DATA;
        return std::nullopt;
    }
    const platform::UniqueFile file = platform::OpenExclusiveForReading(path);
    if (!file) {
        error = GetLastError();
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    const long got = platform::ReadBytes(file, bytes.data(), static_cast<unsigned long>(size));
    if (got < 0) {
        error = GetLastError();
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(got));
    std::optional<Manifest> manifest = ParseManifest(bytes);
    if (!manifest) {
        error = ERROR_INVALID_DATA;
    }
    return manifest;
}

// Removes a set-aside folder that holds nothing but its manifest and its
// empty places. When anything else is found in it, the folder and its
// manifest stay, so that the folder still names its data folder.
bool RemoveIfEmpty(const std::wstring& literalFolder) {
    for (const wchar_t* place : {kDataPlace, kBackupPlace}) {
        const std::wstring path = JoinPath(literalFolder, place);
        if (!platform::RemoveFolder(path) && !platform::IsNotFound(GetLastError())) {
            return false;
        }
    }
    const std::wstring manifest = JoinPath(literalFolder, kManifestName);
    std::vector<ChildEntry> children;
    DWORD error = 0;
    if (!ListChildren(literalFolder, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        // The manifest, and one that a write stopped before putting it in place.
        if (child.name != kManifestName && child.name != kManifestName + std::wstring(L".new")) {
            return false;
        }
    }
    platform::RemoveFile(manifest + L".new");
    platform::RemoveFile(manifest);
    return platform::RemoveFolder(literalFolder);
}

// Reason texts come from the cleaning and may quote a name; a lone surrogate
// there would keep the whole manifest from being written.
std::wstring WritableText(const std::wstring& text) {
    return platform::WideFromUtf8(platform::Utf8Readable(text)).value_or(std::wstring());
}

}  // namespace cleaning::moves

namespace cleaning {

std::optional<Manifest> ReadSetAsideManifest(const std::wstring& folder, DWORD& error) {
    error = 0;
    return moves::ReadManifest(folder, error);
}

}  // namespace cleaning
