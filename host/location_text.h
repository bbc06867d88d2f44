// The folder that a location file (Data.txt, Program.txt) names, taken from
// its bytes. Pure: no OS call, so it runs natively under ASan and UBSan.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The most of a location file that is read: a folder path is far shorter,
// and a file that holds more than this in its first line names no folder
// anyone can use.
inline constexpr std::size_t kLocationFileLimit = 32 * 1024;

struct LocationLine {
    // The folder's text: the first line (up to CR, LF or NUL), without a
    // UTF-8 byte-order mark, surrounding white space or one pair of quotes.
    std::string text;
    // The file began with a UTF-8 byte-order mark: text is UTF-8, otherwise
    // it is in the system's ANSI code page.
    bool utf8 = false;
    // False when the first line does not end within kLocationFileLimit
    // bytes: what was read is only part of it, and names no folder.
    bool complete = true;
};

// bytes: what was read of the file, at most kLocationFileLimit + 1 bytes, so
// that a first line longer than the limit can be told.
LocationLine FolderLine(std::string_view bytes);

}  // namespace host
