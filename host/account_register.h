// The host's account register "ORVW.AVS": a 114-byte header, then 50-byte
// records, each carrying two 9-byte account numbers at record offsets 30 and
// 39. Decoding calls no OS function, so it also builds natively and is fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/result.h"

namespace host {

inline constexpr std::int64_t kRegisterHeaderSize = 114;
inline constexpr std::int64_t kRegisterRecordSize = 50;
inline constexpr std::size_t kNumberFieldSize = 9;
// Where a record's two number fields stand, from the record's start.
inline constexpr std::size_t kFirstNumberOffset = 30;
inline constexpr std::size_t kSecondNumberOffset = kFirstNumberOffset + kNumberFieldSize;
inline constexpr int kAccountNumberWidth = 8;

// One record's account numbers, each 8 characters zero-filled on the left and
// closed by a NUL byte.
struct AccountEntry {
    char first[kAccountNumberWidth + 1];
    char second[kAccountNumberWidth + 1];
};

// Removes every occurrence of c from the NUL-terminated text, in place.
void StripChar(char* text, char c);

// Writes width fill characters and a NUL into slot (width + 1 bytes), then
// copies text right-aligned so that its last character lands on the last of
// the width places. A text longer than width keeps its last width characters.
void PadField(char* slot, const char* text, char fill, int width);

// A 9-byte number field (ending early at a NUL) to its 8-character slot:
// spaces and "-" removed, then right-aligned and zero-filled.
void NormaliseAccountNumber(const unsigned char* field, char* slot);

// Both numbers of one 50-byte record.
AccountEntry DecodeRecord(const unsigned char* record);

// The number of records in a register of the given size, or -1 when that
// size cannot be a register: unknown (-1), shorter than the header, or with
// more records than a signed 32-bit count holds. Trailing bytes that make no
// whole record are ignored.
std::int64_t RegisterRecordCount(std::int64_t fileSize);

// Fills buffer with up to bytes bytes of the register, in order, and says how
// many it gave (fewer at its end).
using RegisterReader =
    std::function<platform::Result<unsigned long>(unsigned char* buffer, unsigned long bytes)>;

// Reads the given number of records that follow the header through read, in
// whole records and a few large pieces, and gives their entries in record
// order. Fails with read's failure, or with kErrorHandleEof when a read gives
// fewer bytes than asked: the register is then shorter than its size said.
// The load from disk and DecodeRegisterImage both decode through here.
platform::Result<std::vector<AccountEntry>> ReadRecords(std::int64_t records,
                                                        const RegisterReader& read);

// Decodes a whole register held in memory; fails with kErrorBadFormat when
// it is no register.
platform::Result<std::vector<AccountEntry>> DecodeRegisterImage(const unsigned char* data,
                                                                std::size_t size);

}  // namespace host
