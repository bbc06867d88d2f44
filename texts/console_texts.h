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

// ---- Its options ----

// {1} the option.
inline constexpr Pattern<1> kOptionNeedsFolder{L"{1} kräver en sökväg till en mapp."};
inline constexpr Pattern<1> kOptionGivenTwice{L"{1} får bara anges en gång."};
// {1} the option, {2} the folder as given.
inline constexpr Pattern<2> kFolderHasQuote{
    L"Sökvägen efter {1} innehåller ett citattecken (\"): {2}"};
// {1} the argument.
inline constexpr Pattern<1> kUnknownArgument{L"Okänt argument: {1}"};
// {1} the option it is near.
inline constexpr Pattern<1> kDidYouMean{L"\nMenade du {1}?"};
// Options that do not go together, each in one sentence.
inline constexpr wchar_t kLogsWithClean[] =
    L"--logs visar bara loggarna över tidigare rensningar och rensar inte, så det går inte att "
    L"kombinera med --clean.";
inline constexpr wchar_t kLogsWithJson[] =
    L"--logs visar loggarna som text; --json gäller bara förhandsvisningen och rensningen.";
inline constexpr wchar_t kLogsWithRestore[] =
    L"--logs och --restore gör var sitt: kör dem var för sig.";
inline constexpr wchar_t kLogsWithOthers[] =
    L"--logs visar loggarna över alla rensningar och tar inga andra val än --help.";
inline constexpr wchar_t kRestoreWithClean[] =
    L"--restore lägger tillbaka det som en rensning flyttade undan, så det går inte att kombinera "
    L"med --clean, som rensar.";
inline constexpr wchar_t kRestoreWithDataFolder[] =
    L"--restore lägger tillbaka i den Datamapp som förteckningen i mappen anger, så --data-folder "
    L"kan inte anges.";
inline constexpr wchar_t kRestoreWithReport[] =
    L"--restore visar alltid varje post som text; --keep och --json gäller bara förhandsvisningen "
    L"och rensningen.";
inline constexpr wchar_t kMoveToWithoutClean[] =
    L"--move-to flyttar undan det som en rensning tar bort, så det gäller bara tillsammans med "
    L"--clean.";
inline constexpr wchar_t kYesWithoutQuestion[] =
    L"--yes svarar ja på frågan före en rensning eller återställning, så det gäller bara "
    L"tillsammans med --clean eller --restore.";

// ---- --help ----

inline constexpr wchar_t kHelp[] =
    L"ORVCleanC visar vad en rensning av Orvantas Datamapp skulle radera och\n"
    L"varför, och rensar på begäran.\n"
    L"\n"
    L"Användning: ORVCleanC [--data-folder SÖKVÄG] [--keep] [--json]\n"
    L"            ORVCleanC [--data-folder SÖKVÄG] --clean [--move-to MAPP] [--yes]\n"
    L"                      [--json]\n"
    L"            ORVCleanC --restore MAPP\\Rensning_<datum> [--yes]\n"
    L"            ORVCleanC --logs [NUMMER | NAMN]\n"
    L"\n"
    L"Utan argument letar programmet upp Orvanta 8 och dess Datamapp precis som\n"
    L"fönsterprogrammet ORVCleanP, läser kontoregistret ORVW.AVS och visar varje\n"
    L"fil och mapp i Datamappen och i dess undermapp BACKUP som en rensning skulle\n"
    L"radera, och varför, med antal och storlek. Ingenting raderas eller ändras.\n"
    L"\n"
    L"  --data-folder SÖKVÄG  Arbeta i den här mappen (med dess ORVW.AVS) i stället\n"
    L"                        för den Datamapp som Orvanta anger. Fungerar även\n"
    L"                        där Orvanta inte är installerat.\n"
    L"  --keep                Visa även det som behålls, och varför.\n"
    L"  --clean               Rensa på riktigt, med samma regler som ORVCleanP.\n"
    L"                        Visar först Datamappen och hur mycket som raderas,\n"
    L"                        och frågar sedan om du vill fortsätta.\n"
    L"  --move-to MAPP        Flytta i stället för att radera (med --clean): allt\n"
    L"                        som skulle raderas flyttas till en ny undermapp\n"
    L"                        Rensning_<datum> i MAPP, med en förteckning. MAPP\n"
    L"                        måste ligga utanför Datamappen.\n"
    L"  --restore MAPP        Lägg tillbaka allt i en sådan undermapp, i den\n"
    L"                        Datamapp som förteckningen anger och bara där, så\n"
    L"                        länge kontoregistret ORVW.AVS finns i den. Visar\n"
    L"                        Datamappen och frågar först. Det som har fått en ny\n"
    L"                        fil eller mapp på sin gamla plats ligger kvar;\n"
    L"                        ingenting skrivs över. Ges mappen från --move-to\n"
    L"                        visas rensningarna i den, nyaste först, med\n"
    L"                        kommandot som återställer var och en.\n"
    L"  --yes                 Fråga inte först (med --clean eller --restore).\n"
    L"  --json                Skriv allt som ett JSON-dokument (UTF-8), för skript;\n"
    L"                        även när svaret på frågan är nej.\n"
    L"  --logs                Visa loggarna, nyaste först: när, vilket program,\n"
    L"                        vilken Datamapp, slag och utfall. Varje rensning\n"
    L"                        och återställning skriver en logg i\n"
    L"                        %LOCALAPPDATA%\\ORVClean\\Loggar.\n"
    L"  --logs NUMMER         Visa en logg, med dess nummer i listan eller namn.\n"
    L"  --help                Visa den här texten.\n"
    L"  --version             Visa programmets namn och version.\n"
    L"\n"
    L"En rapport som sparas i en fil (ORVCleanC > rapport.txt 2>&1) skrivs i UTF-8\n"
    L"med en BOM först, så att å, ä och ö visas rätt i Anteckningar (notepad\n"
    L"rapport.txt), i PowerShell (Get-Content rapport.txt) och i Kommandotolken\n"
    L"(chcp 65001, sedan type rapport.txt). JSON-dokumentet har ingen BOM; läs det\n"
    L"i PowerShell 5.1 med Get-Content -Encoding UTF8.\n"
    L"\n"
    L"Slutstatus (ERRORLEVEL):\n"
    L"  0  allt som skulle raderas raderades (eller flyttades), allt lades\n"
    L"     tillbaka, eller förhandsvisningen gick bra\n"
    L"  1  något som skulle raderas kunde inte raderas, en fil eller mapp kunde\n"
    L"     inte läsas, eller något kunde inte läggas tillbaka\n"
    L"  2  felaktiga argument, eller Orvanta 8 eller kontoregistret hittades inte\n"
    L"  3  du svarade inte ja på frågan; ingenting raderades eller lades tillbaka\n";

}  // namespace texts
