#pragma once

// The words of a run's log: its header's names and values, its entry lines
// and its totals. The list of logs reads the header back by these same
// names, and by the names older logs carry (kOlderHeaderKind,
// kOlderHeaderOutcome): a header name changed here keeps the old one there.
// A text with values is a Pattern, filled by texts::Fill.

#include "texts/pattern.h"

namespace texts {

// ---- The header: "Name: value" lines ----

inline constexpr wchar_t kHeaderTime[] = L"Tid";
inline constexpr wchar_t kHeaderProgram[] = L"Program";
inline constexpr wchar_t kHeaderKind[] = L"Typ";
inline constexpr wchar_t kHeaderDataFolder[] = L"Datamapp";
inline constexpr wchar_t kHeaderMovedTo[] = L"Flyttat till";
inline constexpr wchar_t kHeaderRestoredFrom[] = L"Återställt från";
inline constexpr wchar_t kHeaderOutcome[] = L"Resultat";
// The names the logs written before these carry for the kind and the outcome.
inline constexpr wchar_t kOlderHeaderKind[] = L"Slag";
inline constexpr wchar_t kOlderHeaderOutcome[] = L"Utfall";
// The kinds of log, as the header and the list of logs name them.
inline constexpr wchar_t kKindCleaning[] = L"rensning";
inline constexpr wchar_t kKindMove[] = L"flytt";
inline constexpr wchar_t kKindRestore[] = L"återställning";

// The header's values: a move that moved nothing, and the outcome.
inline constexpr wchar_t kLogNothingMoved[] = L"ingenting flyttades";
inline constexpr wchar_t kMovedOne[] = L"flyttad";
inline constexpr wchar_t kMovedMany[] = L"flyttade";
inline constexpr wchar_t kDeletedOne[] = L"raderad";
inline constexpr wchar_t kDeletedMany[] = L"raderade";
inline constexpr wchar_t kLogNothingDeleted[] = L"ingenting raderades";
// {1} how many files and folders, {2} kMovedOne or kMovedMany, kDeletedOne or
// kDeletedMany by how many entries: "21 filer och 3 mappar raderade".
inline constexpr Pattern<2> kLogOutcomeWent{L"{1} {2}"};
// {1} what moved or was deleted: "21 filer och 3 mappar raderade, ".
inline constexpr Pattern<1> kLogOutcomePart{L"{1}, "};
// {1} how many stayed.
inline constexpr Pattern<1> kLogOutcomeStayed{L"{1} kvar"};
// The line a run's log begins with before anything is deleted or moved; {1}
// the time. A log that has it and no outcome in its header is of a run that
// was stopped before its end.
inline constexpr Pattern<1> kLogCleaningBegun{L"Rensningen började {1}."};
inline constexpr Pattern<1> kLogMoveBegun{L"Flytten började {1}."};
// Added as the run goes, after each batch of entries: {1} how many went and
// how many stayed so far, as the outcome says it. Only a log cut short keeps
// these: the log of a run that ended is written again whole, with its outcome.
inline constexpr Pattern<1> kLogSoFar{L"Hittills: {1}"};
// The outcome the list of logs gives such a log: {1} the last of those lines.
inline constexpr Pattern<1> kLogStopped{L"avbruten, hittills {1}"};
inline constexpr wchar_t kLogStoppedEarly[] =
    L"avbruten innan loggen fick någon rad om vad som hände";
inline constexpr wchar_t kLogRefused[] = L"avbröts, ingenting raderades";
inline constexpr wchar_t kLogMoveRefused[] = L"avbröts, ingenting flyttades";

// ---- The entries ----

// {1} its outcome, {2} its path, {3} its reason.
inline constexpr Pattern<3> kLogEntry{L"{1}: {2} ({3})"};
// {1} why it could not be deleted.
inline constexpr Pattern<1> kLogEntryFailure{L"; {1}"};
// {1} the outcome of a kept entry, {2} how many files, {3} how many folders.
inline constexpr Pattern<3> kLogKept{L"{1}: {2} och {3}"};

// ---- The totals ----

inline constexpr wchar_t kLogMovedVerb[] = L"Flyttade";
inline constexpr wchar_t kLogDeletedVerb[] = L"Raderade";
// {1} kLogMovedVerb or kLogDeletedVerb, {2} how many.
inline constexpr Pattern<2> kLogFilesWent{L"{1} filer: {2}"};
inline constexpr Pattern<2> kLogFoldersWent{L"{1} mappar: {2}"};
// {1} how many files the folders held.
inline constexpr Pattern<1> kLogFilesInFolders{L" (som innehöll {1})"};
// {1} how many files and folders.
inline constexpr Pattern<1> kLogNotDeleted{L"Kunde inte raderas: {1}"};
inline constexpr Pattern<1> kLogNotMoved{L"Kunde inte flyttas: {1}"};
inline constexpr Pattern<1> kLogLeftAlone{L"Lämnades kvar: {1}"};
// {1} how many folders.
inline constexpr Pattern<1> kLogNotRead{L"Kunde inte läsas: {1}"};
// {1} how many.
inline constexpr Pattern<1> kLogGone{L"Fanns inte längre: {1}"};

}  // namespace texts
