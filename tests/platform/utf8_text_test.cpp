// UTF-16 and UTF-8 for the files the program writes. Pure, so these run
// natively under the sanitizers too.
#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Utf8Text, ExactAndReadableForms) {
    EXPECT_EQ(Utf8Exactly(L"Bjästa Åkeri"), "Bj\xC3\xA4sta \xC3\x85keri");
    // U+1F600 as a surrogate pair.
    const std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE00)};
    EXPECT_EQ(Utf8Exactly(pair), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideFromUtf8("\xF0\x9F\x98\x80"), pair);
    for (const std::wstring& lone :
         {std::wstring{L'a', wchar_t(0xD800)}, std::wstring{wchar_t(0xDC00), L'a'},
          std::wstring{wchar_t(0xD800), wchar_t(0xD800)}}) {
        EXPECT_FALSE(Utf8Exactly(lone).has_value());
        EXPECT_NE(Utf8Readable(lone).find("\xEF\xBF\xBD"), std::string::npos);
    }
    EXPECT_EQ(WideFromUtf8("Bj\xC3\xA4sta"), L"Bjästa");
}

TEST(Utf8Text, MalformedUtf8IsRefused) {
    for (const char* bytes : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                              "\xC3", "a\xE2\x82", "\xFF", "\x80", "\xC3\x28"}) {
        EXPECT_FALSE(WideFromUtf8(bytes).has_value()) << testing::PrintToString(bytes);
    }
}

TEST(Utf8Text, TextFileHasBomAndCrLf) {
    EXPECT_EQ(TextFileBytes({}), "\xEF\xBB\xBF");
    EXPECT_EQ(TextFileBytes({L"", L"å"}), "\xEF\xBB\xBF\r\n\xC3\xA5\r\n");
    // Breaks inside a line, of every kind, come out as CR LF and only so.
    EXPECT_EQ(TextFileBytes({L"a\nb\rc\r\nd", L"e"}),
              "\xEF\xBB\xBF"
              "a\r\nb\r\nc\r\nd\r\ne\r\n");
}

}  // namespace
}  // namespace platform
