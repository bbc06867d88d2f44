// What a run reports, in Swedish: why an entry goes or stays, what became of
// it, what a system error means. Every report of a run (console, log, the
// window's summary) says it through these, so they say it the same way.
// OS-free: it builds and is tested natively.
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

// Why the entry goes or stays: "MWN.POS används inte av Orvanta 8"; never the
// action, so it reads right beside an outcome in any tense.
std::wstring ReasonText(const cleaning::EntryReport& entry);
// The same as a fixed identifier for scripts: "deleted-name".
const char* ReasonId(const cleaning::EntryReport& entry);
// What a run does with what the rules reject (--move-to: Move); the
// outcomes' words follow it.
enum class Removal { Delete, Move };

// What becomes (a preview: "Raderas") or became (a clean: "Raderades",
// "Kunde inte raderas", "Flyttades") of the entry.
const wchar_t* OutcomeText(const cleaning::EntryReport& entry, cleaning::RunMode mode,
                           Removal removal);
// The width of the longest outcome text, to line a column up.
size_t OutcomeWidth(cleaning::RunMode mode, Removal removal);
// Why an entry that should have gone is still there: the error, and for a
// subfolder the entry inside it whose step failed and stopped the removal:
// "stoppades av old\a\held.dat: används av ett annat program (fel 32)".
std::wstring FailureText(const cleaning::EntryReport& entry);
// The entry that stopped a failed removal, relative to the data folder (the
// subfolder itself when its own step failed); empty when none failed.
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
