#include "host/installation.h"

#include <cstring>
#include <new>

#include "host/location_text.h"
#include "host/orvanta_names.h"
#include "platform/files.h"
#include "platform/opened_files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/utf8_text.h"

namespace host {
namespace {

// Only the first 11 of these bytes affect the check in LocateInstallation, so a value below 11
// would make every version fail.
constexpr long kVersionBytes = 27;

// The path is built in UTF-16 from the variable's own value: a round trip
// through the ANSI code page would break it for every profile path with a
// character the code page lacks.
std::wstring LocationFilePath(const wchar_t* fileName) {
    return platform::ReadEnvironmentVariable(L"LOCALAPPDATA") + L"\\TOLMERA\\ORVANTA\\" + fileName;
}

template <typename T>
using Located = platform::Result<T, LocateFailure>;

// The failure of a location file that could not be read as it must be.
LocateFailure FailedFile(const wchar_t* fileName, platform::ErrorCode error) {
    LocateFailure failure;
    failure.file = LocationFile(fileName);
    failure.error = error;
    return failure;
}

// Opens the file without sharing, reads up to maxBytes from its start and
// closes it. Fails when it cannot be opened or the read fails outright.
Located<std::string> ReadLocationFile(const wchar_t* fileName, long maxBytes) {
    const platform::Result<platform::UniqueFile> file =
        platform::OpenExclusiveForReading(LocationFilePath(fileName));
    if (!file) {
        return FailedFile(fileName, file.Error());
    }
    std::string bytes(static_cast<size_t>(maxBytes), '\0');
    const platform::Result<unsigned long> got =
        platform::ReadBytes(*file, bytes.data(), static_cast<unsigned long>(maxBytes));
    if (!got) {
        return FailedFile(fileName, got.Error());
    }
    bytes.resize(*got);
    return bytes;
}

// The folder a location file names, as UTF-16 text (see FolderLine): the
// one conversion of the path the file holds.
Located<std::wstring> ReadFolderFile(const wchar_t* fileName) {
    const Located<std::string> bytes =
        ReadLocationFile(fileName, static_cast<long>(kLocationFileLimit + 1));
    if (!bytes) {
        return bytes.WhyNot();
    }
    const LocationLine line = FolderLine(*bytes);
    if (!line.complete) {
        return FailedFile(fileName, ERROR_FILENAME_EXCED_RANGE);
    }
    if (!line.utf8) {
        return platform::ToWideText(line.text);
    }
    std::optional<std::wstring> wide = platform::WideFromUtf8(line.text);
    if (!wide) {
        return FailedFile(fileName, ERROR_NO_UNICODE_TRANSLATION);
    }
    return std::move(*wide);
}

// The folder's full path with its closing backslash, resolved now, once.
std::wstring FullFolderPath(const std::wstring& text) {
    std::wstring full = platform::FullPath(text);
    // A root such as "C:\" already ends with its backslash and gets no second one. An empty result
    // stays empty, because a lone backslash would mean the root of the current drive.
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

Located<InstallationFolders> FindInstallation() {
    const Located<std::string> version = ReadLocationFile(L"Version.txt", kVersionBytes);
    if (!version) {
        return version.WhyNot();
    }
    if (version->size() < 11 || version->compare(8, 3, " 8.") != 0) {
        LocateFailure failure = FailedFile(L"Version.txt", 0);
        failure.notVersion8 = true;
        return failure;
    }
    Located<std::wstring> dataText = ReadFolderFile(L"Data.txt");
    if (!dataText) {
        return dataText.WhyNot();
    }
    // An empty path would be the current directory, wherever that is when
    // it is used: never a data folder.
    if (dataText->empty()) {
        LocateFailure failure = FailedFile(L"Data.txt", 0);
        failure.namesNoFolder = true;
        return failure;
    }
    InstallationFolders folders;
    folders.dataFolder = FullFolderPath(*dataText);
    folders.dataText = std::move(*dataText);
    const Located<std::wstring> programText = ReadFolderFile(L"Program.txt");
    if (!programText) {
        LocateFailure failure = programText.WhyNot();
        failure.reached = std::move(folders);
        return failure;
    }
    if (!programText->empty()) {
        folders.programFolder = FullFolderPath(*programText);
    }
    return folders;
}

NoDataFolder WhyNoDataFolder(const std::wstring& dataFolder) {
    std::wstring path = dataFolder;
    if (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();  // a file's name with a closing backslash names nothing
    }
    switch (platform::KindOfPath(path)) {
        case platform::PathKind::Missing:
            return NoDataFolder::Missing;
        case platform::PathKind::File:
            return NoDataFolder::IsFile;
        default:
            return NoDataFolder::None;
    }
}

namespace {

RegisterProblem ProblemOfOpen(platform::ErrorCode error) {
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

// The register opened (or why it could not be), read whole. path names it
// to a fault hook.
platform::Result<LoadedRegister, RegisterFailure> ReadOpenedRegister(
    const platform::Result<platform::UniqueFile>& opened, const std::wstring& path) {
    if (!opened) {
        return RegisterFailure{ProblemOfOpen(opened.Error()), opened.Error()};
    }
    const platform::UniqueFile& file = *opened;
    // The size of the file opened: held without sharing, it cannot change
    // while it is read.
    const platform::Result<std::int64_t> sized = platform::SizeOf(file, path);
    const std::int64_t size = sized ? *sized : -1;
    const std::int64_t records = RegisterRecordCount(size);
    if (records < 0) {
        return size >= 0 && size < kRegisterHeaderSize
                   ? RegisterFailure{RegisterProblem::TooShort, 0, size}
                   : RegisterFailure{RegisterProblem::Unreadable, sized.Error()};
    }
    if (const platform::Status sought =
            platform::SeekFromStart(file, static_cast<long>(kRegisterHeaderSize));
        !sought) {
        return RegisterFailure{RegisterProblem::Unreadable, sought.Error()};
    }
    LoadedRegister loaded;
    try {
        auto fromFile = [&file](unsigned char* buffer, unsigned long bytes) {
            return platform::ReadBytes(file, buffer, bytes);
        };
        platform::Result<std::vector<AccountEntry>> read = ReadRecords(records, fromFile);
        if (!read) {
            // A read failed, or it gave fewer bytes than its size promised:
            // the register shrank, which no error of the system's names.
            return RegisterFailure{RegisterProblem::Unreadable,
                                   read.Error() == platform::kErrorHandleEof ? 0 : read.Error()};
        }
        loaded.accounts = std::move(read).Value();
    } catch (const std::bad_alloc&) {
        return RegisterFailure{RegisterProblem::Unreadable, ERROR_NOT_ENOUGH_MEMORY};
    }
    // Taken from the handle that was read: the file the loader got, whatever
    // the case of its name.
    if (const platform::Result<platform::FileIdentity> identity = platform::IdentityOf(file)) {
        loaded.file = *identity;
    }
    return loaded;
}

}  // namespace

platform::Result<LoadedRegister, RegisterFailure> ReadAccountRegister(
    const std::wstring& dataFolder) {
    const std::wstring path = dataFolder + kRegisterName;
    return ReadOpenedRegister(platform::OpenExclusiveForReading(path), path);
}

platform::Result<LoadedRegister, RegisterFailure> ReadAccountRegister(
    const platform::UniqueFile& folder, const std::wstring& dataFolder) {
    const std::wstring path = dataFolder + kRegisterName;
    return ReadOpenedRegister(platform::OpenExclusiveForReadingIn(folder, kRegisterName, path),
                              path);
}

}  // namespace host
