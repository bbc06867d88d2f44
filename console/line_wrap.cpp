#include "console/line_wrap.h"

#include <algorithm>
#include <vector>

namespace console {

namespace {

constexpr std::size_t kNarrowest = 20;

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

std::size_t SkipSpaces(std::wstring_view line, std::size_t at) {
    while (at < line.size() && line[at] == L' ') ++at;
    return at;
}

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}

// A word of a line: where it starts and ends.
struct Word {
    std::size_t start;
    std::size_t end;
};

// A number, a size or a time as the reports write them ("8", "1,3", "(10",
// "32)", "2026-12-15", "11:32:15"): digits with their separators, in
// brackets or before a comma or colon.
bool IsNumber(std::wstring_view word) {
    while (!word.empty() && word.front() == L'(') word.remove_prefix(1);
    while (!word.empty() && (word.back() == L')' || word.back() == L',' || word.back() == L':' ||
                             word.back() == L';' || word.back() == L'.')) {
        word.remove_suffix(1);
    }
    bool digit = false;
    for (const wchar_t c : word) {
        if (c >= L'0' && c <= L'9') {
            digit = true;
        } else if (c != L',' && c != L'.' && c != L'-' && c != L':') {
            return false;
        }
    }
    return digit;
}

// Where a full path begins: "C:\", "\\server", "%LOCALAPPDATA%\", also
// after an opening bracket or quote.
bool StartsPath(std::wstring_view word) {
    while (!word.empty() && (word.front() == L'(' || word.front() == L'"')) word.remove_prefix(1);
    if (word.size() >= 3 && word[1] == L':' && word[2] == L'\\') return true;
    if (word.starts_with(L"\\\\")) return true;
    return word.size() > 2 && word.front() == L'%' &&
           word.find(L"%\\", 1) != std::wstring_view::npos;
}

bool HasBackslash(std::wstring_view word) { return word.find(L'\\') != std::wstring_view::npos; }

std::vector<Word> WordsOf(std::wstring_view line, std::size_t used) {
    std::vector<Word> words;
    for (std::size_t i = SkipSpaces(line, 0); i < used; i = SkipSpaces(line, i)) {
        const std::size_t start = i;
        while (i < used && line[i] != L' ') ++i;
        words.push_back({start, i});
    }
    return words;
}

// For each gap between two words (gap i lies after word i), whether the line
// may break there. Never inside a path, a command, a quoted text, the name
// in an entry's column, before the hanging indent, or next to a number, so
// that "Orvanta 8", "6 byte" and "C:\Orvanta Data\" stay on one line.
std::vector<bool> BreakableGaps(std::wstring_view line, const std::vector<Word>& words,
                                std::size_t indent) {
    const std::size_t n = words.size();
    std::vector<bool> breakable(n, true);
    auto text = [&](std::size_t i) {
        return line.substr(words[i].start, words[i].end - words[i].start);
    };
    auto join = [&](std::size_t from, std::size_t to) {  // words from..to on one line
        for (std::size_t i = from; i < to && i < n; ++i) breakable[i] = false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::wstring_view word = text(i);
        // The columns before the indent stay whole, so that the rest goes on under its column.
        if (i + 1 < n && words[i + 1].start < indent) join(i, i + 1);
        // A number with what it counts ("6 byte", "(2 byte)"), and after
        // what it numbers ("Orvanta 8", "(fel 32)"); a bracket opening before
        // it may begin a line.
        if (IsNumber(word)) {
            if (i > 0 && word.front() != L'(') join(i - 1, i);
            join(i, i + 1);
        }
        if (SameIgnoringCase(word, L"ORVCleanC") || SameIgnoringCase(word, L"ORVCleanC.exe")) {
            join(i, n);  // a command, to the end of its line
        }
        if (word.front() == L'"' && (word.size() == 1 || word.find(L'"', 1) == word.npos)) {
            std::size_t close = i + 1;
            while (close < n && text(close).find(L'"') == std::wstring_view::npos) ++close;
            if (close < n) join(i, close);
        }
        if (StartsPath(word)) {
            // A folder's name may hold spaces: the path goes on to the last
            // word with a backslash before the next path.
            std::size_t last = i;
            for (std::size_t j = i + 1; j < n && !StartsPath(text(j)); ++j) {
                if (HasBackslash(text(j))) last = j;
            }
            join(i, last);
        }
    }
    // The name in an entry's column ("Raderas      Gamla rapporter\ (2 byte): ..."),
    // to its size or its reason.
    const std::size_t gap = line.find(L"  ", words.empty() ? 0 : words[0].start);
    if (gap != std::wstring_view::npos) {
        const std::size_t column = SkipSpaces(line, gap);
        std::size_t end = std::min(line.find(L" (", column), line.find(L": ", column));
        if (end == std::wstring_view::npos) end = line.size();
        const std::wstring_view name = line.substr(column, end - column);
        if (HasBackslash(name) || name.find(L'.') != std::wstring_view::npos) {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                if (words[i].start >= column && words[i + 1].start < end) breakable[i] = false;
            }
        }
    }
    return breakable;
}

