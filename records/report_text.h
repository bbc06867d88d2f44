// What a cleaning run reports, said in Swedish for the people who read it: why
// an entry goes or stays, what became of it, what a system error means, and
// sizes and counts. Shared by every program that reports a run (the console's
// report today, a log of each cleaning later), so that they say the same thing
// the same way.
//
// No windows.h here: error codes are the system's DWORD codes as
// std::uint32_t. The entry texts live in report_text.cpp beside the engine
// whose reports they describe; the number and size texts (report_size.cpp)
// call no OS function and are built and tested natively as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cleaning {

struct EntryReport;
enum class RunMode;
enum class WalkStatus;
enum class Walk;

// An entry that the walk leaves where it is without judging it, such as a
// file whose size could not be read: it is neither kept by a rule nor
// deleted, and a report counts it among what was not deleted.
bool IsLeftAlone(const EntryReport& entry);

// Why the entry goes or stays: "MWN.POS används inte av Orvanta 8". The
// reasons describe the entry and the rule, never the action, so that they
// read right beside an outcome in any tense.
std::wstring ReasonText(const EntryReport& entry);
// The same reason as a fixed identifier for scripts: "deleted-name".
const char* ReasonId(const EntryReport& entry);
// What becomes of the entry in a preview ("Raderas", "Behålls", "Lämnas
// kvar"), or what became of it in a clean ("Raderades", "Behölls", "Kunde
// inte raderas", "Lämnades kvar", "Flyttades" when set aside).
const wchar_t* OutcomeText(const EntryReport& entry, RunMode mode);
// The width of the longest outcome text of the mode, so that a column of
// them lines up.
size_t OutcomeWidth(RunMode mode);
// The entry's path relative to the data folder, a folder with its closing
// backslash: "photo.jpg", "BACKUP\old\".
std::wstring EntryPath(const EntryReport& entry);
// Why an entry that should have gone is still there: the error, and for a
// subfolder the entry inside it whose step failed and stopped the removal:
// "stoppades av old\a\held.dat: används av en annan process (fel 32)".
std::wstring FailureText(const EntryReport& entry);
// That entry of an entry whose removal failed, relative to the data folder,
// as the removal reported it (see EntryReport::stoppedAt): the subfolder
// itself when its own step failed or the disposal could not tell. Empty for
// an entry that did not fail.
std::wstring BlockingEntry(const EntryReport& entry);

// A system error code in words: "används av en annan process".
std::wstring ErrorText(std::uint32_t error);
// The words and the code: "används av en annan process (fel 32)".
std::wstring ErrorDetail(std::uint32_t error);

// A walk that did not go through its folder because it could not: a failure.
// A BACKUP that does not exist, is a file or is a link is no failure: there
// is nothing there for the run to clean.
bool IsWalkFailure(WalkStatus status);
// Why a walk did not go through its folder; empty for a walk that did.
std::wstring WalkStatusText(const std::wstring& folder, WalkStatus status, std::uint32_t error);
// A walk whose listing broke off before its end.
std::wstring ListingFailedText(Walk walk, std::uint32_t error);

// A count with its noun in the right number: "1 fil", "4 filer", "1 234 filer".
std::wstring CountText(std::int64_t count, const wchar_t* one, const wchar_t* many);

// Files and folders: "4 filer och 2 mappar", "1 mapp", "ingenting" when
// both are 0.
std::wstring FilesAndFoldersText(std::int64_t files, std::int64_t folders);

// A whole number, its digits grouped in threes from four digits on by a no-break space
// (U+00A0), as Swedish writes them and so that a line is never broken inside
// one: "845", "1 234 567".
std::wstring NumberText(std::int64_t number);
// A size for people: "12 byte", "845 kB", "1,2 MB", up to TB. A unit is 1000
// of the one before: that is what the symbols k, M, G and T mean, and the
// binary kind would need KiB and MiB, which the people who read this do not
// know. Reports meant for programs keep exact byte counts.
// Below 10 of a unit one decimal, after a decimal comma; from 10 on none.
// Rounded half up, and moved to the next unit when it reaches 1000 of one.
// A negative size (one that could not be read) keeps its minus sign.
std::wstring SizeText(std::int64_t bytes);

}  // namespace cleaning
