#include "records/report_text.h"

#include <algorithm>
#include <cwchar>

#include "cleaning/cleaning_run.h"
#include "host/orvanta_names.h"
#include "texts/shared_texts.h"

namespace records {

using cleaning::EntryPath;
using cleaning::EntryReport;
using cleaning::IsLeftAlone;
using cleaning::kErrorChangedWhileDisposed;
using cleaning::MatchesIgnoringCase;
using cleaning::Outcome;
using cleaning::Reason;
using cleaning::Rule;
using cleaning::RunMode;
using cleaning::Walk;
using cleaning::WalkStatus;

namespace {

std::wstring UnknownErrorText(platform::ErrorCode error) {
    return texts::Fill(texts::kWindowsError, std::to_wstring(error));
}

// Each rule's identifier for scripts and its words; the first two rules'
// words depend on the entry.
struct RuleWords {
    Rule rule;
    const char* id;
    const wchar_t* text;
};
constexpr RuleWords kRuleWords[] = {
    {Rule::EmptyOrMissing, "empty-or-missing", nullptr},
    {Rule::KeptName, "kept-name", nullptr},
    {Rule::DeletedName, "deleted-name", texts::kUnusedMwnPos},
    {Rule::KeptTextExtension, "kept-text-extension", texts::kTextFile},
    {Rule::UnmanagedExtension, "unmanaged-extension", texts::kUnusedExtension},
    {Rule::TestAccountName, "test-account-name", texts::kTestAccount},
    {Rule::KeptBaseName, "kept-base-name", texts::kOrvantaOrvFile},
    {Rule::NotRegisterLetter, "not-register-letter", texts::kNotRegisterLetter},
    {Rule::NotEightCharacterBase, "not-eight-character-base", texts::kNotEightCharacters},
    {Rule::SpaceInName, "space-in-name", texts::kSpaceInName},
    {Rule::AccountDigitsNotDigits, "no-account-number", texts::kNoAccountNumber},
    {Rule::AccountInRegister, "account-in-register", texts::kAccountInRegister},
    {Rule::NoAccountMatches, "no-account-matches", texts::kAccountNotInRegister},
};

const RuleWords* WordsOf(Rule rule) {
    for (const RuleWords& words : kRuleWords) {
        if (words.rule == rule) {
            return &words;
        }
    }
    return nullptr;
}

std::wstring RuleText(const EntryReport& entry) {
    switch (entry.rule) {
        case Rule::EmptyOrMissing:
            return entry.bytes == 0 ? texts::kEmptyFile : texts::kGoneWhenSized;
        case Rule::KeptName:
            return MatchesIgnoringCase(entry.name, host::kRegisterName)
                       ? texts::kOrvantaRegister
                       : texts::kOrvantaContactFile;
        default:
            break;
    }
    const RuleWords* words = WordsOf(entry.rule);
    return words != nullptr ? words->text : L"";
}

// The folder that the program or Orvanta needs, as a reason names it.
std::wstring NeededFolderText(Reason reason) {
    switch (reason) {
        case Reason::ProgramFolder:
            return texts::kIsProgramFolder;
        case Reason::LocationFolder:
            return texts::kIsLocationFiles;
        case Reason::LogFolder:
            return texts::kIsLogsFolder;
        default:
            return texts::kIsMoveToFolder;
    }
}

// The outcome texts of a preview and of a clean, side by side.
struct OutcomeTexts {
    // Present tense for what a preview says will happen, past tense for what a clean did.
    // OutcomeText and OutcomeWidth must pick the same side for a given mode.
    const wchar_t* preview;
    const wchar_t* clean;
};
constexpr OutcomeTexts kGoes{texts::kGoesPreview, texts::kGoesClean};
constexpr OutcomeTexts kMovesAway{texts::kMovesPreview, texts::kMovedClean};
constexpr OutcomeTexts kStays{texts::kStaysPreview, texts::kStaysClean};
constexpr OutcomeTexts kLeftAlone{texts::kLeftAlonePreview, texts::kLeftAloneClean};

std::wstring ReasonTextAsIs(const EntryReport& entry) {
    switch (entry.reason) {
        case Reason::ByRule:
            return RuleText(entry);
        case Reason::SizeLookupFailed:
            return texts::Fill(texts::kSizeUnreadableBecause, ErrorDetail(entry.error));
        case Reason::Spared:
            return texts::kBackupFolder;
        case Reason::WholeFolder:
            if (entry.countsIncomplete) {
                // What was counted is too low, so no number passes for the whole.
                return texts::Fill(texts::kFolderCountIncomplete,
                                   entry.filesInside == 0
                                       ? std::wstring(texts::kFolder)
                                       : texts::Fill(texts::kFolderWithAtLeast,
                                                     CountText(entry.filesInside, texts::kFileOne,
                                                               texts::kFileMany)));
            }
            return entry.filesInside == 0
                       ? std::wstring(texts::kFolderWithoutFiles)
                       : texts::Fill(
                             texts::kFolderWith,
                             CountText(entry.filesInside, texts::kFileOne, texts::kFileMany));
        case Reason::FolderLink:
            return texts::kFolderLink;
        case Reason::UnexpressibleName:
            return texts::kUnexpressibleName;
        case Reason::LoadedRegister:
            return texts::kLoadedRegister;
        case Reason::NotConfirmed:
            return texts::kNotConfirmed;
        case Reason::ChangedAfterPreview:
            return texts::kChangedAfterPreview;
        case Reason::ChangedMeanwhile:
            return texts::kWrittenMeanwhile;
        case Reason::ProgramFolder:
        case Reason::LocationFolder:
        case Reason::LogFolder:
        case Reason::SetAsideFolder:
            return entry.holdsNeeded ? texts::Fill(texts::kHolds, NeededFolderText(entry.reason))
                                     : NeededFolderText(entry.reason);
    }
    return L"";
}

}  // namespace

std::wstring ReasonText(const EntryReport& entry) {
    // A technician must be able to see that a name in another case was taken
    // for the one Orvanta uses, and why the exact name would not have kept it.
    return entry.keptOnlyIgnoringCase
               ? texts::Fill(texts::kSameNameForWindows, ReasonTextAsIs(entry))
               : ReasonTextAsIs(entry);
}

const char* ReasonId(const EntryReport& entry) {
    switch (entry.reason) {
        case Reason::ByRule:
            if (const RuleWords* words = WordsOf(entry.rule)) {
                return words->id;
            }
            return "unknown";
        case Reason::SizeLookupFailed:
            return "size-lookup-failed";
        case Reason::Spared:
            return "backup-folder";
        case Reason::WholeFolder:
            return "subfolder";
        case Reason::FolderLink:
            return "folder-link";
        case Reason::UnexpressibleName:
            return "unexpressible-name";
        case Reason::LoadedRegister:
            return "loaded-register";
        case Reason::NotConfirmed:
            return "not-in-confirmed-preview";
        case Reason::ChangedAfterPreview:
            return "changed-after-preview";
        case Reason::ChangedMeanwhile:
            return "changed-during-cleaning";
        case Reason::ProgramFolder:
            return entry.holdsNeeded ? "holds-program-folder" : "program-folder";
        case Reason::LocationFolder:
            return entry.holdsNeeded ? "holds-location-folder" : "location-folder";
        case Reason::LogFolder:
            return entry.holdsNeeded ? "holds-log-folder" : "log-folder";
        case Reason::SetAsideFolder:
            return entry.holdsNeeded ? "holds-set-aside-folder" : "set-aside-folder";
    }
    return "unknown";
}

const wchar_t* OutcomeText(const EntryReport& entry, RunMode mode, Removal removal) {
    const bool clean = mode == RunMode::Delete;
    const bool move = removal == Removal::Move;
    if (entry.outcome == Outcome::Failed) {
        return move ? texts::kFailedMoveClean : texts::kFailedClean;
    }
    if (entry.outcome == Outcome::Disposed) {
        return texts::kMovedClean;
    }
    if (entry.outcome == Outcome::Gone) {
        return texts::kGoneClean;  // deleted or renamed by another program first
    }
    if (entry.outcome == Outcome::Deleted) {
        return kGoes.clean;  // deleted, whatever the run meant to do with it
    }
    const OutcomeTexts& pair = IsLeftAlone(entry) ? kLeftAlone
                               : entry.remove     ? (move ? kMovesAway : kGoes)
                                                  : kStays;
    return clean ? pair.clean : pair.preview;
}

size_t OutcomeWidth(RunMode mode, Removal removal) {
    const bool clean = mode == RunMode::Delete;
    const bool move = removal == Removal::Move;
    size_t width =
        clean ? std::max({std::wcslen(move ? texts::kFailedMoveClean : texts::kFailedClean),
                          std::wcslen(texts::kMovedClean), std::wcslen(texts::kGoneClean),
                          std::wcslen(kGoes.clean)})
              : 0;
    for (const OutcomeTexts& pair : {move ? kMovesAway : kGoes, kStays, kLeftAlone}) {
        width = std::max(width, std::wcslen(clean ? pair.clean : pair.preview));
    }
    return width;
}

std::wstring BlockingEntry(const EntryReport& entry) {
    if (entry.outcome != Outcome::Failed) {
        return L"";
    }
    // A folder's path ends with a backslash, so stoppedAt is appended without a separator:
    // "BACKUP\old\" and "a\held.dat" give "BACKUP\old\a\held.dat". An empty stoppedAt leaves the
    // folder itself as the answer.
    return EntryPath(entry) + (entry.isFolder ? entry.stoppedAt : L"");
}

std::wstring FailureText(const EntryReport& entry) {
    std::wstring blocker = entry.isFolder ? BlockingEntry(entry) : L"";
    const std::wstring detail = ErrorDetail(entry.error);
    if (blocker.empty() || blocker == EntryPath(entry)) {
        return detail;
    }
    return texts::Fill(texts::kStoppedBy, blocker, detail);
}

std::wstring ErrorText(platform::ErrorCode error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return texts::kErrorNotFound;
        case ERROR_ACCESS_DENIED:
            return texts::kErrorAccessDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return texts::kInUse;
        case ERROR_DIR_NOT_EMPTY:
            return texts::kErrorNotEmpty;
        case ERROR_DIRECTORY:
            return texts::kErrorNotAFolder;
        case ERROR_WRITE_PROTECT:
            return texts::kWriteProtected;
        case ERROR_NOT_READY:
            return texts::kDriveNotReady;
        case ERROR_INVALID_NAME:
            return texts::kUnusableName;
        case ERROR_FILENAME_EXCED_RANGE:
            return texts::kPathTooLong;
        case kErrorChangedWhileDisposed:
            return texts::kErrorChangedWhileMoved;
        default:
            return UnknownErrorText(error);
    }
}

