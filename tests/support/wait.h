// Waiting for what another thread or process brings about: a file that a Unix
// program creates, a window that a program opens or closes.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Polls until the condition holds or timeoutMs milliseconds have passed;
// returns the condition's last value.
inline bool WaitUntil(const std::function<bool()>& condition, unsigned long timeoutMs = 15000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace testsupport
