// A second, deliberately plain reading of the entry rules for differential
// tests and fuzzing: every piece of the name taken the long way, the lists
// typed out again, and the account test as a walk over every register entry
// with strncmp. Slow and obvious on purpose; it shares no code with the real
// rules, only the Verdict type.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cleaning/entry_rules.h"
#include "host/account_register.h"

namespace reference {

using cleaning::EntryDecision;
using cleaning::Rule;
using cleaning::Verdict;

// Compares length and then bytes, so case counts, a NUL inside the piece counts too, and a part
// such as "DB" does not pass for "DBF".
inline bool InList(const std::string& piece, const std::vector<std::string>& list) {
    for (const std::string& member : list) {
        if (piece.size() == member.size() &&
            std::memcmp(piece.data(), member.data(), piece.size()) == 0) {
            return true;
        }
    }
    return false;
}

// Reads up to the first NUL, as strncmp does in the account test, so "12", NUL, "a" counts as
// digits. Empty text does not.
inline bool OnlyDigits(const std::string& text) {
    const char* p = text.c_str();
    if (*p == '\0') {
        return false;
    }
    for (; *p != '\0'; ++p) {
        if (!(*p >= '0' && *p <= '9')) {
            return false;
        }
    }
    return true;
}

// The rules are tried in order and the first that applies decides, so moving one changes verdicts:
// Kontakt.DBF of size 0 is deleted because the size comes before the names. The caller passes the
// conversion, so that both readings can be compared under the same code page.
inline Verdict Judge(std::wstring_view name, std::int64_t size,
                     const std::vector<host::AccountEntry>& accounts,
                     const std::function<std::string(std::wstring_view)>& toAnsi) {
    // All capitals or all small letters only: "Txt" is not here and falls through to the managed
    // list, where it is missing as well.
    static const std::vector<std::string> keptText = {"TAB", "XML", "TXT", "tab", "xml", "txt"};
    static const std::vector<std::string> managed = {
        "AVS", "DAT", "IMO", "LOG", "XML", "TAB", "PRS", "PUC", "RXL", "TXL", "AGI", "AGM",
        "ARE", "MAK", "INR", "PVC", "UTL", "ABE", "APN", "INB", "DBF", "LDB", "KDK", "KNO"};
    static const std::vector<std::string> testAccounts = {"01111111", "02222222", "03333333",
                                                          "04444444", "00111111", "00222222",
                                                          "00333333", "00444444"};
    static const std::vector<std::string> letters = {"C", "G", "A", "D", "J", "I", "V", "U", "L"};

    // Size first.
    if (size == 0 || size < 0) {
        return {EntryDecision::Delete, Rule::EmptyOrMissing};
    }
    const std::wstring whole(name);
    // Whole names.
    if (whole == L"Kontakt.DBF" || whole == L"ORVW.AVS") {
        return {EntryDecision::Keep, Rule::KeptName};
    }
    if (whole == L"MWN.POS") {
        return {EntryDecision::Delete, Rule::DeletedName};
    }
    // The last three characters.
    std::wstring wideExtension;
    if (whole.length() < 3) {
        wideExtension = whole;
    } else {
        // Cut by position, not at a dot: C1234567.XDBF and CDBF both give "DBF". The cut is made
        // on wide characters before the conversion, so the result can be longer than three bytes.
        wideExtension = whole.substr(whole.length() - 3, 3);
    }
    const std::string extension = toAnsi(wideExtension);
    if (InList(extension, keptText)) {
        return {EntryDecision::Keep, Rule::KeptTextExtension};
    }
    if (!InList(extension, managed)) {
        return {EntryDecision::Delete, Rule::UnmanagedExtension};
    }
    // First dot, counted from 1, and what stands before it.
    int firstDot = 0;
    for (std::size_t i = 0; i < whole.length(); ++i) {
        if (whole[i] == L'.') {
            firstDot = static_cast<int>(i) + 1;
            break;
        }
    }
    std::wstring wideBase;
    // With no dot (0) or a leading one (1) the base stays empty, which later gives no account
    // digits.
    if (firstDot > 1) {
        wideBase = whole.substr(0, static_cast<std::size_t>(firstDot - 1));
    }
    const std::string base = toAnsi(wideBase);
    if (InList(base, testAccounts)) {
        return {EntryDecision::Delete, Rule::TestAccountName};
    }
    if (base == std::string("ORV")) {
        return {EntryDecision::Keep, Rule::KeptBaseName};
    }
    if (extension == std::string("DBF")) {
        const std::string first = toAnsi(whole.substr(0, 1));
        if (!InList(first, letters)) {
            return {EntryDecision::Delete, Rule::NotRegisterLetter};
        }
    } else {
        // Counted from 1, a dot at 9 means exactly eight wide characters before it, however many
        // bytes they become.
        if (firstDot != 9) {
            return {EntryDecision::Delete, Rule::NotEightCharacterBase};
        }
        // The whole name is searched, extension included, but only on this branch: C123 567.DBF
        // goes on to the account test and is kept there.
        for (wchar_t c : whole) {
            if (c == 0x0020) {
                return {EntryDecision::Delete, Rule::SpaceInName};
            }
        }
    }
    // The account test.
    std::string digits;
    // Drops the first byte, not the first character, so the trail byte of a double-byte character
    // stays and makes the digits fail.
    if (base.size() >= 2) {
        digits = base.substr(1);
    }
    if (!OnlyDigits(digits)) {
        return {EntryDecision::Keep, Rule::AccountDigitsNotDigits};
    }
    // Seven characters are compared from the second of each number. C12345678.DBF matches
    // 01234567, since both give 1234567, while C123.DBF ends too early and does not.
    for (const host::AccountEntry& entry : accounts) {
        if (std::strncmp(digits.c_str(), entry.first + 1, 7) == 0 ||
            std::strncmp(digits.c_str(), entry.second + 1, 7) == 0) {
            return {EntryDecision::Keep, Rule::AccountInRegister};
        }
    }
    return {EntryDecision::Delete, Rule::NoAccountMatches};
}

}  // namespace reference
