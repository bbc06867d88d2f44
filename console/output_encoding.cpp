/*
 * Picks a stream's encoding and gives text Windows line ends, touching no stream itself.
 */
#include "console/output_encoding.h"

namespace console {

OutputEncoding ChooseEncoding(Stream stream, unsigned pipeCodePage, bool json) {
    if (stream == Stream::Console) {
        return {Encoding::Console};
    }
    // Code page 0 (no console window) and 65001 both fall through to UTF-8.
    if (!json && stream == Stream::Pipe && pipeCodePage != 0 && pipeCodePage != kUtf8CodePage) {
        return {Encoding::CodePage, pipeCodePage};
    }
    return {Encoding::Utf8};
}

std::string WithWindowsLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF already behind a CR gets no second one: "a\r\nb\n" becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

}  // namespace console
