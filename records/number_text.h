// Numbers, counts and sizes in Swedish, as every report of a run writes
// them, the window's summary included. Calls no OS function.
#pragma once

#include <cstdint>
#include <string>

namespace records {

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

}  // namespace records
