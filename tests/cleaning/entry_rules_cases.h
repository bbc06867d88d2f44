// Cases for the entry rules that both the native tests (with a stand-in for
// the code page 1252 conversion) and the Windows tests (with the system's
// conversion) run, and the small helpers they share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cleaning/entry_rules.h"
#include "host/account_register.h"

namespace rulecases {

using cleaning::EntryDecision;
using cleaning::Rule;

struct RuleCase {
    std::wstring_view name;
    std::int64_t size;
    EntryDecision decision;
    Rule rule;
};

constexpr auto Keep = EntryDecision::Keep;
constexpr auto Delete = EntryDecision::Delete;

// An entry from the bytes given (at most 9 per number, the rest NUL), so that
// tests can also build entries that no register file would give.
inline host::AccountEntry Entry(std::string_view first, std::string_view second) {
    host::AccountEntry entry{};
    std::memcpy(entry.first, first.data(), std::min(first.size(), sizeof entry.first));
    std::memcpy(entry.second, second.data(), std::min(second.size(), sizeof entry.second));
    return entry;
}

inline std::vector<host::AccountEntry> OneAccountRegister() {
    return {Entry("01234567", "09999999")};
}

// Size 1 unless the case is about the size.
inline const std::vector<RuleCase> kOneAccountCases = {
    {L"Kontakt.DBF", 1, Keep, Rule::KeptName},
    {L"Kontakt.DBF", 0, Delete, Rule::EmptyOrMissing},
    {L"ORVW.AVS", -1, Delete, Rule::EmptyOrMissing},
    {L"C1234567.DBF", INT64_MIN, Delete, Rule::EmptyOrMissing},
    {L"kontakt.dbf", 1, Delete, Rule::UnmanagedExtension},
    {L"KONTAKT.DBF", 1, Delete, Rule::NotRegisterLetter},
    {L"ORVW.AVS", 1, Keep, Rule::KeptName},
    {L"MWN.POS", 1, Delete, Rule::DeletedName},
    {L"notes.txt", 1, Keep, Rule::KeptTextExtension},
    {L"LIST.TAB", 1, Keep, Rule::KeptTextExtension},
    {L"a.xml", 1, Keep, Rule::KeptTextExtension},
    {L"data.Txt", 1, Delete, Rule::UnmanagedExtension},
    {L"photo.jpg", 1, Delete, Rule::UnmanagedExtension},
    {L"01111111.DAT", 1, Delete, Rule::TestAccountName},
    {L"00444444.DBF", 1, Delete, Rule::TestAccountName},
    {L"ORV.DAT", 1, Keep, Rule::KeptBaseName},
    {L"ORV.DBF", 1, Keep, Rule::KeptBaseName},
    {L"C1234567.DBF", 1, Keep, Rule::AccountInRegister},
    {L"C1234567.XDBF", 1, Keep, Rule::AccountInRegister},
    {L"X1234567.DBF", 1, Delete, Rule::NotRegisterLetter},
    {L"C7654321.DBF", 1, Delete, Rule::NoAccountMatches},
    {L"C12345678.DBF", 1, Keep, Rule::AccountInRegister},
    {L"C123.DBF", 1, Delete, Rule::NoAccountMatches},
    {L"Adress.DBF", 1, Keep, Rule::AccountDigitsNotDigits},
    {L"C.DBF", 1, Keep, Rule::AccountDigitsNotDigits},
    {L"CDBF", 1, Keep, Rule::AccountDigitsNotDigits},
    {L"C123 567.DBF", 1, Keep, Rule::AccountDigitsNotDigits},
    {L".DBF", 1, Delete, Rule::NotRegisterLetter},
    {L"51234567.DAT", 1, Keep, Rule::AccountInRegister},
    {L"59999999.LOG", 1, Keep, Rule::AccountInRegister},
    {L"57654321.DAT", 1, Delete, Rule::NoAccountMatches},
    {L"5123456.DAT", 1, Delete, Rule::NotEightCharacterBase},
    {L"5123 567.DAT", 1, Delete, Rule::SpaceInName},
    {L"51234567.DAT ", 1, Delete, Rule::UnmanagedExtension},
    {L"ABCDEFGH.DAT", 1, Keep, Rule::AccountDigitsNotDigits},
    {L"12345678.ABC.DAT", 1, Delete, Rule::NoAccountMatches},
    {L"README", 1, Delete, Rule::UnmanagedExtension},
    {L"XDAT", 1, Delete, Rule::NotEightCharacterBase},
    {L"AB", 1, Delete, Rule::UnmanagedExtension},
};

// With no accounts, what reaches the comparison goes; the rest is unchanged.
inline const std::vector<RuleCase> kEmptyRegisterCases = {
    {L"C1234567.DBF", 1, Delete, Rule::NoAccountMatches},
    {L"51234567.DAT", 1, Delete, Rule::NoAccountMatches},
    {L"Adress.DBF", 1, Keep, Rule::AccountDigitsNotDigits},
    {L"ABCDEFGH.DAT", 1, Keep, Rule::AccountDigitsNotDigits},
    {L"Kontakt.DBF", 1, Keep, Rule::KeptName},
};

// With the one-account register, under code page 1252: the pieces of ANSI
// form are what the conversion makes of them, best-fit characters included,
// while the whole-name tests, the dot and the space are taken on the name.
inline const std::vector<RuleCase> kCp1252Cases = {
    {L"C1234567.\uFF24\uFF22\uFF26", 1, Keep, Rule::AccountInRegister},  // fullwidth DBF
    {L"X1234567.\uFF24\uFF22\uFF26", 1, Delete, Rule::NotRegisterLetter},
    {L"Kontakt.\uFF24\uFF22\uFF26", 1, Delete, Rule::NotRegisterLetter},
    {L"notes.\uFF54\uFF58\uFF54", 1, Keep, Rule::KeptTextExtension},  // fullwidth txt
    {L"\uFF231234567.DBF", 1, Keep, Rule::AccountInRegister},         // fullwidth C
    {L"\u01411234567.DBF", 1, Keep, Rule::AccountInRegister},         // L with stroke
    {L"\u03A9RV.DAT", 1, Keep, Rule::KeptBaseName},                   // omega becomes O
    {L"5\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17.DAT", 1, Keep, Rule::AccountInRegister},
    {L"\uFF10\uFF11\uFF11\uFF11\uFF11\uFF11\uFF11\uFF11.DAT", 1, Delete, Rule::TestAccountName},
    {L"\u00C41234567.DAT", 1, Keep, Rule::AccountInRegister},  // only the first byte goes
    {L"\u00C47654321.DAT", 1, Delete, Rule::NoAccountMatches},
    {L"\u4E001234567.DAT", 1, Keep, Rule::AccountInRegister},       // becomes "?"
    {L"5123456\u00B9.DAT", 1, Keep, Rule::AccountDigitsNotDigits},  // superscript one
    {L"5123\u3000567.DAT", 1, Keep, Rule::AccountDigitsNotDigits},  // ideographic space
    {L"5123.567.DAT", 1, Delete, Rule::NotEightCharacterBase},
    {L"5123\uFF0E567.DAT", 1, Keep, Rule::AccountDigitsNotDigits},  // fullwidth full stop
};

// A toy double-byte code page: U+4E00 to U+4FFF become a lead byte 0x88 and
// a trail byte from 0x40; ASCII stays; anything else becomes "?".
inline std::string DoubleByteFromWide(std::wstring_view wide) {
    std::string ansi;
    for (wchar_t unit : wide) {
        const auto u = static_cast<unsigned>(unit);
        if (u < 0x80) {
            ansi += static_cast<char>(u);
        } else if (u >= 0x4E00 && u <= 0x4FFF) {
            ansi += '\x88';
            ansi += static_cast<char>(0x40 + (u & 0x3F));
        } else {
            ansi += '?';
        }
    }
    return ansi;
}

inline const char* RuleName(Rule rule) {
    switch (rule) {
        case Rule::EmptyOrMissing:
            return "EmptyOrMissing";
        case Rule::KeptName:
            return "KeptName";
        case Rule::DeletedName:
            return "DeletedName";
        case Rule::KeptTextExtension:
            return "KeptTextExtension";
        case Rule::UnmanagedExtension:
            return "UnmanagedExtension";
        case Rule::TestAccountName:
            return "TestAccountName";
        case Rule::KeptBaseName:
            return "KeptBaseName";
        case Rule::NotRegisterLetter:
            return "NotRegisterLetter";
        case Rule::NotEightCharacterBase:
            return "NotEightCharacterBase";
        case Rule::SpaceInName:
            return "SpaceInName";
        case Rule::AccountDigitsNotDigits:
            return "AccountDigitsNotDigits";
        case Rule::AccountInRegister:
            return "AccountInRegister";
        case Rule::NoAccountMatches:
            return "NoAccountMatches";
    }
    return "?";
}

inline const char* DecisionName(EntryDecision decision) {
    return decision == Keep ? "Keep" : "Delete";
}

// The name in ASCII for failure messages, other code units as \uXXXX.
inline std::string Printable(std::wstring_view name) {
    std::string text;
    for (wchar_t unit : name) {
        const auto u = static_cast<unsigned>(unit);
        if (u >= 0x20 && u < 0x7F) {
            text += static_cast<char>(u);
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u%04X", u);
            text += escape;
        }
    }
    return text;
}

// Every case whose verdict differs from the expected one, a line each; empty
// when all agree. The tables above are the rules read exactly, character for
// character; the same tables ignoring case are in the tests of that.
inline std::string Mismatches(const std::vector<RuleCase>& cases,
                              const cleaning::AccountIndex& accounts,
                              const cleaning::AnsiConverter& toAnsi,
                              cleaning::NameMatching matching = cleaning::NameMatching::Exact) {
    std::ostringstream report;
    for (const RuleCase& c : cases) {
        const cleaning::Verdict verdict =
            cleaning::JudgeEntry(c.name, c.size, accounts, toAnsi, matching);
        if (verdict.decision != c.decision || verdict.rule != c.rule) {
            report << '"' << Printable(c.name) << "\", size " << c.size << ": "
                   << DecisionName(verdict.decision) << " by " << RuleName(verdict.rule)
                   << ", expected " << DecisionName(c.decision) << " by " << RuleName(c.rule)
                   << '\n';
        }
    }
    return report.str();
}

}  // namespace rulecases
