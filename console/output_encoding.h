// How the console companion's text reaches each kind of standard stream.
// Pure: the kinds and the code page are found elsewhere.
#pragma once

#include <string>
#include <string_view>

#include "console/question_route.h"

namespace console {

enum class Encoding {
    Console,   // UTF-16 to the console itself: any letter shows
    Utf8,      // UTF-8; a file's first bytes get the byte order mark
    CodePage,  // a console's output code page, a missing character by its nearest
};

struct OutputEncoding {
    Encoding encoding = Encoding::Utf8;
    unsigned codePage = 0;  // with CodePage
};

// The code page that means UTF-8.
inline constexpr unsigned kUtf8CodePage = 65001;

// pipeCodePage: the output code page of the console a pipe's reader shares
// (more, findstr and Windows PowerShell read a pipe in it), 0 without a
// console window. JSON is UTF-8 always; a file is UTF-8 with its mark, for
// programs that guess later.
OutputEncoding ChooseEncoding(Stream stream, unsigned pipeCodePage, bool json);

// Every bare LF as CR LF, the line end Notepad, type and every Windows tool
// expect in a file or a pipe.
std::string WithWindowsLineEnds(std::string_view text);

}  // namespace console
