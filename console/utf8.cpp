/*
 * Copies the text in one pass, adding a CR where an LF lacks one.
 */
#include "console/utf8.h"

namespace console {

std::string WithWindowsLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF that opens the text gets a CR, whatever an earlier call ended with.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

}  // namespace console
