// The result types: a failure never reads as success, and a result holds
// either its value or its error, never both.
#include "platform/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(Result, AFailureWithoutACodeIsStillAFailure) {
    const Status status = Failure(0);
    EXPECT_FALSE(status.Ok());
    EXPECT_FALSE(static_cast<bool>(status));
    EXPECT_EQ(status.Error(), kErrorGenFailure);

    const Result<int> result = Failure(0);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Error(), kErrorGenFailure);
    EXPECT_THROW(static_cast<void>(result.Value()), std::bad_optional_access);

#if defined(_WIN32)
    SetLastError(0);
    const Status last = LastFailure();
    EXPECT_FALSE(last.Ok());
    EXPECT_EQ(last.Error(), static_cast<ErrorCode>(ERROR_GEN_FAILURE));
#endif
}

TEST(Result, HoldsItsValueOrItsError) {
    Result<std::unique_ptr<int>> value = std::make_unique<int>(7);
    ASSERT_TRUE(value);
    EXPECT_EQ(value.Error(), 0u);
    std::unique_ptr<int> taken = std::move(value).Value();
    EXPECT_EQ(*taken, 7);

    const Result<std::unique_ptr<int>> failed = Failure(5);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Error(), 5u);

    EXPECT_TRUE(Status().Ok());
    EXPECT_EQ(Status(Failure(32)).Error(), 32u);
}

// A failure passed on to a caller of another type keeps its code; what has
// no value to give is a failure even when made from a success.
TEST(Result, AFailurePassedOnKeepsItsCodeAndNeverTurnsIntoSuccess) {
    struct Case {
        const char* what;
        Status from;
        ErrorCode error;  // of the result made from it
    } const cases[] = {
        {"a failure", Failure(32), 32},
        {"a success", Status(), kErrorGenFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<std::wstring> fromStatus = c.from;
        EXPECT_FALSE(fromStatus);
        EXPECT_EQ(fromStatus.Error(), c.error);

        const Result<int> first =
            c.from.Ok() ? Result<int>(7) : Result<int>(Failure(c.from.Error()));
        const Result<std::wstring> passedOn = first;
        EXPECT_FALSE(passedOn);
        EXPECT_EQ(passedOn.Error(), c.error);

        // A Status tells what the result told, success included.
        const Status status = first;
        EXPECT_EQ(status.Error(), c.from.Error());
    }
}

// A layer's own description of why not: an empty one is still a refusal.
struct Refusal {
    std::wstring text;
};

TEST(Result, AFailureWithAnEmptyWhyIsStillAFailure) {
    const Result<void, Refusal> passed;
    EXPECT_TRUE(passed.Ok());
    EXPECT_TRUE(passed.WhyNot().text.empty());

    const Result<void, Refusal> refused = Refusal{};
    EXPECT_FALSE(refused.Ok());
    EXPECT_FALSE(static_cast<bool>(refused));

    const Result<void, Refusal> said = Refusal{L"En rensning p\u00e5g\u00e5r redan."};
    EXPECT_FALSE(said);
    EXPECT_EQ(said.WhyNot().text, L"En rensning p\u00e5g\u00e5r redan.");
}

}  // namespace
}  // namespace platform