std::wstring ErrorDetail(platform::ErrorCode error) {
    const std::wstring text = ErrorText(error);
    // An error without words of its own already carries its number; one of
    // the program's own has no number that would mean anything to anyone.
    return text == UnknownErrorText(error) || error == kErrorChangedWhileDisposed
               ? text
               : texts::Fill(texts::kErrorWithCode, text, std::to_wstring(error));
}

std::wstring WalkStatusText(const std::wstring& folder, WalkStatus status,
                            platform::ErrorCode error) {
    switch (status) {
        case WalkStatus::Walked:
            break;
        case WalkStatus::Missing:
            return texts::kBackupMissing;
        case WalkStatus::NotAFolder:
            return texts::kBackupIsFile;
        case WalkStatus::FolderLink:
            return texts::kBackupIsLink;
        case WalkStatus::NotEntered:
            return texts::Fill(texts::kFolderNotOpened, folder, ErrorDetail(error));
        case WalkStatus::FolderUnreadable:
            return texts::Fill(texts::kFolderPathUnreadable, folder, ErrorDetail(error));
        case WalkStatus::ProgramFolder:
            return texts::Fill(texts::kFolderIsProgramFolder, folder);
    }
    return L"";
}

std::wstring ListingFailedText(Walk walk, platform::ErrorCode error) {
    return texts::Fill(texts::kListingBroke,
                       walk == Walk::Backup ? texts::kTheBackupFolder : texts::kTheDataFolder,
                       ErrorDetail(error));
}

}  // namespace records
