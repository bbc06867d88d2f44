// What an operation that can fail gives back: a Status when it gives nothing
// else, a Result<T> when it gives a value; with a second argument, Result<T,
// Why> and Result<void, Why>, when the layer says why in its own words. A
// failure carries the Win32 error code and can never read as success: a
// failure whose code is 0 (Wine leaves the last error at 0 now and then)
// becomes ERROR_GEN_FAILURE, so a caller that tests the code against 0 still
// sees the failure. OS-free, so the logic above can hold these too; only
// LastFailure needs Windows.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform {

// A Win32 error code; the type of DWORD on Windows.
using ErrorCode = unsigned long;

// ERROR_GEN_FAILURE: what a failure without a code of its own carries.
inline constexpr ErrorCode kErrorGenFailure = 31;
// ERROR_BAD_FORMAT and ERROR_HANDLE_EOF, for the OS-free code that reads
// outside bytes: what it was given is no such thing, or ends too early.
inline constexpr ErrorCode kErrorBadFormat = 11;
inline constexpr ErrorCode kErrorHandleEof = 38;

// The error of a failed operation: never 0.
class Failure {
  public:
    explicit constexpr Failure(ErrorCode code) : code_(code != 0 ? code : kErrorGenFailure) {}
    constexpr ErrorCode Code() const { return code_; }

  private:
    ErrorCode code_;
};

template <typename T, typename Why = Failure>
class Result;

// Success, or the error of a failure.
class [[nodiscard]] Status {
  public:
    Status() = default;  // success
    Status(Failure failure) : error_(failure.Code()) {}
    // What another operation's result says: success, or its failure passed on.
    template <typename T>
    Status(const Result<T, Failure>& result) : error_(result.Error()) {}

    bool Ok() const { return error_ == 0; }
    explicit operator bool() const { return Ok(); }
    // 0 on success.
    ErrorCode Error() const { return error_; }

  private:
    ErrorCode error_ = 0;
};

namespace detail {

// What both kinds of Result hold: a value, or what the failure was.
template <typename T, typename Why>
class ValueOrWhy {
  public:
    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    // The value; asking a failure for it throws std::bad_optional_access.
    T& Value() & { return value_.value(); }
    const T& Value() const& { return value_.value(); }
    // Taken out of a result about to end (by value, so that nothing refers
    // into the ended result).
    T Value() && { return std::move(value_.value()); }
    T* operator->() { return &value_.value(); }
    const T* operator->() const { return &value_.value(); }
    T& operator*() & { return value_.value(); }
    const T& operator*() const& { return value_.value(); }
    // The value, or fallback for a failure.
    T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }

  protected:
    struct Failed {};
    ValueOrWhy(T value) : value_(std::move(value)) {}
    ValueOrWhy(Failed, Why why) : why_(std::move(why)) {}

    std::optional<T> value_;
    Why why_{};
};

}  // namespace detail

// A value, or the error of a failure; with a second argument, or why it
// failed, in the words of the layer that failed (which file, which problem:
// a default-constructible description that carries the Win32 error among
// what it tells).
template <typename T, typename Why>
class [[nodiscard]] Result : public detail::ValueOrWhy<T, Why> {
    using Base = detail::ValueOrWhy<T, Why>;

  public:
    Result(T value) : Base(std::move(value)) {}
    Result(Why why) : Base(typename Base::Failed{}, std::move(why)) {}

    // Why it failed; a Why made by default when there is a value.
    const Why& WhyNot() const { return this->why_; }
};

template <typename T>
class [[nodiscard]] Result<T, Failure> : public detail::ValueOrWhy<T, ErrorCode> {
    using Base = detail::ValueOrWhy<T, ErrorCode>;

  public:
    Result(T value) : Base(std::move(value)) {}
    Result(Failure failure) : Base(typename Base::Failed{}, failure.Code()) {}
    // The failure of another operation, passed on (if (!x) return x;). Made
    // from a success it is still a failure (ERROR_GEN_FAILURE): it has no
    // value to give.
    Result(const Status& failed) : Result(Failure(failed.Error())) {}
    template <typename U>
    requires(!std::is_same_v<U, T>) Result(const Result<U, Failure>& failed)
        : Result(Failure(failed.Error())) {}

    // 0 when there is a value.
    ErrorCode Error() const { return this->why_; }
};

// Success that gives nothing else, or why not, in the words of the layer
// that said no: Status for a layer that tells more than an error code. Made
// by default it is success; made from a Why it is a failure, whatever that
// Why holds, so that an empty description can never read as success. With
// no Why of the layer's own, Status is this (Result<void> names no type).
template <typename Why>
class [[nodiscard]] Result<void, Why> {
  public:
    Result() = default;  // success
    Result(Why why) : why_(std::move(why)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    // Why it failed; a Why made by default on success.
    const Why& WhyNot() const { return why_; }

  private:
    Why why_{};
    bool failed_ = false;
};

#if defined(_WIN32)
// The failure of the call just made: take it on the line after the call,
// before anything else can change the thread's last error.
inline Failure LastFailure() { return Failure(GetLastError()); }

// Success, or the failure of the call just made, for a call that answers
// with a BOOL.
inline Status CallStatus(BOOL succeeded) {
    if (succeeded) {
        return {};
    }
    return LastFailure();
}
#endif

}  // namespace platform
