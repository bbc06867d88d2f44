#include "console/logs.h"

#include <string>

#include "console/run.h"
#include "console/streams.h"
#include "records/report_text.h"
#include "records/run_log.h"

namespace console {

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
        Out(log.name + L"  " + cleaning::TimeText(log.when) + L"  " +
            cleaning::SizeText(log.bytes) + L"\n");
    }
    return kStatusDone;
}

}  // namespace console
