// The words the window adds to the warning before a cleaning (the line of
// what will go, and the list of it) and to the start-up's error box, kept
// together so that they read alike and are found in one place.
#pragma once

namespace app::windowtext {

// The warning's added line.
inline constexpr wchar_t kGoes[] = L" raderas.";
inline constexpr wchar_t kStays[] = L"Orvantas filer och kontonas filer ligger kvar.";
inline constexpr wchar_t kNothingToDelete[] = L"Det finns ingenting att radera.";
inline constexpr wchar_t kPreviewIncomplete[] =
    L"Förhandsvisningen kunde inte läsa allt i Datamappen: det som inte räknas här ligger kvar.";
inline constexpr wchar_t kPreviewFailed[] =
    L"Förhandsvisningen kunde inte läsa allt i Datamappen, så ingenting raderas.";
// What the folders hold, after their count: "1 mapp (som innehåller 3 filer, 2 kB)".
inline constexpr wchar_t kFoldersHold[] = L" (som innehåller ";
inline constexpr wchar_t kAnd[] = L" och ";

// The warning's added button, and the list it opens.
inline constexpr wchar_t kShowList[] = L"Visa lista…";
inline constexpr wchar_t kListTitle[] = L"Att radera";
inline constexpr wchar_t kNameColumn[] = L"Namn";
inline constexpr wchar_t kSizeColumn[] = L"Storlek";
inline constexpr wchar_t kReasonColumn[] = L"Orsak";
inline constexpr wchar_t kCopy[] = L"Kopiera";
inline constexpr wchar_t kClose[] = L"Stäng";

// The start-up's error box when the folder Data.txt names is not there: what
// is missing is the data folder, not the register in it.
inline constexpr wchar_t kDataFolderMissing[] = L"Datamappen finns inte:\n";
inline constexpr wchar_t kDataFolderIsAFile[] = L"Datamappen är ingen mapp utan en fil:\n";
inline constexpr wchar_t kDataFolderFrom[] = L"Sökvägen till Datamappen kommer från filen ";
inline constexpr wchar_t kEnd[] = L"Programmet avslutas.";

}  // namespace app::windowtext
