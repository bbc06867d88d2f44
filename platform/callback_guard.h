// Hands a C++ exception thrown inside a Windows callback (a window or dialog
// procedure, an enumeration or resource callback) back to the C++ code that
// made the Windows call, instead of letting it unwind through Windows' own
// frames. Those frames carry no unwind information for the 32-bit compiler's
// exceptions: an exception that meets one ends the process there, although
// the 64-bit build (whose exceptions unwind through any frame) passes.
//
//   CallbackGuard guard;                      // reachable from the callback
//   ... in the callback: return guard.Run(FALSE, [&] { ...; return TRUE; });
//   EnumSomething(..., &Callback, ...);       // returns normally
//   guard.RethrowIfCaught();                  // the exception goes on from here
#pragma once

#include <exception>
#include <utility>

namespace platform {

class CallbackGuard {
  public:
    // Runs body and returns its result; if it throws, keeps the exception and
    // returns onException (for an enumeration: the value that stops it).
    template <typename Result, typename Body>
    Result Run(Result onException, Body&& body) noexcept {
        try {
            return std::forward<Body>(body)();
        } catch (...) {
            if (!caught_) {
                caught_ = std::current_exception();
            }
            return onException;
        }
    }

    bool Caught() const { return static_cast<bool>(caught_); }

    // Throws the kept exception, once; does nothing when there is none.
    void RethrowIfCaught() {
        if (caught_) {
            std::rethrow_exception(std::exchange(caught_, nullptr));
        }
    }

  private:
    std::exception_ptr caught_;
};

}  // namespace platform
