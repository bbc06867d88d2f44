// The header of every log, "Name: value" lines closed by an empty line. The
// list of logs reads it back as text anyone may have written: what cannot be
// read is left out, never guessed. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/dated_names.h"

namespace records {

enum class LogKind { Cleaning, Move, Restore };

// "rensning", "flytt", "återställning".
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

// The header's lines, without the closing empty line; empty fields left out.
std::vector<std::wstring> LogHeaderLines(const LogHeader& header);

// The header from a log's bytes (UTF-8, mark or none, CR LF or LF): the first
// few lines before the first empty one, each field from the first line that
// names it. What this program would not write leaves its field unknown;
// control characters become "?"; a value is cut at a length ours never reach.
LogHeader ReadLogHeader(std::string_view bytes);

// The outcome of a stopped run's log, whose header gives none, from its last
// line of progress: "avbruten, hittills 21 filer och 3 mappar raderade, 0
// kvar". Empty without the line that says the run began.
std::wstring StoppedRunOutcome(std::string_view log);

// Text fit for one line: control characters and direction marks become "?"
// (a tab stays); a name from a share may hold any of them.
std::wstring ShownText(std::wstring text);

// Text as a window's box shows a name: only the control characters below a
// space (a name from a Unix-side file system may hold them) become "?".
std::wstring WithoutControls(std::wstring text);

// A log line as ShownText shows it; not UTF-8, each byte outside ASCII is "?".
std::wstring ShownLogLine(std::string_view bytes);

// bytes without a UTF-8 byte order mark at their start.
std::string_view WithoutByteOrderMark(std::string_view bytes);
// The next line of bytes, without its CR LF or LF; bytes move past it.
std::string_view NextLine(std::string_view& bytes);

}  // namespace records
