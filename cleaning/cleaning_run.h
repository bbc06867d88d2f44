// The cleaning run: after the user's Yes, walk the data folder and then its
// BACKUP subfolder, deleting every file that the entry rules reject and
// removing every subfolder except BACKUP; then report the two counts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "cleaning/entry_rules.h"
#include "platform/dialog_answer.h"

namespace cleaning {

// The answers to the run's question, as the message dialog gives them.
using platform::kAnswerClosed;
using platform::kAnswerNo;
using platform::kAnswerYes;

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

// What the walks do with what they judge to go: delete it, or only report it.
enum class RunMode { Delete, Preview };

// Why an entry goes or stays.
enum class Reason {
    ByRule,            // a file, decided by the entry rules (see rule)
    SizeLookupFailed,  // a file whose size could not be looked up: left alone
    Spared,            // the BACKUP subfolder: never removed
    WholeFolder,       // any other subfolder: removed with all it holds
    FolderLink,        // a link to a folder: removed as a link, never entered
};

enum class Outcome { NotAttempted, Deleted, Failed };

// One entry of a walk, as the walk handled it.
struct EntryReport {
    int walk = 0;         // 0: the data folder, 1: its BACKUP subfolder
    std::wstring folder;  // the walked folder, as made current
    std::wstring name;    // the name as listed
    bool isFolder = false;
    bool remove = false;  // the walk removes it (or would, in a preview)
    Reason reason = Reason::ByRule;
    Rule rule = Rule::EmptyOrMissing;  // with Reason::ByRule
    std::int64_t bytes = 0;            // a file's size; for a subfolder, the bytes of its files
    std::int64_t filesInside = 0;      // for a subfolder, the files in it at any depth
    Outcome outcome = Outcome::NotAttempted;
    DWORD error = 0;  // with Outcome::Failed: the system's error code
};

// Told about each walk and each entry; only reports, never steers the walk.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // entered is false when the folder could not be made current (error says why).
    virtual void OnWalk(int walk, const std::wstring& folder, bool entered, DWORD error) = 0;
    virtual void OnEntry(const EntryReport& entry) = 0;
    // A listing that failed before its normal end; the rest of that walk is not seen.
    virtual void OnListingFailed(int walk, DWORD error) = 0;
};

// Both walks, without the question or the summary: the engine of the window's
// command and of the console's preview and run. dataFolder is the data
// folder's path. In Preview nothing on disk is changed; the counts are those
// a run would reach if every removal succeeded.
RunCounts WalkDataFolder(const std::wstring& dataFolder, const AccountIndex& accounts, RunMode mode,
                         RunObserver* observer);

}  // namespace cleaning
