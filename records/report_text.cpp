// The entry, walk and error texts of report_text.h.
#include "records/report_text.h"

#include <algorithm>
#include <cwchar>

#include "cleaning/cleaning_run.h"
#include "cleaning/folder_removal.h"
#include "host/orvanta_names.h"
#include "platform/files.h"

namespace records {

using cleaning::CountText;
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

std::wstring UnknownErrorText(std::uint32_t error) {
    return L"Windows-fel " + std::to_wstring(error);
}

const char* RuleId(Rule rule) {
    switch (rule) {
        case Rule::EmptyOrMissing:
            return "empty-or-missing";
        case Rule::KeptName:
            return "kept-name";
        case Rule::DeletedName:
            return "deleted-name";
        case Rule::KeptTextExtension:
            return "kept-text-extension";
        case Rule::UnmanagedExtension:
            return "unmanaged-extension";
        case Rule::TestAccountName:
            return "test-account-name";
        case Rule::KeptBaseName:
            return "kept-base-name";
        case Rule::NotRegisterLetter:
            return "not-register-letter";
        case Rule::NotEightCharacterBase:
            return "not-eight-character-base";
        case Rule::SpaceInName:
            return "space-in-name";
        case Rule::AccountDigitsNotDigits:
            return "no-account-number";
        case Rule::AccountInRegister:
            return "account-in-register";
        case Rule::NoAccountMatches:
            return "no-account-matches";
    }
    return "unknown";
}

std::wstring RuleText(const EntryReport& entry) {
    switch (entry.rule) {
        case Rule::EmptyOrMissing:
            return entry.bytes == 0 ? L"tom fil" : L"filen fanns inte kvar när storleken lästes";
        case Rule::KeptName:
            return MatchesIgnoringCase(entry.name, host::kRegisterName) ? L"Orvantas kontoregister"
                                                                        : L"Orvantas kontaktfil";
        case Rule::DeletedName:
            return L"MWN.POS används inte av Orvanta 8";
        case Rule::KeptTextExtension:
            return L"textfil (TXT, XML eller TAB)";
        case Rule::UnmanagedExtension:
            return L"filändelsen används inte av Orvanta 8";
        case Rule::TestAccountName:
            return L"hör till ett av Orvantas testkonton";
        case Rule::KeptBaseName:
            return L"Orvantas egen fil med namnet ORV";
        case Rule::NotRegisterLetter:
            return L"DBF-fil vars första bokstav inte används av Orvanta";
        case Rule::NotEightCharacterBase:
            return L"namnet har inte 8 tecken före punkten, som Orvantas kontofiler har";
        case Rule::SpaceInName:
            return L"namnet innehåller ett mellanslag";
        case Rule::AccountDigitsNotDigits:
            return L"namnet innehåller inget kontonummer";
        case Rule::AccountInRegister:
            return L"kontot finns i kontoregistret";
        case Rule::NoAccountMatches:
            return L"kontot finns inte i kontoregistret";
    }
    return L"";
}

// The folder that the program or Orvanta needs, as a reason names it.
std::wstring NeededFolderText(Reason reason) {
    switch (reason) {
        case Reason::ProgramFolder:
            return L"Orvantas programmapp";
        case Reason::LocationFolder:
            return L"Orvantas mapp med Data.txt och Program.txt";
        case Reason::LogFolder:
            return L"mappen med loggarna över rensningar";
        default:
            return L"mappen som rensningen flyttar till";
    }
}

// The outcome texts of a preview and of a clean, side by side.
struct OutcomeTexts {
    const wchar_t* preview;
    const wchar_t* clean;
};
constexpr OutcomeTexts kGoes{L"Raderas", L"Raderades"};
constexpr OutcomeTexts kStays{L"Behålls", L"Behölls"};
constexpr OutcomeTexts kLeftAlone{L"Lämnas kvar", L"Lämnades kvar"};
constexpr const wchar_t* kFailed = L"Kunde inte raderas";
// Set aside instead of deleted (a clean that moves); only ever in a clean.
constexpr const wchar_t* kMoved = L"Flyttades";
// Deleted or renamed by another program before its turn came; only in a clean.
constexpr const wchar_t* kGone = L"Fanns inte längre";

}  // namespace

namespace {

std::wstring ReasonTextAsIs(const EntryReport& entry) {
    switch (entry.reason) {
        case Reason::ByRule:
            return RuleText(entry);
        case Reason::SizeLookupFailed:
            return L"storleken kunde inte läsas, " + ErrorDetail(entry.error);
        case Reason::Spared:
            return L"mapp för säkerhetskopior (BACKUP)";
        case Reason::WholeFolder:
            if (entry.countsIncomplete) {
                // What was counted is too low, so no number passes for the whole.
                return (entry.filesInside == 0
                            ? std::wstring(L"undermapp")
                            : L"undermapp med minst " +
                                  CountText(entry.filesInside, L"fil", L"filer")) +
                       L" (antalet filer är ofullständigt: en mapp i den kunde inte läsas "
                       L"färdigt)";
            }
            return entry.filesInside == 0
                       ? L"undermapp utan filer"
                       : L"undermapp med " + CountText(entry.filesInside, L"fil", L"filer");
        case Reason::FolderLink:
            return L"mapplänk (bara länken, inte det den pekar på)";
        case Reason::UnexpressibleName:
            return L"namnet har tecken som Windows inte tillåter i ett namn, så ingen sökväg "
                   L"pekar ut just den";
        case Reason::LoadedRegister:
            return L"kontoregistret som programmet läste in";
        case Reason::NotConfirmed:
            return L"tillkom efter förhandsvisningen, eller skulle inte raderas då";
        case Reason::ChangedAfterPreview:
            return L"ändrades efter förhandsvisningen";
        case Reason::ChangedMeanwhile:
            return L"skrevs till medan rensningen pågick";
        case Reason::ProgramFolder:
        case Reason::LocationFolder:
        case Reason::LogFolder:
        case Reason::SetAsideFolder:
            return (entry.holdsNeeded ? L"innehåller " : L"") + NeededFolderText(entry.reason);
    }
    return L"";
}

}  // namespace

