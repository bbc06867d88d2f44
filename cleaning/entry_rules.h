// The fixed keep/delete rules for one file of the data folder or its BACKUP
// subfolder. Pure: no OS call, so it builds natively too; the conversion of
// name pieces to ANSI text is passed in (the system code page on Windows).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "host/account_register.h"

namespace cleaning {

enum class EntryDecision { Keep, Delete };

// Which rule decided, for reports that say why a file goes or stays.
enum class Rule {
    EmptyOrMissing,          // size 0 or less: Delete
    KeptName,                // "Kontakt.DBF", "ORVW.AVS": Keep
    DeletedName,             // "MWN.POS": Delete
    KeptTextExtension,       // Keep
    UnmanagedExtension,      // Delete
    TestAccountName,         // Delete
    KeptBaseName,            // "ORV": Keep
    NotRegisterLetter,       // DBF file whose first character is no register letter: Delete
    NotEightCharacterBase,   // other managed file whose first dot is not at 9: Delete
    SpaceInName,             // Delete
    AccountDigitsNotDigits,  // Keep
    AccountInRegister,       // Keep
    NoAccountMatches,        // Delete
};

struct Verdict {
    EntryDecision decision;
    Rule rule;
    // Kept only because names are matched without regard to case: compared
    // exactly, character for character, the rules would delete the file.
    bool keptOnlyIgnoringCase = false;
};

// How the rules compare a name and its pieces with their fixed names, lists
// and letters. The file system ignores case, so "KONTAKT.DBF" or
// "c2345678.dbf" is the very file that Orvanta opens as "Kontakt.DBF" or
// "C2345678.DBF": a cleaning matches IgnoringCase. Exact is the plain reading
// character for character, kept for comparison.
enum class NameMatching { IgnoringCase, Exact };

// UTF-16 code units to ANSI text, as WideCharToMultiByte(CP_ACP, 0, ...) does.
using AnsiConverter = std::function<std::string(std::wstring_view)>;

// The register's numbers, indexed so that the account test costs the same
// whatever the number of accounts.
class AccountIndex {
  public:
    AccountIndex() = default;
    explicit AccountIndex(const std::vector<host::AccountEntry>& accounts);
    // True when some entry's first or second number matches the account digits.
    bool Matches(std::string_view accountDigits) const;
    // Adds the numbers of more entries: a register read again keeps the
    // accounts of both reads.
    void Add(const std::vector<host::AccountEntry>& accounts);

  private:
    std::unordered_set<std::string> keys_;
};

// name: the bare name as the listing gives it (UTF-16 code units); size in
// bytes, -1 when the size lookup found nothing. Ignoring case, a file is kept
// whenever the exact reading keeps it, and keptOnlyIgnoringCase tells the
// files that only the file system's view of case keeps.
Verdict JudgeEntry(std::wstring_view name, std::int64_t size, const AccountIndex& accounts,
                   const AnsiConverter& toAnsi, NameMatching matching = NameMatching::IgnoringCase);

inline EntryDecision ClassifyEntry(std::wstring_view name, std::int64_t size,
                                   const AccountIndex& accounts, const AnsiConverter& toAnsi) {
    return JudgeEntry(name, size, accounts, toAnsi).decision;
}

// Whether a name is one of this program's fixed names ("BACKUP", "ORVW.AVS",
// all plain ASCII) to a file system that ignores case: ordinal, each code
// unit upper-cased on its own without a locale, as Windows compares file
// names. Besides a-z, the two letters whose upper case is a plain Latin
// letter count: the dotless i (U+0131, upper case I) and the long s (U+017F,
// upper case S). Needs no OS call, so the rules stay pure.
bool MatchesIgnoringCase(std::wstring_view name, std::wstring_view fixedName);

// 1 when length (negative: up to the NUL) is not 0 and each byte is 0-9.
int IsAllDigits(const char* text, int length);

}  // namespace cleaning
