// What a cleaning run reports, said in Swedish for the people who read it: why
// an entry goes or stays, what became of it, what a system error means, and
// sizes and counts. Shared by everything that reports a run (the console's
// report, the log of each run, the window's summary line of what stayed), so
// that they say the same thing the same way.
//
// No windows.h here: error codes are the system's DWORD codes as
// std::uint32_t. Which text an entry gets is decided in report_text.cpp
// beside the engine whose reports it describes; the words themselves stand
// in texts/shared_texts.h. The number and size texts (number_text.h, in the
// cleaning layer, whose summary uses them too) call no OS function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cleaning/number_text.h"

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
// What becomes of the entry in a preview ("Raderas", "Behålls", "Lämnas
// kvar"), or what became of it in a clean ("Raderades", "Behölls", "Kunde
// inte raderas", "Lämnades kvar", "Flyttades" when set aside).
const wchar_t* OutcomeText(const cleaning::EntryReport& entry, cleaning::RunMode mode);
// The width of the longest outcome text of the mode, so that a column of
// them lines up.
size_t OutcomeWidth(cleaning::RunMode mode);
// Why an entry that should have gone is still there: the error, and for a
// subfolder the entry inside it whose step failed and stopped the removal:
// "stoppades av old\a\held.dat: används av en annan process (fel 32)".
std::wstring FailureText(const cleaning::EntryReport& entry);
// That entry of an entry whose removal failed, relative to the data folder,
// as the removal reported it (see EntryReport::stoppedAt): the subfolder
// itself when its own step failed or the disposal could not tell. Empty for
// an entry that did not fail.
std::wstring BlockingEntry(const cleaning::EntryReport& entry);

// A system error code in words: "används av en annan process".
std::wstring ErrorText(std::uint32_t error);
// The words and the code: "används av en annan process (fel 32)".
std::wstring ErrorDetail(std::uint32_t error);

// Why a walk did not go through its folder; empty for a walk that did.
std::wstring WalkStatusText(const std::wstring& folder, cleaning::WalkStatus status,
                            std::uint32_t error);
// A walk whose listing broke off before its end.
std::wstring ListingFailedText(cleaning::Walk walk, std::uint32_t error);

}  // namespace records
