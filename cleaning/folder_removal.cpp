#include "cleaning/folder_removal.h"

#include <cwchar>
#include <memory>

#include "platform/files.h"

namespace cleaning {

int IsDotEntry(const wchar_t* name) {
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0 ? 1 : 0;
}

namespace {
// Keeps the failing step's error code for the caller, since the listing's
// cleanup runs after it.
int Fail(DWORD* error, DWORD code) {
    if (error != nullptr) {
        *error = code;
    }
    return 0;
}
}  // namespace

int RemoveFolderTree(const std::wstring& path) { return RemoveFolderTree(path, nullptr); }

int RemoveFolderTree(const std::wstring& path, DWORD* error) {
    // The two buffers of each level grow with the path, so a tree of any
    // depth is removed as far as the system allows, and nothing is ever
    // written past a fixed buffer. The listing lives on the heap so that a
    // deeply nested tree costs little stack per level.
    const std::wstring prefix = path + L"\\";
    auto listing = std::make_unique<platform::Listing>(prefix + L"*");
    if (!listing->HasEntry()) {
        return Fail(error, listing->Error());
    }
    std::wstring entryPath;
    // The listing of a folder opens with its "." entry, which is passed over
    // unexamined.
    while (listing->Next()) {
        const platform::ListedEntry& entry = listing->Entry();
        if (IsDotEntry(entry.name.c_str())) {
            continue;
        }
        entryPath.assign(prefix).append(entry.name);
        if (entry.IsFolderLink()) {
            if (!platform::RemoveFolder(entryPath)) {
                return Fail(error, GetLastError());
            }
        } else if (entry.folder) {
            if (!RemoveFolderTree(entryPath, error)) {
                return 0;
            }
        } else {
            if (entry.readOnly) {
                platform::ClearAttributes(entryPath);
            }
            if (!platform::RemoveFile(entryPath)) {
                return Fail(error, GetLastError());
            }
        }
    }
    // Only the normal end of a listing means every entry was seen.
    if (!listing->EndedNormally()) {
        return Fail(error, listing->Error());
    }
    listing.reset();
    if (!platform::RemoveFolder(path)) {
        return Fail(error, GetLastError());
    }
    return 1;
}

void MeasureFolderTree(const std::wstring& path, std::int64_t& files, std::int64_t& bytes) {
    const std::wstring prefix = path + L"\\";
    auto listing = std::make_unique<platform::Listing>(prefix + L"*");
    for (bool more = listing->HasEntry(); more; more = listing->Next()) {
        const platform::ListedEntry& entry = listing->Entry();
        if (IsDotEntry(entry.name.c_str()) || entry.IsFolderLink()) {
            continue;
        }
        if (entry.folder) {
            MeasureFolderTree(prefix + entry.name, files, bytes);
        } else {
            ++files;
            bytes += entry.size;
        }
    }
}

}  // namespace cleaning
