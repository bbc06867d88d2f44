// Lines too long for a console window, broken between words. A console
// wraps a long line at its last column, in the middle of a word, and the
// rest starts at the left edge, under the outcome column; this breaks it
// before that, and continues it under the column it belongs to. A path, a
// command and a number are never broken: they are what a person copies or
// reads as one. Pure.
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

// The text with each line longer than a console of this many columns can
// show without wrapping (one column fewer: a line that fills the last column
// makes the console add an empty line) broken at spaces, each further piece
// indented by HangingIndent. Never inside a full path (one with a space in a
// folder's name too), a command (from "ORVCleanC" to the end of its line),
// a quoted text, the name in an entry's column, nor beside a number ("Orvanta
// 8", "6 byte", "(fel 32)"): such a piece that does not fit goes on a line of
// its own, from the left edge when it fits only there, and when it fits
// nowhere stands whole, for the console to wrap. Only a plain word longer
// than the room is broken where the room ends. A console of fewer than 20
// columns gets the text as it is.
std::wstring WrapForConsole(std::wstring_view text, std::size_t columns);

}  // namespace console
