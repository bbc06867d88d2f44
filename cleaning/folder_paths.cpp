/*
 * Converts full Windows paths between a plain and a prefixed form and takes plain paths apart, by
 * text alone and without asking whether anything exists. RootLength decides what counts as a drive
 * or share root, and both IsAbsolutePath and ParentPath rest on it. It knows backslashes only and
 * would read "\\?\C:\x" as a share on a server named "?", so paths go through PlainPath first and
 * LiteralPath comes last.
 */
#include "cleaning/folder_paths.h"

namespace cleaning {

namespace {

constexpr std::wstring_view kLiteral = L"\\\\?\\";
constexpr std::wstring_view kLiteralUnc = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevice = L"\\\\.\\";
constexpr std::wstring_view kDeviceUnc = L"\\\\.\\UNC\\";

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsDriveRoot(std::wstring_view path) {
    return path.size() == 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\';
}

// Length of the part of a plain path that no parent is taken from: "C:\",
// or "\\server\share".
size_t RootLength(std::wstring_view path) {
    if (path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\') {
        return 3;
    }
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        const size_t server = path.find(L'\\', 2);
        // No backslash after the server, or an empty server name as in "\\\x": not a share path,
        // so there is no root.
        if (server == std::wstring_view::npos || server == 2) {
            return 0;
        }
        const size_t share = path.find(L'\\', server + 1);
        if (share == server + 1 || server + 1 == path.size()) {  // no share name
            return 0;
        }
        // The root stops before the backslash that follows the share: 5 for "\\s\h\x", unlike a
        // drive root, which includes its own.
        return share == std::wstring_view::npos ? path.size() : share;
    }
    return 0;
}

}  // namespace

std::wstring PlainPath(std::wstring_view fullPath) {
    std::wstring path;
    // The UNC prefixes begin with the shorter ones, so they are tested first; otherwise
    // "\\?\UNC\s\h" would become "UNC\s\h".
    if (fullPath.substr(0, kLiteralUnc.size()) == kLiteralUnc ||
        fullPath.substr(0, kDeviceUnc.size()) == kDeviceUnc) {
        path = L"\\\\";
        // Both UNC prefixes have 8 characters, and both short ones 4, so one length serves each
        // pair.
        path += fullPath.substr(kLiteralUnc.size());
    } else if (fullPath.substr(0, kLiteral.size()) == kLiteral ||
               fullPath.substr(0, kDevice.size()) == kDevice) {
        path = fullPath.substr(kLiteral.size());
    } else {
        path = fullPath;
    }
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    while (path.size() > 1 && path.back() == L'\\' && !IsDriveRoot(path)) {
        path.pop_back();
    }
    // A bare "C:", as left from "\\.\C:", gets its backslash, without which RootLength would find
    // no root.
    if (path.size() == 2 && IsLetter(path[0]) && path[1] == L':') {
        path += L'\\';
    }
    return path;
}

std::wstring LiteralPath(std::wstring_view plainPath) {
    if (plainPath.substr(0, 2) == L"\\\\") {
        return std::wstring(kLiteralUnc) + std::wstring(plainPath.substr(2));
    }
    return std::wstring(kLiteral) + std::wstring(plainPath);
}

bool IsAbsolutePath(std::wstring_view path) { return RootLength(path) != 0; }

bool IsSameOrBelow(std::wstring_view path, std::wstring_view folder,
                   const NameEquality& equalIgnoringCase) {
    // The size test also keeps the index path[folder.size()] below in range. An empty folder holds
    // nothing.
    if (folder.empty() || path.size() < folder.size() ||
        !equalIgnoringCase(path.substr(0, folder.size()), folder)) {
        return false;
    }
    // The folder's own last name must end where the path's does: "C:\Data"
    // does not hold "C:\Data2".
    return path.size() == folder.size() || folder.back() == L'\\' || path[folder.size()] == L'\\';
}

std::optional<std::wstring> ParentPath(std::wstring_view plainPath) {
    const size_t root = RootLength(plainPath);
    if (root == 0 || plainPath.size() <= root) {
        return std::nullopt;
    }
    const size_t slash = plainPath.rfind(L'\\');
    // In "C:\x" the last backslash is part of the root. In "\\s\h\x" it stands at 5, right after
    // the root, and the cut below gives "\\s\h".
    if (slash == std::wstring_view::npos || slash < root) {
        return std::wstring(plainPath.substr(0, root));  // "C:\x" -> "C:\"
    }
    return std::wstring(plainPath.substr(0, slash));
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    return path.append(name);
}

}  // namespace cleaning
