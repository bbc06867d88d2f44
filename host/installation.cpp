#include "host/installation.h"

#include <cstring>
#include <new>

#include "host/location_text.h"
#include "host/orvanta_names.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/utf8_text.h"
#include "texts/shared_texts.h"

namespace host {
namespace {

constexpr long kVersionBytes = 27;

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
    const platform::Result<platform::UniqueFile> file =
        platform::OpenExclusiveForReading(LocationFilePath(fileName));
    if (!file) {
        failure = {LocationFile(fileName), file.Error(), false};
        return false;
    }
    bytes.assign(static_cast<size_t>(maxBytes), '\0');
    const platform::Result<unsigned long> got =
        platform::ReadBytes(*file, bytes.data(), static_cast<unsigned long>(maxBytes));
    if (!got) {
        failure = {LocationFile(fileName), got.Error(), false};
        return false;
    }
    bytes.resize(*got);
    return true;
}

// The folder a location file names, as text (see FolderLine).
bool ReadFolderFile(const wchar_t* fileName, std::wstring& text, LocateFailure& failure) {
    std::string bytes;
    if (!ReadLocationFile(fileName, static_cast<long>(kLocationFileLimit + 1), bytes, failure)) {
        return false;
    }
    const LocationLine line = FolderLine(bytes);
    if (!line.complete) {
        failure = {LocationFile(fileName), ERROR_FILENAME_EXCED_RANGE, false};
        return false;
    }
    if (!line.utf8) {
        text = platform::ToWideText(line.text);
        return true;
    }
    std::optional<std::wstring> wide = platform::WideFromUtf8(line.text);
    if (!wide) {
        failure = {LocationFile(fileName), ERROR_NO_UNICODE_TRANSLATION, false};
        return false;
    }
    text = std::move(*wide);
    return true;
}

// The folder's full path with its closing backslash, resolved now, once.
std::wstring FullFolderPath(const std::wstring& text) {
    std::wstring full = platform::FullPath(text);
    if (!full.empty() && full.back() != L'\\') {
        full += L'\\';
    }
    return full;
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
    InstallationFolders folders;
    folders.dataFolder = platform::ToWideText(dataFolder);
    folders.programFolder = platform::ToWideText(programFolder);
    const int result = LocateInstallation(folders, failure);
    dataFolder = platform::ToAnsiText(folders.dataFolder);
    programFolder = platform::ToAnsiText(folders.programFolder);
    return result;
}

int LocateInstallation(InstallationFolders& folders, LocateFailure& failure) {
    std::string version;
    if (!ReadLocationFile(L"Version.txt", kVersionBytes, version, failure)) {
        return -1;
    }
    if (version.size() < 11 || version.compare(8, 3, " 8.") != 0) {
        failure = {LocationFile(L"Version.txt"), 0, true};
        return -1;
    }
    folders.dataFolder.clear();
    folders.dataText.clear();
    if (!ReadFolderFile(L"Data.txt", folders.dataText, failure)) {
        return -1;
    }
    // An empty path would be the current directory, wherever that is when
    // it is used: never a data folder.
    if (folders.dataText.empty()) {
        failure = {LocationFile(L"Data.txt"), 0, false, true};
        return -1;
    }
    folders.dataFolder = FullFolderPath(folders.dataText);
    folders.programFolder.clear();
    std::wstring programText;
    if (!ReadFolderFile(L"Program.txt", programText, failure)) {
        return -1;
    }
    if (!programText.empty()) {
        folders.programFolder = FullFolderPath(programText);
    }
    return 0;
}

std::wstring NotInstalledMessage() {
    return texts::Fill(texts::kStartupFailure, texts::kNotInstalled, texts::kProgramEnds);
}

std::wstring RegisterUnreadableReason(const std::wstring& dataFolder,
                                      const RegisterFailure& failure) {
    const std::wstring path = dataFolder + kRegisterName;
    switch (failure.problem) {
        case RegisterProblem::Missing:
            return texts::Fill(texts::kRegisterMissing, path);
        case RegisterProblem::HeldOpen:
            return texts::Fill(texts::kRegisterHeldOpen, path);
        case RegisterProblem::TooShort:
            return texts::Fill(texts::kRegisterTooShort, std::to_wstring(failure.size), path);
        case RegisterProblem::None:
        case RegisterProblem::Unreadable:
            break;
    }
    return texts::Fill(texts::kRegisterUnreadable,
                       failure.error != 0
                           ? texts::Fill(texts::kRegisterErrorCode, std::to_wstring(failure.error))
                           : std::wstring(),
                       path);
}

std::wstring RegisterUnreadableMessage(const std::wstring& dataFolder,
                                       const RegisterFailure& failure) {
    return texts::Fill(texts::kStartupFailure, RegisterUnreadableReason(dataFolder, failure),
                       texts::kProgramEnds);
}

std::wstring RegisterNotRereadMessage(const std::wstring& dataFolder,
                                      const RegisterFailure& failure) {
    std::wstring why;
    switch (failure.problem) {
        case RegisterProblem::Missing:
            why = texts::kRegisterGoneWhy;
            break;
        case RegisterProblem::HeldOpen:
            why = texts::kRegisterHeldOpenWhy;
            break;
        case RegisterProblem::TooShort:
            why = texts::Fill(texts::kRegisterTooShortWhy, std::to_wstring(failure.size));
            break;
        case RegisterProblem::None:
        case RegisterProblem::Unreadable:
            why = failure.error != 0
                      ? texts::Fill(texts::kRegisterErrorWhy, std::to_wstring(failure.error))
                      : std::wstring(texts::kRegisterIncompleteWhy);
            break;
    }
    return texts::Fill(texts::kRegisterNotReread, why, dataFolder + kRegisterName);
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
    RegisterFailure ignored;
    return LoadAccountRegister(dataFolder, accounts, loaded, ignored);
}

namespace {

RegisterProblem ProblemOfOpen(DWORD error) {
    if (platform::IsNotFound(error)) {
        return RegisterProblem::Missing;
    }
    switch (error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return RegisterProblem::HeldOpen;
        default:
            return RegisterProblem::Unreadable;
    }
}

}  // namespace

int LoadAccountRegister(const std::wstring& dataFolder, std::vector<AccountEntry>& accounts,
                        std::optional<platform::FileIdentity>& loaded, RegisterFailure& failure) {
    failure = {};
    const std::wstring path = dataFolder + kRegisterName;
    const platform::Result<platform::UniqueFile> opened = platform::OpenExclusiveForReading(path);
    if (!opened) {
        failure = {ProblemOfOpen(opened.Error()), opened.Error()};
        return -1;
    }
    const platform::UniqueFile& file = *opened;
    const platform::Result<std::int64_t> sized = platform::FileSizeByName(path);
    const std::int64_t size = sized ? *sized : -1;
    const std::int64_t records = RegisterRecordCount(size);
    if (records < 0) {
        failure = size >= 0 && size < kRegisterHeaderSize
                      ? RegisterFailure{RegisterProblem::TooShort, 0, size}
                      : RegisterFailure{RegisterProblem::Unreadable, sized.Error()};
        return -1;
    }
    if (const platform::Status sought =
            platform::SeekFromStart(file, static_cast<long>(kRegisterHeaderSize));
        !sought) {
        failure = {RegisterProblem::Unreadable, sought.Error()};
        return -1;
    }
    try {
        std::vector<AccountEntry> decoded;
        DWORD readError = 0;
        auto fromFile = [&file, &readError](unsigned char* buffer, unsigned long bytes) {
            const platform::Result<unsigned long> read = platform::ReadBytes(file, buffer, bytes);
            if (!read) {
                readError = read.Error();
                return -1L;
            }
            return static_cast<long>(*read);
        };
        if (!ReadRecords(records, fromFile, decoded)) {
            // Fewer bytes than its size promised: it shrank, or a read failed.
            failure = {RegisterProblem::Unreadable, readError};
            return -1;
        }
        accounts = std::move(decoded);
    } catch (const std::bad_alloc&) {
        failure = {RegisterProblem::Unreadable, ERROR_NOT_ENOUGH_MEMORY};
        return -1;
    }
    // Taken from the handle that was read: the file the loader got, whatever
    // the case of its name.
    if (const platform::Result<platform::FileIdentity> identity = platform::IdentityOf(file)) {
        loaded = *identity;
    } else {
        loaded.reset();
    }
    return 0;
}

}  // namespace host
