// Lines too long for a console window, broken between words and continued
// under their column (a console would break mid-word and go on at the left
// edge). Paths, commands and numbers stay whole: a person copies or reads
// them as one. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// Where the continuation of a long line starts: under the text after its
// first gap of two or more spaces ("Raderades           old\"), or else
// after its first ": " ("Loggen över rensningen: C:\..."), as long as that
// leaves at least half of the room; otherwise two columns in from the
// line's own indent. room is the most a line may hold.
std::size_t HangingIndent(std::wstring_view line, std::size_t room);

// Each line longer than columns - 1 (a line filling the last column makes
// the console add an empty one) broken at spaces, the pieces indented by
// HangingIndent. Never inside a full path, a command (from "ORVCleanC" to
// the line's end), a quoted text, an entry's name, nor beside a number
// ("Orvanta 8", "6 byte", "(fel 32)"): such a piece goes on a line of its
// own, or stands whole when it fits nowhere. Only a plain word longer than
// the room is broken. Under 20 columns the text stays as it is.
std::wstring WrapForConsole(std::wstring_view text, std::size_t columns);

}  // namespace console
