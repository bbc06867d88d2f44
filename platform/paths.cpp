/*
 * Splits and rebuilds Windows paths purely as text, keeping no state between calls. RootLength is
 * the base: IsAbsolutePath tests its answer against 0, and ParentPath never cuts into the part it
 * measures. PlainPath and LiteralPath turn one form into the other. RootLength, ParentPath and
 * IsSameOrBelow look for backslashes only, so a path with "/" must pass through PlainPath before
 * them; JoinPath and LastName accept either separator.
 */
#include "platform/paths.h"

namespace platform {

namespace {

// Each literal prefix is as long as its device twin (4 and 8 characters); the code below cuts both
// by the literal one's size, so the lengths must stay paired.
constexpr std::wstring_view kLiteral = L"\\\\?\\";
constexpr std::wstring_view kLiteralUnc = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevice = L"\\\\.\\";
constexpr std::wstring_view kDeviceUnc = L"\\\\.\\UNC\\";

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool StartsWithDriveRoot(std::wstring_view path) {
    return path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\';
}

bool IsDriveRoot(std::wstring_view path) { return path.size() == 3 && StartsWithDriveRoot(path); }

// "UNC\" in any case, as the system reads it behind a literal prefix.
bool StartsWithUnc(std::wstring_view path) {
    if (path.size() < 4 || path[3] != L'\\') {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Setting bit 0x20 lowers an ASCII capital: "U" (0x55) becomes "u" (0x75).
        if ((path[i] | 0x20) != L"unc"[i]) {
            return false;
        }
    }
    return true;
}

// The length of "server\share" at the start of path, 0 when either name is
// missing.
std::size_t ShareLength(std::wstring_view path) {
    const std::size_t server = path.find(L'\\');
    if (server == std::wstring_view::npos || server == 0 || server + 1 == path.size()) {
        return 0;
    }
    // In "server\share\x" the first backslash is at 6 and this one at 12, so the length is 12; a
    // backslash at 7 would mean an empty share name.
    const std::size_t share = path.find(L'\\', server + 1);
    if (share == server + 1) {
        return 0;
    }
    return share == std::wstring_view::npos ? path.size() : share;
}

}  // namespace

std::size_t RootLength(std::wstring_view path) {
    const bool literal =
        path.substr(0, kLiteral.size()) == kLiteral || path.substr(0, kDevice.size()) == kDevice;
    if (literal) {
        const std::wstring_view rest = path.substr(kLiteral.size());
        if (StartsWithUnc(rest)) {
            const std::size_t share = ShareLength(rest.substr(4));
            return share == 0 ? 0 : kLiteralUnc.size() + share;
        }
        if (StartsWithDriveRoot(rest)) {
            return kLiteral.size() + 3;
        }
        // A volume's own name, "Volume{…}\", or a device.
        const std::size_t end = rest.find(L'\\');
        if (rest.empty() || end == 0) {
            return 0;
        }
        // The backslash after a volume's name counts as root, as in "C:\"; a share's root stops
        // before it.
        return end == std::wstring_view::npos ? path.size() : kLiteral.size() + end + 1;
    }
    if (StartsWithDriveRoot(path)) {
        return 3;
    }
    // Tested only after the prefixes, or "\\?\C:\x" would pass for a server named "?".
    if (path.substr(0, 2) == L"\\\\") {
        const std::size_t share = ShareLength(path.substr(2));
        return share == 0 ? 0 : 2 + share;
    }
    return 0;
}

std::wstring PlainPath(std::wstring_view fullPath) {
    std::wstring path;
    // The UNC forms go first because they also begin with the shorter prefixes, which would leave
    // "UNC\server\share" without its leading backslashes.
    if (fullPath.substr(0, kLiteralUnc.size()) == kLiteralUnc ||
        fullPath.substr(0, kDeviceUnc.size()) == kDeviceUnc) {
        path = L"\\\\";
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
    // A bare "C:" means the drive's current directory to Windows, so it is made the root.
    if (path.size() == 2 && IsLetter(path[0]) && path[1] == L':') {
        path += L'\\';
    }
    return path;
}

std::wstring LiteralPath(std::wstring_view path) {
    if (path.substr(0, kLiteral.size()) == kLiteral) {
        return std::wstring(path);
    }
    if (path.substr(0, 2) == L"\\\\") {
        return std::wstring(kLiteralUnc) + std::wstring(path.substr(2));
    }
    return std::wstring(kLiteral) + std::wstring(path);
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    return path.append(name);
}

bool IsAbsolutePath(std::wstring_view path) { return RootLength(path) != 0; }

std::optional<std::wstring> ParentPath(std::wstring_view path) {
    const std::size_t root = RootLength(path);
    std::size_t end = path.size();
    while (end > root && path[end - 1] == L'\\') {
        --end;
    }
    if (root == 0 || end <= root) {
        return std::nullopt;
    }
    const std::size_t slash = path.rfind(L'\\', end - 1);
    // For "C:\a" the root is 3 long and the last backslash sits at 2, inside it, so the whole root
    // is given. For "\\server\share\x" both are 14, and the cut leaves the share.
    if (slash == std::wstring_view::npos || slash < root) {
        return std::wstring(path.substr(0, root));  // "C:\x" -> "C:\"
    }
    return std::wstring(path.substr(0, slash));
}

bool IsPlainName(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

std::wstring LastName(std::wstring_view path) {
    std::size_t end = path.size();
    while (end > 0 && (path[end - 1] == L'\\' || path[end - 1] == L'/')) {
        --end;
    }
    // The check for 0 keeps end - 1 from wrapping around when the path is empty or all separators.
    const std::size_t slash =
        end == 0 ? std::wstring_view::npos : path.find_last_of(L"\\/", end - 1);
    const std::size_t start = slash == std::wstring_view::npos ? 0 : slash + 1;
    return std::wstring(path.substr(start, end - start));
}

bool IsSameOrBelow(std::wstring_view path, std::wstring_view folder,
                   const NameEquality& equalIgnoringCase) {
    // An empty folder is refused first, since back() below needs a character.
    if (folder.empty() || path.size() < folder.size() ||
        !equalIgnoringCase(path.substr(0, folder.size()), folder)) {
        return false;
    }
    // The folder's own last name must end where the path's does: "C:\Data"
    // does not hold "C:\Data2".
    return path.size() == folder.size() || folder.back() == L'\\' || path[folder.size()] == L'\\';
}

}  // namespace platform
