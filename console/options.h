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

// "C:\Orvanta Data\" (as .bat files and PowerShell write it) arrives as
// C:\Orvanta Data" --clean in one argument, since a backslash before a quote
// makes the quote text. No Windows path holds a quote, so the folder ends at
// the first one and each word behind it is an argument of its own.
platform::Result<Options, UsageError> ParseOptions(std::vector<std::wstring> arguments);

// Whether the arguments ask for the JSON document, also where they are not
// understood: the error document then says so.
bool AsksForJson(const std::vector<std::wstring>& arguments);

std::wstring VersionText();

// The one long option word is a slip of (two letters at most), or empty
// when near none or several: a guess between two would be no help.
std::wstring NearestOption(const std::wstring& word);

// A data folder as given on the command line, with its closing backslash.
std::wstring WithClosingBackslash(std::wstring folder);

}  // namespace console
