#include "console/utf8.h"

#include "platform/utf8_text.h"

namespace console {

// One conversion for the whole program: the logs and the set-aside manifest
// write UTF-8 through the same code.
std::string ToUtf8(std::wstring_view text) { return platform::Utf8Readable(text); }

std::string WithWindowsLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

}  // namespace console
