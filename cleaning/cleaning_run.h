// The cleaning run: after the user's Yes, walk the data folder and then its
// BACKUP subfolder, deleting every file that the entry rules reject and
// removing every subfolder except BACKUP; then report the two counts.
#pragma once

#include <cstdint>
#include <string>

#include "cleaning/entry_rules.h"

namespace cleaning {

// Dialog results, as the message dialog returns them.
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
inline constexpr int kAnswerClosed = 2;

// How the run asks its question and shows its summary; the window provides
// the real message dialogs, tests provide their own answers. The run itself
// sounds the simple beep before each.
class RunDialogs {
public:
    virtual ~RunDialogs() = default;
    // Warning with Yes and No; returns the dialog result (6 Yes, 7 No, 2 closed).
    virtual int AskToProceed(const std::wstring& text) = 0;
    // Confirmation with OK alone.
    virtual void ShowSummary(const std::wstring& text) = 0;
};

extern const wchar_t kWarningText[];

struct RunCounts {
    std::int32_t FilesDeleted = 0;
    std::int32_t FoldersDeleted = 0;
};

// The summary box's text for the two counts.
std::wstring SummaryText(const RunCounts& counts);

// The whole command: the question, both walks, the summary. dataFolder is
// ANSI text ending with its backslash. Returns the counts (zero when the
// answer was not Yes).
RunCounts CleanDataFolder(const std::string& dataFolder, const AccountIndex& accounts,
                          RunDialogs& dialogs);

}  // namespace cleaning
