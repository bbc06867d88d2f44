// UTF-16 to UTF-8 and JSON string quoting, for the console's output. Pure.
#pragma once

#include <string>
#include <string_view>

namespace console {

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

// A JSON string literal (with its quotes) holding the text, in UTF-8.
std::string JsonQuote(std::wstring_view text);

}  // namespace console
