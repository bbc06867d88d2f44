/*
 * Cuts the folder path out of a location file's bytes: FolderLine drops a UTF-8 mark, ends the
 * text at the first line end or NUL, and trims blanks before quotes.
 */
#include "host/location_text.h"

namespace host {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

LocationLine FolderLine(std::string_view bytes) {
    LocationLine line;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        line.utf8 = true;
        bytes.remove_prefix(kUtf8Mark.size());
    }
    // The length 3 is needed because the set contains a NUL, which would otherwise end it.
    const std::size_t end = bytes.find_first_of(std::string_view("\r\n\0", 3));
    // The removed mark still counts: 32766 bytes after it make 32769, over the limit.
    if (end == std::string_view::npos &&
        bytes.size() + (line.utf8 ? kUtf8Mark.size() : 0) > kLocationFileLimit) {
        line.complete = false;
        return line;
    }
    std::string_view text = bytes.substr(0, end);
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    // Quotes as Explorer's "Copy as path" writes them; no Windows path holds one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    line.text.assign(text);
    return line;
}

}  // namespace host