// One line, broken into pieces of at most room characters where it may
// break; a piece that may not break and is longer stands on a line of its
// own, unbroken.
std::wstring WrapLine(std::wstring_view line, std::size_t room) {
    // Spaces at the end (after a question, before the answer) need no room.
    std::size_t used = line.size();
    while (used > 0 && line[used - 1] == L' ') --used;
    if (used <= room) {
        return std::wstring(line);
    }
    const std::size_t indent = HangingIndent(line, room);
    const std::vector<Word> words = WordsOf(line, used);
    const std::vector<bool> breakable = BreakableGaps(line, words, indent);
    // The units that stay whole: words joined at gaps that do not break.
    struct Unit {
        std::size_t start;
        std::size_t end;
        bool plainWord;  // one word, no path nor number: broken where the room ends
    };
    std::vector<Unit> units;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t first = i;
        while (i + 1 < words.size() && !breakable[i]) ++i;
        const std::wstring_view word =
            line.substr(words[first].start, words[first].end - words[first].start);
        units.push_back({first == 0 ? 0 : words[first].start, words[i].end,
                         first == i && !HasBackslash(word) && !IsNumber(word)});
    }
    std::wstring wrapped;
    std::size_t column = 0;  // characters on the current line
    auto newLine = [&](std::size_t lead) {
        wrapped += L'\n';
        wrapped.append(lead, L' ');
        column = lead;
    };
    for (std::size_t u = 0; u < units.size(); ++u) {
        std::wstring_view piece = line.substr(units[u].start, units[u].end - units[u].start);
        if (u > 0) {
            const std::size_t gap = units[u].start - units[u - 1].end;
            if (column + gap + piece.size() <= room) {
                wrapped.append(line.substr(units[u - 1].end, gap));
                wrapped.append(piece);
                column += gap + piece.size();
                continue;
            }
            // A whole piece that does not fit under the indent goes on a
            // line of its own from the left edge, where it may fit.
            newLine(indent + piece.size() <= room || units[u].plainWord ? indent : 0);
        }
        while (units[u].plainWord && column + piece.size() > room && room > column) {
            std::size_t cut = room - column;
            if (IsHighSurrogate(piece[cut - 1]))
                --cut;  // a character of two code units stays whole
            wrapped.append(piece.substr(0, cut));
            piece.remove_prefix(cut);
            newLine(indent);
        }
        wrapped.append(piece);
        column += piece.size();
    }
    wrapped.append(line.substr(used));
    return wrapped;
}

}  // namespace

std::size_t HangingIndent(std::wstring_view line, std::size_t room) {
    const std::size_t lead = SkipSpaces(line, 0);
    const std::size_t most = room / 2;
    const std::size_t gap = line.find(L"  ", lead);
    if (gap != std::wstring_view::npos) {
        const std::size_t column = SkipSpaces(line, gap);
        if (column < line.size() && column <= most) {
            return column;
        }
    }
    const std::size_t colon = line.find(L": ", lead);
    if (colon != std::wstring_view::npos && colon + 2 <= most) {
        return SkipSpaces(line, colon + 2);
    }
    return std::min(lead + 2, most);
}

std::wstring WrapForConsole(std::wstring_view text, std::size_t columns) {
    if (columns < kNarrowest) {
        return std::wstring(text);
    }
    const std::size_t room = columns - 1;
    std::wstring wrapped;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L'\n', start);
        wrapped += WrapLine(text.substr(start, end - start), room);
        if (end == std::wstring_view::npos) {
            return wrapped;
        }
        wrapped += L'\n';
        start = end + 1;
    }
}

}  // namespace console
