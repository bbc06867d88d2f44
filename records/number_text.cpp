// The number and size texts of report_text.h. Pure: no OS call.
#include "records/number_text.h"

#include <iterator>

#include "texts/shared_texts.h"

namespace records {

namespace {

constexpr wchar_t kGroupSeparator = L'\u00a0';  // no-break space

// The number's digits, grouped in threes from the right.
std::wstring Grouped(std::uint64_t number) {
    const std::wstring digits = std::to_wstring(number);
    std::wstring grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += kGroupSeparator;
        grouped += digits[i];
    }
    return grouped;
}

// The size of a number without its sign; the smallest int64 has no positive twin.
std::uint64_t Magnitude(std::int64_t number) {
    return number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
}

}  // namespace

std::wstring NumberText(std::int64_t number) {
    return (number < 0 ? L"-" : L"") + Grouped(Magnitude(number));
}

std::wstring CountText(std::int64_t count, const wchar_t* one, const wchar_t* many) {
    return NumberText(count) + L" " + (count == 1 ? one : many);
}

std::wstring FilesAndFoldersText(std::int64_t files, std::int64_t folders) {
    std::wstring text = files > 0 ? CountText(files, texts::kFileOne, texts::kFileMany) : L"";
    if (folders > 0) {
        text += (text.empty() ? L"" : texts::kAnd) +
                CountText(folders, texts::kFolderOne, texts::kFolderMany);
    }
    return text.empty() ? texts::kNothing : text;
}

std::wstring SizeText(std::int64_t bytes) {
    static constexpr const wchar_t* kUnits[] = {L"kB", L"MB", L"GB", L"TB"};
    const std::wstring sign = bytes < 0 ? L"-" : L"";
    const std::uint64_t magnitude = Magnitude(bytes);
    if (magnitude < 1000) {
        return sign + std::to_wstring(magnitude) + texts::kBytes;
    }
    // The largest unit the size reaches; rounding may still carry it to the next.
    size_t unit = 0;
    std::uint64_t scale = 1000;
    while (unit + 1 < std::size(kUnits) && magnitude / scale >= 1000) {
        scale *= 1000;
        ++unit;
    }
    // Whole numbers only, so that no size is rounded the wrong way by a binary
    // fraction. rest < scale <= 10^12, so rest * 10 cannot overflow.
    for (;;) {
        const std::uint64_t whole = magnitude / scale;
        const std::uint64_t rest = magnitude % scale;
        const std::uint64_t tenths = whole * 10 + (rest * 10 + scale / 2) / scale;
        if (tenths < 100) {
            return sign + std::to_wstring(tenths / 10) + L"," + std::to_wstring(tenths % 10) +
                   L" " + kUnits[unit];
        }
        const std::uint64_t rounded = whole + (rest >= scale / 2 ? 1 : 0);
        if (rounded < 1000 || unit + 1 == std::size(kUnits)) {
            return sign + Grouped(rounded) + L" " + kUnits[unit];
        }
        scale *= 1000;
        ++unit;
    }
}

}  // namespace records
