/*
 * Converts between UTF-16 and UTF-8 by hand, without system calls. AppendUtf8 joins surrogate
 * pairs into code points and AppendCodePoint encodes them; the strict and readable conversions
 * differ only in the flag they pass. WideFromUtf8 goes the other way and rejects the whole input
 * at the first malformed sequence. TextFileBytes builds on the readable conversion, so a lone
 * surrogate cannot make it fail.
 */
#include "platform/utf8_text.h"

namespace platform {

namespace {

// Takes the shortest form that holds c, with six bits in each byte after the first: U+00E9 becomes
// C3 A9. The caller must pass no surrogate and nothing above U+10FFFF, as neither is checked here.
void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Appends text as UTF-8; a lone surrogate becomes U+FFFD, or ends the
// conversion with false when strict.
bool AppendUtf8(std::string& out, std::wstring_view text, bool strict) {
    for (size_t i = 0; i < text.size(); ++i) {
        // wchar_t can be wider than 16 bits outside Windows; the mask keeps one UTF-16 unit.
        const char32_t unit = static_cast<char32_t>(text[i]) & 0xFFFF;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
            const char32_t next = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200, which is U+1F600.
                AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // Reached by a high half without a low one after it, or by a low half on its own.
        if (IsSurrogate(unit)) {
            if (strict) {
                // out keeps what was converted so far, so a strict caller must discard it, as
                // Utf8Exactly does.
                return false;
            }
            AppendCodePoint(out, 0xFFFD);
        } else {
            AppendCodePoint(out, unit);
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> Utf8Exactly(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    if (!AppendUtf8(out, text, true)) {
        return std::nullopt;
    }
    return out;
}

std::string Utf8Readable(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    AppendUtf8(out, text, false);
    return out;
}

std::optional<std::wstring> WideFromUtf8(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;  // the smallest code point that needs this many bytes
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        // The bytes left include the lead byte, so a three-byte sequence with only two left stops
        // here, before the loop below could read past the end.
        if (bytes.size() - i <= static_cast<size_t>(extra)) {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that a two-byte form must reach, and is refused as
        // overlong.
        if (c < least || c > 0x10FFFF || IsSurrogate(c)) {
            return std::nullopt;  // overlong, out of range, or an encoded surrogate
        }
        if (c >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
            // gives D83D and DE00.
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string TextFileBytes(const std::vector<std::wstring>& lines) {
    std::string out = "\xEF\xBB\xBF";
    for (const std::wstring& line : lines) {
        std::wstring_view rest = line;
        // An empty line skips this loop and gets only the closing CR LF. A line that ends in a
        // break gets that break and the closing one, so an empty line follows it.
        while (!rest.empty()) {
            const size_t brk = rest.find_first_of(L"\r\n");
            AppendUtf8(out, rest.substr(0, brk), false);
            if (brk == std::wstring_view::npos) {
                break;
            }
            out += "\r\n";
            // CR LF counts as one break and is removed whole; otherwise its LF would be found next
            // and written as a second break.
            const bool pair = rest[brk] == L'\r' && brk + 1 < rest.size() && rest[brk + 1] == L'\n';
            rest.remove_prefix(brk + (pair ? 2 : 1));
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace platform
