// The summary's texts. Calls no OS function.
#include "records/run_summary.h"

#include "records/log_header.h"
#include "records/number_text.h"
#include "texts/shared_texts.h"

namespace records {

using cleaning::Hindrance;
using cleaning::LeftEntry;
using cleaning::RunCounts;

namespace {

// SummaryText and LogText share this test, so the advice to retry and the log's place appear for
// the same runs. An incomplete walk counts even when EntriesLeft is 0.
bool Unfinished(const RunCounts& counts) { return counts.EntriesLeft > 0 || counts.WalkIncomplete; }

}  // namespace

// Only InUse and the fallback after the switch put error in the text, so a caller that relies on
// the default 0 gets "0" as the code in those two.
std::wstring HindranceText(Hindrance why, platform::ErrorCode error) {
    switch (why) {
        case Hindrance::InUse:
            // With its code, as the console and the log say it.
            return texts::Fill(texts::kErrorWithCode, texts::kInUse, std::to_wstring(error));
        case Hindrance::ReadOnlyFolder:
            return texts::kReadOnlyFolder;
        case Hindrance::AccessDenied:
            return texts::kAccessDenied;
        case Hindrance::WriteProtected:
            return texts::kWriteProtected;
        case Hindrance::DriveNotReady:
            return texts::kDriveNotReady;
        case Hindrance::UnusableName:
            return texts::kUnusableName;
        case Hindrance::PathTooLong:
            return texts::kPathTooLong;
        case Hindrance::SizeUnreadable:
            return texts::kSizeUnreadable;
        case Hindrance::ChangedMeanwhile:
            return texts::kChangedWhileMoved;
        case Hindrance::Other:
            break;
    }
    return texts::Fill(texts::kWindowsError, std::to_wstring(error));
}

// Nothing is put between the parts as they are joined, so each appended text has to bring its own
// line break.
std::wstring SummaryText(const RunCounts& counts) {
    // Plain digits here, as "%i" writes them: these three lines are what
    // every run has always shown.
    std::wstring text = texts::Fill(texts::kSummary, std::to_wstring(counts.FilesDeleted),
                                    std::to_wstring(counts.FoldersDeleted));
    if (counts.EntriesLeft > 0) {
        text += texts::Fill(texts::kEntriesLeft,
                            CountText(counts.EntriesLeft, texts::kEntryOne, texts::kEntryMany));
        for (const LeftEntry& left : counts.FirstLeft) {
            // A folder names the entry in it that stopped its removal, as the
            // console's line does.
            const std::wstring why = HindranceText(left.why, left.error);
            text += texts::Fill(
                texts::kEntryLeft, WithoutControls(left.path),
                left.blocker.empty()
                    ? why
                    : texts::Fill(texts::kStoppedBy, WithoutControls(left.blocker), why));
        }
        const std::size_t named = counts.FirstLeft.size();
        // The count is above 0 here, so the cast cannot wrap, and the difference below is at least
        // 1: 12 left with 10 named gives 2. With no entry named, the line is left out.
        if (named > 0 && static_cast<std::size_t>(counts.EntriesLeft) > named) {
            text += texts::Fill(texts::kMoreLeft,
                                NumberText(counts.EntriesLeft - static_cast<std::int64_t>(named)));
        }
    }
    if (counts.WalkIncomplete) {
        text += texts::kWalkIncomplete;
    }
    // Kept outside both blocks above so that the advice comes once, also when entries stayed and a
    // walk was incomplete.
    if (Unfinished(counts)) {
        text += texts::kCloseAndRetry;
    }
    return text;
}

std::wstring LogText(const RunCounts& counts, const LogPlace& log) {
    if (log.written) {
        return Unfinished(counts) ? texts::Fill(texts::kLogIsHere, log.path) : L"";
    }
    // A failed log goes unmentioned after a complete run, except when inDataFolder is set.
    if (!Unfinished(counts) && !log.inDataFolder) {
        return L"";
    }
    return log.whyNot.empty() ? std::wstring(texts::kLogNotWritten)
                              : texts::Fill(texts::kLogNotWrittenBecause, log.whyNot);
}

}  // namespace records
