#include "console/line_wrap.h"

#include <algorithm>

namespace console {

namespace {

constexpr std::size_t kNarrowest = 20;

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

std::size_t SkipSpaces(std::wstring_view line, std::size_t at) {
    while (at < line.size() && line[at] == L' ') ++at;
    return at;
}

// One line, broken into pieces of at most room characters.
std::wstring WrapLine(std::wstring_view line, std::size_t room) {
    // Spaces at the end (after a question, before the answer) need no room.
    std::size_t used = line.size();
    while (used > 0 && line[used - 1] == L' ') --used;
    if (used <= room) {
        return std::wstring(line);
    }
    const std::size_t indent = HangingIndent(line, room);
    std::wstring wrapped;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t space = room - (first ? 0 : indent);
        if (used - start <= space) {
            wrapped.append(line.substr(start));
            return wrapped;
        }
        // The last space that ends a piece within the room; on the first
        // line not before the indent, so that the column stays whole.
        const std::size_t lowest = first ? indent : start + 1;
        std::size_t at = start + space;
        while (at > lowest && line[at] != L' ') --at;
        std::size_t end = 0;
        if (line[at] == L' ' && at >= lowest) {
            end = at;
            while (end > start && line[end - 1] == L' ') --end;
        } else {
            // One word longer than the room: a path breaks after a folder.
            end = start + space;
            const std::size_t slash = line.substr(0, end).rfind(L'\\');
            if (slash != std::wstring_view::npos && slash >= lowest) {
                end = slash + 1;
            } else if (IsHighSurrogate(line[end - 1])) {
                --end;  // a character of two code units stays whole
            }
        }
        wrapped.append(line.substr(start, end - start));
        wrapped += L'\n';
        wrapped.append(indent, L' ');
        start = SkipSpaces(line, end);
        first = false;
    }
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
