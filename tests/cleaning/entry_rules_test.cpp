#include "cleaning/entry_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/cleaning/entry_rules_cases.h"
#include "tests/cleaning/entry_rules_reference.h"
#include "tests/support/cp1252.h"

namespace cleaning {
namespace {

using host::AccountEntry;
using rulecases::Delete;
using rulecases::Entry;
using rulecases::Keep;
using rulecases::RuleCase;

const AnsiConverter kCp1252 = testsupport::Cp1252FromWide;

TEST(JudgeEntry, EdgeCasesWithOneAccount) {
    const AccountIndex accounts(rulecases::OneAccountRegister());
    EXPECT_EQ(rulecases::Mismatches(rulecases::kOneAccountCases, accounts, kCp1252), "");
}

TEST(JudgeEntry, EmptyRegister) {
    EXPECT_EQ(rulecases::Mismatches(rulecases::kEmptyRegisterCases, AccountIndex(), kCp1252), "");
    EXPECT_EQ(rulecases::Mismatches(rulecases::kEmptyRegisterCases,
                                    AccountIndex(std::vector<AccountEntry>{}), kCp1252),
              "");
}

TEST(JudgeEntry, PiecesAreComparedAfterTheSystemConversion) {
    const AccountIndex accounts(rulecases::OneAccountRegister());
    EXPECT_EQ(rulecases::Mismatches(rulecases::kCp1252Cases, accounts, kCp1252), "");
}

// Positions are counted on the wide name, the account digits drop the first
// byte of the converted base name: with double-byte characters the two differ.
TEST(JudgeEntry, DoubleByteCharacters) {
    const AccountIndex accounts(rulecases::OneAccountRegister());
    const std::vector<RuleCase> cases = {
        // The trail byte of the first character stays in the account digits.
        {L"\u4E001234567.DAT", 1, Keep, Rule::AccountDigitsNotDigits},
        {L"\u4E007654321.DAT", 1, Keep, Rule::AccountDigitsNotDigits},
        // Eight characters (nine bytes) before the dot; seven characters (eight bytes).
        {L"5\u4E00123456.DAT", 1, Keep, Rule::AccountDigitsNotDigits},
        {L"\u4E00123456.DAT", 1, Delete, Rule::NotEightCharacterBase},
        // A first character of two bytes is no register letter, nor an
        // extension of four bytes a managed one.
        {L"\u4E00.DBF", 1, Delete, Rule::NotRegisterLetter},
        {L"C1234567.D\u4E00F", 1, Delete, Rule::UnmanagedExtension},
        {L"C1234567.DBF", 1, Keep, Rule::AccountInRegister},
    };
    EXPECT_EQ(rulecases::Mismatches(cases, accounts, rulecases::DoubleByteFromWide), "");
}

// The file system ignores case, so a name in another case is the very file
// Orvanta opens: whatever the exact reading keeps, in any case, stays, and
// says when only the case kept it. What goes still goes.
TEST(JudgeEntry, IgnoringCaseKeepsWhatWindowsWouldOpen) {
    const AccountIndex accounts(rulecases::OneAccountRegister());
    struct Case {
        std::wstring_view name;
        std::int64_t size;
        EntryDecision decision;
        Rule rule;
        bool onlyIgnoringCase;
    } cases[] = {
        {L"Kontakt.DBF", 1, Keep, Rule::KeptName, false},
        {L"KONTAKT.DBF", 1, Keep, Rule::KeptName, true},
        {L"kontakt.dbf", 1, Keep, Rule::KeptName, true},
        {L"ORVW.AVS", 1, Keep, Rule::KeptName, false},
        {L"orvw.avs", 1, Keep, Rule::KeptName, true},
        {L"Orvw.Av\u017F", 1, Keep, Rule::KeptName, true},  // long s: S to the file system
        {L"notes.TXT", 1, Keep, Rule::KeptTextExtension, false},
        {L"data.Txt", 1, Keep, Rule::KeptTextExtension, true},
        {L"LIST.Tab", 1, Keep, Rule::KeptTextExtension, true},
        {L"orv.dat", 1, Keep, Rule::KeptBaseName, true},
        {L"ORV.dbf", 1, Keep, Rule::KeptBaseName, true},
        {L"C1234567.DBF", 1, Keep, Rule::AccountInRegister, false},
        {L"c1234567.dbf", 1, Keep, Rule::AccountInRegister, true},
        {L"C1234567.dbf", 1, Keep, Rule::AccountInRegister, true},
        {L"c1234567.DBF", 1, Keep, Rule::AccountInRegister, true},
        {L"\u01311234567.DBF", 1, Keep, Rule::AccountInRegister, true},  // dotless i: I
        {L"51234567.dat", 1, Keep, Rule::AccountInRegister, true},
        {L"59999999.Log", 1, Keep, Rule::AccountInRegister, true},
        {L"adress.dbf", 1, Keep, Rule::AccountDigitsNotDigits, true},
        {L"abcdefgh.dat", 1, Keep, Rule::AccountDigitsNotDigits, true},
        // Still deleted, in any case.
        {L"photo.JPG", 1, Delete, Rule::UnmanagedExtension, false},
        {L"c7654321.dbf", 1, Delete, Rule::NoAccountMatches, false},
        {L"C7654321.DBF", 1, Delete, Rule::NoAccountMatches, false},
        {L"c123.dbf", 1, Delete, Rule::NoAccountMatches, false},
        {L"x1234567.dbf", 1, Delete, Rule::NotRegisterLetter, false},
        {L"mwn.pos", 1, Delete, Rule::UnmanagedExtension, false},
        {L"MWN.POS", 1, Delete, Rule::DeletedName, false},
        {L"01111111.dat", 1, Delete, Rule::TestAccountName, false},
        {L"57654321.dat", 1, Delete, Rule::NoAccountMatches, false},
        {L"5123 567.dat", 1, Delete, Rule::SpaceInName, false},
        {L"readme", 1, Delete, Rule::UnmanagedExtension, false},
        {L"kontakt.dbf", 0, Delete, Rule::EmptyOrMissing, false},
    };
    for (const Case& c : cases) {
        const Verdict verdict = JudgeEntry(c.name, c.size, accounts, kCp1252);
        EXPECT_TRUE(verdict.decision == c.decision && verdict.rule == c.rule &&
                    verdict.keptOnlyIgnoringCase == c.onlyIgnoringCase)
            << rulecases::Printable(c.name) << ": " << rulecases::DecisionName(verdict.decision)
            << " by " << rulecases::RuleName(verdict.rule)
            << (verdict.keptOnlyIgnoringCase ? ", only ignoring case" : "");
    }
}

TEST(MatchesIgnoringCase, FixedNamesInAnyCase) {
    struct Case {
        std::wstring_view name;
        std::wstring_view fixed;
        bool same;
    } cases[] = {
        {L"BACKUP", L"BACKUP", true},          {L"Backup", L"BACKUP", true},
        {L"backup", L"BACKUP", true},          {L"BACKUP ", L"BACKUP", false},
        {L"BACKUPS", L"BACKUP", false},        {L"BAC\u212AUP", L"BACKUP", false},  // Kelvin sign
        {L"orvw.av\u017F", L"ORVW.AVS", true}, {L"\u0131", L"I", true},
        {L"\u00E4", L"\u00C4", false},  // only the letters that can meet a fixed name fold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesIgnoringCase(c.name, c.fixed), c.same) << rulecases::Printable(c.name);
    }
}

TEST(IsAllDigits, Table) {
    struct Case {
        std::string text;  // may hold a NUL before its end
        int length;
        int result;
    } cases[] = {
        {"0123456789", -1, 1},
        {"0123456789", -7, 1},
        {"", -1, 0},
        {"123", 0, 0},
        {"7", 1, 1},
        {"12a", -1, 0},
        {"12a", 2, 1},  // only the bytes asked for
        {"a12", 3, 0},
        {"/", -1, 0},  // 0x2F, just below "0"
        {":", -1, 0},  // 0x3A, just above "9"
        {"1 2", -1, 0},
        {"12\xB9", -1, 0},  // superscript one in code page 1252
        {"\x80", -1, 0},
        {"\xFF"
         "1",
         -1, 0},
        {std::string("12\0"
                     "a",
                     4),
         -1, 1},  // negative: up to the NUL
        {std::string("12\0"
                     "3",
                     4),
         3, 0},  // a NUL within the length is no digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAllDigits(c.text.c_str(), c.length), c.result)
            << "text \"" << c.text << "\", length " << c.length;
    }
}

// The literal account test: a walk over every entry, strncmp on seven bytes.
bool WalkMatches(const std::vector<AccountEntry>& entries, const std::string& digits) {
    for (const AccountEntry& entry : entries) {
        if (std::strncmp(digits.c_str(), entry.first + 1, 7) == 0 ||
            std::strncmp(digits.c_str(), entry.second + 1, 7) == 0) {
            return true;
        }
    }
    return false;
}

TEST(AccountIndex, AgreesWithTheWalkForAnyBytes) {
    std::mt19937 rng(20240611);
    // Mostly digits, with the bytes that could trip a key: NUL (early end),
    // bytes above 0x7F, a letter.
    const std::string alphabet = std::string(
        "0123456789012345678901234567890\0\xB9\xFF"
        "a",
        35);
    auto randomText = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text +=
                alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        }
        return text;
    };
    std::vector<AccountEntry> entries;
    for (int i = 0; i < 300; ++i) {
        // Nine bytes, so that some slots hold no NUL at all.
        entries.push_back(Entry(randomText(9), randomText(9)));
    }
    const AccountIndex index(entries);

