// Account register images ("ORVW.AVS") for tests, benchmarks and the window
// tests' installations: the header, then records whose only meaningful bytes
// are their two 9-byte number fields. Calls no OS function, so the native
// tests use it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/account_register.h"

namespace testsupport {

// The bytes that carry no number, and what fills a number field behind a
// number shorter than the field.
struct RegisterFill {
    char header = 'H';
    char record = 'r';
    char pad = ' ';
};

inline std::string RegisterHeader(RegisterFill fill = {}) {
    return std::string(static_cast<std::size_t>(host::kRegisterHeaderSize), fill.header);
}

// One record; each number is cut to its field's 9 bytes or padded to them.
inline std::string RegisterRecord(std::string_view first, std::string_view second,
                                  RegisterFill fill = {}) {
    std::string record(static_cast<std::size_t>(host::kRegisterRecordSize), fill.record);
    auto field = [&fill](std::string_view number) {
        std::string text(number.substr(0, host::kNumberFieldSize));
        text.resize(host::kNumberFieldSize, fill.pad);
        return text;
    };
    record.replace(host::kFirstNumberOffset, host::kNumberFieldSize, field(first));
    record.replace(host::kSecondNumberOffset, host::kNumberFieldSize, field(second));
    return record;
}

using RegisterNumbers = std::vector<std::pair<std::string, std::string>>;

// A whole register: the header, then one record per pair of numbers.
inline std::string RegisterImage(const RegisterNumbers& numbers, RegisterFill fill = {}) {
    std::string image = RegisterHeader(fill);
    for (const auto& [first, second] : numbers) {
        image += RegisterRecord(first, second, fill);
    }
    return image;
}

}  // namespace testsupport
