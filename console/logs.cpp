#include "console/logs.h"

#include <string>

#include "cleaning/report_text.h"
#include "cleaning/run_log.h"
#include "console/run.h"
#include "console/streams.h"

namespace console {

namespace {

// "Rensning_2024-05-07_09-03-02[_NN].log" gives "2024-05-07 09:03:02".
std::wstring TimeOfLog(const std::wstring& name) {
    const size_t date = std::char_traits<wchar_t>::length(cleaning::kRunLogPrefix) + 1;
    std::wstring time = name.substr(date + 11, 8);
    for (wchar_t& c : time) {
        if (c == L'-') c = L':';
    }
    return name.substr(date, 10) + L" " + time;
}

}  // namespace

void SayWhereTheLogIs(const cleaning::RunLogWrite& written, bool json) {
    const std::wstring text =
        written.written ? L"Loggen över rensningen: " + written.path + L"\n"
        : written.inDataFolder
            ? L"Loggen över rensningen skrevs inte: " + cleaning::LogInDataFolderText() + L".\n"
            : L"Loggen över rensningen kunde inte skrivas: " +
                  cleaning::ErrorDetail(written.error) + L"\n";
    (json ? Err : Out)((json ? L"" : L"\n") + text);
}

int ListLogs() {
    const std::wstring folder = cleaning::RunLogFolder();
    if (folder.empty()) {
        Err(L"Mappen för loggar kan inte bestämmas: LOCALAPPDATA saknas eller är ingen hel "
            L"sökväg.\n");
        return kStatusCannotStart;
    }
    DWORD error = 0;
    const std::vector<cleaning::RunLogFile> logs = cleaning::ListRunLogs(&error);
    Out(L"Loggarna finns i " + folder + L"\n");
    if (error != 0) {
        Err(L"Mappen kunde inte läsas: " + cleaning::ErrorDetail(error) + L"\n");
        return kStatusCannotStart;
    }
    if (logs.empty()) {
        Out(L"Där finns inga loggar ännu: varje rensning skriver en.\n");
        return kStatusDone;
    }
    Out(L"\n");
    for (const cleaning::RunLogFile& log : logs) {
        Out(log.name + L"  " + TimeOfLog(log.name) + L"  " + cleaning::SizeText(log.bytes) + L"\n");
    }
    return kStatusDone;
}

}  // namespace console
