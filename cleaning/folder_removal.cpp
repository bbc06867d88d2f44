#include "cleaning/folder_removal.h"

#include <cwchar>
#include <memory>
#include <vector>

#include "platform/files.h"

namespace cleaning {

int IsDotEntry(const wchar_t* name) {
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0 ? 1 : 0;
}

namespace {

// Keeps the failing step's error code for the caller, since the cleanup of
// the open listings and folders runs after it.
int Fail(DWORD* error, DWORD code) {
    if (error != nullptr) {
        *error = code;
    }
    return 0;
}

// One folder being emptied: held, so that it cannot be renamed or replaced
// by a link while its entries are removed by path, and listed. Its path is
// the first `length` characters of the removal's one path.
struct Level {
    Level(platform::UniqueFile held, const std::wstring& path)
        : hold(std::move(held)), listing(path + L"\\*"), length(path.size()) {}
    platform::UniqueFile hold;
    platform::Listing listing;
    std::size_t length;
};

// The levels from the folder the removal started with down to the one being
// emptied: the removal's memory grows with the depth of the tree only, and
// its stack not at all.
using Levels = std::vector<std::unique_ptr<Level>>;

enum class Entered { Folder, RemovedAsLink, Failed };

// Enters the folder at path as it is now, whatever the listing said of it
// before: a real folder is held and its listing opened; a link found in its
// place is removed as a link, never entered.
Entered Enter(const std::wstring& path, Levels& levels, DWORD* error) {
    platform::PathKind kind;
    platform::UniqueFile held = platform::HoldFolder(path, kind);
    if (kind == platform::PathKind::FolderLink) {
        if (!platform::RemoveFolder(path)) {
            Fail(error, GetLastError());
            return Entered::Failed;
        }
        return Entered::RemovedAsLink;
    }
    if (!held) {
        Fail(error, GetLastError());
        return Entered::Failed;
    }
    auto level = std::make_unique<Level>(std::move(held), path);
    if (!level->listing.HasEntry()) {
        Fail(error, level->listing.Error());
        return Entered::Failed;
    }
    levels.push_back(std::move(level));
    return Entered::Folder;
}

}  // namespace

int RemoveFolderTree(const std::wstring& path) { return RemoveFolderTree(path, nullptr); }

int RemoveFolderTree(const std::wstring& root, DWORD* error) {
    std::wstring path = root;
    Levels levels;
    switch (Enter(path, levels, error)) {
        case Entered::Failed:
            return 0;
        case Entered::RemovedAsLink:
            return 1;
        case Entered::Folder:
            break;
    }
    while (!levels.empty()) {
        Level& level = *levels.back();
        // The listing of a folder opens with its "." entry, which is passed
        // over unexamined: Next() comes before the first look.
        if (!level.listing.Next()) {
            // Only the normal end of a listing means every entry was seen.
            if (!level.listing.EndedNormally()) {
                return Fail(error, level.listing.Error());
            }
            path.resize(level.length);
            // Let go of the folder first: it cannot be removed while held.
            levels.pop_back();
            if (!platform::RemoveFolder(path)) {
                return Fail(error, GetLastError());
            }
            continue;
        }
        const platform::ListedEntry& entry = level.listing.Entry();
        if (IsDotEntry(entry.name.c_str())) {
            continue;
        }
        // A name that no path can express cannot be removed by its name, and
        // a path built from it would act on some other entry.
        if (!platform::IsExpressibleName(entry.name)) {
            return Fail(error, ERROR_INVALID_NAME);
        }
        path.resize(level.length);
        path += L'\\';
        path += entry.name;
        if (entry.IsFolderLink()) {
            if (!platform::RemoveFolder(path)) {
                return Fail(error, GetLastError());
            }
        } else if (entry.folder) {
            if (Enter(path, levels, error) == Entered::Failed) {
                return 0;
            }
        } else {
            if (entry.readOnly) {
                platform::ClearAttributes(path);
            }
            if (!platform::RemoveFile(path)) {
                return Fail(error, GetLastError());
            }
        }
    }
    return 1;
}

bool MeasureFolderTree(const std::wstring& root, std::int64_t& files, std::int64_t& bytes) {
    struct Listed {
        explicit Listed(const std::wstring& path) : listing(path + L"\\*"), length(path.size()) {}
        platform::Listing listing;
        std::size_t length;
        bool started = false;
    };
    std::vector<std::unique_ptr<Listed>> levels;
    std::wstring path = root;
    bool complete = true;
    auto enter = [&] {
        auto level = std::make_unique<Listed>(path);
        if (!level->listing.HasEntry()) {
            complete = false;
            return;
        }
        levels.push_back(std::move(level));
    };
    enter();
    while (!levels.empty()) {
        Listed& level = *levels.back();
        const bool more = level.started ? level.listing.Next() : level.listing.HasEntry();
        level.started = true;
        if (!more) {
            complete = complete && level.listing.EndedNormally();
            levels.pop_back();
            continue;
        }
        const platform::ListedEntry& entry = level.listing.Entry();
        if (IsDotEntry(entry.name.c_str()) || entry.IsFolderLink()) {
            continue;
        }
        if (entry.folder) {
            // Not entered by a name that no path can express.
            if (!platform::IsExpressibleName(entry.name)) {
                complete = false;
                continue;
            }
            path.resize(level.length);
            path += L'\\';
            path += entry.name;
            enter();
        } else {
            ++files;
            bytes += entry.size;
        }
    }
    return complete;
}

}  // namespace cleaning
