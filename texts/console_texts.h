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

// ---- The report ----

// {1} the data folder.
inline constexpr Pattern<1> kDataFolderHeading{L"Datamapp: {1}\n"};
inline constexpr wchar_t kPreviewChangesNothing[] =
    L"Förhandsvisning: ingenting raderas eller ändras.\n";
// The totals' labels; a clean with --move-to moves what another deletes, and
// says so.
inline constexpr wchar_t kToDelete[] = L"Att radera";
inline constexpr wchar_t kToSetAside[] = L"Att flytta undan";
inline constexpr wchar_t kTotalSize[] = L"Sammanlagt";
inline constexpr wchar_t kDeletedFiles[] = L"Raderade filer";
inline constexpr wchar_t kDeletedFolders[] = L"Raderade mappar";
inline constexpr wchar_t kSetAside[] = L"Flyttade undan";
inline constexpr wchar_t kNotRead[] = L"Kunde inte läsas";
// {1} kHolding or kHeld, {2} how many files the folders hold.
inline constexpr Pattern<2> kFoldersHolding{L" (som {1} {2})"};
inline constexpr wchar_t kHolding[] = L"innehåller";
inline constexpr wchar_t kHeld[] = L"innehöll";

// ---- Before and after a clean ----

inline constexpr wchar_t kNothingToDelete[] =
    L"\nDet finns ingenting att radera, så ingen fråga ställs.\n";
inline constexpr wchar_t kNothingToSetAside[] =
    L"\nDet finns ingenting att flytta undan, så ingen fråga ställs.\n";
// {1} the set-aside folder that will be made.
inline constexpr Pattern<1> kMovesTo{L"Flyttas till: {1}\n"};
inline constexpr wchar_t kYesNoPrompt[] = L" (ja/nej): ";
inline constexpr wchar_t kCleanCancelled[] = L"Avbrutet: ingenting raderades.\n";
inline constexpr wchar_t kSetAsideCancelled[] = L"Avbrutet: ingenting flyttades.\n";
// Nothing can answer the question (standard input missing, NUL, or a
// console without a window): refused before anything is done.
inline constexpr wchar_t kNoAnswerToClean[] =
    L"Svaret på frågan före rensningen kan inte läsas, eftersom standardinmatningen saknas "
    L"eller är NUL; ange --yes för att rensa utan fråga.\n";
inline constexpr wchar_t kNoAnswerToRestore[] =
    L"Svaret på frågan före återställningen kan inte läsas, eftersom standardinmatningen "
    L"saknas eller är NUL; ange --yes för att återställa utan fråga.\n";
inline constexpr wchar_t kNothingMoved[] = L"Ingenting flyttades.\n";
// {1} the set-aside folder.
inline constexpr Pattern<1> kMovedToRestoreWith{
    L"Flyttat till: {1}\nÅterställ med: ORVCleanC --restore \"{1}\"\n"};
// {1} the error in words.
inline constexpr Pattern<1> kManifestNotWritten{
    L"Förteckningen manifest.json kunde inte skrivas: {1}.\nDet flyttade kan ändå återställas med "
    L"--restore.\n"};
inline constexpr wchar_t kSeeHelp[] = L"\nSkriv ORVCleanC --help för hjälp.\n";
inline constexpr wchar_t kUnexpectedError[] = L"Ett oväntat fel inträffade; programmet avslutas.\n";

// ---- The logs ----

// Whose log it is, in "Loggen över rensningen".
inline constexpr wchar_t kOfTheCleaning[] = L"rensningen";
inline constexpr wchar_t kOfTheRestore[] = L"återställningen";
// {1} kOfTheCleaning or kOfTheRestore, {2} the log.
inline constexpr Pattern<2> kLogOfRunIs{L"Loggen över {1}: {2}\n"};
// {2} why not.
inline constexpr Pattern<2> kLogOfRunNotWritten{L"Loggen över {1} skrevs inte: {2}.\n"};
inline constexpr Pattern<2> kLogOfRunUnwritable{L"Loggen över {1} kunde inte skrivas: {2}.\n"};
inline constexpr wchar_t kNoLogFolderHere[] =
    L"Mappen för loggar kan inte bestämmas: LOCALAPPDATA saknas eller är ingen hel sökväg.\n";
