#pragma once

// The words ORVCleanC.exe alone shows. A text with values is a Pattern,
// filled by texts::Fill.

#include "texts/pattern.h"

namespace texts {

// ---- Start-up ----

// Which location file stopped the start-up, and why; {1} its path.
inline constexpr Pattern<1> kLocationNotVersion8{
    L"Filen {1} anger en annan version än Orvanta 8.\n"};
inline constexpr Pattern<1> kLocationNamesNoFolder{L"Filen {1} anger ingen mapp.\n"};
inline constexpr Pattern<1> kLocationMissing{L"Filen {1} finns inte.\n"};
// {2} the error in words.
inline constexpr Pattern<2> kLocationUnreadable{L"Filen {1} kunde inte läsas: {2}.\n"};
// {1} kNotInstalled, {2} which file and why, {3} kProgramEnds.
inline constexpr Pattern<3> kNotInstalledExplained{
    L"{1}\n{2}Datamappen kan också anges direkt, även på en dator där Orvanta inte är\n"
    L"installerat: ORVCleanC --data-folder \"SÖKVÄG TILL DATAMAPPEN\"\n{3}"};
// {1} the location file Data.txt.
inline constexpr Pattern<1> kDataFolderFromFile{
    L"Sökvägen till Datamappen kommer från filen {1}.\n"};
inline constexpr wchar_t kDataFolderMissing[] = L"Datamappen finns inte:\n";
inline constexpr wchar_t kDataFolderIsFile[] = L"Datamappen är ingen mapp utan en fil:\n";

}  // namespace texts