    int matches = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string digits;
        if (i % 2 == 0) {
            // Built from an entry: characters 2 to 8 of a number, cut or lengthened.
            const AccountEntry& entry = entries[rng() % entries.size()];
            const char* number = i % 4 == 0 ? entry.first : entry.second;
            digits.assign(number + 1, 8);
            digits.resize(rng() % 11, '5');
        } else {
            digits = randomText(rng() % 10);
        }
        const bool expected = WalkMatches(entries, digits);
        matches += expected ? 1 : 0;
        ASSERT_EQ(index.Matches(digits), expected) << "digits \"" << digits << "\"";
    }
    EXPECT_GT(matches, 1000);  // the cases above reached both answers
    EXPECT_LT(matches, 19000);
}

// Names of the shapes the rules care about, in many mixtures.
class NameMaker {
  public:
    NameMaker(std::mt19937& rng, const std::vector<AccountEntry>& entries)
        : rng_(rng), entries_(entries) {}

    std::wstring Next() {
        if (Chance(4)) {
            return Pick(kWholeNames);
        }
        std::wstring name;
        if (!Chance(15)) {
            name += PickUnit(kFirstUnits);
        }
        switch (rng_() % 5) {
            case 0:
                name += Digits(rng_() % 10);
                break;
            case 1: {  // the digits of some account, sometimes cut or lengthened
                const AccountEntry& entry = entries_[rng_() % entries_.size()];
                const char* number = Chance(2) ? entry.first : entry.second;
                for (std::size_t i = 1; i < 8 && number[i] != '\0'; ++i) {
                    name += static_cast<wchar_t>(static_cast<unsigned char>(number[i]));
                }
                if (Chance(4) && !name.empty()) {
                    name.resize(rng_() % name.size() + 1);
                } else if (Chance(4)) {
                    name += Digits(1 + rng_() % 2);
                }
                break;
            }
            case 2:  // whole base names, or the rest of one after the first character
                name = Chance(2) ? name + Pick(kBaseNames) : Pick(kBaseNames);
                break;
            default:
                for (std::size_t n = rng_() % 10; n > 0; --n) {
                    name += PickUnit(kMiddleUnits);
                }
                break;
        }
        if (!Chance(8)) {
            if (!Chance(6)) {
                name += L'.';
            }
            name += Pick(kExtensions);
        }
        if (Chance(10)) {  // something stray anywhere
            name.insert(rng_() % (name.size() + 1), 1, PickUnit(kMiddleUnits));
        }
        if (Chance(12)) {  // short names
            name.resize(std::min<std::size_t>(name.size(), rng_() % 4));
        }
        return name;
    }

