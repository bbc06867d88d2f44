#pragma once

// A text with values in it: "{1}", "{2}", ... stand where the values go, and
// the number of values is part of the type. The constructor runs at compile
// time and refuses a text whose placeholders are not exactly {1} to {N}, and
// Fill refuses a call with another number of values, so neither a placeholder
// left unfilled nor a value with no place can be built.

#include <cstddef>
#include <string>
#include <string_view>

namespace texts {

// How many distinct placeholders {1}..{9} a text holds, or -1 when one is
// out of that range or the numbers do not run from 1 without a gap.
constexpr int PlaceholderCount(std::wstring_view text) {
    bool seen[10] = {};
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == L'{' && text[i + 2] == L'}' && text[i + 1] >= L'0' && text[i + 1] <= L'9') {
            if (text[i + 1] == L'0') {
                return -1;
            }
            seen[text[i + 1] - L'0'] = true;
        }
    }
    int count = 0;
    while (count < 9 && seen[count + 1]) {
        ++count;
    }
    for (int n = count + 1; n <= 9; ++n) {
        if (seen[n]) {
            return -1;
        }
    }
    return count;
}

template <std::size_t N>
class Pattern {
    static_assert(N >= 1 && N <= 9, "a text without values is a plain constant");

  public:
    consteval Pattern(const wchar_t* text) : text_(text) {
        if (PlaceholderCount(text_) != static_cast<int>(N)) {
            throw "the text's placeholders are not exactly {1} to {N}";
        }
    }
    constexpr std::wstring_view Text() const { return text_; }
    static constexpr std::size_t kValues = N;

  private:
    std::wstring_view text_;
};

// The pattern with each placeholder replaced by its value; a value is put in
// as it is, so braces in a value are never read as a placeholder.
std::wstring FillValues(std::wstring_view pattern, const std::wstring_view* values,
                        std::size_t count);

template <std::size_t N, typename... Values>
std::wstring Fill(const Pattern<N>& pattern, const Values&... values) {
    static_assert(sizeof...(Values) == N, "one value for each placeholder of the pattern");
    const std::wstring_view views[] = {std::wstring_view(values)...};
    return FillValues(pattern.Text(), views, N);
}

}  // namespace texts