// {1} the log folder, {2} the error in words.
inline constexpr Pattern<2> kLogFolderUnreadable{L"Mappen {1} kunde inte läsas: {2}.\n"};
// {1} the log folder.
inline constexpr Pattern<1> kLogsAreIn{L"Loggarna finns i {1}\n"};
inline constexpr wchar_t kNoLogsYet[] =
    L"Där finns inga loggar ännu: varje rensning och återställning skriver en.\n";
inline constexpr wchar_t kShowALog[] =
    L"\nVisa en logg: ORVCleanC --logs NUMMER (eller loggens namn)\n";
// What a log's header does not tell.
inline constexpr wchar_t kUnknownProgram[] = L"okänt program";
inline constexpr wchar_t kUnknownKind[] = L"okänd typ";
inline constexpr wchar_t kUnknownFolder[] = L"okänd";
inline constexpr wchar_t kUnknownOutcome[] = L"okänt";
// {1} the error in words.
inline constexpr Pattern<1> kLogUnreadable{L"Loggen kunde inte läsas: {1}.\n"};
// {1} the log folder, {2} what was given.
inline constexpr Pattern<2> kLogsTakesNoPath{
    L"--logs tar numret på en logg i listan eller namnet på en logg i {1}, ingen sökväg: {2}\n"};
// {1} the number given, {2} the log folder.
inline constexpr Pattern<2> kNoLogNumbered{
    L"I {2} finns ingen logg med nummer {1}. Skriv ORVCleanC --logs för att se loggarna.\n"};
// {1} the name given, {2} the log folder.
inline constexpr Pattern<2> kNoLogNamed{
    L"I {2} finns ingen logg som heter {1}. Skriv ORVCleanC --logs för att se loggarna.\n"};
// {1} the log, {2} the error in words.
inline constexpr Pattern<2> kThatLogUnreadable{L"Loggen {1} kunde inte läsas: {2}.\n"};
// {1} the log.
inline constexpr Pattern<1> kLogHeading{L"Logg: {1}\n\n"};

// ---- --move-to ----

// {1} the folder, {2} the data folder.
inline constexpr Pattern<2> kMoveToInsideDataFolder{
    L"Mappen {1} ligger i Datamappen {2}\nDå skulle rensningen ta med den. Välj en mapp utanför "
    L"Datamappen."};
// {3} the error in words.
inline constexpr Pattern<3> kMoveToUncertain{
    L"Det gick inte att avgöra om mappen {1} ligger i Datamappen {2}: {3}.\nVälj en mapp som går "
    L"att läsa, utanför Datamappen."};
// {1} the folder, {2} what it is (one of the kIsXxx of shared_texts.h).
inline constexpr Pattern<2> kMoveToNeverSetAside{
    L"Mappen {1} tar aldrig emot det som flyttas undan, eftersom den är {2}.\nVälj en annan "
    L"mapp, till exempel en ny mapp i den."};
// {1} the data folder, {2} the error in words.
inline constexpr Pattern<2> kDataFolderUnreadable{L"Datamappen {1} kunde inte läsas: {2}."};
// {1} the folder, {2} the error in words.
inline constexpr Pattern<2> kMoveToNotMade{L"Mappen {1} kunde inte skapas: {2}."};

// ---- --restore ----

// Each entry's line: {1} its old place, {2} where it is in the set-aside
// folder (or the error in words).
inline constexpr Pattern<1> kRestored{L"Återställdes       {1}"};
inline constexpr Pattern<2> kAlreadyThere{L"Finns redan        {1}: ligger kvar i {2}"};
inline constexpr Pattern<2> kPartlyRestored{
    L"Delvis återställd  {1}: det som saknades där lades tillbaka; det som redan fanns där "
    L"ligger kvar i {2}"};
