#include "host/account_register.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/register_image.h"

namespace host {
namespace {

TEST(StripChar, RemovesEveryOccurrenceAndClosesUp) {
    struct Case {
        const char* in;
        char c;
        const char* out;
    } cases[] = {
        {"12 34 5", ' ', "12345"}, {"  12  ", ' ', "12"}, {"1234", ' ', "1234"},  {"", ' ', ""},
        {"-----", '-', ""},        {"1-2-3", '-', "123"}, {"a b-c", '-', "a bc"},
    };
    for (const Case& c : cases) {
        // StripChar edits its argument in place, so the literal is first copied into a writable
        // buffer.
        char text[32];
        std::strcpy(text, c.in);
        StripChar(text, c.c);
        EXPECT_STREQ(text, c.out) << "input \"" << c.in << "\"";
    }
}

TEST(PadField, RightAlignsInFillAndTerminates) {
    struct Case {
        const char* text;
        char fill;
        int width;
        const char* out;
    } cases[] = {
        {"123", '0', 8, "00000123"},
        {"", '0', 8, "00000000"},
        {"12345678", '0', 8, "12345678"},
        {"ab", '*', 4, "**ab"},
        // Longer than the slot: the last width characters stay.
        {"123456789", '0', 8, "23456789"},
    };
    for (const Case& c : cases) {
        char slot[16];
        // The known filler makes a stray write visible in the check behind the terminator.
        std::memset(slot, 'X', sizeof slot);
        PadField(slot, c.text, c.fill, c.width);
        EXPECT_STREQ(slot, c.out) << "text \"" << c.text << "\"";
        // With width 8 the text fills bytes 0 to 7 and the NUL byte 8, so byte 9 must still hold
        // the filler.
        EXPECT_EQ(slot[c.width + 1], 'X') << "wrote past width + 1 bytes for \"" << c.text << "\"";
    }
}

// Spaces and dashes go first and the rest is then fitted to eight places: "123-4567 " shrinks to
// 1234567 and gains one leading zero.
TEST(NormaliseAccountNumber, Table) {
    struct Case {
        std::string field;  // exactly 9 bytes
        const char* slot;
    } cases[] = {
        {"1234-5678", "12345678"},
        {"123-4567 ", "01234567"},
        {"         ", "00000000"},
        {std::string("12\0"
                     "345678",
                     9),
         "00000012"},  // the bytes behind the NUL play no part
        {std::string("\0"
                     "12345678",
                     9),
         "00000000"},
        {" 1 2-3 4 ", "00001234"},
        {"--1--2--3", "00000123"},
        {"123456789", "23456789"},  // nine characters: the trailing eight are kept
        {"12345678-", "12345678"},
        {"\xE4\xF6 1234  ",
         "00\xE4\xF6"
         "1234"},  // bytes above 0x7F are kept as they are
    };
    for (const Case& c : cases) {
        // The function receives a pointer without a length, so a miscounted row would test other
        // bytes than the table shows.
        ASSERT_EQ(c.field.size(), kNumberFieldSize);
        char slot[kAccountNumberWidth + 1];
        NormaliseAccountNumber(reinterpret_cast<const unsigned char*>(c.field.data()), slot);
        EXPECT_STREQ(slot, c.slot) << "field \"" << c.field << "\"";
    }
}

// A register image whose every byte outside the number fields is `other`,
// followed by the trailer.
std::string Register(const testsupport::RegisterNumbers& records, char other = '\x55',
                     const std::string& trailer = "") {
    // The trailer counts towards the image size, so it must stay below 50 bytes or it would be
    // decoded as one more record.
    return testsupport::RegisterImage(records, {.header = other, .record = other}) + trailer;
}

platform::Result<std::vector<AccountEntry>> Decode(const std::string& image) {
    return DecodeRegisterImage(reinterpret_cast<const unsigned char*>(image.data()), image.size());
}

TEST(DecodeRegisterImage, SizesDecideTheRecordCount) {
    struct Case {
        size_t size;
        int records;  // -1: no register
    } cases[] = {
        {0, -1},
        {100, -1},
        {113, -1},
        {114, 0},
        {163, 0},
        {164, 1},
        {114 + 3 * 50 + 20, 3},
        {114 + 3 * 50 + 49, 3},
    };
    for (const Case& c : cases) {
        std::string image(c.size, '1');
        auto entries = Decode(image);
        if (c.records < 0) {
            EXPECT_FALSE(entries.Ok()) << "size " << c.size;
        } else {
            ASSERT_TRUE(entries.Ok()) << "size " << c.size;
            EXPECT_EQ(entries->size(), static_cast<size_t>(c.records)) << "size " << c.size;
        }
    }
}

TEST(DecodeRegisterImage, KeepsRecordOrderAndBothNumbers) {
    auto entries = Decode(Register(
        {{"1111-1111", "2222-2222"}, {"333333333", "       44"}, {"5555 5555", "6666-6666"}}));
    ASSERT_TRUE(entries.Ok());
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_STREQ((*entries)[0].first, "11111111");
    EXPECT_STREQ((*entries)[0].second, "22222222");
    EXPECT_STREQ((*entries)[1].first, "33333333");
    EXPECT_STREQ((*entries)[1].second, "00000044");
    EXPECT_STREQ((*entries)[2].first, "55555555");
    EXPECT_STREQ((*entries)[2].second, "66666666");
}

TEST(DecodeRegisterImage, OnlyTheNumberFieldsShapeAnEntry) {
    const std::vector<std::pair<std::string, std::string>> records = {{"1234-5678", "  98-7654"}};
    auto a = Decode(Register(records, '\0', "trailing"));
    // Forty-nine digits are one byte short of a record and would show up as an entry if the count
    // were rounded up.
    auto b = Decode(Register(records, '\xFF', std::string(49, '9')));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->size(), 1u);
    ASSERT_EQ(b->size(), 1u);
    EXPECT_STREQ((*a)[0].first, (*b)[0].first);
    EXPECT_STREQ((*a)[0].second, (*b)[0].second);
    EXPECT_STREQ((*a)[0].second, "00987654");
}

TEST(RegisterRecordCount, RejectsSizesThatCannotBeARegister) {
    EXPECT_EQ(RegisterRecordCount(-1), -1);
    EXPECT_EQ(RegisterRecordCount(113), -1);
    EXPECT_EQ(RegisterRecordCount(114), 0);
    // The LL suffix keeps the product out of int arithmetic. This is the largest count an int can
    // hold; one record more must give -1 and not a wrapped number.
    EXPECT_EQ(RegisterRecordCount(114 + 50LL * 2147483647), 2147483647);
    EXPECT_EQ(RegisterRecordCount(114 + 50LL * 2147483648LL), -1);
}

}  // namespace
}  // namespace host
