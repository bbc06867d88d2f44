// The question before a clean or a restore, answered on standard input.
#pragma once

#include <string>

namespace console {

// Writes the question through write, followed by " (ja/nej): ", and reads
// the answer; true only for a yes ("ja", "j", "yes", "y", in any case). No
// answer at all (the end of the input) is a no.
bool AskYesNo(const std::wstring& question, void (*write)(const std::wstring&));

// Writes the plan (what the clean will do) and the window's warning through
// write, and asks whether to go on (AskYesNo).
bool AskToClean(const std::wstring& plan, void (*write)(const std::wstring&));

}  // namespace console
