// The entry report's predicates, and what the reports say of an entry that
// stayed.
#include "cleaning/cleaning_run.h"
#include "host/orvanta_names.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace cleaning {

bool IsNeededFolder(const EntryReport& entry) {
    switch (entry.reason) {
        case Reason::ProgramFolder:
        case Reason::LocationFolder:
        case Reason::LogFolder:
        case Reason::SetAsideFolder:
            return true;
        default:
            return false;
    }
}

bool IsNamedWhenKept(const EntryReport& entry) {
    return IsNeededFolder(entry) || entry.reason == Reason::NotConfirmed ||
           entry.reason == Reason::ChangedAfterPreview || entry.reason == Reason::ChangedMeanwhile;
}

bool IsLeftAlone(const EntryReport& entry) {
    return entry.reason == Reason::SizeLookupFailed || entry.reason == Reason::UnexpressibleName;
}

bool LeftBehind(const EntryReport& entry) {
    return IsLeftAlone(entry) || entry.outcome == Outcome::Failed;
}

namespace {

bool IsReadOnlyFolder(const std::wstring& path) {
    const platform::Result<DWORD> attributes = platform::EntryAttributes(path);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (*attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A refusal where the entry whose step failed is a read-only folder, or lies
// in one. Windows refuses to remove a read-only folder; where a folder's
// read-only attribute is kept as a write permission (a share served from
// Unix), nothing in it can be deleted either.
bool RefusedByReadOnlyFolder(const EntryReport& entry) {
    std::wstring failed = platform::LiteralPath(platform::JoinPath(entry.folder, entry.name));
    bool failedIsFolder = entry.isFolder;
    if (entry.isFolder && !entry.stoppedAt.empty()) {
        std::wstring inside = entry.stoppedAt;
        failedIsFolder = inside.back() == L'\\';
        if (failedIsFolder) {
            inside.pop_back();
        }
        failed += L"\\" + inside;
    }
    return (failedIsFolder && IsReadOnlyFolder(failed)) ||
           IsReadOnlyFolder(platform::ParentPath(failed).value_or(L""));
}

Hindrance HindranceOf(const EntryReport& entry) {
    if (entry.reason == Reason::SizeLookupFailed) {
        return Hindrance::SizeUnreadable;
    }
    if (entry.reason == Reason::UnexpressibleName) {
        return Hindrance::UnusableName;
    }
    switch (entry.error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return Hindrance::InUse;
        case ERROR_ACCESS_DENIED:
            return RefusedByReadOnlyFolder(entry) ? Hindrance::ReadOnlyFolder
                                                  : Hindrance::AccessDenied;
        case ERROR_WRITE_PROTECT:
            return Hindrance::WriteProtected;
        case ERROR_NOT_READY:
            return Hindrance::DriveNotReady;
        case ERROR_INVALID_NAME:
            return Hindrance::UnusableName;
        case ERROR_FILENAME_EXCED_RANGE:
            return Hindrance::PathTooLong;
        case kErrorChangedWhileDisposed:
            return Hindrance::ChangedMeanwhile;
        default:
            return Hindrance::Other;
    }
}

}  // namespace

LeftEntry LeftEntryOf(const EntryReport& entry) {
    LeftEntry left{EntryPath(entry), HindranceOf(entry), entry.error};
    if (entry.isFolder && !entry.stoppedAt.empty()) {
        left.blocker = EntryPath(entry) + entry.stoppedAt;
    }
    return left;
}

std::wstring EntryPath(const EntryReport& entry) {
    return (entry.walk == Walk::Backup ? platform::JoinPath(host::kBackupName, entry.name)
                                       : entry.name) +
           (entry.isFolder ? L"\\" : L"");
}

bool IsWalkFailure(WalkStatus status) {
    return status == WalkStatus::NotEntered || status == WalkStatus::FolderUnreadable;
}

}  // namespace cleaning
