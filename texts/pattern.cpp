/*
 * Builds the filled text in one pass over the pattern, left to right, copying whatever is no
 * placeholder.
 */
#include "texts/pattern.h"

namespace texts {

std::wstring FillValues(std::wstring_view pattern, const std::wstring_view* values,
                        std::size_t count) {
    std::wstring text;
    text.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        // The last test keeps the index inside values: with count 2, "{3}" fails it and is copied
        // as text.
        if (i + 2 < pattern.size() && pattern[i] == L'{' && pattern[i + 2] == L'}' &&
            pattern[i + 1] >= L'1' && pattern[i + 1] <= L'9' &&
            static_cast<std::size_t>(pattern[i + 1] - L'0') <= count) {
            text += values[pattern[i + 1] - L'1'];
            i += 3;
        } else {
            text += pattern[i];
            ++i;
        }
    }
    return text;
}

}  // namespace texts
