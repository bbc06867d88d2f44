// libFuzzer target: any name and size through the entry rules, compared with
// a literal reading of the rules that walks the register entry by entry.
// Any difference in the decision or in the deciding rule is a finding, and so
// is a file that the exact reading keeps and the cleaning's reading, which
// ignores case, would delete.
//
// Input: the first byte picks the size class and the conversion; each further
// byte below 0xF0 is the code unit of that value, 0xF0 to 0xFE pick one of a
// few code units that convert interestingly, and 0xFF takes the next two
// bytes as any code unit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cleaning/entry_rules.h"
#include "tests/cleaning/entry_rules_cases.h"
#include "tests/cleaning/entry_rules_reference.h"
#include "tests/support/cp1252.h"

namespace {

constexpr wchar_t kNotableUnits[15] = {
    0x4E00,                          // double-byte in the toy code page, "?" in 1252
    0x0141,                          // best fit L
    0x03A9,                          // best fit O
    0xFF23, 0xFF24, 0xFF22, 0xFF26,  // fullwidth C, D, B, F
    0xFF10, 0xFF11,                  // fullwidth 0, 1
    0x3000,                          // ideographic space: a space in ANSI
    0xD83D, 0xDE00,                  // surrogates
    0x20AC,                          // euro sign, 0x80
    0x2081,                          // subscript one: a digit in ANSI
    0xFF0E,                          // fullwidth full stop: a dot in ANSI
};

const std::vector<host::AccountEntry>& Register() {
    static const std::vector<host::AccountEntry> entries = {
        rulecases::Entry("01234567", "09999999"),
        rulecases::Entry("00000012", "12345678"),
        rulecases::Entry(std::string("012\0\0\0\0\0", 9), "0123456x"),
        rulecases::Entry("9\xB9"
                         "3456789",
                         "9\xFF\xFF"),
    };
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const cleaning::AccountIndex index(Register());
    static const cleaning::AnsiConverter cp1252 = testsupport::Cp1252FromWide;
    static const cleaning::AnsiConverter doubleByte = rulecases::DoubleByteFromWide;

    const std::uint8_t control = data[0];
    const std::int64_t sizes[4] = {-1, 0, 1, static_cast<std::int64_t>(control) << 32};
    const std::int64_t fileSize = sizes[control & 3];
    const cleaning::AnsiConverter& toAnsi = (control & 4) != 0 ? doubleByte : cp1252;

    std::wstring name;
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b < 0xF0) {
            name += static_cast<wchar_t>(b);
        } else if (b < 0xFF) {
            name += kNotableUnits[b - 0xF0];
        } else if (i + 2 < size) {
            name += static_cast<wchar_t>((data[i + 1] << 8) | data[i + 2]);
            i += 2;
        }
    }

    const cleaning::Verdict actual =
        cleaning::JudgeEntry(name, fileSize, index, toAnsi, cleaning::NameMatching::Exact);
    const cleaning::Verdict expected = reference::Judge(name, fileSize, Register(), toAnsi);
    if (actual.decision != expected.decision || actual.rule != expected.rule) {
        std::abort();
    }
    // A cleaning matches names as the file system does, ignoring case: it may
    // keep more than the exact reading, never less, and says which files it
    // keeps only for that.
    const cleaning::Verdict ignoringCase = cleaning::JudgeEntry(name, fileSize, index, toAnsi);
    const bool exactKeeps = actual.decision == cleaning::EntryDecision::Keep;
    const bool keeps = ignoringCase.decision == cleaning::EntryDecision::Keep;
    if ((exactKeeps && !keeps) || ignoringCase.keptOnlyIgnoringCase != (keeps && !exactKeeps)) {
        std::abort();
    }
    return 0;
}
