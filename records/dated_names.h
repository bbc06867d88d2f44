// Names that carry the local date and time of a cleaning, for its log file
// and its set-aside folder. Every field has a fixed width, so the names sort
// in time order as plain text; a second name in the same second gets a
// two-digit sequence number, which also sorts after the first.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace records {

struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Earlier and later, field by field from the year down.
    auto operator<=>(const LocalTime&) const = default;
};

// Sequence numbers run from 1 (no number in the name) to 99.
inline constexpr int kLastSequence = 99;

// prefix + "_YYYY-MM-DD_hh-mm-ss" + suffix for sequence 1; for sequences 2
// to 99, "_NN" comes before the suffix.
std::wstring DatedName(std::wstring_view prefix, const LocalTime& when, int sequence,
                       std::wstring_view suffix);

// What a dated name says.
struct DatedNameParts {
    LocalTime when;
    int sequence = 1;
};

// The time and sequence of a name of exactly DatedName's form (same case, a
// sequence of 02 to 99) whose date and time a clock could show (from 1601,
// 29 February in leap years only); nothing for any other name.
std::optional<DatedNameParts> ParseDatedName(std::wstring_view name, std::wstring_view prefix,
                                             std::wstring_view suffix);

// "YYYY-MM-DD hh:mm:ss", for texts that people read.
std::wstring TimeText(const LocalTime& when);
// The time a text in that form gives, when it is one a clock can show (as
// for ParseDatedName); nothing otherwise.
std::optional<LocalTime> ParseTimeText(std::wstring_view text);

}  // namespace records
