// The first lines of every log, a header of "Name: value" lines closed by an
// empty line: when, which program, what kind of run, which data folder, where
// its entries went or came from, and its outcome. People read it at the top of
// the log; the list of logs reads it back from each file, so it is read as
// text that anyone may have written: what cannot be read is left out, never
// guessed. Pure: no OS call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/dated_names.h"

namespace records {

// A cleaning that deleted, one that moved what it would delete into a
// set-aside folder, and the restore of such a folder.
enum class LogKind { Cleaning, Move, Restore };

// The kind as the header and the list of logs name it: "rensning", "flytt",
// "återställning".
const wchar_t* LogKindText(LogKind kind);

struct LogHeader {
    std::optional<LocalTime> when;
    std::wstring program;  // "ORVCleanP" or "ORVCleanC"; empty when unknown
    std::wstring version;
    std::optional<LogKind> kind;
    std::wstring dataFolder;
    std::wstring movedTo;       // a move: the set-aside folder
    std::wstring restoredFrom;  // a restore: the set-aside folder
    std::wstring outcome;       // how many went and how many stayed, in words
};

// The header's lines, without the empty line that closes it; fields that are
// empty or unknown are left out.
std::vector<std::wstring> LogHeaderLines(const LogHeader& header);

// The header of a log from its bytes (UTF-8, with or without a byte order
// mark, CR LF or LF). Only the lines before the first empty one are read,
// and only the first few of those. A field is taken from the first line that
// names it; a line that is not UTF-8, a program or kind this program does not
// write, or a time no clock shows leaves its field unknown; control
// characters in a value become "?", and a value is cut at a length no header
// of ours reaches.
LogHeader ReadLogHeader(std::string_view bytes);

// The outcome of a log whose header gives none, from the whole log: a run
// stopped before its end left the line that says it began, and, once it had
// got that far, lines that say how far it had come; the last of those tells
// it: "avbruten, hittills 21 filer och 3 mappar raderade, 0 kvar". Empty for
// a log without the line that a run began.
std::wstring StoppedRunOutcome(std::string_view log);

// Text as it may be shown on one line of a console or a log: control
// characters and the marks that turn the direction of text become "?" (a tab
// stays). A name listed from a share may hold any of them.
std::wstring ShownText(std::wstring text);

// A line of a log that anyone may have written, fit to be shown in a console:
// not UTF-8, it is shown with "?" for each byte outside ASCII; control
// characters and those that turn the direction of text become "?".
std::wstring ShownLogLine(std::string_view bytes);

}  // namespace records
