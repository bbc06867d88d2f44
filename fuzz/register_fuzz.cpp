// libFuzzer target: any bytes of any size as a register file, decoded by the
// same record count, read loop and record decoding as the load from disk
// (DecodeRegisterImage only hands them the bytes from memory). Under ASan a
// read past the input is a finding; every decoded slot must be 8 characters
// and a NUL.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/account_register.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto entries = host::DecodeRegisterImage(data, size);
    if (size < static_cast<std::size_t>(host::kRegisterHeaderSize)) {
        if (entries) std::abort();
        return 0;
    }
    if (!entries) std::abort();
    const std::size_t expected =
        (size - host::kRegisterHeaderSize) / static_cast<std::size_t>(host::kRegisterRecordSize);
    if (entries->size() != expected) std::abort();
    for (const host::AccountEntry& entry : *entries) {
        for (const char* slot : {entry.first, entry.second}) {
            if (slot[host::kAccountNumberWidth] != '\0') std::abort();
            for (int i = 0; i < host::kAccountNumberWidth; ++i) {
                if (slot[i] == '\0' || slot[i] == ' ' || slot[i] == '-') std::abort();
            }
        }
    }
    return 0;
}
