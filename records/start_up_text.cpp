#include "records/start_up_text.h"

#include "host/installation.h"
#include "host/orvanta_names.h"
#include "records/refusal_text.h"
#include "records/report_text.h"
#include "texts/console_texts.h"
#include "texts/shared_texts.h"

namespace records {

namespace {

std::wstring NotInstalledMessage() {
    return texts::Fill(texts::kStartupFailure, texts::kNotInstalled, texts::kProgramEnds);
}

// Names the register file it could not load, and why, without the closing
// line, so that the console can add where the data folder's path came from.
std::wstring RegisterUnreadableReason(const std::wstring& dataFolder,
                                      const host::RegisterFailure& failure) {
    const std::wstring path = dataFolder + host::kRegisterName;
    switch (failure.problem) {
        case host::RegisterProblem::Missing:
            return texts::Fill(texts::kRegisterMissing, path);
        case host::RegisterProblem::HeldOpen:
            return texts::Fill(texts::kRegisterHeldOpen, path);
        case host::RegisterProblem::TooShort:
            return texts::Fill(texts::kRegisterTooShort, std::to_wstring(failure.size), path);
        case host::RegisterProblem::None:
        case host::RegisterProblem::Unreadable:
            break;
    }
    return texts::Fill(texts::kRegisterUnreadable,
                       failure.error != 0
                           ? texts::Fill(texts::kRegisterErrorCode, std::to_wstring(failure.error))
                           : std::wstring(),
                       path);
}

// Why there is no data folder to read a register from, as the start-up
// failure's first line; empty when it names a folder, or when that cannot
// be told.
std::wstring NoDataFolderReason(const std::wstring& dataFolder) {
    switch (host::WhyNoDataFolder(dataFolder)) {
        case host::NoDataFolder::Missing:
            return texts::kDataFolderMissing + dataFolder;
        case host::NoDataFolder::IsFile:
            return texts::kDataFolderIsFile + dataFolder;
        case host::NoDataFolder::None:
            break;
    }
    return L"";
}

// Where the data folder's path came from, when a location file gave it.
std::wstring SourceText(bool fromLocationFile) {
    return fromLocationFile
               ? texts::Fill(texts::kDataFolderFromFile, host::LocationFile(L"Data.txt"))
               : std::wstring();
}

// The window's message, then which file was read and why it stopped the
// search: the data folder can be given without any installation.
std::wstring NotInstalledExplained(const host::LocateFailure& failure) {
    std::wstring why;
    if (failure.notVersion8) {
        why = texts::Fill(texts::kLocationNotVersion8, failure.file);
    } else if (failure.namesNoFolder) {
        why = texts::Fill(texts::kLocationNamesNoFolder, failure.file);
    } else if (failure.error == ERROR_FILE_NOT_FOUND || failure.error == ERROR_PATH_NOT_FOUND) {
        why = texts::Fill(texts::kLocationMissing, failure.file);
    } else {
        why = texts::Fill(texts::kLocationUnreadable, failure.file, ErrorDetail(failure.error));
    }
    return texts::Fill(texts::kNotInstalledExplained, texts::kNotInstalled, why,
                       texts::kProgramEnds);
}

// The register could not be loaded. When the data folder itself is not
// there (or is a file), that is what is said, with where its path came
// from: a missing register would send the user looking in a folder that does
// not exist. The window says so only when the register was missing; the
// console whatever the load's reason.
std::wstring RegisterFailureText(const cleaning::StartFailure& failure, StartFace face) {
    const host::RegisterFailure& why = failure.registerFailure;
    if (face == StartFace::Console || why.problem == host::RegisterProblem::Missing) {
        if (const std::wstring what = NoDataFolderReason(failure.dataFolder); !what.empty()) {
            return what + L"\n" + SourceText(failure.fromLocationFile) + texts::kProgramEnds;
        }
    }
    if (face == StartFace::Window) {
        return texts::Fill(texts::kStartupFailure,
                           RegisterUnreadableReason(failure.dataFolder, why), texts::kProgramEnds);
    }
    return RegisterUnreadableReason(failure.dataFolder, why) + L"\n" +
           SourceText(failure.fromLocationFile) + texts::kProgramEnds;
}

}  // namespace

std::wstring StartFailureText(const cleaning::StartFailure& failure, StartFace face) {
    switch (failure.step) {
        case cleaning::StartStep::Locate:
            return face == StartFace::Window ? NotInstalledMessage()
                                             : NotInstalledExplained(failure.located);
        case cleaning::StartStep::Register:
            return RegisterFailureText(failure, face);
        case cleaning::StartStep::Refused:
            break;
    }
    return RefusalText(failure.refusal);
}

}  // namespace records
