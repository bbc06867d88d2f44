#include "cleaning/entry_rules.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "host/orvanta_names.h"

namespace cleaning {
namespace {

// The fixed lists. Each is compared exactly, byte for byte on ANSI pieces and
// character for character on whole names: a piece with more or fewer bytes
// than a member (a double-byte character, an embedded NUL) is not that member.
constexpr std::wstring_view kKeptNames[] = {L"Kontakt.DBF", host::kRegisterName};
constexpr std::wstring_view kDeletedNames[] = {L"MWN.POS"};
constexpr std::string_view KeptTextExtensions[] = {"TAB", "XML", "TXT", "tab", "xml", "txt"};
// "XML" and "TAB" stand here too; the kept text extensions are tested first,
// so those two places never decide anything.
constexpr std::string_view ManagedExtensions[] = {
    "AVS", "DAT", "IMO", "LOG", "XML", "TAB", "PRS", "PUC", "RXL", "TXL", "AGI", "AGM",
    "ARE", "MAK", "INR", "PVC", "UTL", "ABE", "APN", "INB", "DBF", "LDB", "KDK", "KNO",
};
constexpr std::string_view TestAccountNames[] = {
    "01111111", "02222222", "03333333", "04444444", "00111111", "00222222", "00333333", "00444444",
};
constexpr std::string_view kKeptBaseNames[] = {"ORV"};
constexpr std::string_view RegisterLetters[] = {"C", "G", "A", "D", "J", "I", "V", "U", "L"};

// Register files of this extension carry a letter and the account digits in
// front of any dot; the other managed files carry an 8-character base name.
constexpr std::string_view kRegisterFileExtension = "DBF";
constexpr std::size_t kExtensionLength = 3;
constexpr std::size_t kEightCharacterBaseDotPosition = 9;
// An account number's first character is never compared; the next seven are.
constexpr std::size_t kComparedDigits = 7;

// Upper case as the file system sees it, for the letters that can meet this
// program's fixed names, which are plain ASCII: a-z, and the two letters
// whose upper case is a plain Latin letter.
constexpr wchar_t UpperWide(wchar_t c) {
    if (c >= L'a' && c <= L'z') {
        return static_cast<wchar_t>(c - L'a' + L'A');
    }
    if (c == 0x0131) {  // dotless i
        return L'I';
    }
    if (c == 0x017F) {  // long s
        return L'S';
    }
    return c;
}

// ANSI pieces meet only plain ASCII members; a byte of 0x80 or above is
// compared as it is (a code page's own letters have no ASCII upper case).
constexpr char UpperAnsi(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

template <typename Char>
bool Same(std::basic_string_view<Char> a, std::basic_string_view<Char> b, NameMatching matching) {
    if (a.size() != b.size()) {
        return false;
    }
    if (matching == NameMatching::Exact) {
        return a == b;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if constexpr (std::is_same_v<Char, wchar_t>) {
            if (UpperWide(a[i]) != UpperWide(b[i])) {
                return false;
            }
        } else {
            if (UpperAnsi(a[i]) != UpperAnsi(b[i])) {
                return false;
            }
        }
    }
    return true;
}

// One lookup for every list: names and ANSI pieces alike.
template <typename Char, std::size_t N>
bool IsListed(const std::basic_string_view<Char> (&list)[N],
              std::type_identity_t<std::basic_string_view<Char>> piece, NameMatching matching) {
    return std::any_of(std::begin(list), std::end(list), [&](std::basic_string_view<Char> member) {
        return Same(member, piece, matching);
    });
}

std::string ToAnsi(const AnsiConverter& toAnsi, std::wstring_view piece) {
    return piece.empty() ? std::string() : toAnsi(piece);
}

// The part of a text that a strncmp(text, other, 7) looks at: up to its first
// NUL, at most seven bytes. Two texts compare equal under that strncmp
// exactly when these parts are equal.
std::string_view ComparedPart(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return text.substr(0, std::min(nul, kComparedDigits));
}

std::string_view NumberKey(const char* number) {
    // Characters 2 to 8; an entry's slot need not hold a NUL within them.
    return ComparedPart(std::string_view(number + 1, kComparedDigits));
}

}  // namespace

AccountIndex::AccountIndex(const std::vector<host::AccountEntry>& accounts) { Add(accounts); }

void AccountIndex::Add(const std::vector<host::AccountEntry>& accounts) {
    keys_.reserve(keys_.size() + accounts.size() * 2);
    for (const host::AccountEntry& entry : accounts) {
        keys_.emplace(NumberKey(entry.first));
        keys_.emplace(NumberKey(entry.second));
    }
}

bool AccountIndex::Matches(std::string_view accountDigits) const {
    return keys_.count(std::string(ComparedPart(accountDigits))) != 0;
}

int IsAllDigits(const char* text, int length) {
    if (text == nullptr) {
        return 0;
    }
    const std::size_t count = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    if (count == 0) {
        return 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < '0' || byte > '9') {
            return 0;
        }
    }
    return 1;
}

namespace {

Verdict Judge(std::wstring_view name, std::int64_t size, const AccountIndex& accounts,
              const AnsiConverter& toAnsi, NameMatching matching) {
    // An empty file is worth nothing, and a name whose size the lookup could
    // not find is no file to keep.
    if (size <= 0) {
        return {EntryDecision::Delete, Rule::EmptyOrMissing};
    }
    if (IsListed(kKeptNames, name, matching)) {
        return {EntryDecision::Keep, Rule::KeptName};
    }
    if (IsListed(kDeletedNames, name, NameMatching::Exact)) {
        return {EntryDecision::Delete, Rule::DeletedName};
    }

    // The last three characters, whatever stands before them: C1234567.XDBF
    // counts as a DBF file, README as an AME file.
    const std::string extension =
        ToAnsi(toAnsi, name.substr(name.size() - std::min(name.size(), kExtensionLength)));
    if (IsListed(KeptTextExtensions, extension, matching)) {
        return {EntryDecision::Keep, Rule::KeptTextExtension};
    }
    if (!IsListed(ManagedExtensions, extension, matching)) {
        return {EntryDecision::Delete, Rule::UnmanagedExtension};
    }

    const std::size_t dot = name.find(L'.');
    const std::size_t firstDotPosition = dot == std::wstring_view::npos ? 0 : dot + 1;
    const std::string baseName =
        dot == std::wstring_view::npos ? std::string() : ToAnsi(toAnsi, name.substr(0, dot));
    if (IsListed(TestAccountNames, baseName, matching)) {
        return {EntryDecision::Delete, Rule::TestAccountName};
    }
    if (IsListed(kKeptBaseNames, baseName, matching)) {
        return {EntryDecision::Keep, Rule::KeptBaseName};
    }

    if (Same(std::string_view(extension), kRegisterFileExtension, matching)) {
        if (!IsListed(RegisterLetters, ToAnsi(toAnsi, name.substr(0, 1)), matching)) {
            return {EntryDecision::Delete, Rule::NotRegisterLetter};
        }
    } else {
        if (firstDotPosition != kEightCharacterBaseDotPosition) {
            return {EntryDecision::Delete, Rule::NotEightCharacterBase};
        }
        if (name.find(L' ') != std::wstring_view::npos) {
            return {EntryDecision::Delete, Rule::SpaceInName};
        }
    }

    // The first byte, not the first character: with a double-byte first
    // character the account digits begin with its trail byte.
    const std::string accountDigits = baseName.size() > 1 ? baseName.substr(1) : std::string();
    // Names that carry no account number in this place belong to no account
    // and are left alone.
    if (IsAllDigits(accountDigits.c_str(), -1) == 0) {
        return {EntryDecision::Keep, Rule::AccountDigitsNotDigits};
    }
    if (accounts.Matches(accountDigits)) {
        return {EntryDecision::Keep, Rule::AccountInRegister};
    }
    return {EntryDecision::Delete, Rule::NoAccountMatches};
}

}  // namespace

Verdict JudgeEntry(std::wstring_view name, std::int64_t size, const AccountIndex& accounts,
                   const AnsiConverter& toAnsi, NameMatching matching) {
    if (matching == NameMatching::Exact) {
        return Judge(name, size, accounts, toAnsi, NameMatching::Exact);
    }
    // The dotless i and the long s are I and S to the file system, but the
    // system's conversion makes them lower-case letters or none: the pieces
    // are taken from the name with them upper-cased first.
    std::wstring folded(name);
    for (wchar_t& c : folded) {
        if (c == 0x0131 || c == 0x017F) {
            c = UpperWide(c);
        }
    }
    Verdict verdict = Judge(folded, size, accounts, toAnsi, NameMatching::IgnoringCase);
    if (verdict.decision == EntryDecision::Keep) {
        verdict.keptOnlyIgnoringCase =
            Judge(name, size, accounts, toAnsi, NameMatching::Exact).decision ==
            EntryDecision::Delete;
    }
    return verdict;
}

bool MatchesIgnoringCase(std::wstring_view name, std::wstring_view fixedName) {
    return Same(name, fixedName, NameMatching::IgnoringCase);
}

}  // namespace cleaning
