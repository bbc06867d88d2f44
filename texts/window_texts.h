#pragma once

// The words ORVCleanP.exe alone shows: the main window's texts, exactly as
// the window has always shown them, and the captions of our stand-in for the
// GUI class library's dialogs, which are that library's own (English).

#include "texts/pattern.h"

namespace texts {

// ---- The main window ----

inline constexpr wchar_t kFormCaption[] = L"Orvanta, rensa Datamapp";
inline constexpr wchar_t kIntro[] =
    L"Datamappen i Orvanta ska användas exklusivt av Orvanta.\n"
    L"För de som uppgraderat från version 6 eller äldre finns det flera filer i Datamappen som "
    L"inte används av version 8.\n"
    L"Detta program tar bort alla filer i Datamappen och Programmappen som inte behövs.\n";
inline constexpr wchar_t kObs[] =
    L"OBS! Har du felaktigt sparat andra filer i din Datamapp kommer även de att raderas.";
inline constexpr wchar_t kIntro2[] =
    L"Om du t.ex. har sparat hämtade filer i din Datamapp kommer de att raderas.\n"
    L"Sådana filer bör sparas i annan mapp.";
inline constexpr wchar_t kShowFilesCaption[] = L"Visa filer";
inline constexpr wchar_t kShowFilesHint[] = L"Visar filerna i din Datamapp";
inline constexpr wchar_t kStartCaption[] = L"Starta rensning";
inline constexpr wchar_t kStartHint[] = L"Raderar de filer som inte behövs i din Datamapp";
inline constexpr wchar_t kExitCaption[] = L"Avsluta";
inline constexpr wchar_t kDataFolderLabel[] = L"Nuvarande Datamapp";
inline constexpr wchar_t kAllFilesFilter[] = L"Alla filer|*.*";
inline constexpr wchar_t kRegisterNotLoaded[] =
    L"Kontoregistret har inte lästs in. Ingenting rensas.";

// ---- The warning before a cleaning: what the preview found ----

// The line under the warning's text: {1} what goes (kGoingFiles, then
// kGoingAnd and kGoingFolders or kGoingFoldersHolding, as there are).
inline constexpr Pattern<1> kGoingLine{
    L"{1} raderas. Orvantas filer och kontonas filer ligger kvar."};
// {1} how many files (kFileOne, kFileMany), {2} their size: "4 filer (1,2 MB)".
inline constexpr Pattern<2> kGoingFiles{L"{1} ({2})"};
inline constexpr wchar_t kGoingAnd[] = L" och ";
// {1} how many folders (kFolderOne, kFolderMany), {2} how many files they
// hold, {3} those files' size.
inline constexpr Pattern<3> kGoingFoldersHolding{L"{1} (som innehåller {2}, {3})"};
inline constexpr wchar_t kNothingToDelete[] = L"Det finns ingenting att radera.";
// After the line, when the preview could not read everything; alone, when
// it found nothing it could read.
inline constexpr wchar_t kPreviewIncomplete[] =
    L"Förhandsvisningen kunde inte läsa allt i Datamappen: det som inte räknas här ligger kvar.";
inline constexpr wchar_t kPreviewFailed[] =
    L"Förhandsvisningen kunde inte läsa allt i Datamappen, så ingenting raderas.";

// The warning's added button, and the list it opens.
inline constexpr wchar_t kShowListButton[] = L"Visa lista…";
inline constexpr wchar_t kListTitle[] = L"Att radera";
inline constexpr wchar_t kNameColumn[] = L"Namn";
inline constexpr wchar_t kSizeColumn[] = L"Storlek";
inline constexpr wchar_t kReasonColumn[] = L"Orsak";
inline constexpr wchar_t kCopyButton[] = L"Kopiera";
// The copy button's caption for a moment after it copied.
inline constexpr wchar_t kCopiedButton[] = L"Kopierat";
inline constexpr wchar_t kCloseButton[] = L"Stäng";
// A line of the copied list, as the console's preview writes an entry
// without its outcome: {1} the name, {2} the size, {3} the reason.
inline constexpr Pattern<3> kListLineSized{L"{1} ({2}): {3}"};
// {1} the name, {2} the reason.
inline constexpr Pattern<2> kListLine{L"{1}: {2}"};
// The reason beside each file of a subfolder that goes, in the rows under it.
inline constexpr wchar_t kGoesWithFolder[] = L"raderas med mappen";
// The list's closing row: this in the name's column, the total size, and
// what goes (as kGoingFiles and kGoingFoldersHolding put it).
inline constexpr wchar_t kListTotalRow[] = L"Sammanlagt";
// The copied list's head, so that it stands alone in an e-mail: {1} the data
// folder, {2} when the preview ran, {3} what goes, {4} its total size.
inline constexpr Pattern<4> kListHead{
    L"Datamapp: {1}\nFörhandsvisning: {2}\nAtt radera: {3}, sammanlagt {4}\n\n"};

// ---- The dialogs' own captions ----

inline constexpr wchar_t kWarningTitle[] = L"Warning";
inline constexpr wchar_t kErrorTitle[] = L"Error";
inline constexpr wchar_t kConfirmTitle[] = L"Confirm";
inline constexpr wchar_t kYesButton[] = L"&Yes";
inline constexpr wchar_t kNoButton[] = L"&No";
inline constexpr wchar_t kOkButton[] = L"OK";
// {1} the style's name.
inline constexpr Pattern<1> kStyleNotFound{L"Style '{1}' not found."};

}  // namespace texts