inline constexpr Pattern<2> kMissingFromSetAside{L"Saknas             {1}: finns inte i {2}"};
// Gone from the set-aside folder, while its old place holds what went: {1}
// its old place.
inline constexpr Pattern<1> kAlreadyBack{L"Redan tillbaka     {1}"};
inline constexpr Pattern<2> kRestoreRefused{
    L"Vägrades           {1}: ligger inte i Datamappen; ligger kvar i {2}"};
inline constexpr Pattern<2> kRestoreSplit{L"Delvis återställd  {1}: {2}"};
inline constexpr Pattern<2> kNotMovedBack{L"Kunde inte flyttas {1}: {2}"};
// A place of the set-aside folder that is no real folder: {1} the place,
// {2} what it is.
inline constexpr Pattern<2> kPlaceRefused{
    L"Vägrades           {1}: {2}; ingenting flyttades därifrån"};
inline constexpr wchar_t kPlaceIsLink[] = L"är en länk och ingen mapp";
inline constexpr wchar_t kPlaceIsFile[] = L"är en fil och ingen mapp";
// {1} the error in words.
inline constexpr Pattern<1> kPlaceUnreadable{L"kunde inte öppnas: {1}"};
// {1} the manifest, {2} the error in words.
inline constexpr Pattern<2> kRestoreManifestNotWritten{
    L"Förteckningen {1} kunde inte skrivas: {2}. Återställningen fortsatte utan att skriva om "
    L"den; det som ligger kvar i mappen läggs ändå tillbaka nästa gång."};
// {1} the copy.
inline constexpr Pattern<1> kIncompleteCopyOfClean{
    L"Ofullständig kopia {1}: en rensning avbröts medan den kopierades, innan något av "
    L"originalet togs bort. Den läggs inte tillbaka."};
inline constexpr Pattern<1> kIncompleteCopyOfRestore{
    L"Ofullständig kopia {1}: en återställning avbröts medan den kopierades till Datamappen. "
    L"Originalet låg kvar i mappen för undanlagda filer, så kopian behövs inte och kan tas bort."};
// The totals: {1} how many files and folders.
inline constexpr Pattern<1> kRestoredTotal{L"Återställda: {1}"};
inline constexpr Pattern<1> kStayedTotal{L"Kvar i mappen: {1}"};
inline constexpr Pattern<1> kMissingTotal{L"Saknas: {1}"};
inline constexpr Pattern<1> kAlreadyBackTotal{L"Redan tillbaka: {1}"};
// The log's outcome of a restore.
inline constexpr wchar_t kRestoredOne[] = L"återställd";
inline constexpr wchar_t kRestoredMany[] = L"återställda";
// {1} how many were missing.
inline constexpr Pattern<1> kLogOutcomeMissing{L", {1} saknas"};
// {1} how many were back already.
inline constexpr Pattern<1> kLogOutcomeAlreadyBack{L", {1} redan tillbaka"};
// Why a restore did not begin: {1} the data folder, {2} the error in words.
inline constexpr Pattern<2> kRestoreDataFolderMissing{
    L"Datamappen {1}, som förteckningen anger, kan inte öppnas: {2}.\nIngenting återställdes.\n"};
// {1} the data folder.
inline constexpr Pattern<1> kRestoreWhileCleaning{
    L"En rensning av Datamappen {1} pågår redan. Vänta tills den är klar och försök sedan "
    L"igen.\nIngenting återställdes.\n"};
inline constexpr Pattern<1> kRestoreWhileRestoring{
    L"En annan återställning till Datamappen {1} pågår redan. Vänta tills den är klar och försök "
    L"sedan igen.\nIngenting återställdes.\n"};
// {1} the data folder, {2} why not.
inline constexpr Pattern<2> kRestoreLockUnknown{
    L"Det gick inte att se om en rensning av Datamappen {1} pågår: {2}.\nIngenting "
    L"återställdes.\n"};
inline constexpr Pattern<1> kRestoreNoRegister{
    L"Kontoregistret ORVW.AVS finns inte i Datamappen {1}, som förteckningen anger, så den är "
    L"inte Orvantas Datamapp.\nIngenting återställdes.\n"};
