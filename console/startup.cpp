#include "console/startup.h"

#include "host/installation.h"
#include "platform/files.h"
#include "platform/text.h"
#include "records/report_text.h"

namespace console {

namespace {

constexpr wchar_t kEnd[] = L"Programmet avslutas.";

// The window's message, then what a technician needs: the file that was
// read, and that the data folder can be given without any installation.
std::wstring NotInstalledText(const host::LocateFailure& failure) {
    std::wstring why;
    if (failure.notVersion8) {
        why = L"Filen " + failure.file + L" anger en annan version än Orvanta 8.\n";
    } else if (failure.namesNoFolder) {
        why = L"Filen " + failure.file + L" anger ingen mapp.\n";
    } else if (failure.error == ERROR_FILE_NOT_FOUND || failure.error == ERROR_PATH_NOT_FOUND) {
        why = L"Filen " + failure.file + L" finns inte.\n";
    } else {
        why = L"Filen " + failure.file + L" kunde inte läsas: " +
              records::ErrorDetail(failure.error) + L".\n";
    }
    return L"Orvanta 8 är ej installerat eller ej installerat korrekt!\n" + why +
           L"Datamappen kan också anges direkt, även på en dator där Orvanta inte är\n"
           L"installerat: ORVCleanC --data-folder \"SÖKVÄG TILL DATAMAPPEN\"\n" +
           kEnd;
}

std::wstring RegisterUnreadableText(const std::wstring& dataFolder, bool located) {
    return L"Kontoregistret ORVW.AVS i Datamappen kunde inte läsas:\n" + dataFolder +
           L"ORVW.AVS\n" +
           (located ? L"Sökvägen till Datamappen kommer från filen " +
                          host::LocationFile(L"Data.txt") + L".\n"
                    : L"") +
           kEnd;
}

// Why there is no data folder to read a register from: it does not exist,
// or the path names a file. Empty when the path names a folder, or when that
// cannot be told (the register's read then says what went wrong).
std::wstring NoFolderText(const std::wstring& dataFolder, bool located) {
    std::wstring path = dataFolder;
    if (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();  // a file's name with a closing backslash names nothing
    }
    std::wstring what;
    switch (platform::KindOfPath(path)) {
        case platform::PathKind::Missing:
            what = L"Datamappen finns inte:\n";
            break;
        case platform::PathKind::File:
            what = L"Datamappen är ingen mapp utan en fil:\n";
            break;
        default:
            return L"";
    }
    return what + dataFolder + L"\n" +
           (located ? L"Sökvägen till Datamappen kommer från filen " +
                          host::LocationFile(L"Data.txt") + L".\n"
                    : L"") +
           kEnd;
}

}  // namespace

DataFolder LoadDataFolder(const Options& options) {
    DataFolder data;
    int loaded;
    host::InstallationFolders folders;
    host::LocateFailure failure;
    const bool located = host::LocateInstallation(folders, failure) == 0;
    if (located) {
        data.programFolder = folders.programFolder;
        data.located = true;
    }
    if (options.dataFolder) {
        // Made full once, at start-up (see ResolvePaths); the report names
        // the folder that is walked.
        data.path = platform::FullPath(WithClosingBackslash(*options.dataFolder));
        loaded = host::LoadAccountRegister(data.path, data.accounts, data.registerFile);
    } else {
        // The same start-up as the window program.
        if (!located) {
            data.error = NotInstalledText(failure);
            return data;
        }
        data.path = folders.dataFolder;
        loaded = host::LoadAccountRegister(data.path, data.accounts, data.registerFile);
    }
    if (loaded == 0) {
        if (const platform::Result<platform::FileIdentity> identity =
                platform::IdentityByName(data.path)) {
            data.identity = *identity;
        }
    }
    if (loaded < 0) {
        data.error = NoFolderText(data.path, !options.dataFolder);
        if (data.error.empty()) {
            data.error = RegisterUnreadableText(data.path, !options.dataFolder);
        }
    }
    return data;
}

}  // namespace console
