#include "console/options.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "texts/console_texts.h"
#include "version.h"

namespace console {

namespace {

// Space and tab are the characters that part arguments on a Windows command line, so words found
// inside a swallowed value are split where the command line would have split them.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The long options, as --help spells them.
constexpr const wchar_t* kLongOptions[] = {
    L"--data-folder", L"--keep", L"--summary", L"--clean", L"--move-to", L"--restore",
    L"--yes",         L"--json", L"--logs",    L"--help",  L"--version",
};

// Letters A-Z made small; the options are plain ASCII, so nothing else needs it.
std::wstring AsciiLower(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

// The option as --help spells it when argument is a long option in any case
// (--Clean, --DATA-FOLDER), as Windows' own programs take theirs; otherwise
// argument as given.
std::wstring Canonical(const std::wstring& argument) {
    // Words without two leading dashes, and "--" alone, pass through unchanged. The short form -h
    // is therefore matched in small letters only.
    if (argument.size() < 3 || argument.compare(0, 2, L"--") != 0) {
        return argument;
    }
    const std::wstring lower = AsciiLower(argument);
    for (const wchar_t* option : kLongOptions) {
        if (lower == option) return option;
    }
    // Returned in the case it was typed, so that the message about an unknown argument repeats the
    // user's own spelling.
    return argument;
}

// The long options that take a value, as the next argument or after "=".
bool TakesValue(const std::wstring& option) {
    return option == L"--data-folder" || option == L"--move-to" || option == L"--restore" ||
           option == L"--logs";
}

bool IsLongOption(const std::wstring& option) {
    return std::find(std::begin(kLongOptions), std::end(kLongOptions), option) !=
           std::end(kLongOptions);
}

// "--data-folder=C:\Data", as many programs take an option's value: the
// option and its value as two arguments, as "--data-folder C:\Data" gives
// them. Refused for an option that takes no value; an unknown option is
// left as it is, for the refusal that names it.
platform::Result<void, UsageError> SplitAtEquals(std::vector<std::wstring>& arguments, size_t i) {
    const std::wstring& argument = arguments[i];
    const size_t equals = argument.find(L'=');
    if (argument.compare(0, 2, L"--") != 0 || equals == std::wstring::npos) {
        return {};
    }
    const std::wstring option = Canonical(argument.substr(0, equals));
    if (!IsLongOption(option)) {
        return {};
    }
    if (!TakesValue(option)) {
        return UsageError{texts::Fill(texts::kOptionTakesNoValue, option, argument)};
    }
    std::wstring value = argument.substr(equals + 1);
    if (value.empty()) {
        return UsageError{option == L"--logs" ? std::wstring(texts::kLogsNeedsWhich)
                                              : texts::Fill(texts::kOptionNeedsFolder, option)};
    }
    arguments[i] = option;
    arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(value));
    return {};
}

// Edits from a to b: a letter dropped, added or changed, or two neighbours
// swapped, each one edit.
size_t Edits(const std::wstring& a, const std::wstring& b) {
    // d[i][j] is the number of edits from the first i letters of a to the first j letters of b.
    // The extra row and column stand for an empty start: getting from i letters to none takes i
    // drops, and from none to j letters j additions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            // The three ways to reach this cell: drop a letter of a, add a letter of b, or go on
            // from both, which is free when the letters are equal.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            // A swap goes back two letters in both words, hence the test that i and j are above 1.
            // For "--claen" against "--clean", d[4][4] is 0 and the swapped pair makes d[6][6] 1,
            // where two changed letters would have made it 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The words of a text, split at spaces and tabs.
std::vector<std::wstring> Words(std::wstring_view text) {
    std::vector<std::wstring> words;
    size_t i = 0;
    while (i < text.size()) {
        // Blanks are skipped one at a time and make no words of their own, so leading, doubled or
        // trailing blanks don't produce empty arguments.
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// A folder's value split at its first quote.
struct QuotedFolder {
    std::wstring folder;                  // before the quote
    std::vector<std::wstring> swallowed;  // the words after it
};

// The --data-folder value split at its first quote; nothing when a word goes
// on right behind the quote, which no closing quote explains.
std::optional<QuotedFolder> SplitAtClosingQuote(const std::wstring& value) {
    const size_t quote = value.find(L'"');
    QuotedFolder split{value.substr(0, quote), {}};
    if (quote == std::wstring::npos) {
        return split;
    }
    const std::wstring_view rest = std::wstring_view(value).substr(quote + 1);
    if (!rest.empty() && !IsBlank(rest.front())) {
        return std::nullopt;  // a quote inside a word: no closing quote, and no folder
    }
    split.swallowed = Words(rest);
    return split;
}

// The folder after a switch that takes one (name), with its closing quote
// handled as for --data-folder; the swallowed words go back on the line.
// Refused when there is none or it was given before.
platform::Result<void, UsageError> TakeFolder(std::vector<std::wstring>& arguments, size_t& i,
                                              const std::wstring name,
                                              std::optional<std::wstring>& target) {
    const UsageError missing{texts::Fill(texts::kOptionNeedsFolder, name)};
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return missing;
    }
    if (target) {
        return UsageError{texts::Fill(texts::kOptionGivenTwice, name)};
    }
    const std::optional<QuotedFolder> split = SplitAtClosingQuote(arguments[++i]);
    if (!split) {
        return UsageError{texts::Fill(texts::kFolderHasQuote, name, arguments[i])};
    }
    if (split->folder.empty()) {
        return missing;
    }
    target = split->folder;
    arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     split->swallowed.begin(), split->swallowed.end());
    return {};
}

// Why the options do not go together, in one sentence; empty when they do.
// --help and --version go with anything: they only show the help or the
// version.
std::wstring ConflictText(const Options& o) {
    if (o.help || o.version) {
        return L"";
    }
    if (o.logs && o.clean) {
        return texts::kLogsWithClean;
    }
    if (o.logs && o.json) {
        return texts::kLogsWithJson;
    }
    if (o.logs && o.restore) {
        return texts::kLogsWithRestore;
    }
    if (o.logs && (o.keep || o.dataFolder || o.moveTo || o.summary)) {
        return texts::kLogsWithOthers;
    }
    if (o.restore && o.clean) {
        return texts::kRestoreWithClean;
    }
    if (o.restore && o.dataFolder) {
        return texts::kRestoreWithDataFolder;
    }
    if (o.restore && (o.keep || o.json)) {
        return texts::kRestoreWithReport;
    }
    if (o.summary && o.keep) {
        return texts::kSummaryWithKeep;
    }
    if (o.moveTo && !o.clean) {
        return texts::kMoveToWithoutClean;
    }
    if (o.yes && !o.clean && !o.restore) {
        return texts::kYesWithoutQuestion;
    }
    return L"";
}

}  // namespace

platform::Result<Options, UsageError> ParseOptions(std::vector<std::wstring> arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // "--logs=2" names its log, whatever the value looks like.
        const bool valueAfterEquals =
            arguments[i].starts_with(L"--") && arguments[i].find(L'=') != std::wstring::npos;
        if (const platform::Result<void, UsageError> split = SplitAtEquals(arguments, i); !split) {
            return split.WhyNot();
        }
        const std::wstring argument = Canonical(arguments[i]);
        if (argument == L"--help" || argument == L"-h" || argument == L"/?" || argument == L"-?") {
            options.help = true;
        } else if (argument == L"--version") {
            options.version = true;
        } else if (argument == L"--keep") {
            options.keep = true;
        } else if (argument == L"--summary") {
            options.summary = true;
        } else if (argument == L"--clean") {
            options.clean = true;
        } else if (argument == L"--yes") {
            options.yes = true;
        } else if (argument == L"--json") {
            options.json = true;
        } else if (argument == L"--logs") {
            options.logs = true;
            // A word after it that is no switch names the log to show.
            if (valueAfterEquals ||
                (i + 1 < arguments.size() && !arguments[i + 1].empty() &&
                 arguments[i + 1].front() != L'-' && arguments[i + 1] != L"/?")) {
                options.log = arguments[++i];
            }
        } else if (argument == L"--data-folder" || argument == L"--move-to" ||
                   argument == L"--restore") {
            std::optional<std::wstring>& target = argument == L"--data-folder" ? options.dataFolder
                                                  : argument == L"--move-to"   ? options.moveTo
                                                                               : options.restore;
            if (const platform::Result<void, UsageError> taken =
                    TakeFolder(arguments, i, argument, target);
                !taken) {
                return taken.WhyNot();
            }
        } else {
            UsageError unknown{texts::Fill(texts::kUnknownArgument, arguments[i])};
            if (const std::wstring guess = NearestOption(arguments[i]); !guess.empty()) {
                unknown.text += texts::Fill(texts::kDidYouMean, guess);
            }
            return unknown;
        }
    }
    if (std::wstring conflict = ConflictText(options); !conflict.empty()) {
        return UsageError{std::move(conflict)};
    }
    return options;
}

std::wstring NearestOption(const std::wstring& word) {
    // A value after "=" stays as it was typed, behind the option guessed.
    const size_t equals = word.find(L'=');
    const std::wstring lower = AsciiLower(word.substr(0, equals));
    if (lower == L"?" || lower == L"-h" || lower == L"--?") {
        return L"--help";
    }
    std::wstring nearest;
    for (const wchar_t* option : kLongOptions) {
        if (Edits(lower, option) <= 2) {
            if (!nearest.empty()) return L"";
            nearest = option;
        }
    }
    if (nearest.empty() || equals == std::wstring::npos) {
        return nearest;
    }
    // The value up to a quote: what a closing backslash let in behind it
    // ("C:\Data\" --clean) is no part of it.
    return TakesValue(nearest) ? nearest + word.substr(equals, word.find(L'"') - equals) : nearest;
}

bool AsksForJson(const std::vector<std::wstring>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::wstring& argument) {
        return AsciiLower(argument) == L"--json";
    });
}

// The pieces are joined when the program is compiled, so ORV_VERSION_WIDE has to expand to a
// string literal, not a variable.
std::wstring VersionText() { return L"ORVCleanC " ORV_VERSION_WIDE L"\n"; }

// A forward slash at the end counts as closed too, so D:/x/ stays as it is while C:\Data becomes
// C:\Data\. An empty folder stays empty; with a backslash added it would name the root of the
// current drive.
std::wstring WithClosingBackslash(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        folder += L'\\';
    }
    return folder;
}

}  // namespace console
