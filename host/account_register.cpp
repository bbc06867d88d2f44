#include "host/account_register.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace host {

void StripChar(char* text, char c) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in != c) {
            *out++ = *in;
        }
    }
    *out = '\0';
}

void PadField(char* slot, const char* text, char fill, int width) {
    if (width < 0) {
        width = 0;
    }
    std::memset(slot, fill, static_cast<std::size_t>(width));
    slot[width] = '\0';
    std::size_t length = std::strlen(text);
    // A number field holds up to 9 characters and a slot 8. Keeping the last
    // eight (rather than writing in front of the slot, or keeping the first
    // eight) keeps the rule that the text is right-aligned: the account digits
    // that file names carry are a number's trailing digits, and characters 2
    // to 8 of a slot then hold the same trailing digits for every number.
    if (length > static_cast<std::size_t>(width)) {
        text += length - static_cast<std::size_t>(width);
        length = static_cast<std::size_t>(width);
    }
    std::memcpy(slot + (width - static_cast<int>(length)), text, length);
}

void NormaliseAccountNumber(const unsigned char* field, char* slot) {
    char text[kNumberFieldSize + 1] = {};
    std::memcpy(text, field, kNumberFieldSize);  // a NUL inside ends the text early
    StripChar(text, ' ');
    StripChar(text, '-');
    PadField(slot, text, '0', kAccountNumberWidth);
}

AccountEntry DecodeRecord(const unsigned char* record) {
    AccountEntry entry;
    NormaliseAccountNumber(record + kFirstNumberOffset, entry.first);
    NormaliseAccountNumber(record + kSecondNumberOffset, entry.second);
    return entry;
}

std::int64_t RegisterRecordCount(std::int64_t fileSize) {
    if (fileSize < kRegisterHeaderSize) {
        return -1;
    }
    std::int64_t records = (fileSize - kRegisterHeaderSize) / kRegisterRecordSize;
    if (records > std::numeric_limits<std::int32_t>::max()) {
        return -1;
    }
    return records;
}

platform::Result<std::vector<AccountEntry>> ReadRecords(std::int64_t records,
                                                        const RegisterReader& read) {
    std::vector<AccountEntry> entries;
    entries.reserve(static_cast<std::size_t>(records));
    // Whole records in large reads: a few system calls for any register.
    constexpr std::int64_t kRecordsPerRead = 4096;
    std::vector<unsigned char> chunk(
        static_cast<std::size_t>(std::min(records, kRecordsPerRead) * kRegisterRecordSize));
    for (std::int64_t done = 0; done < records;) {
        const std::int64_t count = std::min(records - done, kRecordsPerRead);
        const auto wanted = static_cast<unsigned long>(count * kRegisterRecordSize);
        const platform::Result<unsigned long> got = read(chunk.data(), wanted);
        if (!got) {
            return got;
        }
        if (*got != wanted) {
            return platform::Failure(platform::kErrorHandleEof);
        }
        for (std::int64_t i = 0; i < count; ++i) {
            entries.push_back(DecodeRecord(chunk.data() + i * kRegisterRecordSize));
        }
        done += count;
    }
    return entries;
}

platform::Result<std::vector<AccountEntry>> DecodeRegisterImage(const unsigned char* data,
                                                                std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())) {
        return platform::Failure(platform::kErrorBadFormat);
    }
    const std::int64_t records = RegisterRecordCount(static_cast<std::int64_t>(size));
    if (records < 0) {
        return platform::Failure(platform::kErrorBadFormat);
    }
    std::size_t offset = static_cast<std::size_t>(kRegisterHeaderSize);
    auto fromMemory = [&](unsigned char* buffer,
                          unsigned long bytes) -> platform::Result<unsigned long> {
        const std::size_t given = std::min<std::size_t>(bytes, size - offset);
        std::memcpy(buffer, data + offset, given);
        offset += given;
        return static_cast<unsigned long>(given);
    };
    // The size gave the count, so every record is there.
    return ReadRecords(records, fromMemory);
}

}  // namespace host
