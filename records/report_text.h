// What a cleaning run reports, said in Swedish for the people who read it: why
// an entry goes or stays, what became of it, what a system error means, and
// sizes and counts. Shared by everything that reports a run (the console's
// report, the log of each run, the window's summary line of what stayed), so
// that they say the same thing the same way.
//
// No windows.h here: error codes are platform::ErrorCode, the system's DWORD
// codes in the OS-free result type. Which text an entry gets is decided in
// report_text.cpp beside the engine whose reports it describes; the words
// themselves stand in texts/shared_texts.h. The number and size texts
// (number_text.h) call no OS function.
#pragma once

#include <cstddef>
#include <string>

#include "platform/result.h"
#include "records/number_text.h"

namespace cleaning {
struct EntryReport;
enum class RunMode;
enum class WalkStatus;
enum class Walk;
}  // namespace cleaning

namespace records {

// Why the entry goes or stays: "MWN.POS används inte av Orvanta 8". The
// reasons describe the entry and the rule, never the action, so that they
// read right beside an outcome in any tense.
std::wstring ReasonText(const cleaning::EntryReport& entry);
// The same reason as a fixed identifier for scripts: "deleted-name".
const char* ReasonId(const cleaning::EntryReport& entry);
// What a run does with what the rules reject: deletes it, or moves it into a
// set-aside folder (--move-to). Its words follow: "Raderas" or "Flyttas",
// "Kunde inte raderas" or "Kunde inte flyttas".
enum class Removal { Delete, Move };

// What becomes of the entry in a preview ("Raderas", "Behålls", "Lämnas
// kvar"), or what became of it in a clean ("Raderades", "Behölls", "Kunde
// inte raderas", "Lämnades kvar", "Flyttades" when set aside), in the words
// of the run's removal.
const wchar_t* OutcomeText(const cleaning::EntryReport& entry, cleaning::RunMode mode,
                           Removal removal);
// The width of the longest outcome text of the mode and removal, so that a
// column of them lines up.
size_t OutcomeWidth(cleaning::RunMode mode, Removal removal);
// Why an entry that should have gone is still there: the error, and for a
// subfolder the entry inside it whose step failed and stopped the removal:
// "stoppades av old\a\held.dat: används av ett annat program (fel 32)".
std::wstring FailureText(const cleaning::EntryReport& entry);
// That entry of an entry whose removal failed, relative to the data folder,
// as the removal reported it (see EntryReport::stoppedAt): the subfolder
// itself when its own step failed or the disposal could not tell. Empty for
// an entry that did not fail.
std::wstring BlockingEntry(const cleaning::EntryReport& entry);

// A system error code in words: "används av ett annat program".
std::wstring ErrorText(platform::ErrorCode error);
// The words and the code: "används av ett annat program (fel 32)".
std::wstring ErrorDetail(platform::ErrorCode error);

// Why a walk did not go through its folder; empty for a walk that did.
std::wstring WalkStatusText(const std::wstring& folder, cleaning::WalkStatus status,
                            platform::ErrorCode error);
// A walk whose listing broke off before its end.
std::wstring ListingFailedText(cleaning::Walk walk, platform::ErrorCode error);

}  // namespace records