    std::int64_t Size() {
        static constexpr std::int64_t kSizes[] = {-1, 0, 1, 1, 1, 4096, 1LL << 40, -7};
        return kSizes[rng_() % std::size(kSizes)];
    }

  private:
    bool Chance(unsigned oneIn) { return rng_() % oneIn == 0; }

    template <std::size_t N>
    std::wstring Pick(const std::array<const wchar_t*, N>& list) {
        return list[rng_() % N];
    }

    template <std::size_t N>
    wchar_t PickUnit(const std::array<wchar_t, N>& list) {
        return list[rng_() % N];
    }

    std::wstring Digits(std::size_t count) {
        std::wstring digits;
        for (std::size_t i = 0; i < count; ++i) {
            digits += static_cast<wchar_t>(L'0' + rng_() % 10);
        }
        return digits;
    }

    static constexpr std::array<const wchar_t*, 16> kWholeNames = {
        L"Kontakt.DBF",  L"ORVW.AVS", L"MWN.POS", L"kontakt.dbf", L"KONTAKT.DBF", L"ORVW.avs",
        L"Kontakt.DBF ", L"",         L"A",       L"AB",          L"DBF",         L".DBF",
        L"CDBF",         L"XDAT",     L"README",  L"MWN.POS.DAT",
    };
    static constexpr std::array<wchar_t, 24> kFirstUnits = {
        L'C', L'G', L'A', L'D', L'J', L'I',   L'V',   L'U',   L'L',   L'X',   L'K',   L'c',
        L'0', L'5', L'9', L'.', L' ', 0x00C4, 0x0141, 0xFF23, 0x4E00, 0x03A9, 0xD83D, 0xFF15,
    };
    static constexpr std::array<const wchar_t*, 12> kBaseNames = {
        L"01111111", L"00444444", L"\uFF10\uFF11\uFF11\uFF11\uFF11\uFF11\uFF11\uFF11",
        L"ORV",      L"RV",       L"orv",
        L"1234567",  L"BCDEFGH",  L"dress",
        L"123 567",  L"1234.567", L"2345678.ABC",
    };
    static constexpr std::array<wchar_t, 16> kMiddleUnits = {
        L'0',   L'1',   L'7',   L'9',   L' ',   L'.',   L'A',   L'z',
        0x00B9, 0x00E9, 0xFF11, 0x2081, 0x3000, 0xFF0E, 0x4E00, L'\0',
    };
    static constexpr std::array<const wchar_t*, 44> kExtensions = {
        L"AVS",
        L"DAT",
        L"IMO",
        L"LOG",
        L"XML",
        L"TAB",
        L"PRS",
        L"PUC",
        L"RXL",
        L"TXL",
        L"AGI",
        L"AGM",
        L"ARE",
        L"MAK",
        L"INR",
        L"PVC",
        L"UTL",
        L"ABE",
        L"APN",
        L"INB",
        L"DBF",
        L"DBF",
        L"DBF",
        L"LDB",
        L"KDK",
        L"KNO",
        L"TXT",
        L"tab",
        L"xml",
        L"txt",
        L"Txt",
        L"dbf",
        L"dat",
        L"jpg",
        L"POS",
        L"XDBF",
        L"DB",
        L"F",
        L"\uFF24\uFF22\uFF26",
        L"\uFF24\uFF21\uFF34",
        L"D\u4E00F",
        L"DAT ",
        L"ABC.DAT",
        L"DAT.jpg",
    };

