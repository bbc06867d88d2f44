#include "console/startup.h"

#include "host/installation.h"
#include "platform/files.h"
#include "platform/text.h"
#include "records/report_text.h"
#include "texts/console_texts.h"
#include "texts/shared_texts.h"

namespace console {

namespace {

// Where the data folder's path came from, when a location file gave it.
std::wstring SourceText(bool located) {
    return located ? texts::Fill(texts::kDataFolderFromFile, host::LocationFile(L"Data.txt"))
                   : std::wstring();
}

// The window's message, then what a technician needs: the file that was
// read, and that the data folder can be given without any installation.
std::wstring NotInstalledText(const host::LocateFailure& failure) {
    std::wstring why;
    if (failure.notVersion8) {
        why = texts::Fill(texts::kLocationNotVersion8, failure.file);
    } else if (failure.namesNoFolder) {
        why = texts::Fill(texts::kLocationNamesNoFolder, failure.file);
    } else if (failure.error == ERROR_FILE_NOT_FOUND || failure.error == ERROR_PATH_NOT_FOUND) {
        why = texts::Fill(texts::kLocationMissing, failure.file);
    } else {
        why = texts::Fill(texts::kLocationUnreadable, failure.file,
                          records::ErrorDetail(failure.error));
    }
    return texts::Fill(texts::kNotInstalledExplained, texts::kNotInstalled, why,
                       texts::kProgramEnds);
}

// Host's own reason (missing, held open, too short, unreadable), then where
// the path came from.
std::wstring RegisterUnreadableText(const std::wstring& dataFolder,
                                    const host::RegisterFailure& failure, bool located) {
    return host::RegisterUnreadableReason(dataFolder, failure) + L"\n" + SourceText(located) +
           texts::kProgramEnds;
}

// Why there is no data folder to read a register from: it does not exist,
// or the path names a file. Empty when the path names a folder, or when that
// cannot be told (the register's read then says what went wrong).
std::wstring NoFolderText(const std::wstring& dataFolder, bool located) {
    const std::wstring what = host::NoDataFolderReason(dataFolder);
    if (what.empty()) {
        return L"";
    }
    return what + L"\n" + SourceText(located) + texts::kProgramEnds;
}

}  // namespace

platform::Result<DataFolder, StartupFailure> LoadDataFolder(const Options& options) {
    DataFolder data;
    const auto found = host::FindInstallation();
    if (found) {
        data.programFolder = found->programFolder;
        data.located = true;
    }
    if (options.dataFolder) {
        // Made full once, at start-up (see ResolvePaths); the report names
        // the folder that is walked.
        data.path = platform::FullPath(WithClosingBackslash(*options.dataFolder));
    } else {
        // The same start-up as the window program.
        if (!found) {
            return StartupFailure{NotInstalledText(found.WhyNot())};
        }
        data.path = found->dataFolder;
    }
    auto loaded = host::ReadAccountRegister(data.path);
    if (!loaded) {
        if (std::wstring noFolder = NoFolderText(data.path, !options.dataFolder);
            !noFolder.empty()) {
            return StartupFailure{std::move(noFolder)};
        }
        return StartupFailure{
            RegisterUnreadableText(data.path, loaded.WhyNot(), !options.dataFolder)};
    }
    data.accounts = std::move(loaded->accounts);
    data.registerFile = loaded->file;
    if (const platform::Result<platform::FileIdentity> identity =
            platform::IdentityByName(data.path)) {
        data.identity = *identity;
    }
    return data;
}

}  // namespace console
