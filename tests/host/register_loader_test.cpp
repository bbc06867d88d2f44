/*
 * Checks the loader that turns the account register ORVW.AVS into a list of number pairs. Each
 * test writes register bytes into a temporary folder, calls LoadAccountRegister with the folder as
 * ANSI text, and compares the return value (0 for loaded, -1 for failed) with what the list then
 * holds. A failed load must leave the caller's list and file identity as they were, so that a
 * register that can't be read is not taken for an empty one. Failures are made by a missing, short
 * or held file, or by a fault hook.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/installation.h"
#include "platform/text.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

namespace {

using host::AccountEntry;
using testsupport::RegisterHeader;
using testsupport::RegisterImage;
using testsupport::RegisterRecord;
using testsupport::TempFolder;

class RegisterLoaderTest : public testing::Test {
  protected:
    // The data folder as the locator gives it: ANSI text with a closing backslash.
    std::string DataFolder() const { return platform::ToAnsiText(dir_.Path()) + "\\"; }
    void WriteRegister(const std::string& bytes) {
        testsupport::WriteBytes(dir_ / L"ORVW.AVS", bytes);
    }
    int Load() { return host::LoadAccountRegister(DataFolder(), accounts_); }

    TempFolder dir_;
    std::vector<AccountEntry> accounts_;
};

// A tail of 49 or 20 bytes is too short for a record: it is dropped and the load still succeeds,
// so three records and 20 bytes give three entries.
TEST_F(RegisterLoaderTest, SizesAndRecords) {
    struct Case {
        std::string bytes;
        int result;
        size_t entries;
    } cases[] = {
        {RegisterHeader(), 0, 0},
        {RegisterHeader() + std::string(49, 't'), 0, 0},
        {RegisterImage({{"1111-1111", "2"}, {"3", "4"}, {"5", "6"}}) + std::string(20, 't'), 0, 3},
        // Shorter than the header: a damaged register, never an empty one.
        {std::string(100, 'H'), -1, 0},
        {"", -1, 0},
    };
    for (const Case& c : cases) {
        WriteRegister(c.bytes);
        // A failed load leaves the list alone, so without this the three entries of the third case
        // would still be there when the damaged registers expect none.
        accounts_.clear();
        EXPECT_EQ(Load(), c.result) << "size " << c.bytes.size();
        EXPECT_EQ(accounts_.size(), c.entries) << "size " << c.bytes.size();
    }
}

TEST_F(RegisterLoaderTest, NormalisesBothNumbersInRecordOrder) {
    // Hyphens and spaces go, a NUL ends the number, and the rest is cut or zero-filled on the left
    // to eight digits: " 9 8-7 6 " gives 9876 and then 00009876, while 123456789 keeps its last
    // eight, 23456789. The explicit length 9 carries the bytes after the NUL into the record.
    WriteRegister(RegisterImage({
        {"1234-5678", "123-4567 "},
        {"         ", std::string("12\0"
                                  "999999",
                                  9)},
        {" 9 8-7 6 ", "123456789"},
    }));
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(accounts_.size(), 3u);
    EXPECT_STREQ(accounts_[0].first, "12345678");
    EXPECT_STREQ(accounts_[0].second, "01234567");
    EXPECT_STREQ(accounts_[1].first, "00000000");
    EXPECT_STREQ(accounts_[1].second, "00000012");
    EXPECT_STREQ(accounts_[2].first, "00009876");
    EXPECT_STREQ(accounts_[2].second, "23456789");
}

TEST_F(RegisterLoaderTest, ManyRecordsAcrossReadBoundaries) {
    // More records than one read takes, with a number that tells each apart.
    const int records = 10001;
    std::string bytes = RegisterHeader();
    for (int i = 0; i < records; ++i) {
        char first[10], second[10];
        std::snprintf(first, sizeof first, "%09d", i);
        // Record 10000 gives 0000-0001 and record 0 gives 0000-0000, so the second number differs
        // although i % 10000 is the same.
        std::snprintf(second, sizeof second, "%04d-%04d", i % 10000, i / 10000);
        bytes += RegisterRecord(first, second, {.record = static_cast<char>(i)});
    }
    WriteRegister(bytes);
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(accounts_.size(), static_cast<size_t>(records));
    for (int i = 0; i < records; ++i) {
        char first[10], second[10];
        std::snprintf(first, sizeof first, "%08d", i);
        std::snprintf(second, sizeof second, "%04d%04d", i % 10000, i / 10000);
        ASSERT_STREQ(accounts_[i].first, first) << "record " << i;
        ASSERT_STREQ(accounts_[i].second, second) << "record " << i;
    }
}

TEST_F(RegisterLoaderTest, MissingOrHeldRegisterLoadsNothing) {
    accounts_ = {AccountEntry{"00000001", "00000002"}};
    EXPECT_EQ(Load(), -1);
    EXPECT_EQ(accounts_.size(), 1u);

    WriteRegister(RegisterImage({{"1", "2"}}));
    {
        // The inner scope ends the hold, so that the load after it can succeed on the same file.
        testsupport::HeldOpenFile held(dir_ / L"ORVW.AVS");
        ASSERT_TRUE(held.Holding());
        EXPECT_EQ(Load(), -1);
        EXPECT_EQ(accounts_.size(), 1u);
    }
    EXPECT_EQ(Load(), 0);
    // One entry, not two: a successful load replaces what the list held instead of adding to it.
    EXPECT_EQ(accounts_.size(), 1u);
    EXPECT_STREQ(accounts_[0].first, "00000001");
}

TEST_F(RegisterLoaderTest, UnreadableRegisterIsNotAnEmptyOne) {
    WriteRegister(RegisterImage({{"1", "2"}, {"3", "4"}}));
    struct Case {
        platform::Operation op;
        const char* what;
    } cases[] = {
        {platform::Operation::SizeByName, "size lookup fails"},
        {platform::Operation::Read, "read fails"},
    };
    for (const Case& c : cases) {
        // A nonzero return makes that operation fail with the code; 0 lets it go ahead.
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) -> DWORD {
            return op == c.op ? ERROR_READ_FAULT : 0;
        });
        accounts_.clear();
        EXPECT_EQ(Load(), -1) << c.what;
        EXPECT_TRUE(accounts_.empty()) << c.what;
    }
}

TEST_F(RegisterLoaderTest, TellsWhichFileItRead) {
    WriteRegister(RegisterHeader() + RegisterRecord("1", "2"));
    testsupport::WriteBytes(dir_ / L"other.avs", RegisterHeader());
    std::optional<platform::FileIdentity> loaded;
    ASSERT_EQ(host::LoadAccountRegister(DataFolder(), accounts_, loaded), 0);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded, platform::IdentityByName(dir_ / L"ORVW.AVS").Value());
    EXPECT_EQ(loaded, platform::IdentityByName(dir_ / L"orvw.avs").Value());
    EXPECT_NE(loaded, platform::IdentityByName(dir_ / L"other.avs").Value());

    // A failed load leaves it as it was.
    ASSERT_TRUE(DeleteFileW((dir_ / L"ORVW.AVS").c_str()));
    EXPECT_EQ(host::LoadAccountRegister(DataFolder(), accounts_, loaded), -1);
    EXPECT_TRUE(loaded.has_value());
}

TEST(RegisterLoader, DataFolderWithAnsiLetters) {
    TempFolder dir;
    const std::wstring folder = dir / L"R\u00e4kning \u00c5r";
    testsupport::WriteBytes(folder + L"\\ORVW.AVS", RegisterImage({{"7", "8"}}));
    std::vector<AccountEntry> accounts;
    EXPECT_EQ(host::LoadAccountRegister(platform::ToAnsiText(folder) + "\\", accounts), 0);
    EXPECT_EQ(accounts.size(), 1u);
}

}  // namespace
