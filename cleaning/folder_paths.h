// Full paths in the two forms the program uses, and the test whether one
// path lies in a folder. Pure: the system resolves a path to its full form
// ("..", ".", "/" and the current directory) and decides which names are
// equal without regard to case; these functions take that as given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cleaning {

// The plain form of a full path: the literal or device prefix ("\\?\",
// "\\?\UNC\", "\\.\", "\\.\UNC\") taken off, "/" as "\", and no closing "\" except on a drive root
// ("C:\").
std::wstring PlainPath(std::wstring_view fullPath);

// The literal form ("\\?\C:\x", "\\?\UNC\server\share\x") of a plain full
// path: the system takes it character for character, so an action reaches
// exactly the entry named, a trailing dot or space included.
std::wstring LiteralPath(std::wstring_view plainPath);

// folder, a backslash and name: no backslash is added when folder is empty
// or already ends in one (a drive root, "C:\\") or in "/". The one join of
// the program, so that every path it builds has the same form.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// Whether a plain full path names a drive or share (root, "C:\x", "\\s\h\x").
bool IsAbsolutePath(std::wstring_view path);

// Whether path is folder itself or lies below it. Both in plain form;
// names are compared with equalIgnoringCase, as the file system does.
using NameEquality = std::function<bool(std::wstring_view, std::wstring_view)>;
bool IsSameOrBelow(std::wstring_view path, std::wstring_view folder,
                   const NameEquality& equalIgnoringCase);

// The folder that holds path ("C:\a\b" -> "C:\a", "C:\a" -> "C:\"); nothing
// for a root.
std::optional<std::wstring> ParentPath(std::wstring_view plainPath);

}  // namespace cleaning
