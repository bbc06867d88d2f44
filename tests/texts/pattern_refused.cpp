// Each case is a pattern misused: the native test run compiles each one and
// expects the compiler to refuse it (see CMakeLists.txt).
#include <string>

#include "texts/pattern.h"

std::wstring Misused() {
#if ORV_CASE == 1
    // A placeholder the pattern does not declare.
    constexpr texts::Pattern<1> pattern{L"{1} {2}"};
    return texts::Fill(pattern, L"a");
#elif ORV_CASE == 2
    // A declared value with no placeholder.
    constexpr texts::Pattern<2> pattern{L"{1}"};
    return texts::Fill(pattern, L"a", L"b");
#elif ORV_CASE == 3
    // Too few values for the pattern.
    constexpr texts::Pattern<2> pattern{L"{1} {2}"};
    return texts::Fill(pattern, L"a");
#elif ORV_CASE == 4
    // Too many values for the pattern.
    constexpr texts::Pattern<1> pattern{L"{1}"};
    return texts::Fill(pattern, L"a", L"b");
#else
    // The control case: a pattern used right compiles.
    constexpr texts::Pattern<1> pattern{L"{1}"};
    return texts::Fill(pattern, L"a");
#endif
}
