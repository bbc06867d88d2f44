#include "records/log_header.h"

#include <array>
#include <utility>

#include "platform/utf8_text.h"
#include "texts/log_texts.h"

namespace records {

namespace {

constexpr std::array<std::pair<LogKind, const wchar_t*>, 3> kKinds{{
    {LogKind::Cleaning, texts::kKindCleaning},
    {LogKind::Move, texts::kKindMove},
    {LogKind::Restore, texts::kKindRestore},
}};

constexpr std::array<const wchar_t*, 2> kPrograms{L"ORVCleanP", L"ORVCleanC"};

// A header of ours has seven lines; a file whose first lines never end is
// read no further than this.
constexpr std::size_t kMostHeaderLines = 16;
// Longer than any folder path Windows takes (32,767 characters).
constexpr std::size_t kLongestValue = 33000;

bool IsShownAsIs(wchar_t c) {
    // Line breaks fall in the first range, so a value always stays on one line.
    const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
    // Marks that turn the direction of the text after them would let a
    // line show something other than what it holds.
    const bool direction = (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) ||
                           c == 0x200e || c == 0x200f || c == 0x061c;
    return c == L'\t' || (!control && !direction);
}

// The program and its version from "ORVCleanC 1.0.0.0"; false for any other program.
bool ReadProgram(std::wstring_view value, LogHeader& header) {
    for (const wchar_t* program : kPrograms) {
        const std::wstring_view name(program);
        // The space after the name is required, so "ORVCleanC2 1.0" is not taken for ORVCleanC.
        // The length test keeps that index in range.
        if (value.size() > name.size() && value.substr(0, name.size()) == name &&
            value[name.size()] == L' ') {
            header.program = program;
            header.version = std::wstring(value.substr(name.size() + 1));
            return true;
        }
    }
    return false;
}

void ReadField(std::wstring_view key, std::wstring_view value, LogHeader& header) {
    if (key == texts::kHeaderTime) {
        if (!header.when) header.when = ParseTimeText(value);
    } else if (key == texts::kHeaderProgram) {
        if (header.program.empty()) ReadProgram(value, header);
    } else if (key == texts::kHeaderKind || key == texts::kOlderHeaderKind) {
        for (const auto& [kind, text] : kKinds) {
            if (!header.kind && value == text) header.kind = kind;
        }
    } else {
        std::wstring* field = key == texts::kHeaderDataFolder     ? &header.dataFolder
                              : key == texts::kHeaderMovedTo      ? &header.movedTo
                              : key == texts::kHeaderRestoredFrom ? &header.restoredFrom
                              : key == texts::kHeaderOutcome || key == texts::kOlderHeaderOutcome
                                  ? &header.outcome
                                  : nullptr;
        if (field != nullptr && field->empty()) {
            *field = ShownText(std::wstring(value.substr(0, kLongestValue)));
        }
    }
}

}  // namespace

const wchar_t* LogKindText(LogKind kind) {
    for (const auto& [each, text] : kKinds) {
        if (each == kind) return text;
    }
    return L"";
}

std::vector<std::wstring> LogHeaderLines(const LogHeader& header) {
    std::vector<std::wstring> lines;
    auto add = [&](const wchar_t* key, const std::wstring& value) {
        if (!value.empty()) lines.push_back(std::wstring(key) + L": " + value);
    };
    add(texts::kHeaderTime, header.when ? TimeText(*header.when) : L"");
    add(texts::kHeaderProgram,
        header.program.empty() ? L"" : header.program + L" " + header.version);
    add(texts::kHeaderKind, header.kind ? LogKindText(*header.kind) : L"");
    add(texts::kHeaderDataFolder, header.dataFolder);
    add(texts::kHeaderMovedTo, header.movedTo);
    add(texts::kHeaderRestoredFrom, header.restoredFrom);
    add(texts::kHeaderOutcome, header.outcome);
    return lines;
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    return bytes.starts_with(kByteOrderMark) ? bytes.substr(kByteOrderMark.size()) : bytes;
}

std::string_view NextLine(std::string_view& bytes) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

LogHeader ReadLogHeader(std::string_view bytes) {
    bytes = WithoutByteOrderMark(bytes);
    LogHeader header;
    for (std::size_t read = 0; read < kMostHeaderLines && !bytes.empty(); ++read) {
        const std::string_view line = NextLine(bytes);
        if (line.empty()) {
            break;
        }
        const std::optional<std::wstring> text = platform::WideFromUtf8(line);
        if (!text) {
            continue;  // not written by us; the fields it may hold stay unknown
        }
        const std::size_t colon = text->find(L": ");
        if (colon != std::wstring::npos) {
            ReadField(std::wstring_view(*text).substr(0, colon),
                      std::wstring_view(*text).substr(colon + 2), header);
        } else if (header.program.empty()) {
            // The logs of the first version named the program on a line of its own.
            ReadProgram(*text, header);
        }
    }
    header.version = ShownText(header.version.substr(0, 100));
    return header;
}

std::wstring StoppedRunOutcome(std::string_view log) {
    auto lead = [](const auto& pattern) {
        const std::wstring_view text = pattern.Text();
        return text.substr(0, text.find(L"{1}"));
    };
    const std::wstring_view begunCleaning = lead(texts::kLogCleaningBegun);
    const std::wstring_view begunMove = lead(texts::kLogMoveBegun);
    const std::wstring_view soFar = lead(texts::kLogSoFar);
    bool begun = false;
    std::wstring last;
    while (!log.empty()) {
        const std::optional<std::wstring> text = platform::WideFromUtf8(NextLine(log));
        if (!text) {
            continue;
        }
        begun = begun || text->starts_with(begunCleaning) || text->starts_with(begunMove);
        if (text->starts_with(soFar)) {
            last = text->substr(soFar.size());
        }
    }
    if (!begun) {
        return {};
    }
    return last.empty() ? std::wstring(texts::kLogStoppedEarly)
                        : texts::Fill(texts::kLogStopped, ShownText(last.substr(0, kLongestValue)));
}

std::wstring ShownLogLine(std::string_view bytes) {
    if (const std::optional<std::wstring> text = platform::WideFromUtf8(bytes)) {
        return ShownText(*text);
    }
    std::wstring text;
    for (const char c : bytes) {
        // Without the cast, a byte above 0x7f could be negative where char is signed, and would
        // pass the test for ASCII.
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x80 ? static_cast<wchar_t>(byte) : L'?';
    }
    // ASCII control characters survived the loop above and are replaced here.
    return ShownText(std::move(text));
}

std::wstring WithoutControls(std::wstring text) {
    for (wchar_t& c : text) {
        if (c < 0x20) c = L'?';
    }
    return text;
}

// Replaces one character by one, so the length stays the same.
std::wstring ShownText(std::wstring text) {
    for (wchar_t& c : text) {
        if (!IsShownAsIs(c)) c = L'?';
    }
    return text;
}

}  // namespace records
