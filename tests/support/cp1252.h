// A stand-in for WideCharToMultiByte(1252, 0, ...) in the native tests, where
// there is no system conversion: the code page's own characters, the best-fit
// substitutions that matter to name tests (letters and digits that become
// ASCII), and "?" for everything else. Each UTF-16 code unit converts on its
// own, as Windows does it: a surrogate pair becomes "??".
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

inline char Cp1252Char(unsigned codeUnit) {
    // The characters of bytes 0x80 to 0x9F. Five bytes hold the C1 control
    // character of the same value; U+0080 itself has no byte.
    static constexpr unsigned kBytes80To9F[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // U+0100 to U+017F, Latin Extended-A: mostly the letter without its accent.
    static constexpr char kLatinExtendedA[] =
        "AaAaAaCcCcCcCcDd"
        "\xD0"
        "dEeEeEeEeEeGgGg"
        "GgGgHhHhIiIiIiIi"
        "Ii??JjKk?LlLlLl?"
        "?LlNnNnNn???OoOo"
        "Oo\x8C\x9CRrRrRrSsSsSs"
        "\x8A\x9ATtTtTtUuUuUuUu"
        "UuUuWwYy\x9FZzZz\x8E\x9E?";
    static_assert(sizeof kLatinExtendedA == 0x80 + 1);

    if (codeUnit < 0x80 || (codeUnit >= 0xA0 && codeUnit <= 0xFF)) {
        return static_cast<char>(codeUnit);
    }
    for (unsigned i = 0; i < 32; ++i) {
        if (kBytes80To9F[i] == codeUnit) {
            return static_cast<char>(0x80 + i);
        }
    }
    if (codeUnit >= 0x0100 && codeUnit <= 0x017F) {
        return kLatinExtendedA[codeUnit - 0x0100];
    }
    if (codeUnit >= 0xFF01 && codeUnit <= 0xFF5E) {  // fullwidth forms
        return static_cast<char>(codeUnit - 0xFF01 + 0x21);
    }
    if (codeUnit >= 0x2080 && codeUnit <= 0x2089) {  // subscript digits
        return static_cast<char>('0' + (codeUnit - 0x2080));
    }
    switch (codeUnit) {
        case 0x03A9:  // Greek capital omega
            return 'O';
        case 0x3000:  // ideographic space
            return ' ';
        default:
            return '?';
    }
}

inline std::string Cp1252FromWide(std::wstring_view wide) {
    std::string ansi;
    ansi.reserve(wide.size());
    for (wchar_t unit : wide) {
        ansi += Cp1252Char(static_cast<unsigned>(unit));
    }
    return ansi;
}

}  // namespace testsupport