    std::mt19937& rng_;
    const std::vector<AccountEntry>& entries_;
};

// The register for the comparison: the one account of the edge cases, a few
// hundred ordinary numbers, and entries with bytes that no register file
// would give (an early NUL, a letter, no NUL at all).
std::vector<AccountEntry> MixedRegister(std::mt19937& rng) {
    std::vector<AccountEntry> entries = rulecases::OneAccountRegister();
    auto number = [&rng] {
        std::string text;
        for (int i = 0; i < 8; ++i) {
            text += static_cast<char>('0' + rng() % (i < 3 ? 2 : 10));
        }
        return text;
    };
    for (int i = 0; i < 300; ++i) {
        entries.push_back(Entry(number(), number()));
    }
    entries.push_back(Entry(std::string("012\0\0\0\0\0", 9), "0123456x"));
    entries.push_back(
        Entry("9\xB9"
              "3456789",
              std::string("5", 1)));
    return entries;
}

TEST(JudgeEntry, AgreesWithALiteralReadingOfTheRules) {
    std::mt19937 rng(7411);
    const std::vector<AccountEntry> entries = MixedRegister(rng);
    const AccountIndex index(entries);
    NameMaker maker(rng, entries);

    std::map<Rule, int> reached;
    for (int i = 0; i < 40000; ++i) {
        const std::wstring name = maker.Next();
        const std::int64_t size = maker.Size();
        const AnsiConverter& toAnsi =
            i % 5 == 0 ? AnsiConverter(rulecases::DoubleByteFromWide) : kCp1252;
        const Verdict expected = reference::Judge(name, size, entries, toAnsi);
        const Verdict actual = JudgeEntry(name, size, index, toAnsi, NameMatching::Exact);
        ASSERT_TRUE(actual.decision == expected.decision && actual.rule == expected.rule)
            << "name \"" << rulecases::Printable(name) << "\", size " << size << ": got "
            << rulecases::RuleName(actual.rule) << ", expected "
            << rulecases::RuleName(expected.rule);
        ++reached[actual.rule];
    }
    // The names must reach every rule, or the comparison proves little.
    for (int r = static_cast<int>(Rule::EmptyOrMissing);
         r <= static_cast<int>(Rule::NoAccountMatches); ++r) {
        EXPECT_GE(reached[static_cast<Rule>(r)], 50)
            << "rule " << rulecases::RuleName(static_cast<Rule>(r));
    }
}

