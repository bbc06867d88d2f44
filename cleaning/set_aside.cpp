#include "cleaning/set_aside.h"

#include <optional>

#include "cleaning/folder_paths.h"
#include "cleaning/utf8_text.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/folder_lineage.h"

namespace cleaning {

namespace {

// ---- Paths ---------------------------------------------------------------

// The plain full path of what the user or the caller gave: "..", ".", "/"
// and a relative path resolved by the system, the literal prefix taken off
// first (the system does not resolve ".." behind it).
std::wstring NormalFullPath(const std::wstring& path) {
    return PlainPath(platform::FullPath(PlainPath(path)));
}

// folder + "\" + name, a drive root ("C:\") having its separator already.
std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

bool IsBelow(const std::wstring& path, const std::wstring& folder) {
    return IsSameOrBelow(path, folder, platform::SameNameIgnoringCase);
}

std::wstring Child(const std::wstring& literalFolder, const std::wstring& name) {
    return Joined(literalFolder, name);
}

// ---- Entries ---------------------------------------------------------------

constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

EntryKind KindOf(DWORD attributes) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (link) {
        return folder ? EntryKind::FolderLink : EntryKind::FileLink;
    }
    return folder ? EntryKind::Folder : EntryKind::File;
}

bool Exists(const std::wstring& path) {
    return platform::EntryAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsAbsence(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

struct ChildEntry {
    std::wstring name;
    DWORD attributes;
};

// The entries of a folder (literal path) other than "." and "..", read in
// full before anything is changed. False when the listing failed.
bool ListChildren(const std::wstring& folder, std::vector<ChildEntry>& children, DWORD& error) {
    platform::Listing listing(folder + L"\\*");
    for (bool more = listing.HasEntry(); more; more = listing.Next()) {
        const std::wstring& name = listing.Entry().name;
        if (name != L"." && name != L"..") {
            children.push_back({name, listing.Entry().attributes});
        }
    }
    if (!listing.EndedNormally()) {
        error = listing.Error();
        return false;
    }
    return true;
}

// Gives a copied folder the attributes of its original (after its contents,
// so a read-only folder does not stand in their way).
bool CopyAttributes(const std::wstring& path, DWORD attributes, DWORD& error) {
    const DWORD settable = attributes & kSettableAttributes;
    if (settable == 0 || platform::SetAttributes(path, settable)) {
        return true;
    }
    error = GetLastError();
    return false;
}

// Deletes one file, lifting a read-only attribute for the deletion only: a
// file that stays keeps its attributes.
bool DeleteFileKeepingAttributes(const std::wstring& path, DWORD attributes, DWORD& error) {
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        platform::SetAttributes(path, attributes & kSettableAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if (platform::RemoveFile(path)) {
        return true;
    }
    error = GetLastError();
    if (readOnly) {
        platform::SetAttributes(path, attributes & kSettableAttributes);
    }
    return false;
}

// Removes a folder tree of plain files and folders, depth first, stopping at
// the first failure. It is only ever given trees without links: a copy this
// module made, or an original whose copy is complete (the copy refuses
// links); meeting a link anyway, it stops without touching it.
bool RemoveTree(const std::wstring& folder, DWORD folderAttributes, DWORD& error) {
    std::vector<ChildEntry> children;
    if (!ListChildren(folder, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        const std::wstring path = Child(folder, child.name);
        if ((child.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            error = ERROR_NOT_SAME_DEVICE;
            return false;
        }
        const bool done = (child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                              ? RemoveTree(path, child.attributes, error)
                              : DeleteFileKeepingAttributes(path, child.attributes, error);
        if (!done) {
            return false;
        }
    }
    const bool readOnly = (folderAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        platform::SetAttributes(folder,
                                folderAttributes & kSettableAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if (platform::RemoveFolder(folder)) {
        return true;
    }
    error = GetLastError();
    if (readOnly) {
        platform::SetAttributes(folder, folderAttributes & kSettableAttributes);
    }
    return false;
}

// Copies the contents of one folder into another that exists and is empty.
// A link cannot be carried to another volume as a link, and is never
// followed: meeting one fails the copy with ERROR_NOT_SAME_DEVICE.
bool CopyContents(const std::wstring& from, const std::wstring& to, DWORD& error) {
    std::vector<ChildEntry> children;
    if (!ListChildren(from, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        const std::wstring source = Child(from, child.name);
        const std::wstring target = Child(to, child.name);
        if ((child.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            error = ERROR_NOT_SAME_DEVICE;
            return false;
        }
        if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (!platform::MakeFolder(target)) {
                error = GetLastError();
                return false;
            }
            if (!CopyContents(source, target, error) ||
                !CopyAttributes(target, child.attributes, error)) {
                return false;
            }
        } else if (!platform::CopyNewFile(source, target)) {
            error = GetLastError();
            return false;
        }
    }
    return true;
}

// After a deletion that stopped halfway: makes the original whole again from
// the complete copy, adding only what is missing and giving the folders back
// the attributes the deletion may have lifted.
bool PutBackMissing(const std::wstring& copy, const std::wstring& original, DWORD& error) {
    std::vector<ChildEntry> children;
    if (!ListChildren(copy, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        const std::wstring source = Child(copy, child.name);
        const std::wstring target = Child(original, child.name);
        if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (!Exists(target) && !platform::MakeFolder(target)) {
                error = GetLastError();
                return false;
            }
            if (!PutBackMissing(source, target, error) ||
                !CopyAttributes(target, child.attributes, error)) {
                return false;
            }
        } else if (!Exists(target) && !platform::CopyNewFile(source, target)) {
            error = GetLastError();
            return false;
        }
    }
    return true;
}

// A file copied across volumes that is not wanted after all.
void RemoveCopiedFile(const std::wstring& path) {
    const DWORD attributes = platform::EntryAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        DWORD ignored = 0;
        DeleteFileKeepingAttributes(path, attributes, ignored);
    }
}

MoveResult LeftInPlace(MoveResult result, DWORD error) {
    result.outcome = MoveOutcome::LeftInPlace;
    result.error = error;
    return result;
}

MoveResult MoveFileAcrossVolumes(const std::wstring& from, const std::wstring& to, DWORD attributes,
                                 MoveResult result) {
    if (!platform::CopyNewFile(from, to)) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            RemoveCopiedFile(to);  // whatever a failed copy left
        }
        return LeftInPlace(result, error);
    }
    DWORD error = 0;
    if (!DeleteFileKeepingAttributes(from, attributes, error)) {
        RemoveCopiedFile(to);
        return LeftInPlace(result, error);
    }
    result.outcome = MoveOutcome::Moved;
    return result;
}

MoveResult MoveFolderAcrossVolumes(const std::wstring& from, const std::wstring& to,
                                   DWORD attributes, MoveResult result) {
    if (!platform::MakeFolder(to)) {
        return LeftInPlace(result, GetLastError());
    }
    DWORD error = 0;
    if (!CopyContents(from, to, error) || !CopyAttributes(to, attributes, error)) {
        DWORD ignored = 0;
        RemoveTree(to, platform::EntryAttributes(to), ignored);
        return LeftInPlace(result, error);
    }
    // The copy is complete: only now is the original deleted.
    if (RemoveTree(from, attributes, error)) {
        result.outcome = MoveOutcome::Moved;
        return result;
    }
    DWORD putBackError = 0;
    if ((Exists(from) || platform::MakeFolder(from)) && PutBackMissing(to, from, putBackError) &&
        CopyAttributes(from, attributes, putBackError)) {
        DWORD ignored = 0;
        RemoveTree(to, platform::EntryAttributes(to), ignored);
        return LeftInPlace(result, error);
    }
    result.outcome = MoveOutcome::Split;
    result.error = error;
    return result;
}

// Windows renames a link itself. Wine renames what the link leads to
// instead, which would carry a folder from outside the data folder into the
// set-aside folder and leave the link behind. When what arrived is no link,
// it goes straight back to where the link led, and the link stays where it
// was. Only when even that fails is the move reported split: what arrived
// stays listed at its place, so a restore brings it back.
MoveResult CheckLinkMoved(const std::wstring& to, const std::wstring& linkTarget,
                          MoveResult result) {
    const DWORD arrived = platform::EntryAttributes(to);
    if (arrived == INVALID_FILE_ATTRIBUTES || (arrived & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return result;
    }
    if (!linkTarget.empty() && platform::MoveEntry(to, linkTarget)) {
        return LeftInPlace(result, ERROR_NOT_SUPPORTED);
    }
    result.outcome = MoveOutcome::Split;
    result.error = ERROR_NOT_SUPPORTED;
    return result;
}

// Moves one entry (literal paths) to a path where nothing exists yet.
MoveResult MoveWhole(const std::wstring& from, const std::wstring& to) {
    MoveResult result;
    const DWORD attributes = platform::EntryAttributes(from);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LeftInPlace(result, GetLastError());
    }
    result.kind = KindOf(attributes);
    const bool link = result.kind == EntryKind::FolderLink || result.kind == EntryKind::FileLink;
    // Where a link leads, for the check below.
    const std::wstring linkTarget = link ? platform::ResolvedFolderPath(from) : std::wstring();
    if (platform::MoveEntry(from, to)) {
        result.outcome = MoveOutcome::Moved;
        if (link) {
            return CheckLinkMoved(to, linkTarget, result);
        }
        return result;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_NOT_SAME_DEVICE) {
        return LeftInPlace(result, error);
    }
    result.copied = true;
    switch (result.kind) {
        case EntryKind::File:
            return MoveFileAcrossVolumes(from, to, attributes, result);
        case EntryKind::Folder:
            return MoveFolderAcrossVolumes(from, to, attributes, result);
        case EntryKind::FolderLink:
        case EntryKind::FileLink:
            break;
    }
    // Recreating a link on another volume is not always allowed; following
    // it would copy what it points to. It stays.
    return LeftInPlace(result, ERROR_NOT_SAME_DEVICE);
}

// ---- The manifest ----------------------------------------------------------

// Written beside, then renamed over the old one, so a manifest is always
// either the old or the new one whole.
bool WriteManifest(const std::wstring& literalFolder, const Manifest& manifest, DWORD& error) {
    const std::optional<std::string> json = ManifestJson(manifest);
    if (!json) {
        error = ERROR_NO_UNICODE_TRANSLATION;
        return false;
    }
    const std::wstring target = Child(literalFolder, kManifestName);
    const std::wstring fresh = target + L".new";
    platform::RemoveFile(fresh);  // left by an earlier write that failed
    platform::UniqueFile file = platform::CreateNewFile(fresh);
    if (!file) {
        error = GetLastError();
        return false;
    }
    const bool written = platform::WriteAll(file, *json);
    error = written ? 0 : GetLastError();
    file.Reset();
    if (written && platform::MoveOver(fresh, target)) {
        return true;
    }
    if (written) {
        error = GetLastError();
    }
    platform::RemoveFile(fresh);
    return false;
}

std::optional<Manifest> ReadManifest(const std::wstring& literalFolder, DWORD& error) {
    const std::wstring path = Child(literalFolder, kManifestName);
    constexpr std::int64_t kLargest = std::int64_t{256} << 20;
    DWORD sizeError = 0;
    const std::int64_t size = platform::FileSizeByName(path, &sizeError);
    if (size < 0) {
        error =
            sizeError != 0 && sizeError != ERROR_NO_MORE_FILES ? sizeError : ERROR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    if (size > kLargest) {
        error = ERROR_INVALID_DATA;
        return std::nullopt;
    }
    const platform::UniqueFile file = platform::OpenExclusiveForReading(path);
    if (!file) {
        error = GetLastError();
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    const long got = platform::ReadBytes(file, bytes.data(), static_cast<unsigned long>(size));
    if (got < 0) {
        error = GetLastError();
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(got));
    std::optional<Manifest> manifest = ParseManifest(bytes);
    if (!manifest) {
        error = ERROR_INVALID_DATA;
    }
    return manifest;
}

// Removes a set-aside folder that holds nothing but its manifest and its
// empty places. When anything else is found in a place, the folder and its
// manifest stay, so that the folder still names its data folder.
bool RemoveIfEmpty(const std::wstring& literalFolder) {
    for (const wchar_t* place : {kDataPlace, kBackupPlace}) {
        const std::wstring path = Child(literalFolder, place);
        if (!platform::RemoveFolder(path) && !IsAbsence(GetLastError())) {
            return false;
        }
    }
    platform::RemoveFile(Child(literalFolder, kManifestName));
    return platform::RemoveFolder(literalFolder);
}

// Reason texts come from the cleaning and may quote a name; a lone surrogate
// there would keep the whole manifest from being written.
std::wstring WritableText(const std::wstring& text) {
    return WideFromUtf8(Utf8Readable(text)).value_or(std::wstring());
}

}  // namespace

// ---- Setting aside ---------------------------------------------------------

PlaceRefusal CheckSetAsideFolder(const std::wstring& dataFolder, const std::wstring& folder,
                                 DWORD* error) {
    if (error != nullptr) {
        *error = 0;
    }
    if (folder.empty()) {
        return PlaceRefusal::NoFolderGiven;
    }
    const std::wstring data = NormalFullPath(dataFolder);
    const std::wstring target = NormalFullPath(folder);
    // Named as a place in the data folder: refused wherever a link there
    // leads, since the cleaning meets that name.
    if (IsBelow(target, data)) {
        return PlaceRefusal::InsideDataFolder;
    }
    // Reached by any other road (a folder link, a second drive letter, a
    // share, a short name): the file system's identities of the folder, or
    // of its nearest existing parent, and of every folder above it tell.
    platform::ContainingFolder inData(LiteralPath(data));
    if (!inData.Ready()) {
        if (error != nullptr) {
            *error = inData.Error();
        }
        return PlaceRefusal::DataFolderNotFound;
    }
    const platform::FolderPlace place = inData.Place(LiteralPath(target));
    switch (place.placement) {
        case platform::Placement::Same:
        case platform::Placement::Inside:
            return PlaceRefusal::InsideDataFolder;
        case platform::Placement::Unknown:
            if (error != nullptr) {
                *error = place.error;
            }
            return PlaceRefusal::CannotTell;
        case platform::Placement::Outside:
            break;
    }
    return PlaceRefusal::None;
}

SetAsideFolder::SetAsideFolder(std::wstring path, Manifest manifest)
    : path_(std::move(path)), manifest_(std::move(manifest)) {}

SetAsideFolder::~SetAsideFolder() {
    if (!finished_) {
        Finish();
    }
}

MoveResult SetAsideFolder::SetAside(Origin origin, const std::wstring& name, std::int64_t bytes,
                                    const std::wstring& reason) {
    MoveResult result;
    if (!IsPlainName(name)) {
        return LeftInPlace(result, ERROR_INVALID_NAME);
    }
    const bool backup = origin == Origin::Backup;
    const std::wstring from = backup ? Joined(Joined(manifest_.dataFolder, L"BACKUP"), name)
                                     : Joined(manifest_.dataFolder, name);
    const std::wstring place = std::wstring(backup ? kBackupPlace : kDataPlace) + L"\\" + name;
    // A name the manifest cannot hold exactly could not be put back by it.
    if (!Utf8Exactly(from)) {
        return LeftInPlace(result, ERROR_NO_UNICODE_TRANSLATION);
    }
    result = MoveWhole(LiteralPath(from), Child(LiteralPath(path_), place));
    if (result.outcome != MoveOutcome::LeftInPlace) {
        manifest_.entries.push_back({from, place, result.kind, bytes, WritableText(reason)});
        finished_ = false;  // the manifest written so far lacks this entry
    }
    return result;
}

bool SetAsideFolder::Finish(DWORD* error) {
    finished_ = true;
    const std::wstring literal = LiteralPath(path_);
    DWORD writeError = 0;
    if (manifest_.entries.empty()) {
        RemoveIfEmpty(literal);
    } else if (!WriteManifest(literal, manifest_, writeError)) {
        if (error != nullptr) {
            *error = writeError;
        }
        return false;
    }
    if (error != nullptr) {
        *error = 0;
    }
    return true;
}

SetAsideStart StartSetAside(const std::wstring& dataFolder, const std::wstring& folder,
                            const LocalTime& when) {
    SetAsideStart start;
    start.refusal = CheckSetAsideFolder(dataFolder, folder, &start.error);
    if (start.refusal != PlaceRefusal::None) {
        return start;
    }
    const std::wstring base = NormalFullPath(folder);
    // Every folder made here, to be removed again (newest first) on failure.
    std::vector<std::wstring> made;
    auto fail = [&](DWORD error) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            platform::RemoveFolder(*it);
        }
        start.error = error;
        return std::move(start);
    };
    // The chosen folder and whichever of its parents are missing.
    std::vector<std::wstring> missing;
    for (std::wstring level = base; !Exists(LiteralPath(level));) {
        missing.push_back(level);
        std::optional<std::wstring> parent = ParentPath(level);
        if (!parent) {
            break;
        }
        level = *parent;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!platform::MakeFolder(LiteralPath(*it))) {
            return fail(GetLastError());
        }
        made.push_back(LiteralPath(*it));
    }
    std::wstring path;
    for (int sequence = 1; sequence <= kLastSequence && path.empty(); ++sequence) {
        const std::wstring candidate =
            Joined(base, DatedName(kSetAsidePrefix, when, sequence, L""));
        if (platform::MakeFolder(LiteralPath(candidate))) {
            path = candidate;
        } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return fail(GetLastError());
        }
    }
    if (path.empty()) {
        return fail(ERROR_ALREADY_EXISTS);
    }
    const std::wstring literal = LiteralPath(path);
    made.push_back(literal);
    for (const wchar_t* place : {kDataPlace, kBackupPlace}) {
        if (!platform::MakeFolder(Child(literal, place))) {
            return fail(GetLastError());
        }
        made.push_back(Child(literal, place));
    }
    Manifest manifest;
    manifest.dataFolder = NormalFullPath(dataFolder);
    manifest.created = TimeText(when);
    DWORD error = 0;
    if (!Utf8Exactly(manifest.dataFolder)) {
        return fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    // Written now, so that the folder names its data folder even if the
    // cleaning never gets to write the final manifest.
    if (!WriteManifest(literal, manifest, error)) {
        return fail(error);
    }
    start.folder.reset(new SetAsideFolder(path, std::move(manifest)));
    return start;
}

// ---- Restoring -------------------------------------------------------------

namespace {

RestoredEntry RestoreOne(const std::wstring& literalFolder, const ManifestEntry& entry) {
    RestoredEntry restored{entry, RestoreOutcome::Failed, 0};
    if (!PlaceName(entry.place) || !IsAbsolutePath(entry.from)) {
        restored.error = ERROR_INVALID_DATA;
        return restored;
    }
    const std::wstring source = Child(literalFolder, entry.place);
    if (!Exists(source)) {
        const DWORD error = GetLastError();
        restored.outcome = IsAbsence(error) ? RestoreOutcome::NotFound : RestoreOutcome::Failed;
        restored.error = error;
        return restored;
    }
    const std::wstring target = LiteralPath(entry.from);
    if (Exists(target)) {
        restored.outcome = RestoreOutcome::AlreadyThere;
        return restored;
    }
    const MoveResult moved = MoveWhole(source, target);
    restored.error = moved.error;
    switch (moved.outcome) {
        case MoveOutcome::Moved:
            restored.outcome = RestoreOutcome::Restored;
            break;
        case MoveOutcome::Split:
            restored.outcome = RestoreOutcome::Split;
            break;
        case MoveOutcome::LeftInPlace:
            // Something took the old place between the look and the move.
            restored.outcome =
                moved.error == ERROR_ALREADY_EXISTS || moved.error == ERROR_FILE_EXISTS
                    ? RestoreOutcome::AlreadyThere
                    : RestoreOutcome::Failed;
            break;
    }
    return restored;
}

// Entries in the places that the manifest does not list: the origin of each
// follows from its place.
std::vector<ManifestEntry> Unlisted(const std::wstring& literalFolder, const Manifest& manifest) {
    std::vector<ManifestEntry> found;
    for (const wchar_t* place : {kDataPlace, kBackupPlace}) {
        std::vector<ChildEntry> children;
        DWORD ignored = 0;
        ListChildren(Child(literalFolder, place), children, ignored);
        for (const ChildEntry& child : children) {
            const std::wstring entryPlace = std::wstring(place) + L"\\" + child.name;
            bool listed = false;
            for (const ManifestEntry& entry : manifest.entries) {
                listed = listed || platform::SameNameIgnoringCase(entry.place, entryPlace);
            }
            if (!listed) {
                const bool backup = place == std::wstring_view(kBackupPlace);
                const std::wstring origin =
                    backup ? Joined(manifest.dataFolder, L"BACKUP") : manifest.dataFolder;
                found.push_back(
                    {Joined(origin, child.name), entryPlace, KindOf(child.attributes), 0, L""});
            }
        }
    }
    return found;
}

}  // namespace

RestoreReport RestoreSetAside(const std::wstring& setAsideFolder) {
    RestoreReport report;
    const std::wstring literal = LiteralPath(NormalFullPath(setAsideFolder));
    std::optional<Manifest> manifest = ReadManifest(literal, report.error);
    if (!manifest) {
        return report;
    }
    report.manifestRead = true;
    report.dataFolder = manifest->dataFolder;
    std::vector<ManifestEntry> entries = manifest->entries;
    for (ManifestEntry& entry : Unlisted(literal, *manifest)) {
        entries.push_back(std::move(entry));
    }
    Manifest remaining = *manifest;
    remaining.entries.clear();
    for (const ManifestEntry& entry : entries) {
        report.entries.push_back(RestoreOne(literal, entry));
        const RestoreOutcome outcome = report.entries.back().outcome;
        if (outcome != RestoreOutcome::Restored && outcome != RestoreOutcome::NotFound) {
            remaining.entries.push_back(entry);
        }
    }
    if (remaining.entries.empty()) {
        report.folderRemoved = RemoveIfEmpty(literal);
    } else {
        DWORD ignored = 0;
        WriteManifest(literal, remaining, ignored);
    }
    return report;
}

}  // namespace cleaning
