// The console companion's command line. Pure: no OS call.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace console {

struct Options {
    std::optional<std::wstring> dataFolder;  // --data-folder PATH
    bool keep = false;                       // --keep: also list what stays
    bool summary = false;                    // --summary: totals and outcome, no entry lines
    bool clean = false;                      // --clean: delete for real
    bool yes = false;                        // --yes: no question first
    bool json = false;                       // --json
    bool help = false;                       // --help
    bool version = false;                    // --version
    std::optional<std::wstring> moveTo;      // --move-to FOLDER: set aside, with --clean
    std::optional<std::wstring> restore;     // --restore FOLDER: put a set-aside back
    bool logs = false;                       // --logs: list the logs
    std::optional<std::wstring> log;         // --logs NAME or NUMBER: show that one
};

// Why the arguments are not understood, in Swedish.
struct UsageError {
    std::wstring text;
};

// A folder given in quotes with a closing backslash, as .bat files and
// PowerShell's completion write it ("C:\Orvanta Data\"), reaches the program
// as C:\Orvanta Data" under Windows' own rules (a backslash before a quote
// makes the quote part of the text), and the words behind it on the line
// arrive inside the same argument: C:\Orvanta Data" --clean. No Windows path
// holds a quote, so the first quote is the user's closing one: the folder
// ends there and each word behind it is an argument of its own.
platform::Result<Options, UsageError> ParseOptions(std::vector<std::wstring> arguments);

// The --help text.
const wchar_t* HelpText();

// What --version prints: the program's name and version.
std::wstring VersionText();

// The one long option that word is a slip of (letters dropped, added, swapped
// or mistyped, two at most), or empty when it is near none or near more than
// one: a guess between two would be no help.
std::wstring NearestOption(const std::wstring& word);

// A data folder as given on the command line, with its closing backslash.
std::wstring WithClosingBackslash(std::wstring folder);

}  // namespace console
