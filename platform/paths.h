// Paths in the forms the program uses, and their pieces. Only FullPath and
// NormalFullPath ask the system; the rest calls no OS function.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The plain form of a full path: the literal or device prefix ("\\?\",
// "\\?\UNC\", "\\.\", "\\.\UNC\") taken off, "/" as "\", and no closing "\"
// except on a drive root ("C:\").
std::wstring PlainPath(std::wstring_view fullPath);

// The literal form ("\\?\C:\x", "\\?\UNC\server\share\x"), which the system
// takes character for character (trailing dots and spaces, no device names,
// no length limit); one already literal stays.
std::wstring LiteralPath(std::wstring_view path);

// folder, a backslash and name; none added when folder is empty or ends in
// "\\" or "/". The program's one join, so every path has the same form.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// How long the part of a full path is that no parent is taken from: "C:\",
// "\\server\share", the same behind a literal or device prefix, or a
// volume's own name ("\\?\Volume{…}\"); 0 when the path has none (a
// relative path, "C:", "\\server").
std::size_t RootLength(std::wstring_view path);

// Whether a full path names a drive or share (root, "C:\x", "\\s\h\x").
bool IsAbsolutePath(std::wstring_view path);

// The folder that holds path, in the same form ("C:\a\b" -> "C:\a",
// "C:\a" -> "C:\", "\\?\C:\a\" -> "\\?\C:\"); nothing for a root or a path
// that has none.
std::optional<std::wstring> ParentPath(std::wstring_view path);

// One entry's name, that leads nowhere else: not empty, "." or "..", and
// without "\\", "/" or ":" (a stream's or a drive's).
bool IsPlainName(std::wstring_view name);

// The last name of a path, closing backslashes left out ("C:\a\b\" -> "b").
std::wstring LastName(std::wstring_view path);

// Whether path is folder itself or lies below it. Both in plain form;
// names are compared with equalIgnoringCase, as the file system does.
using NameEquality = std::function<bool(std::wstring_view, std::wstring_view)>;
bool IsSameOrBelow(std::wstring_view path, std::wstring_view folder,
                   const NameEquality& equalIgnoringCase);

#if defined(_WIN32)
// The path resolved against the current directory; itself when unresolvable.
std::wstring FullPath(const std::wstring& path);

// The plain full path of what was given, the literal prefix taken off first
// (the system resolves no ".." behind it).
std::wstring NormalFullPath(const std::wstring& path);
#endif

}  // namespace platform
