#include "records/dated_names.h"

namespace records {

namespace {

// Fills a field of zeros from its last digit backwards, so 7 in width 2 gives "07". Digits beyond
// the width are dropped (123 would give "23") and a negative value gives zeros, so callers must
// pass values that fit.
void AppendDigits(std::wstring& out, int value, int width) {
    std::wstring digits(static_cast<size_t>(width), L'0');
    for (int i = width - 1; i >= 0 && value > 0; --i) {
        digits[static_cast<size_t>(i)] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    }
    out += digits;
}

// The number the digits at text[at, at + width) spell; -1 when one is not a digit.
int Number(std::wstring_view text, std::size_t at, std::size_t width) {
    int value = 0;
    // No bounds check here: callers test the length of the text first.
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return -1;
        }
        value = value * 10 + (text[i] - L'0');
    }
    return value;
}

// "YYYY-MM-DD", between, then hh, mm and ss apart by timeSeparator.
std::wstring Stamp(const LocalTime& when, wchar_t between, wchar_t timeSeparator) {
    const int fields[] = {when.year, when.month, when.day, when.hour, when.minute, when.second};
    const wchar_t before[] = {0, L'-', L'-', between, timeSeparator, timeSeparator};
    std::wstring text;
    for (int i = 0; i < 6; ++i) {
        if (before[i] != 0) {
            text += before[i];
        }
        AppendDigits(text, fields[i], i == 0 ? 4 : 2);
    }
    return text;
}

// The month must be 1 to 12, since it indexes the table. 2000 is a leap year, 1900 is not.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The stamp "YYYY-MM-DD_hh-mm-ss": its separators in their places, digits
// elsewhere, and a date and time that a clock can show. The first year is
// the first a Windows clock can show.
std::optional<LocalTime> ParseStamp(std::wstring_view stamp) {
    constexpr std::wstring_view kShape = L"0000-00-00_00-00-00";
    if (stamp.size() != kShape.size()) {
        return std::nullopt;
    }
    // Checks the separators alone; a "0" in the shape marks a digit's place, which Number tests
    // below.
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] != L'0' && stamp[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    const LocalTime when{Number(stamp, 0, 4),  Number(stamp, 5, 2),  Number(stamp, 8, 2),
                         Number(stamp, 11, 2), Number(stamp, 14, 2), Number(stamp, 17, 2)};
    // A field with a non-digit came back as -1 and fails its lower bound. The month is tested
    // before DaysInMonth uses it as an index.
    const bool valid = when.year >= 1601 && when.month >= 1 && when.month <= 12 && when.day >= 1 &&
                       when.day <= DaysInMonth(when.year, when.month) && when.hour >= 0 &&
                       when.hour <= 23 && when.minute >= 0 && when.minute <= 59 &&
                       when.second >= 0 && when.second <= 59;
    return valid ? std::optional<LocalTime>(when) : std::nullopt;
}

}  // namespace

std::wstring DatedName(std::wstring_view prefix, const LocalTime& when, int sequence,
                       std::wstring_view suffix) {
    std::wstring name(prefix);
    name += L'_';
    name += Stamp(when, L'_', L'-');
    if (sequence > 1) {
        name += L'_';
        AppendDigits(name, sequence, 2);
    }
    name += suffix;
    return name;
}

std::optional<DatedNameParts> ParseDatedName(std::wstring_view name, std::wstring_view prefix,
                                             std::wstring_view suffix) {
    // The length test comes first: it keeps the index and the cuts below in range, and stops
    // prefix and suffix from sharing characters in a short name.
    if (name.size() < prefix.size() + 1 + suffix.size() ||
        name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix || name[prefix.size()] != L'_') {
        return std::nullopt;
    }
    std::wstring_view middle =
        name.substr(prefix.size() + 1, name.size() - prefix.size() - 1 - suffix.size());
    constexpr std::size_t kStamp = 19;
    int sequence = 1;
    // Three more characters than a stamp can only be "_NN". Any other length goes on unchanged,
    // and ParseStamp turns it down unless it is exactly 19.
    if (middle.size() == kStamp + 3) {
        sequence = Number(middle, kStamp + 1, 2);
        if (middle[kStamp] != L'_' || sequence < 2) {
            return std::nullopt;  // not a number, or 00 and 01, which are never written
        }
        middle = middle.substr(0, kStamp);
    }
    const std::optional<LocalTime> when = ParseStamp(middle);
    if (!when) {
        return std::nullopt;
    }
    return DatedNameParts{*when, sequence};
}

std::wstring TimeText(const LocalTime& when) { return Stamp(when, L' ', L':'); }

std::optional<LocalTime> ParseTimeText(std::wstring_view text) {
    // The same fields as a stamp, with a space and colons where a stamp has
    // an underscore and dashes.
    constexpr std::wstring_view kShape = L"0000-00-00 00:00:00";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
    std::wstring stamp(text);
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        // Turns "2024-02-29 08:05:00" into "2024-02-29_08-05-00". Digit places are left as they
        // are for ParseStamp to judge.
        if (kShape[i] != L'0') {
            if (stamp[i] != kShape[i]) {
                return std::nullopt;
            }
            stamp[i] = kShape[i] == L' ' ? L'_' : L'-';
        }
    }
    return ParseStamp(stamp);
}

}  // namespace records
