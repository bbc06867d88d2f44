// The entry, walk and error texts of report_text.h.
#include "cleaning/report_text.h"

#include "cleaning/cleaning_run.h"

namespace cleaning {

namespace {

// The walk number that stands for the BACKUP folder. It must agree with the number the run stores
// in EntryReport::walk; ListingFailedText takes any other number for the data folder.
constexpr int kBackupWalk = 1;

// The ids are not always the enumerator's name respelled: AccountDigitsNotDigits gives
// "no-account-number". They are string literals, so the pointer stays valid and nobody frees it.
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
    // Reached only by a value outside the cases above. The switch has no default, so that a
    // compiler can warn when a new Rule lacks its id.
    return "unknown";
}

std::wstring RuleText(const EntryReport& entry) {
    switch (entry.rule) {
        case Rule::EmptyOrMissing:
            // One rule covers two cases, told apart by the size: 0 is a file that was read as
            // empty, any other value one that was gone when its size was asked for.
            return entry.bytes == 0 ? L"tom fil" : L"filen hittades inte när storleken lästes";
        case Rule::KeptName:
            return L"namnet används av Orvanta";
        case Rule::DeletedName:
            return L"namnet MWN.POS tas alltid bort";
        case Rule::KeptTextExtension:
            return L"textfil (TAB, XML eller TXT)";
        case Rule::UnmanagedExtension:
            return L"filändelsen används inte av Orvanta 8";
        case Rule::TestAccountName:
            return L"testkontots namn";
        case Rule::KeptBaseName:
            return L"grundnamnet ORV";
        case Rule::NotRegisterLetter:
            return L"DBF-fil som inte börjar med en registerbokstav";
        case Rule::NotEightCharacterBase:
            return L"namnet före första punkten är inte 8 tecken";
        case Rule::SpaceInName:
            return L"namnet innehåller ett mellanslag";
        case Rule::AccountDigitsNotDigits:
            return L"namnet bär inget kontonummer";
        case Rule::AccountInRegister:
            return L"kontot finns i kontoregistret";
        case Rule::NoAccountMatches:
            return L"inget konto i kontoregistret matchar";
    }
    return L"";
}

}  // namespace

// The reason decides which other fields count: rule (and bytes, through RuleText) for ByRule,
// error for SizeLookupFailed, filesInside for WholeFolder. The rest are not looked at.
std::wstring ReasonText(const EntryReport& entry) {
    switch (entry.reason) {
        case Reason::ByRule:
            return RuleText(entry);
        case Reason::SizeLookupFailed:
            // ErrorDetail brings its own parentheses, so they nest: error 5 gives "storleken kunde
            // inte läsas (åtkomst nekad (fel 5)), filen lämnas kvar".
            return L"storleken kunde inte läsas (" + ErrorDetail(entry.error) +
                   L"), filen lämnas kvar";
        case Reason::Spared:
            return L"mappen BACKUP tas aldrig bort";
        case Reason::WholeFolder:
            return L"undermapp, tas bort helt med " + std::to_wstring(entry.filesInside) +
                   L" filer";
        case Reason::FolderLink:
            return L"mapplänk, tas bort som länk; det den pekar på lämnas orört";
    }
    return L"";
}

// Chooses by the same reasons as ReasonText, so a new Reason needs a case in both. ByRule passes
// on to RuleId, which makes the rule's id stand in the same place as the reasons' own.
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
    }
    return "unknown";
}

const wchar_t* OutcomeText(const EntryReport& entry) {
    switch (entry.outcome) {
        case Outcome::Deleted:
            return L"Raderad";
        case Outcome::Failed:
            return L"Kunde inte raderas";
        case Outcome::NotAttempted:
            // With no attempt made, the text tells the decision: "Raderas" for an entry marked for
            // removal, "Behålls" for one that stays. After an attempt, remove no longer matters.
            return entry.remove ? L"Raderas" : L"Behålls";
    }
    return L"";
}

// A folder named OLD in the BACKUP walk gives "BACKUP\OLD\"; a file in another walk gives its bare
// name. entry.name must stay between the two conditionals, since they yield plain pointers that
// cannot be added to each other.
std::wstring EntryPath(const EntryReport& entry) {
    return (entry.walk == kBackupWalk ? L"BACKUP\\" : L"") + entry.name +
           (entry.isFolder ? L"\\" : L"");
}

// Related codes share one phrase, so the text alone does not tell which code it was; ErrorDetail
// adds the number.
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
        // A code without a phrase of its own is told by its number, so the text is never empty.
        default:
            return L"Windows-fel " + std::to_wstring(error);
    }
}

// For example, 32 gives "används av en annan process (fel 32)", which keeps it apart from 33,
// whose phrase is the same.
std::wstring ErrorDetail(std::uint32_t error) {
    return ErrorText(error) + L" (fel " + std::to_wstring(error) + L")";
}

// Windows reports an absent folder with either code, depending on whether the last name or an
// earlier part of the path is missing. Only the BACKUP walk may lack its folder; for another walk
// the same codes count as a failure.
bool IsMissingBackup(int walk, std::uint32_t error) {
    return walk == kBackupWalk && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
}

std::wstring WalkNotEnteredText(int walk, const std::wstring& folder, std::uint32_t error) {
    // Tested first, because the general text below would report an absent BACKUP as a folder that
    // could not be opened.
    if (IsMissingBackup(walk, error)) {
        return L"Mappen BACKUP finns inte; där finns inget att rensa.";
    }
    return L"Mappen " + folder + L" kunde inte öppnas: " + ErrorDetail(error);
}

std::wstring ListingFailedText(int walk, std::uint32_t error) {
    // The conditional yields a plain pointer, which cannot be added to a literal, hence the
    // std::wstring around it. Walk 1 with error 5 gives "Listningen av BACKUP avbröts: åtkomst
    // nekad (fel 5); resten av mappen gicks inte igenom."
    return L"Listningen av " + std::wstring(walk == kBackupWalk ? L"BACKUP" : L"Datamappen") +
           L" avbröts: " + ErrorDetail(error) + L"; resten av mappen gicks inte igenom.";
}

}  // namespace cleaning