// {1} the folder given, {2} what it is (one of the kIsXxx of shared_texts.h).
inline constexpr Pattern<2> kRestoreFromFolderThatStays{
    L"Mappen {1} är ingen mapp för undanflyttade filer, eftersom den är {2}: återställningen "
    L"skulle flytta ut det som ligger där.\nIngenting återställdes.\n"};
// {1} the folder given.
inline constexpr Pattern<1> kRestoreFolderMissing{L"Mappen {1} finns inte.\n"};
inline constexpr Pattern<1> kRestoreFolderIsFile{
    L"{1} är en fil och ingen undanflyttad rensning.\n"};
// {1} the folder given, {2} the manifest's name.
inline constexpr Pattern<2> kNoSetAsideHere{
    L"I {1} finns ingen undanflyttad rensning: varken {2} eller någon undermapp "
    L"Rensning_<datum>.\n"};
// {1} the folder given, {2} how many set-aside folders it holds.
inline constexpr Pattern<2> kSetAsidesHere{
    L"I {1} finns {2}, nyaste först. Återställ en med kommandot under den:\n"};
inline constexpr wchar_t kSetAsideOne[] = L"undanflyttad rensning";
inline constexpr wchar_t kSetAsideMany[] = L"undanflyttade rensningar";
// {1} its data folder, {2} how many files and folders.
inline constexpr Pattern<2> kSetAsideFrom{L"från {1}, {2}"};
// {1} the error in words.
inline constexpr Pattern<1> kManifestUnreadable{L"förteckningen kunde inte läsas: {1}"};
// {1} the set-aside folder.
inline constexpr Pattern<1> kRestoreCommand{L"\n  ORVCleanC --restore \"{1}\"\n"};
// {1} the data folder, {2} the set-aside folder.
inline constexpr Pattern<2> kRestoreHeading{L"Datamapp: {1}\nÅterställs från: {2}\n\n"};
// {1} how many files and folders go back.
inline constexpr Pattern<1> kToPutBack{L"Att lägga tillbaka: {1}\n\n"};
inline constexpr wchar_t kRestoreWarning[] =
    L"Det som flyttades undan läggs tillbaka i Datamappen. Ingenting skrivs över.\nVill du "
    L"fortsätta?";
inline constexpr wchar_t kRestoreCancelled[] = L"Avbrutet: ingenting återställdes.\n";
// {1} the folder, {2} the error in words.
inline constexpr Pattern<2> kSetAsideUnreadable{
    L"Mappen {1} kunde inte läsas som en undanflyttad rensning: {2}.\n"};

// ---- Its options ----

// {1} the option.
inline constexpr Pattern<1> kOptionNeedsFolder{L"{1} kräver en sökväg till en mapp."};
inline constexpr Pattern<1> kOptionGivenTwice{L"{1} får bara anges en gång."};
// {1} the option, {2} the folder as given.
inline constexpr Pattern<2> kFolderHasQuote{
    L"Sökvägen efter {1} innehåller ett citattecken (\"): {2}"};
