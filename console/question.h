// The question before a clean or a restore, answered on standard input.
#pragma once

#include <string>

namespace console {

// Writes the question and " (ja/nej): " through write and reads the answer:
// true only for "ja", "j", "yes" or "y" in any case; the input's end is a no.
bool AskYesNo(const std::wstring& question, void (*write)(const std::wstring&));

// The plan of the clean, the window's warning, and AskYesNo.
bool AskToClean(const std::wstring& plan, void (*write)(const std::wstring&));

}  // namespace console
