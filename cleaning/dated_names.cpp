/*
 * Builds names that carry a local date and time, and recognises such names again. DatedName writes
 * the prefix, a stamp, an optional sequence number and the suffix; IsDatedName takes the same
 * layout apart from both ends, so a change to one must be matched in the other. Fixed digit widths
 * let it find the parts by position alone.
 */
#include "cleaning/dated_names.h"

namespace cleaning {

namespace {

// Fills a row of zeros from the right, so 7 in width 2 gives "07"; digits beyond width are
// dropped.
void AppendDigits(std::wstring& out, int value, int width) {
    std::wstring digits(static_cast<size_t>(width), L'0');
    for (int i = width - 1; i >= 0 && value > 0; --i) {
        digits[static_cast<size_t>(i)] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    }
    out += digits;
}

// True for empty text, so callers settle the length first.
bool AllDigits(std::wstring_view text) {
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return false;
        }
    }
    return true;
}

// The stamp "YYYY-MM-DD_hh-mm-ss": its separators in their places, digits elsewhere.
bool IsStamp(std::wstring_view stamp) {
    constexpr std::wstring_view kShape = L"0000-00-00_00-00-00";
    if (stamp.size() != kShape.size()) {
        return false;
    }
    for (size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == L'0' ? !AllDigits(stamp.substr(i, 1)) : stamp[i] != kShape[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::wstring DatedName(std::wstring_view prefix, const LocalTime& when, int sequence,
                       std::wstring_view suffix) {
    std::wstring name(prefix);
    name += L'_';
    AppendDigits(name, when.year, 4);
    name += L'-';
    AppendDigits(name, when.month, 2);
    name += L'-';
    AppendDigits(name, when.day, 2);
    name += L'_';
    AppendDigits(name, when.hour, 2);
    name += L'-';
    AppendDigits(name, when.minute, 2);
    name += L'-';
    AppendDigits(name, when.second, 2);
    // The first name of a second carries no number; sequence 2 adds "_02".
    if (sequence > 1) {
        name += L'_';
        AppendDigits(name, sequence, 2);
    }
    name += suffix;
    return name;
}

bool IsDatedName(std::wstring_view name, std::wstring_view prefix, std::wstring_view suffix) {
    // The length test comes first: it keeps the later indexing in range and stops prefix and
    // suffix from overlapping.
    if (name.size() < prefix.size() + 1 + suffix.size() ||
        name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix || name[prefix.size()] != L'_') {
        return false;
    }
    std::wstring_view middle =
        name.substr(prefix.size() + 1, name.size() - prefix.size() - 1 - suffix.size());
    constexpr size_t kStamp = 19;
    if (middle.size() == kStamp + 3) {
        const std::wstring_view sequence = middle.substr(kStamp + 1);
        // DatedName numbers from 02 upwards, so 00 and 01 are not its work.
        if (middle[kStamp] != L'_' || !AllDigits(sequence) || sequence == L"00" ||
            sequence == L"01") {
            return false;
        }
        middle = middle.substr(0, kStamp);
    }
    // Any other length fails here; month 99 would pass, as only the shape counts.
    return IsStamp(middle);
}

// The colons make this text unfit for a Windows file name.
std::wstring TimeText(const LocalTime& when) {
    std::wstring text;
    AppendDigits(text, when.year, 4);
    text += L'-';
    AppendDigits(text, when.month, 2);
    text += L'-';
    AppendDigits(text, when.day, 2);
    text += L' ';
    AppendDigits(text, when.hour, 2);
    text += L':';
    AppendDigits(text, when.minute, 2);
    text += L':';
    AppendDigits(text, when.second, 2);
    return text;
}

}  // namespace cleaning
