#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/installation.h"
#include "tests/support/fixtures.h"
#include "tests/support/register_image.h"

namespace {

using host::AccountEntry;
using host::RegisterProblem;
using testsupport::RegisterHeader;
using testsupport::RegisterImage;
using testsupport::RegisterRecord;
using testsupport::TempFolder;

class RegisterLoaderTest : public testing::Test {
  protected:
    // The data folder as the locator gives it: with a closing backslash.
    std::wstring DataFolder() const { return dir_.Path() + L"\\"; }
    void WriteRegister(const std::string& bytes) {
        testsupport::WriteBytes(dir_ / L"ORVW.AVS", bytes);
    }
    // 0 when it loaded, and then accounts_ holds what it loaded; -1 when it
    // failed, and then problem_ says why.
    int Load() {
        auto loaded = host::ReadAccountRegister(DataFolder());
        if (!loaded) {
            problem_ = loaded.WhyNot().problem;
            return -1;
        }
        accounts_ = std::move(loaded->accounts);
        return 0;
    }

    TempFolder dir_;
    std::vector<AccountEntry> accounts_;
    RegisterProblem problem_ = RegisterProblem::None;
};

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
        accounts_.clear();
        EXPECT_EQ(Load(), c.result) << "size " << c.bytes.size();
        EXPECT_EQ(accounts_.size(), c.entries) << "size " << c.bytes.size();
        if (c.result < 0) {
            EXPECT_EQ(problem_, RegisterProblem::TooShort) << "size " << c.bytes.size();
        }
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
    EXPECT_EQ(problem_, RegisterProblem::Missing);
    EXPECT_EQ(accounts_.size(), 1u);

    WriteRegister(RegisterImage({{"1", "2"}}));
    {
        testsupport::HeldOpenFile held(dir_ / L"ORVW.AVS");
        ASSERT_TRUE(held.Holding());
        EXPECT_EQ(Load(), -1);
        EXPECT_EQ(problem_, RegisterProblem::HeldOpen);
        EXPECT_EQ(accounts_.size(), 1u);
    }
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(accounts_.size(), 1u);
    EXPECT_STREQ(accounts_[0].first, "00000001");
}

TEST_F(RegisterLoaderTest, UnreadableRegisterIsNotAnEmptyOne) {
    WriteRegister(RegisterImage({{"1", "2"}, {"3", "4"}}));
    struct Case {
        platform::Operation op;
        const char* what;
    } cases[] = {
        {platform::Operation::SizeOfOpened, "size lookup fails"},
        {platform::Operation::Read, "read fails"},
    };
    for (const Case& c : cases) {
        testsupport::ScopedFaultHook hook([&](platform::Operation op, std::wstring_view) -> DWORD {
            return op == c.op ? ERROR_READ_FAULT : 0;
        });
        accounts_.clear();
        EXPECT_EQ(Load(), -1) << c.what;
        EXPECT_EQ(problem_, RegisterProblem::Unreadable) << c.what;
        EXPECT_TRUE(accounts_.empty()) << c.what;
    }
}

TEST_F(RegisterLoaderTest, TellsWhichFileItRead) {
    WriteRegister(RegisterHeader() + RegisterRecord("1", "2"));
    testsupport::WriteBytes(dir_ / L"other.avs", RegisterHeader());
    const auto loaded = host::ReadAccountRegister(DataFolder());
    ASSERT_TRUE(loaded.Ok());
    const std::optional<platform::FileIdentity>& file = loaded->file;
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file, platform::IdentityByName(dir_ / L"ORVW.AVS").Value());
    EXPECT_EQ(file, platform::IdentityByName(dir_ / L"orvw.avs").Value());
    EXPECT_NE(file, platform::IdentityByName(dir_ / L"other.avs").Value());

    // A failed load gives no file: what a caller holds from before stays.
    ASSERT_TRUE(DeleteFileW((dir_ / L"ORVW.AVS").c_str()));
    EXPECT_EQ(Load(), -1);
    EXPECT_EQ(problem_, RegisterProblem::Missing);
}

// The data folder travels as UTF-16 from the location file on: letters the
// ANSI code page has, and letters it lacks, lead to the register alike.
TEST(RegisterLoader, DataFolderWithLettersInAndOutsideTheAnsiCodePage) {
    TempFolder dir;
    const std::wstring folder = dir / L"R\u00e4kning \u00c5r \u03a9\u0142\u65e5";
    testsupport::WriteBytes(folder + L"\\ORVW.AVS", RegisterImage({{"7", "8"}}));
    const auto loaded = host::ReadAccountRegister(folder + L"\\");
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded->accounts.size(), 1u);
}

}  // namespace