// Over many names of the shapes the rules care about, each also with its
// ASCII letters in random case: matching as the file system does keeps every
// file that the exact reading keeps, gives every case of one name the same
// decision, and flags exactly the files kept only for their case.
TEST(JudgeEntry, IgnoringCaseNeverDeletesWhatTheExactReadingKeeps) {
    std::mt19937 rng(2612);
    const std::vector<AccountEntry> entries = MixedRegister(rng);
    const AccountIndex index(entries);
    NameMaker maker(rng, entries);
    auto recased = [&rng](std::wstring name) {
        for (wchar_t& c : name) {
            if (rng() % 2 == 0 && ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))) {
                c = static_cast<wchar_t>(c ^ 0x20);
            }
        }
        return name;
    };
    int onlyByCase = 0;
    for (int i = 0; i < 40000; ++i) {
        const std::wstring name = i % 3 == 0 ? recased(maker.Next()) : maker.Next();
        const std::wstring other = recased(name);
        const std::int64_t size = maker.Size();
        const AnsiConverter& toAnsi =
            i % 5 == 0 ? AnsiConverter(rulecases::DoubleByteFromWide) : kCp1252;
        const Verdict exact = JudgeEntry(name, size, index, toAnsi, NameMatching::Exact);
        const Verdict folded = JudgeEntry(name, size, index, toAnsi);
        const bool keeps = folded.decision == EntryDecision::Keep;
        const bool exactKeeps = exact.decision == EntryDecision::Keep;
        ASSERT_TRUE(keeps || !exactKeeps) << rulecases::Printable(name) << ", size " << size;
        ASSERT_EQ(folded.keptOnlyIgnoringCase, keeps && !exactKeeps) << rulecases::Printable(name);
        ASSERT_EQ(JudgeEntry(other, size, index, toAnsi).decision, folded.decision)
            << rulecases::Printable(name) << " against " << rulecases::Printable(other);
        onlyByCase += folded.keptOnlyIgnoringCase ? 1 : 0;
    }
    EXPECT_GT(onlyByCase, 500);  // the names reached the difference
}

}  // namespace
}  // namespace cleaning
