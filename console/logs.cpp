#include "console/logs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/run.h"
#include "console/streams.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "records/log_header.h"
#include "records/report_text.h"
#include "records/run_log.h"
#include "texts/log_texts.h"

namespace console {

namespace {

// The folder of the logs, or a message on the error stream and nothing.
std::wstring LogFolderOrSayWhyNot() {
    const std::wstring folder = records::RunLogFolder();
    if (folder.empty()) {
        Err(texts::kNoLogFolderHere);
    }
    return folder;
}

// The logs, or a message on the error stream when the folder could not be read.
std::optional<std::vector<records::RunLogFile>> ListOrSayWhyNot() {
    platform::Result<std::vector<records::RunLogFile>> listed = records::ListRunLogs();
    if (!listed) {
        Err(texts::Fill(texts::kLogFolderUnreadable, records::RunLogFolder(),
                        records::ErrorDetail(listed.Error())));
        return std::nullopt;
    }
    return std::move(listed).Value();
}

// One log of the list, from its own header: what could not be read from it
// is said to be unknown, never guessed; its time, when the header does not
// give one, is the one its name gives.
std::wstring LogEntry(size_t number, const records::RunLogFile& log) {
    const platform::Result<std::string> start = records::ReadLogStart(log);
    const platform::ErrorCode error = start.Error();
    const records::LogHeader header = records::ReadLogHeader(start.ValueOr({}));
    std::wstring text =
        std::to_wstring(number) + L". " + records::TimeText(header.when.value_or(log.when)) +
        L"  " + (header.program.empty() ? texts::kUnknownProgram : header.program) + L"  " +
        (header.kind ? records::LogKindText(*header.kind) : texts::kUnknownKind) + L"\n";
    const std::wstring indent = L"   ";
    if (error != 0) {
        text += indent + texts::Fill(texts::kLogUnreadable, records::ErrorDetail(error));
    } else {
        text += indent + texts::kHeaderDataFolder + L": " +
                (header.dataFolder.empty() ? texts::kUnknownFolder : header.dataFolder) + L"\n";
        if (!header.movedTo.empty()) {
            text += indent + texts::kHeaderMovedTo + L": " + header.movedTo + L"\n";
        }
        if (!header.restoredFrom.empty()) {
            text += indent + texts::kHeaderRestoredFrom + L": " + header.restoredFrom + L"\n";
        }
        // A run stopped dead wrote no outcome; its log says how far it came.
        std::wstring outcome = header.outcome;
        if (outcome.empty()) {
            outcome = records::StoppedRunOutcome(records::ReadLog(log).ValueOr({}));
        }
        text += indent + texts::kHeaderOutcome + L": " +
                (outcome.empty() ? texts::kUnknownOutcome : outcome) + L"\n";
    }
    return text + indent + log.name + L" (" + records::SizeText(log.bytes) + L")\n";
}

// "12" as a number from 1 on; 0 for anything else.
size_t ListNumber(std::wstring_view text) {
    // Four digits at most keep the number within 9999, so the sum below can't overflow. "0" and
    // "012" give 0 and are left to be tried as names.
    if (text.empty() || text.size() > 4 || text.front() == L'0') {
        return 0;
    }
    size_t number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return 0;
        // "12" goes 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
        number = number * 10 + static_cast<size_t>(c - L'0');
    }
    return number;
}

}  // namespace

void SayWhereTheLogIs(const records::RunLogWrite& written, bool json, const wchar_t* of) {
    const std::wstring text =
        written ? texts::Fill(texts::kLogOfRunIs, of, *written)
        : written.WhyNot().inDataFolder
            ? texts::Fill(texts::kLogOfRunNotWritten, of, records::LogInDataFolderText())
            : texts::Fill(texts::kLogOfRunUnwritable, of,
                          records::ErrorDetail(written.WhyNot().error));
    (json ? Err : Out)((json ? L"" : L"\n") + text);
}

int ListLogs() {
    const std::wstring folder = LogFolderOrSayWhyNot();
    if (folder.empty()) {
        return kStatusNotFound;
    }
    Out(texts::Fill(texts::kLogsAreIn, folder));
    const std::optional<std::vector<records::RunLogFile>> listed = ListOrSayWhyNot();
    if (!listed) {
        return kStatusNotFound;
    }
    const std::vector<records::RunLogFile>& logs = *listed;
    if (logs.empty()) {
        Out(texts::kNoLogsYet);
        return kStatusDone;
    }
    for (size_t i = 0; i < logs.size(); ++i) {
        Out(L"\n" + LogEntry(i + 1, logs[i]));
    }
    Out(texts::kShowALog);
    return kStatusDone;
}

int ShowLog(const std::wstring& nameOrNumber) {
    const std::wstring folder = LogFolderOrSayWhyNot();
    if (folder.empty()) {
        return kStatusNotFound;
    }
    if (!platform::IsPlainName(nameOrNumber)) {
        Err(texts::Fill(texts::kLogsTakesNoPath, folder, nameOrNumber));
        return kStatusWrongCommandLine;
    }
    const std::optional<std::vector<records::RunLogFile>> listed = ListOrSayWhyNot();
    if (!listed) {
        return kStatusNotFound;
    }
    const std::vector<records::RunLogFile>& logs = *listed;
    // Only a log of the list: a name is matched as Windows would open it.
    const records::RunLogFile* chosen = nullptr;
    const size_t number = ListNumber(nameOrNumber);
    if (number >= 1 && number <= logs.size()) {
        chosen = &logs[number - 1];
    }
    for (const records::RunLogFile& log : logs) {
        if (chosen == nullptr && platform::SameNameIgnoringCase(log.name, nameOrNumber)) {
            chosen = &log;
        }
    }
    if (chosen == nullptr) {
        // Digits were meant as a number of the list, even one it does not have.
        const bool digits = nameOrNumber.find_first_not_of(L"0123456789") == std::wstring::npos;
        Err(texts::Fill(digits ? texts::kNoLogNumbered : texts::kNoLogNamed, nameOrNumber, folder));
        return kStatusNotFound;
    }
    platform::Result<std::string> read = records::ReadLog(*chosen);
    if (!read) {
        Err(texts::Fill(texts::kThatLogUnreadable, chosen->path,
                        records::ErrorDetail(read.Error())));
        return kStatusNotAllDone;
    }
    std::wstring text = texts::Fill(texts::kLogHeading, chosen->path);
    for (std::string_view rest = records::WithoutByteOrderMark(*read); !rest.empty();) {
        text += records::ShownLogLine(records::NextLine(rest)) + L"\n";
    }
    Out(text);
    return kStatusDone;
}

}  // namespace console
