#include "host/installation.h"

#include <cstring>
#include <new>

#include "host/orvanta_names.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

namespace host {
namespace {

constexpr long kVersionBytes = 27;
constexpr long kFolderBytes = 127;

// The path is built in UTF-16 from the variable's own value: a round trip
// through the ANSI code page would break it for every profile path with a
// character the code page lacks.
std::wstring LocationFilePath(const wchar_t* fileName) {
    return platform::ReadEnvironmentVariable(L"LOCALAPPDATA") + L"\\TOLMERA\\ORVANTA\\" + fileName;
}

// Opens the file without sharing, reads up to maxBytes from its start and
// closes it. False when it cannot be opened or the read fails outright; then
// failure names the file and the error.
bool ReadLocationFile(const wchar_t* fileName, long maxBytes, std::string& bytes,
                      LocateFailure& failure) {
    platform::UniqueFile file = platform::OpenExclusiveForReading(LocationFilePath(fileName));
    if (!file) {
        const DWORD error = GetLastError();
        failure = {LocationFile(fileName), error, false};
        return false;
    }
    bytes.assign(static_cast<size_t>(maxBytes), '\0');
    long got = platform::ReadBytes(file, bytes.data(), static_cast<unsigned long>(maxBytes));
    if (got < 0) {
        const DWORD error = GetLastError();
        failure = {LocationFile(fileName), error, false};
        return false;
    }
    bytes.resize(static_cast<size_t>(got));
    return true;
}

// The file's text: its bytes up to the first NUL among them.
bool ReadFolderFile(const wchar_t* fileName, std::string& folder, LocateFailure& failure) {
    std::string bytes;
    if (!ReadLocationFile(fileName, kFolderBytes, bytes, failure)) {
        return false;
    }
    folder.assign(bytes.c_str());
    return true;
}

}  // namespace

std::wstring LocationFile(const wchar_t* fileName) {
    return platform::FullPath(LocationFilePath(fileName));
}

std::wstring LocationFolder() { return platform::FullPath(LocationFilePath(L"")); }

int LocateInstallation(std::string& dataFolder, std::string& programFolder) {
    LocateFailure ignored;
    return LocateInstallation(dataFolder, programFolder, ignored);
}

int LocateInstallation(std::string& dataFolder, std::string& programFolder,
                       LocateFailure& failure) {
    std::string version;
    if (!ReadLocationFile(L"Version.txt", kVersionBytes, version, failure)) {
        return -1;
    }
    if (version.size() < 11 || version.compare(8, 3, " 8.") != 0) {
        failure = {LocationFile(L"Version.txt"), 0, true};
        return -1;
    }
    dataFolder.clear();
    if (!ReadFolderFile(L"Data.txt", dataFolder, failure)) {
        return -1;
    }
    programFolder.clear();
    if (!ReadFolderFile(L"Program.txt", programFolder, failure)) {
        return -1;
    }
    return 0;
}

const wchar_t kNotInstalledMessage[] =
    L"Orvanta 8 är ej installerat eller ej installerat korrekt!\nProgrammet avslutas.";
std::wstring RegisterUnreadableMessage(const std::wstring& dataFolder) {
    return L"Kontoregistret ORVW.AVS i Datamappen kunde inte läsas:\n" + dataFolder +
           L"ORVW.AVS\nProgrammet avslutas.";
}

int LoadAccountRegister(const std::string& dataFolder, std::vector<AccountEntry>& accounts) {
    std::optional<platform::FileIdentity> loaded;
    return LoadAccountRegister(platform::ToWideText(dataFolder), accounts, loaded);
}

int LoadAccountRegister(const std::wstring& dataFolder, std::vector<AccountEntry>& accounts) {
    std::optional<platform::FileIdentity> loaded;
    return LoadAccountRegister(dataFolder, accounts, loaded);
}

int LoadAccountRegister(const std::string& dataFolder, std::vector<AccountEntry>& accounts,
                        std::optional<platform::FileIdentity>& loaded) {
    return LoadAccountRegister(platform::ToWideText(dataFolder), accounts, loaded);
}

int LoadAccountRegister(const std::wstring& dataFolder, std::vector<AccountEntry>& accounts,
                        std::optional<platform::FileIdentity>& loaded) {
    const std::wstring path = dataFolder + kRegisterName;
    platform::UniqueFile file = platform::OpenExclusiveForReading(path);
    if (!file) {
        return -1;
    }
    const std::int64_t records = RegisterRecordCount(platform::FileSizeByName(path));
    if (records < 0 || !platform::SeekFromStart(file, static_cast<long>(kRegisterHeaderSize))) {
        return -1;
    }
    try {
        std::vector<AccountEntry> decoded;
        auto fromFile = [&file](unsigned char* buffer, unsigned long bytes) {
            return platform::ReadBytes(file, buffer, bytes);
        };
        if (!ReadRecords(records, fromFile, decoded)) {
            return -1;
        }
        accounts = std::move(decoded);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Taken from the handle that was read: the file the loader got, whatever
    // the case of its name.
    loaded = platform::IdentityOf(file);
    return 0;
}

}  // namespace host
