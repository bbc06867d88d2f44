// The summary's texts. Calls no OS function.
#include "cleaning/run_summary.h"

#include "cleaning/number_text.h"

namespace cleaning {

namespace {

// A name as the summary box shows it, on its line: the control characters a
// name from a Unix-side file system may hold become "?".
std::wstring Printable(std::wstring name) {
    // The name is taken by value, so the caller's path keeps its real characters. Without this
    // step a line feed in a name would start a new line in the box.
    for (wchar_t& c : name) {
        if (c < 0x20) {
            c = L'?';
        }
    }
    return name;
}

// Shared by SummaryText and LogText, so the advice to run again and the place of the log appear
// under the same condition. An incomplete walk is enough, even with no entry counted as left.
bool Unfinished(const RunCounts& counts) { return counts.EntriesLeft > 0 || counts.WalkIncomplete; }

}  // namespace

std::wstring HindranceText(Hindrance why, std::uint32_t error) {
    switch (why) {
        case Hindrance::InUse:
            return L"används av ett annat program";
        case Hindrance::ReadOnlyFolder:
            return L"skrivskyddad mapp";
        case Hindrance::AccessDenied:
            return L"Windows nekade åtkomst";
        case Hindrance::WriteProtected:
            return L"skrivskyddad enhet";
        case Hindrance::DriveNotReady:
            return L"enheten är inte redo";
        case Hindrance::UnusableName:
            return L"namnet går inte att använda i Windows";
        case Hindrance::PathTooLong:
            return L"sökvägen är för lång";
        case Hindrance::SizeUnreadable:
            return L"storleken kunde inte läsas";
        case Hindrance::ChangedMeanwhile:
            return L"tillkom eller ändrades medan det flyttades";
        // Leaves the switch for the numbered text below. With no default label, a compiler that
        // checks switches can point out a new Hindrance that has no text here.
        case Hindrance::Other:
            break;
    }
    // The only text that uses error: code 1234 gives "Windows-fel 1234".
    return L"Windows-fel " + std::to_wstring(error);
}

std::wstring SummaryText(const RunCounts& counts) {
    // Plain digits here, as "%i" writes them: these three lines are what
    // every run has always shown.
    std::wstring text =
        L"Din Datamapp har rensats på filer som inte är nödvändiga för Orvanta\n"
        L"Antalet raderade filer: " +
        std::to_wstring(counts.FilesDeleted) + L"\nAntalet raderade mappar: " +
        std::to_wstring(counts.FoldersDeleted);
    if (counts.EntriesLeft > 0) {
        text += L"\n" + CountText(counts.EntriesLeft, L"fil eller mapp", L"filer eller mappar") +
                L" kunde inte raderas och finns kvar:";
        for (const LeftEntry& left : counts.FirstLeft) {
            // The bracket stays open here so that a blocker can follow the reason inside it; it is
            // closed after that check.
            text += L"\n• " + Printable(left.path) + L" (" + HindranceText(left.why, left.error);
            if (!left.blocker.empty()) {
                text += L": " + Printable(left.blocker);
            }
            text += L")";
        }
        const std::size_t named = counts.FirstLeft.size();
        // With 8 entries left and 5 named, the line tells of 3 more; with 5 and 5 it is left out.
        // The cast cannot wrap, since EntriesLeft is above zero in this block.
        if (named > 0 && static_cast<std::size_t>(counts.EntriesLeft) > named) {
            text += L"\n… och " +
                    NumberText(counts.EntriesLeft - static_cast<std::int64_t>(named)) + L" till";
        }
    }
    if (counts.WalkIncomplete) {
        text += L"\nDatamappen kunde inte gås igenom helt, så mer kan finnas kvar.";
    }
    if (Unfinished(counts)) {
        text +=
            L"\nStäng Orvanta och alla andra program som använder filerna i Datamappen, och "
            L"starta sedan rensningen igen.";
    }
    return text;
}

std::wstring DataFolderChangedText(const std::wstring& dataFolder) {
    return L"Datamappen är inte längre samma mapp som när programmet startade (den har flyttats, "
           L"bytts ut eller tagits bort), så ingenting har raderats:\n" +
           Printable(dataFolder) + L"\nStarta programmet igen och försök på nytt.";
}

std::wstring LogText(const RunCounts& counts, const LogPlace& log) {
    if (log.written) {
        return Unfinished(counts) ? L"\nLoggen över rensningen finns här:\n" + log.path : L"";
    }
    // An unwritten log goes unmentioned after a complete run, unless the log folder's setting is
    // the cause.
    if (!Unfinished(counts) && !log.inDataFolder) {
        return L"";
    }
    // The full stop is added here, so whyNot must come without one.
    return log.whyNot.empty() ? L"\nLoggen skrevs inte."
                              : L"\nLoggen skrevs inte: " + log.whyNot + L".";
}

}  // namespace cleaning
