#pragma once

// The words both programs show, which records/ makes from the values of the
// layers below it: Orvanta's start-up failures, the refusals before a
// cleaning, the summary a cleaning ends with. A wording is changed here and
// nowhere else; a text with values is a Pattern, filled by texts::Fill.

#include "texts/pattern.h"

namespace texts {

// ---- Start-up: Orvanta's installation and its account register ----

// The first line of every start-up failure of the installation; the window
// shows it with kProgramEnds under it, exactly as it always has.
inline constexpr wchar_t kNotInstalled[] =
    L"Orvanta 8 är ej installerat eller ej installerat korrekt!";
// The last line of every start-up failure.
inline constexpr wchar_t kProgramEnds[] = L"Programmet avslutas.";
// A start-up failure's text and its last line: {1} the failure, {2} kProgramEnds.
inline constexpr Pattern<2> kStartupFailure{L"{1}\n{2}"};

// What the data folder is when there is no register to read in it: not
// there, or a file; then its path, and where that came from: {1} the
// location file Data.txt.
inline constexpr wchar_t kDataFolderMissing[] = L"Datamappen finns inte:\n";
inline constexpr wchar_t kDataFolderIsFile[] = L"Datamappen är ingen mapp utan en fil:\n";
inline constexpr Pattern<1> kDataFolderFromFile{
    L"Sökvägen till Datamappen kommer från filen {1}.\n"};

// Why the register could not be loaded at start-up; {1} its path.
inline constexpr Pattern<1> kRegisterMissing{
    L"Kontoregistret ORVW.AVS finns inte i Datamappen:\n{1}"};
inline constexpr Pattern<1> kRegisterHeldOpen{
    L"Kontoregistret ORVW.AVS kunde inte läsas, eftersom ett annat program har det öppet (till "
    L"exempel Orvanta medan det gör en säkerhetskopia):\n{1}\nVänta tills Orvanta är klart, eller "
    L"stäng Orvanta, och starta sedan programmet igen."};
// {1} its size in bytes, {2} its path.
inline constexpr Pattern<2> kRegisterTooShort{
    L"Kontoregistret ORVW.AVS är för kort för att vara ett kontoregister ({1} byte):\n{2}"};
// {1} kRegisterErrorCode or nothing, {2} its path.
inline constexpr Pattern<2> kRegisterUnreadable{
    L"Kontoregistret ORVW.AVS i Datamappen kunde inte läsas{1}:\n{2}"};
inline constexpr Pattern<1> kRegisterErrorCode{L" (Windows-fel {1})"};

// The register read again just before a cleaning: {1} why, {2} its path.
inline constexpr Pattern<2> kRegisterNotReread{
    L"Kontoregistret ORVW.AVS kunde inte läsas på nytt när rensningen skulle börja, så "
    L"ingenting har raderats.\n{1}\n{2}\nVänta tills Orvanta är klart (till exempel med en "
    L"säkerhetskopia), eller stäng Orvanta, och försök sedan igen."};
inline constexpr wchar_t kRegisterGoneWhy[] = L"Det finns inte längre i Datamappen.";
inline constexpr wchar_t kRegisterHeldOpenWhy[] =
    L"Ett annat program har det öppet, till exempel Orvanta medan det gör en säkerhetskopia.";
// {1} its size in bytes.
inline constexpr Pattern<1> kRegisterTooShortWhy{
    L"Det är för kort för att vara ett kontoregister ({1} byte)."};
// {1} the system's error code.
inline constexpr Pattern<1> kRegisterErrorWhy{L"Windows-fel {1}."};
inline constexpr wchar_t kRegisterIncompleteWhy[] = L"Det kunde inte läsas helt.";

// ---- Before a cleaning: the question, and the gates ----

inline constexpr wchar_t kCleanWarning[] =
    L"Innan du rensar din Datamapp bör du skapa en säkerhetskopia i Orvanta.\nVill du fortsätta?";

inline constexpr wchar_t kCleaningRunning[] =
    L"En rensning av den här Datamappen pågår redan. Vänta tills den är klar och försök sedan "
    L"igen.\nIngenting raderades.";
inline constexpr wchar_t kRestoreRunning[] =
    L"En återställning till den här Datamappen pågår redan. Vänta tills den är klar och försök "
    L"sedan "
    L"igen.\nIngenting raderades.";
inline constexpr wchar_t kCloseOrvantaFirst[] =
    L"Stäng det först och försök sedan igen, så att ingen fil som Orvanta sparar raderas.\n"
    L"Ingenting raderades.";
// {1} what could not be found out, {2} the system's error code.
inline constexpr Pattern<2> kGateFailed{L"{1} (fel {2}).\nIngenting raderades."};
inline constexpr wchar_t kOrvantaRunningUnknown[] = L"Det gick inte att ta reda på om Orvanta körs";
inline constexpr wchar_t kCleaningLockUnknown[] =
    L"Det gick inte att se om en annan rensning av Datamappen pågår";
// {1} the programs' names, {2} kCloseOrvantaFirst.
inline constexpr Pattern<2> kOrvantaRunning{L"Ett program i Orvantas programmapp körs: {1}.\n{2}"};
inline constexpr wchar_t kNamesSeparator[] = L", ";
inline constexpr wchar_t kAndMoreNames[] = L" med flera";

// ---- Folders never cleaned as a data folder ----

// {1} the data folder, {2} what it is (one of the kIsXxx below).
inline constexpr Pattern<2> kDataFolderNeverCleaned{
    L"Datamappen {1} rensas aldrig, eftersom den är {2}: rensningen skulle radera allt där som "
    L"inte hör till Orvanta. Ingenting har raderats."};
// {1} the data folder, {2} the system's error code.
inline constexpr Pattern<2> kDataFolderUncheckable{
    L"Datamappen {1} kunde inte undersökas (Windows-fel {2}), så den rensas inte. Ingenting har "
    L"raderats."};
// What the refused folder is; {1} the protected folder's path.
inline constexpr Pattern<1> kIsLocationFolder{
    L"Orvantas mapp för inställningsfilerna Version.txt, Data.txt och Program.txt ({1})"};
inline constexpr Pattern<1> kIsLogFolder{L"mappen för rensningarnas loggar ({1})"};
inline constexpr Pattern<1> kIsSetAsideFolder{
    L"en mapp som rensningen flyttar filer till, eller en mapp i en sådan ({1})"};
inline constexpr wchar_t kIsDriveRoot[] = L"roten av en enhet";
inline constexpr Pattern<1> kIsWindowsFolder{L"Windows-mappen eller en mapp i den ({1})"};
inline constexpr Pattern<1> kIsProgramFiles{L"mappen för installerade program ({1})"};
inline constexpr Pattern<1> kIsProfile{L"användarens egen mapp ({1})"};
inline constexpr Pattern<1> kIsKnownFolder{
    L"en av användarens mappar Skrivbord, Dokument, Hämtade filer, Bilder, Musik och "
    L"Videoklipp ({1})"};
inline constexpr Pattern<1> kIsUserProfiles{L"mappen för användarnas egna mappar ({1})"};
inline constexpr Pattern<1> kIsInUserProfiles{
    L"en användares egen mapp, eller en annan mapp direkt i mappen för användarnas mappar ({1})"};
inline constexpr Pattern<1> kIsPublicFolder{L"användarnas gemensamma mapp ({1})"};
inline constexpr Pattern<1> kIsAppData{
    L"användarens mapp AppData för programmens inställningar, eller dess Local, LocalLow eller "
    L"Roaming ({1})"};
inline constexpr Pattern<1> kIsProgramData{
    L"mappen ProgramData för programmens gemensamma data ({1})"};
inline constexpr Pattern<1> kIsCommonFiles{
    L"mappen Common Files för de installerade programmens gemensamma filer ({1})"};

// ---- What kept an entry from going ----

// A file held open, in these words with its code wherever it is said: the
// console, the log and the window's summary.
inline constexpr wchar_t kInUse[] = L"används av ett annat program";
inline constexpr wchar_t kReadOnlyFolder[] = L"skrivskyddad mapp";
inline constexpr wchar_t kAccessDenied[] = L"Windows nekade åtkomst";
inline constexpr wchar_t kWriteProtected[] = L"skrivskyddad enhet";
inline constexpr wchar_t kDriveNotReady[] = L"enheten är inte redo";
inline constexpr wchar_t kUnusableName[] = L"namnet går inte att använda i Windows";
inline constexpr wchar_t kPathTooLong[] = L"sökvägen är för lång";
inline constexpr wchar_t kSizeUnreadable[] = L"storleken kunde inte läsas";
inline constexpr wchar_t kChangedWhileMoved[] = L"tillkom eller ändrades medan det flyttades";
// {1} the system's error code.
inline constexpr Pattern<1> kWindowsError{L"Windows-fel {1}"};

// ---- The summary a cleaning ends with ----

// The three lines every run has always shown: {1} files, {2} folders, in
// plain digits.
inline constexpr Pattern<2> kSummary{
    L"Din Datamapp har rensats på filer som inte är nödvändiga för Orvanta\n"
    L"Antalet raderade filer: {1}\nAntalet raderade mappar: {2}"};
inline constexpr wchar_t kEntryOne[] = L"fil eller mapp";
inline constexpr wchar_t kEntryMany[] = L"filer eller mappar";
// {1} how many, counted with kEntryOne or kEntryMany.
inline constexpr Pattern<1> kEntriesLeft{L"\n{1} kunde inte raderas och finns kvar:"};
// {1} the entry, {2} what kept it, or kStoppedBy.
inline constexpr Pattern<2> kEntryLeft{L"\n• {1}: {2}"};
// {1} how many more stayed than were named.
inline constexpr Pattern<1> kMoreLeft{L"\n… och {1} till"};
inline constexpr wchar_t kWalkIncomplete[] =
    L"\nDatamappen kunde inte gås igenom helt, så mer kan finnas kvar.";
inline constexpr wchar_t kCloseAndRetry[] =
    L"\nStäng Orvanta och alla andra program som använder filerna i Datamappen, och starta sedan "
    L"rensningen igen.";
// {1} the data folder.
inline constexpr Pattern<1> kDataFolderChanged{
    L"Datamappen är inte längre samma mapp som när programmet startade (den har flyttats, bytts "
    L"ut eller tagits bort), så ingenting har raderats:\n{1}\nStarta programmet igen och försök "
    L"på nytt."};
// {1} the log's path.
inline constexpr Pattern<1> kLogIsHere{L"\nLoggen över rensningen finns här:\n{1}"};
inline constexpr wchar_t kLogNotWritten[] = L"\nLoggen skrevs inte.";
// {1} why not.
inline constexpr Pattern<1> kLogNotWrittenBecause{L"\nLoggen skrevs inte: {1}."};

// ---- An entry: why it goes or stays, what became of it, what stopped it ----

inline constexpr wchar_t kEmptyFile[] = L"tom fil";
inline constexpr wchar_t kGoneWhenSized[] = L"filen fanns inte kvar när storleken lästes";
inline constexpr wchar_t kOrvantaRegister[] = L"Orvantas kontoregister";
inline constexpr wchar_t kOrvantaContactFile[] = L"Orvantas kontaktfil";
inline constexpr wchar_t kUnusedMwnPos[] = L"MWN.POS används inte av Orvanta 8";
inline constexpr wchar_t kTextFile[] = L"textfil (TXT, XML eller TAB)";
inline constexpr wchar_t kUnusedExtension[] = L"filändelsen används inte av Orvanta 8";
inline constexpr wchar_t kTestAccount[] = L"hör till ett av Orvantas testkonton";
inline constexpr wchar_t kOrvantaOrvFile[] = L"Orvantas egen fil med namnet ORV";
inline constexpr wchar_t kNotRegisterLetter[] =
    L"DBF-fil vars första bokstav inte används av Orvanta";
inline constexpr wchar_t kNotEightCharacters[] =
    L"namnet har inte 8 tecken före punkten, som Orvantas kontofiler har";
inline constexpr wchar_t kSpaceInName[] = L"namnet innehåller ett mellanslag";
inline constexpr wchar_t kNoAccountNumber[] = L"namnet innehåller inget kontonummer";
inline constexpr wchar_t kAccountInRegister[] = L"kontot finns i kontoregistret";
inline constexpr wchar_t kAccountNotInRegister[] = L"kontot finns inte i kontoregistret";
inline constexpr wchar_t kIsProgramFolder[] = L"Orvantas programmapp";
inline constexpr wchar_t kIsLocationFiles[] = L"Orvantas mapp med Data.txt och Program.txt";
inline constexpr wchar_t kIsLogsFolder[] = L"mappen med loggarna över rensningar";
inline constexpr wchar_t kIsMoveToFolder[] = L"mappen som rensningen flyttar till";
inline constexpr wchar_t kBackupFolder[] = L"mapp för säkerhetskopior (BACKUP)";
inline constexpr wchar_t kFolderLink[] = L"mapplänk (bara länken, inte det den pekar på)";
inline constexpr wchar_t kLoadedRegister[] = L"kontoregistret som programmet läste in";
inline constexpr wchar_t kNotConfirmed[] =
    L"tillkom efter förhandsvisningen, eller skulle inte raderas då";
inline constexpr wchar_t kChangedAfterPreview[] = L"ändrades efter förhandsvisningen";
inline constexpr wchar_t kWrittenMeanwhile[] = L"skrevs till medan rensningen pågick";
inline constexpr wchar_t kErrorNotFound[] = L"finns inte";
inline constexpr wchar_t kErrorAccessDenied[] = L"åtkomst nekad";
inline constexpr wchar_t kErrorNotEmpty[] = L"mappen är inte tom";
inline constexpr wchar_t kErrorNotAFolder[] = L"är ingen mapp";
inline constexpr wchar_t kErrorChangedWhileMoved[] =
    L"tillkom eller ändrades medan det flyttades, och ligger kvar";
inline constexpr wchar_t kBackupMissing[] = L"Mappen BACKUP finns inte; där finns inget att rensa.";
inline constexpr wchar_t kBackupIsFile[] =
    L"BACKUP är en fil och ingen mapp; där finns inget att rensa.";
inline constexpr wchar_t kUnexpressibleName[] =
    L"namnet har tecken som Windows inte tillåter i ett namn, så ingen sökväg pekar ut just den";
inline constexpr wchar_t kBackupIsLink[] =
    L"BACKUP är en länk till en mapp någon annanstans; den gås inte igenom, så ingenting där "
    L"rensas.";
// {1} the error in words.
inline constexpr Pattern<1> kSizeUnreadableBecause{L"storleken kunde inte läsas, {1}"};
inline constexpr wchar_t kFolder[] = L"undermapp";
inline constexpr wchar_t kFolderWithoutFiles[] = L"undermapp utan filer";
inline constexpr wchar_t kFileOne[] = L"fil";
inline constexpr wchar_t kFileMany[] = L"filer";
// {1} how many files, counted with kFileOne or kFileMany.
inline constexpr Pattern<1> kFolderWith{L"undermapp med {1}"};
inline constexpr Pattern<1> kFolderWithAtLeast{L"undermapp med minst {1}"};
// {1} kFolder or kFolderWithAtLeast.
inline constexpr Pattern<1> kFolderCountIncomplete{
    L"{1} (antalet filer är ofullständigt: en mapp i den kunde inte läsas färdigt)"};
// {1} the needed folder it holds.
inline constexpr Pattern<1> kHolds{L"innehåller {1}"};
// {1} the reason the exact name would have had.
inline constexpr Pattern<1> kSameNameForWindows{
    L"{1} (samma namn för Windows, som inte skiljer på stora och små bokstäver)"};
// The outcomes, in a preview and in a clean; a clean with --move-to moves
// what another deletes, and its outcomes say so.
inline constexpr wchar_t kGoesPreview[] = L"Raderas";
inline constexpr wchar_t kMovesPreview[] = L"Flyttas";
inline constexpr wchar_t kGoesClean[] = L"Raderades";
inline constexpr wchar_t kStaysPreview[] = L"Behålls";
inline constexpr wchar_t kStaysClean[] = L"Behölls";
inline constexpr wchar_t kLeftAlonePreview[] = L"Lämnas kvar";
inline constexpr wchar_t kLeftAloneClean[] = L"Lämnades kvar";
inline constexpr wchar_t kFailedClean[] = L"Kunde inte raderas";
inline constexpr wchar_t kFailedMoveClean[] = L"Kunde inte flyttas";
inline constexpr wchar_t kMovedClean[] = L"Flyttades";
inline constexpr wchar_t kGoneClean[] = L"Fanns inte längre";
// {1} the entry inside that stopped the removal, {2} its error.
inline constexpr Pattern<2> kStoppedBy{L"stoppades av {1}: {2}"};
// {1} the error in words, {2} its code.
inline constexpr Pattern<2> kErrorWithCode{L"{1} (fel {2})"};

// ---- A walk that did not go through its folder ----

// {1} the folder, {2} the error in words.
inline constexpr Pattern<2> kFolderNotOpened{L"Mappen {1} kunde inte öppnas: {2}."};
inline constexpr Pattern<2> kFolderPathUnreadable{
    L"Mappen {1} öppnades, men dess sökväg kunde inte läsas: {2}. Ingenting i den gicks igenom."};
inline constexpr Pattern<1> kFolderIsProgramFolder{
    L"Mappen {1} är Orvantas programmapp eller ligger i den; ingenting i den rensas."};
inline constexpr wchar_t kTheBackupFolder[] = L"Mappen BACKUP";
inline constexpr wchar_t kTheDataFolder[] = L"Datamappen";
// {1} kTheBackupFolder or kTheDataFolder, {2} the error in words.
inline constexpr Pattern<2> kListingBroke{
    L"{1} kunde inte läsas färdigt: {2}. Resten av mappen gicks inte igenom."};

inline constexpr wchar_t kFolderOne[] = L"mapp";
inline constexpr wchar_t kFolderMany[] = L"mappar";
// "4 filer och 2 mappar", or nothing at all.
inline constexpr wchar_t kAnd[] = L" och ";
inline constexpr wchar_t kNothing[] = L"ingenting";
// After a size below a kilobyte: "12 byte".
inline constexpr wchar_t kBytes[] = L" byte";

// ---- What the programs say about the folders they keep and the log ----

// {1} the location file Program.txt.
inline constexpr Pattern<1> kProgramTxtNamesNoFolder{
    L"Filen Program.txt ({1}) anger ingen programmapp, så Orvantas programmapp skyddas inte."};
// {1} the program folder, {2} the location file Program.txt.
inline constexpr Pattern<2> kProgramFolderMissing{
    L"Orvantas programmapp {1}, som filen Program.txt ({2}) anger, finns inte, så den skyddas "
    L"inte."};
// {1} the log folder.
inline constexpr Pattern<1> kLogFolderInDataFolder{
    L"loggmappen {1} ligger i Datamappen, där nästa rensning skulle ta bort loggen"};
inline constexpr wchar_t kNoLogFolder[] =
    L"LOCALAPPDATA anger ingen fullständig sökväg till en mapp för loggarna";
// {1} the log folder, {2} the error in words.
inline constexpr Pattern<2> kLogFolderUnusable{L"loggmappen {1} gick inte att använda, {2}"};

}  // namespace texts
