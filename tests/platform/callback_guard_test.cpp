// A C++ exception thrown inside a Windows callback reaches the caller only
// after the Windows call has returned: it never unwinds through Windows'
// frames, which the 32-bit build cannot unwind through at all.
#include "platform/callback_guard.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct Enumeration {
    bool fail = false;
    int calls = 0;
    platform::CallbackGuard guard;
};

BOOL CALLBACK CountOrFail(HMODULE, LPCWSTR, LPWSTR, LONG_PTR param) {
    auto& enumeration = *reinterpret_cast<Enumeration*>(param);
    return enumeration.guard.Run(FALSE, [&]() -> BOOL {
        ++enumeration.calls;
        if (enumeration.fail) {
            throw std::runtime_error("from the callback");
        }
        return TRUE;
    });
}

// Enumerates this executable's two RCDATA resources; tells whether the
// Windows call returned and what reached the caller afterwards.
struct Outcome {
    bool returned = false;
    int calls = 0;
    std::string caught;
};
Outcome Enumerate(bool fail) {
    Enumeration enumeration{fail, 0, {}};
    Outcome outcome;
    try {
        EnumResourceNamesW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(10), &CountOrFail,
                           reinterpret_cast<LONG_PTR>(&enumeration));  // RT_RCDATA
        outcome.returned = true;
        enumeration.guard.RethrowIfCaught();
    } catch (const std::runtime_error& error) {
        outcome.caught = error.what();
    }
    outcome.calls = enumeration.calls;
    EXPECT_FALSE(enumeration.guard.Caught()) << "an exception is handed on once";
    return outcome;
}

TEST(CallbackGuard, AnExceptionGoesOnFromTheCallerOnceTheWindowsCallHasReturned) {
    const Outcome failed = Enumerate(true);
    EXPECT_TRUE(failed.returned) << "the exception left through EnumResourceNamesW's frames";
    EXPECT_EQ(failed.caught, "from the callback");
    EXPECT_EQ(failed.calls, 1) << "the callback's failure value stops the enumeration";

    const Outcome passed = Enumerate(false);
    EXPECT_TRUE(passed.returned);
    EXPECT_EQ(passed.caught, "");
    EXPECT_EQ(passed.calls, 2);
}

}  // namespace
