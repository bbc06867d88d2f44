#include "cleaning/folder_removal.h"

#include <cwchar>
#include <memory>

#include "platform/files.h"

namespace cleaning {

int IsDotEntry(const wchar_t* name) {
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0 ? 1 : 0;
}

int RemoveFolderTree(const std::wstring& path) {
    // The two buffers of each level grow with the path, so a tree of any
    // depth is removed as far as the system allows, and nothing is ever
    // written past a fixed buffer. The listing lives on the heap so that a
    // deeply nested tree costs little stack per level.
    const std::wstring prefix = path + L"\\";
    auto listing = std::make_unique<platform::Listing>(prefix + L"*");
    if (!listing->HasEntry()) {
        return 0;
    }
    std::wstring entryPath;
    // The listing of a folder opens with its "." entry, which is passed over
    // unexamined.
    while (listing->Next()) {
        const WIN32_FIND_DATAW& entry = listing->Entry();
        if (IsDotEntry(entry.cFileName)) {
            continue;
        }
        entryPath.assign(prefix).append(entry.cFileName);
        if (platform::IsFolderLink(entry)) {
            if (!platform::RemoveFolder(entryPath)) {
                return 0;
            }
        } else if (platform::IsFolder(entry)) {
            if (!RemoveFolderTree(entryPath)) {
                return 0;
            }
        } else {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
                platform::ClearAttributes(entryPath);
            }
            if (!platform::RemoveFile(entryPath)) {
                return 0;
            }
        }
    }
    // Only the normal end of a listing means every entry was seen.
    if (!listing->EndedNormally()) {
        return 0;
    }
    listing.reset();
    return platform::RemoveFolder(path) ? 1 : 0;
}

}  // namespace cleaning