// {1} the option, {2} the argument as given ("--clean=ja").
inline constexpr Pattern<2> kOptionTakesNoValue{L"{1} tar inget värde: {2}"};
inline constexpr wchar_t kLogsNeedsWhich[] =
    L"--logs= kräver numret på en logg i listan eller loggens namn.";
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
inline constexpr wchar_t kSummaryWithKeep[] =
    L"--summary visar bara summorna och --keep visar även varje post som behålls, så de går "
    L"inte att kombinera.";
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
    L"Användning: ORVCleanC [--data-folder SÖKVÄG] [--keep | --summary] [--json]\n"
    L"            ORVCleanC [--data-folder SÖKVÄG] --clean [--move-to MAPP] [--yes]\n"
    L"                      [--summary] [--json]\n"
    L"            ORVCleanC --restore MAPP\\Rensning_<datum> [--yes] [--summary]\n"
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
    L"  --summary             Visa bara summorna och utfallet, inte en rad för varje\n"
    L"                        post (förhandsvisningen, --clean och --restore); det\n"
    L"                        som inte kunde göras visas ändå. JSON-dokumentet är\n"
    L"                        detsamma.\n"
    L"  --clean               Rensa på riktigt, med samma regler som ORVCleanP.\n"
    L"                        Visar först Datamappen och det som raderas, som\n"
    L"                        förhandsvisningen, och frågar sedan om du vill\n"
    L"                        fortsätta.\n"
    L"  --move-to MAPP        Flytta i stället för att radera (med --clean): allt\n"
    L"                        som skulle raderas flyttas till en ny undermapp\n"
    L"                        Rensning_<datum> i MAPP, med en förteckning. MAPP\n"
    L"                        måste ligga utanför Datamappen.\n"
    L"  --restore MAPP        Lägg tillbaka allt i en sådan undermapp, i den\n"
    L"                        Datamapp som förteckningen anger och bara där, så\n"
    L"                        länge kontoregistret ORVW.AVS finns i den. Visar\n"
    L"                        Datamappen och hur mycket som läggs tillbaka och\n"
    L"                        frågar först. Det som har fått en ny fil eller\n"
    L"                        mapp på sin gamla plats ligger kvar; ingenting\n"
    L"                        skrivs över. Ges mappen från --move-to\n"
    L"                        visas rensningarna i den, nyaste först, med\n"
    L"                        kommandot som återställer var och en.\n"
    L"  --yes                 Fråga inte först (med --clean eller --restore).\n"
    L"                        Utan --yes läses svaret från standardinmatningen\n"
    L"                        (tangentbordet, en fil eller ett rör); är den NUL\n"
    L"                        eller saknas den, avslutas programmet med status 4\n"
    L"                        utan att göra något.\n"
    L"  --json                Skriv allt som ett JSON-dokument (UTF-8), för skript;\n"
    L"                        även när svaret på frågan är nej.\n"
    L"  --logs                Visa loggarna, nyaste först: när, vilket program,\n"
    L"                        vilken Datamapp, typ och resultat. Varje rensning\n"
    L"                        och återställning skriver en logg i\n"
    L"                        %LOCALAPPDATA%\\ORVClean\\Loggar.\n"
    L"  --logs NUMMER         Visa en logg, med dess nummer i listan eller namn.\n"
    L"  --help, -?, /?        Visa den här texten.\n"
    L"  --version             Visa programmets namn och version.\n"
    L"\n"
    L"Ett värde kan också skrivas efter ett likhetstecken: --data-folder=SÖKVÄG,\n"
    L"--move-to=MAPP, --restore=MAPP, --logs=NUMMER.\n"
    L"\n"
    L"En rapport som sparas i en fil (ORVCleanC > rapport.txt 2>&1) skrivs i UTF-8\n"
    L"med en BOM först, så att å, ä och ö visas rätt i Anteckningar (notepad\n"
    L"rapport.txt), i PowerShell (Get-Content rapport.txt) och i Kommandotolken\n"
    L"(chcp 65001, sedan type rapport.txt). JSON-dokumentet har ingen BOM; läs det\n"
    L"i PowerShell 5.1 med Get-Content -Encoding UTF8.\n"
    L"\n"
    L"Slutstatus (ERRORLEVEL; i JSON-dokumentet fältet exitStatus):\n"
    L"  0  allt som skulle raderas raderades (eller flyttades), allt lades\n"
    L"     tillbaka, förhandsvisningen gick bra, eller en lista visades\n"
    L"  1  något som skulle raderas kunde inte raderas, en fil eller mapp kunde\n"
    L"     inte läsas, eller något kunde inte läggas tillbaka\n"
    L"  2  felaktiga argument: ett okänt val, val som inte går ihop eller en\n"
    L"     sökväg som saknas\n"
    L"  3  du svarade inte ja på frågan; ingenting raderades eller lades tillbaka\n"
    L"  4  vägrades innan något gjordes: Orvanta körs, en annan rensning eller\n"
    L"     återställning pågår, mappen vägras, eller svaret på frågan kan inte\n"
    L"     läsas\n"
    L"  5  hittades inte: Orvanta 8, Datamappen eller kontoregistret ORVW.AVS,\n"
    L"     mappen att återställa från eller loggen som skulle visas\n";

}  // namespace texts
