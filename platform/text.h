// ANSI text (the system's code page) and UTF-16. Where the code page lacks a
// character Windows puts its nearest or a default one, so a conversion to
// ANSI can change a name: never act on a name that went through one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// ANSI text to a new wide string. Every byte maps to some character.
std::wstring ToWideText(std::string_view ansi);

// UTF-16 to ANSI text, with the code page's best-fit substitutions.
std::string ToAnsiText(std::wstring_view wide);

// UTF-16 to text in the given code page (a console's output code page), with
// its best-fit substitutions ("ł" as "l"), else its default character.
std::string ToCodePageText(std::wstring_view wide, unsigned codePage);

}  // namespace platform