std::wstring ReasonText(const EntryReport& entry) {
    // A technician must be able to see that a name in another case was taken
    // for the one Orvanta uses, and why the exact name would not have kept it.
    return entry.keptOnlyIgnoringCase
               ? ReasonTextAsIs(entry) +
                     L" (samma namn för Windows, som inte skiljer på stora och små bokstäver)"
               : ReasonTextAsIs(entry);
}

const char* ReasonId(const EntryReport& entry) {
    switch (entry.reason) {
        case Reason::ByRule:
            return RuleId(entry.rule);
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

const wchar_t* OutcomeText(const EntryReport& entry, RunMode mode) {
    const bool clean = mode == RunMode::Delete;
    if (entry.outcome == Outcome::Failed) {
        return kFailed;
    }
    if (entry.outcome == Outcome::Disposed) {
        return kMoved;
    }
    if (entry.outcome == Outcome::Gone) {
        return kGone;
    }
    const OutcomeTexts& texts = IsLeftAlone(entry) ? kLeftAlone : entry.remove ? kGoes : kStays;
    return clean ? texts.clean : texts.preview;
}

size_t OutcomeWidth(RunMode mode) {
    const bool clean = mode == RunMode::Delete;
    size_t width =
        clean ? std::max({std::wcslen(kFailed), std::wcslen(kMoved), std::wcslen(kGone)}) : 0;
    for (const OutcomeTexts& texts : {kGoes, kStays, kLeftAlone}) {
        width = std::max(width, std::wcslen(clean ? texts.clean : texts.preview));
    }
    return width;
}

std::wstring BlockingEntry(const EntryReport& entry) {
    if (entry.outcome != Outcome::Failed) {
        return L"";
    }
    return EntryPath(entry) + (entry.isFolder ? entry.stoppedAt : L"");
}

std::wstring FailureText(const EntryReport& entry) {
    std::wstring blocker = entry.isFolder ? BlockingEntry(entry) : L"";
    const std::wstring detail = ErrorDetail(entry.error);
    if (blocker.empty() || blocker == EntryPath(entry)) {
        return detail;
    }
    return L"stoppades av " + blocker + L": " + detail;
}

std::wstring ErrorText(std::uint32_t error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return L"finns inte";
        case ERROR_ACCESS_DENIED:
            return L"åtkomst nekad";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return L"används av en annan process";
        case ERROR_DIR_NOT_EMPTY:
            return L"mappen är inte tom";
        case ERROR_DIRECTORY:
            return L"är ingen mapp";
        case ERROR_WRITE_PROTECT:
            return L"skrivskyddad enhet";
        case ERROR_NOT_READY:
            return L"enheten är inte redo";
        case ERROR_INVALID_NAME:
            return L"namnet går inte att använda i Windows";
        case ERROR_FILENAME_EXCED_RANGE:
            return L"sökvägen är för lång";
        case kErrorChangedWhileDisposed:
            return L"tillkom eller ändrades medan det flyttades, och ligger kvar";
        default:
            return UnknownErrorText(error);
    }
}

std::wstring ErrorDetail(std::uint32_t error) {
    const std::wstring text = ErrorText(error);
    // An error without words of its own already carries its number; one of
    // the program's own has no number that would mean anything to anyone.
    return text == UnknownErrorText(error) || error == kErrorChangedWhileDisposed
               ? text
               : text + L" (fel " + std::to_wstring(error) + L")";
}

std::wstring WalkStatusText(const std::wstring& folder, WalkStatus status, std::uint32_t error) {
    switch (status) {
        case WalkStatus::Walked:
            break;
        case WalkStatus::Missing:
            return L"Mappen BACKUP finns inte; där finns inget att rensa.";
        case WalkStatus::NotAFolder:
            return L"BACKUP är en fil och ingen mapp; där finns inget att rensa.";
        case WalkStatus::FolderLink:
            return L"BACKUP är en länk till en mapp någon annanstans; den gås inte igenom, så "
                   L"ingenting där rensas.";
        case WalkStatus::NotEntered:
            return L"Mappen " + folder + L" kunde inte öppnas: " + ErrorDetail(error);
        case WalkStatus::FolderUnreadable:
            return L"Mappen " + folder + L" öppnades, men dess sökväg kunde inte läsas: " +
                   ErrorDetail(error) + L". Ingenting i den gicks igenom.";
        case WalkStatus::ProgramFolder:
            return L"Mappen " + folder +
                   L" är Orvantas programmapp eller ligger i den; ingenting i den rensas.";
    }
    return L"";
}

std::wstring ListingFailedText(Walk walk, std::uint32_t error) {
    return std::wstring(walk == Walk::Backup ? L"Mappen BACKUP" : L"Datamappen") +
           L" kunde inte läsas färdigt: " + ErrorDetail(error) +
           L". Resten av mappen gicks inte igenom.";
}

}  // namespace records
