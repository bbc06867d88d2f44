#include "records/refusal_text.h"

#include <utility>

#include "host/orvanta_names.h"
#include "records/log_header.h"
#include "texts/shared_texts.h"

namespace records {

namespace {

using cleaning::Protection;
using cleaning::RefusalKind;

std::wstring WithError(const std::wstring& text, platform::ErrorCode error) {
    return texts::Fill(texts::kGateFailed, text, std::to_wstring(error));
}

std::wstring OrvantaRunningText(const std::vector<std::wstring>& programs) {
    // A few names say enough; a program folder that holds every program (a
    // drive's root, named by mistake) would otherwise list them all.
    constexpr std::size_t kNamesShown = 3;
    std::wstring list;
    for (std::size_t i = 0; i < programs.size() && i < kNamesShown; ++i) {
        list += (list.empty() ? L"" : texts::kNamesSeparator) + programs[i];
    }
    if (programs.size() > kNamesShown) {
        list += texts::kAndMoreNames;
    }
    return texts::Fill(texts::kOrvantaRunning, list, texts::kCloseOrvantaFirst);
}

// The register could not be read again after the yes, so the accounts
// Orvanta may have added meanwhile are unknown: why, and what to do.
std::wstring RegisterNotRereadText(const std::wstring& dataFolder,
                                   const host::RegisterFailure& failure) {
    std::wstring why;
    switch (failure.problem) {
        case host::RegisterProblem::Missing:
            why = texts::kRegisterGoneWhy;
            break;
        case host::RegisterProblem::HeldOpen:
            why = texts::kRegisterHeldOpenWhy;
            break;
        case host::RegisterProblem::TooShort:
            why = texts::Fill(texts::kRegisterTooShortWhy, std::to_wstring(failure.size));
            break;
        case host::RegisterProblem::None:
        case host::RegisterProblem::Unreadable:
            why = failure.error != 0
                      ? texts::Fill(texts::kRegisterErrorWhy, std::to_wstring(failure.error))
                      : std::wstring(texts::kRegisterIncompleteWhy);
            break;
    }
    return texts::Fill(texts::kRegisterNotReread, why, dataFolder + host::kRegisterName);
}

}  // namespace

std::wstring ProtectedFolderText(const cleaning::DataFolderRefusal& refusal) {
    static constexpr std::pair<Protection, const texts::Pattern<1>*> kWords[] = {
        {Protection::LocationFolder, &texts::kIsLocationFolder},
        {Protection::LogFolder, &texts::kIsLogFolder},
        {Protection::SetAsideFolder, &texts::kIsSetAsideFolder},
        {Protection::WindowsFolder, &texts::kIsWindowsFolder},
        {Protection::ProgramFiles, &texts::kIsProgramFiles},
        {Protection::Profile, &texts::kIsProfile},
        {Protection::KnownFolder, &texts::kIsKnownFolder},
        {Protection::UserProfiles, &texts::kIsUserProfiles},
        {Protection::InUserProfiles, &texts::kIsInUserProfiles},
        {Protection::Public, &texts::kIsPublicFolder},
        {Protection::AppData, &texts::kIsAppData},
        {Protection::ProgramData, &texts::kIsProgramData},
        {Protection::CommonFiles, &texts::kIsCommonFiles},
    };
    if (refusal.kind == Protection::DriveRoot) {
        return texts::kIsDriveRoot;
    }
    for (const auto& [kind, words] : kWords) {
        if (kind == refusal.kind) {
            return texts::Fill(*words, refusal.folder);
        }
    }
    return {};
}

std::wstring DataFolderRefusalText(const std::wstring& dataFolder,
                                   const cleaning::DataFolderRefusal& refusal) {
    if (refusal.kind == Protection::Unknown) {
        return texts::Fill(texts::kDataFolderUncheckable, dataFolder,
                           std::to_wstring(refusal.error));
    }
    return texts::Fill(texts::kDataFolderNeverCleaned, dataFolder, ProtectedFolderText(refusal));
}

std::wstring RefusalText(const cleaning::Refusal& refusal) {
    switch (refusal.kind) {
        case RefusalKind::NeverCleaned:
            return DataFolderRefusalText(refusal.dataFolder, refusal.folder);
        case RefusalKind::CleaningRunning:
            return texts::kCleaningRunning;
        case RefusalKind::RestoreRunning:
            return texts::kRestoreRunning;
        case RefusalKind::LockUnknown:
            return WithError(texts::kCleaningLockUnknown, refusal.error);
        case RefusalKind::OrvantaRunning:
            return OrvantaRunningText(refusal.programs);
        case RefusalKind::OrvantaRunningUnknown:
            return WithError(texts::kOrvantaRunningUnknown, refusal.error);
        case RefusalKind::DataFolderChanged:
            return texts::Fill(texts::kDataFolderChanged, WithoutControls(refusal.dataFolder));
        case RefusalKind::RegisterNotReread:
            return RegisterNotRereadText(refusal.dataFolder, refusal.registerFailure);
        case RefusalKind::Said:
            break;
    }
    return refusal.text;
}

}  // namespace records
