// Numbers, counts and sizes in Swedish, for every report. OS-free.
#pragma once

#include <cstdint>
#include <string>

namespace records {

// A count with its noun in the right number: "1 fil", "4 filer", "1 234 filer".
std::wstring CountText(std::int64_t count, const wchar_t* one, const wchar_t* many);

// Files and folders: "4 filer och 2 mappar", "1 mapp", "ingenting" when
// both are 0.
std::wstring FilesAndFoldersText(std::int64_t files, std::int64_t folders);

// Digits grouped in threes from four on by a no-break space (U+00A0), as
// Swedish writes them, so a line never breaks inside one: "1 234 567".
std::wstring NumberText(std::int64_t number);
// "12 byte", "845 kB", "1,2 MB", up to TB, in units of 1000 (what k, M, G, T
// mean; KiB and MiB are unknown to our readers). One decimal below 10, half
// rounded up, the next unit from 1000; a negative (unread) size keeps its sign.
std::wstring SizeText(std::int64_t bytes);

}  // namespace records
