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

// Removes an empty folder, lifting a read-only attribute for the removal
// only.
bool RemoveFolderKeepingAttributes(const std::wstring& path, DWORD attributes, DWORD& error) {
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        platform::SetAttributes(path, attributes & kSettableAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if (platform::RemoveFolder(path)) {
        return true;
    }
    error = GetLastError();
    if (readOnly) {
        platform::SetAttributes(path, attributes & kSettableAttributes);
    }
    return false;
}

// Removes a folder tree of plain files and folders, depth first, stopping at
// the first failure. It is only ever given copies this module made, which
// hold no links; meeting a link anyway, it stops without touching it.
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
    return RemoveFolderKeepingAttributes(folder, folderAttributes, error);
}

// Removes a copy this module made (a file or a folder tree); it is ours, so
// no stamp is asked.
void RemoveCopy(const std::wstring& path) {
    const DWORD attributes = platform::EntryAttributes(path);
    DWORD ignored = 0;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(path, attributes, ignored);
    } else {
        DeleteFileKeepingAttributes(path, attributes, ignored);
    }
}

// ---- Across volumes --------------------------------------------------------

// The name under which a copy to another volume is made, in the folder of
// its place, until it is complete; with a number when a run that was
// stopped left one behind.
constexpr wchar_t kIncompleteCopyName[] = L"Ofullständig kopia";

bool IsIncompleteCopyName(const std::wstring& name) {
    return name.rfind(kIncompleteCopyName, 0) == 0;
}

// A free path in folder for a copy in the making; empty when there is none.
std::wstring IncompleteCopyPath(const std::wstring& folder) {
    for (int number = 1; number <= kLastSequence; ++number) {
        const std::wstring path =
            Child(folder, number == 1 ? std::wstring(kIncompleteCopyName)
                                      : kIncompleteCopyName + (L" " + std::to_wstring(number)));
        if (platform::EntryAttributes(path) == INVALID_FILE_ATTRIBUTES &&
            IsAbsence(GetLastError())) {
            return path;
        }
    }
    return {};
}

// What a copy took of an entry: a file with its stamp from before its copy,
// a folder with what was copied of it. Only this is ever deleted of the
// original afterwards.
struct Copied {
    std::wstring name;
    DWORD attributes = 0;
    platform::FileStamp stamp;
    std::vector<Copied> inside;
};

// Copies the entry from (a file, or a folder without links) to the path to,
// where nothing exists yet, and records in copied what it took. A folder is
// read in full before anything is copied; what appears in it afterwards is
// not taken. Gives the folders inside the attributes of their originals,
// but not the folder to itself, which its caller may still have to rename.
// Meeting a link, which cannot be carried to another volume as a link and
// is never followed, fails with ERROR_NOT_SAME_DEVICE. On failure, what was
// copied stays for the caller to remove.
bool CopyEntry(const std::wstring& from, const std::wstring& to, Copied& copied, DWORD& error) {
    if ((copied.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const std::optional<platform::FileStamp> stamp = platform::StampOf(from);
        if (!stamp || !platform::CopyNewFile(from, to)) {
            error = GetLastError();
            return false;
        }
        copied.stamp = *stamp;
        return true;
    }
    std::vector<ChildEntry> children;
    if (!platform::MakeFolder(to)) {
        error = GetLastError();
        return false;
    }
    if (!ListChildren(from, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        if ((child.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            error = ERROR_NOT_SAME_DEVICE;
            return false;
        }
        copied.inside.push_back({child.name, child.attributes, {}, {}});
        const std::wstring target = Child(to, child.name);
        if (!CopyEntry(Child(from, child.name), target, copied.inside.back(), error)) {
            return false;
        }
        if ((child.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            !CopyAttributes(target, child.attributes, error)) {
            return false;
        }
    }
    return true;
}

// Deletes of the original at path exactly what copied records, entry by
// entry: each file only while it is as it was before its copy, each folder
// only once what was copied of it is gone and nothing else is in it. What
// was written to after its copy, or appeared meanwhile, stays with its
// folders, and kept is set. False when a deletion failed for another reason
// (error says why); what was deleted so far is then gone.
bool DeleteCopied(const std::wstring& path, const Copied& copied, bool& kept, DWORD& error) {
    if ((copied.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        bool changed = false;
        if (platform::RemoveFileIfUnchanged(path, copied.stamp, changed) || changed) {
            kept = kept || changed;
            return true;
        }
        error = GetLastError();
        return IsAbsence(error);  // deleted meanwhile by someone else: the copy has it
    }
    // A folder replaced meanwhile (by a link, say) is not what was copied.
    const platform::PathKind kind = platform::KindOfPath(path);
    if (kind == platform::PathKind::Missing) {
        return true;
    }
    if (kind != platform::PathKind::Folder) {
        kept = true;
        return true;
    }
    bool keptInside = false;
    for (const Copied& child : copied.inside) {
        if (!DeleteCopied(Child(path, child.name), child, keptInside, error)) {
            return false;
        }
    }
    if (!keptInside && RemoveFolderKeepingAttributes(path, copied.attributes, error)) {
        return true;
    }
    if (keptInside || error == ERROR_DIR_NOT_EMPTY) {
        kept = true;
        return true;
    }
    return false;
}

// Copies one file across volumes into a folder of the original, under a
// name of its own first, so that a run stopped halfway leaves no partial
// file at its place.
bool CopyFileIntoPlace(const std::wstring& source, const std::wstring& target,
                       const std::wstring& folder, DWORD& error) {
    const std::wstring incomplete = IncompleteCopyPath(folder);
    if (incomplete.empty()) {
        error = ERROR_CANNOT_MAKE;
        return false;
    }
    if (platform::CopyNewFile(source, incomplete) && platform::MoveEntry(incomplete, target)) {
        return true;
    }
    error = GetLastError();
    RemoveCopy(incomplete);
    return false;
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
        } else if (!Exists(target) && !CopyFileIntoPlace(source, target, original, error)) {
            return false;
        }
    }
    return true;
}

MoveResult LeftInPlace(MoveResult result, DWORD error) {
    result.outcome = MoveOutcome::LeftInPlace;
    result.error = error;
    return result;
}

// Moves a file or a folder (literal paths) to the path to on another
// volume. The copy is made complete under a name of its own in
// incompleteFolder (the folder of to, or one beside it on the same volume),
// and renamed to to only then; the original is deleted only after that, and
// only what was copied.
MoveResult MoveAcrossVolumes(const std::wstring& from, const std::wstring& to,
                             const std::wstring& incompleteFolder, DWORD attributes,
                             MoveResult result) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring incomplete = IncompleteCopyPath(incompleteFolder);
    if (incomplete.empty()) {
        return LeftInPlace(result, ERROR_CANNOT_MAKE);
    }
    Copied copied{L"", attributes, {}, {}};
    DWORD error = 0;
    if (!CopyEntry(from, incomplete, copied, error)) {
        RemoveCopy(incomplete);
        return LeftInPlace(result, error);
    }
    if (!platform::MoveEntry(incomplete, to)) {
        error = GetLastError();
        RemoveCopy(incomplete);
        return LeftInPlace(result, error);
    }
    // A folder gets its attributes at its place: a read-only one might not
    // let itself be renamed there.
    if (folder && !CopyAttributes(to, attributes, error)) {
        RemoveCopy(to);
        return LeftInPlace(result, error);
    }
    // The copy is complete and at its place: only now is the original deleted.
    bool kept = false;
    if (DeleteCopied(from, copied, kept, error)) {
        if (!kept) {
            result.outcome = MoveOutcome::Moved;
            return result;
        }
        if (!folder) {
            RemoveCopy(to);  // the file stays as it now is; this copy is older
            return LeftInPlace(result, kErrorChangedWhileMoved);
        }
        result.outcome = MoveOutcome::Split;
        result.error = kErrorChangedWhileMoved;
        return result;
    }
    if (!folder) {
        RemoveCopy(to);  // its deletion failed: it is still there, unchanged
        return LeftInPlace(result, error);
    }
    DWORD putBackError = 0;
    if ((Exists(from) || platform::MakeFolder(from)) && PutBackMissing(to, from, putBackError) &&
        CopyAttributes(from, attributes, putBackError)) {
        RemoveCopy(to);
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

// Moves one entry (literal paths) to a path where nothing exists yet; a copy
// to another volume is made in incompleteFolder first (see
// MoveAcrossVolumes).
MoveResult MoveWhole(const std::wstring& from, const std::wstring& to,
                     const std::wstring& incompleteFolder) {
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
    if (!link) {
        return MoveAcrossVolumes(from, to, incompleteFolder, attributes, result);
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
    const std::wstring fresh = target + L".new";  // see RemoveIfEmpty
    platform::RemoveFile(fresh);                  // left by an earlier write that failed
    platform::UniqueFile file = platform::CreateNewFile(fresh);
    if (!file) {
        error = GetLastError();
        return false;
    }
    // On the disk before it replaces the old one: a manifest is never lost to
    // a power cut between the two.
    const bool written = platform::WriteAll(file, *json) && platform::FlushToDisk(file);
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
// empty places. When anything else is found in it, the folder and its
// manifest stay, so that the folder still names its data folder.
bool RemoveIfEmpty(const std::wstring& literalFolder) {
    for (const wchar_t* place : {kDataPlace, kBackupPlace}) {
        const std::wstring path = Child(literalFolder, place);
        if (!platform::RemoveFolder(path) && !IsAbsence(GetLastError())) {
            return false;
        }
    }
    const std::wstring manifest = Child(literalFolder, kManifestName);
    std::vector<ChildEntry> children;
    DWORD error = 0;
    if (!ListChildren(literalFolder, children, error)) {
        return false;
    }
    for (const ChildEntry& child : children) {
        // The manifest, and one that a write stopped before putting it in place.
        if (child.name != kManifestName && child.name != kManifestName + std::wstring(L".new")) {
            return false;
        }
    }
    platform::RemoveFile(manifest + L".new");
    platform::RemoveFile(manifest);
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

SetAsideFolder::SetAsideFolder(std::wstring path, Manifest manifest,
                               std::vector<std::wstring> madeParents)
    : path_(std::move(path)),
      manifest_(std::move(manifest)),
      madeParents_(std::move(madeParents)) {}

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
    const std::wstring literal = LiteralPath(path_);
    result = MoveWhole(LiteralPath(from), Child(literal, place), literal);
    if (result.outcome != MoveOutcome::LeftInPlace) {
        manifest_.entries.push_back({from, place, result.kind, bytes, WritableText(reason),
                                     result.outcome == MoveOutcome::Split});
        finished_ = false;  // the manifest written so far lacks this entry
    }
    return result;
}

bool SetAsideFolder::Finish(DWORD* error) {
    finished_ = true;
    const std::wstring literal = LiteralPath(path_);
    DWORD writeError = 0;
    if (manifest_.entries.empty()) {
        // Nothing of the cleaning is in it: it goes, with the folders made
        // for it, so a mistyped folder is not left behind.
        if (RemoveIfEmpty(literal)) {
            for (auto it = madeParents_.rbegin(); it != madeParents_.rend(); ++it) {
                if (!platform::RemoveFolder(*it)) {
                    break;
                }
            }
            madeParents_.clear();
        }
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
    const std::vector<std::wstring> madeParents = made;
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
    start.folder.reset(new SetAsideFolder(path, std::move(manifest), madeParents));
    return start;
}

std::wstring PlannedSetAsidePath(const std::wstring& folder, const LocalTime& when) {
    const std::wstring base = NormalFullPath(folder);
    for (int sequence = 1; sequence < kLastSequence; ++sequence) {
        const std::wstring candidate =
            Joined(base, DatedName(kSetAsidePrefix, when, sequence, L""));
        if (!Exists(LiteralPath(candidate))) {
            return candidate;
        }
    }
    return Joined(base, DatedName(kSetAsidePrefix, when, kLastSequence, L""));
}

// ---- Restoring -------------------------------------------------------------

namespace {

// The account register, whose presence tells that a folder is still
// Orvanta's data folder.
constexpr wchar_t kRegisterName[] = L"ORVW.AVS";

// Whether the folder (a literal path) is the folder whose identity is data,
// or lies in it: the folder as the system resolves it (links, drive letters,
// "..") and each of its parents, compared by identity, so no spelling and no
// road leads around it.
bool LiesIn(const std::wstring& literalFolder, const platform::FileIdentity& data) {
    const std::wstring resolved = platform::ResolvedFolderPath(literalFolder);
    if (resolved.empty()) {
        return false;
    }
    for (std::optional<std::wstring> level = PlainPath(resolved); level;
         level = ParentPath(*level)) {
        const std::optional<platform::FileIdentity> identity =
            platform::IdentityByName(LiteralPath(*level));
        if (identity && *identity == data) {
            return true;
        }
    }
    return false;
}

// Whether the file copy is a copy of ours that its original at original
// still matches exactly: the same size, time of writing and bytes. A run
// stopped between a copy and the deletion of its original leaves such
// pairs; the copy then adds nothing, and can go.
bool IsExactCopyOf(const std::wstring& copy, const std::wstring& original) {
    const std::optional<platform::FileStamp> a = platform::StampOf(copy);
    const std::optional<platform::FileStamp> b = platform::StampOf(original);
    if (!a || !b || *a != *b) {
        return false;
    }
    const platform::UniqueFile first = platform::OpenExclusiveForReading(copy);
    const platform::UniqueFile second = platform::OpenExclusiveForReading(original);
    if (!first || !second) {
        return false;
    }
    constexpr unsigned long kBlock = 1 << 16;
    std::string one(kBlock, '\0');
    std::string two(kBlock, '\0');
    for (;;) {
        const long gotOne = platform::ReadBytes(first, one.data(), kBlock);
        const long gotTwo = platform::ReadBytes(second, two.data(), kBlock);
        if (gotOne < 0 || gotOne != gotTwo ||
            one.compare(0, static_cast<size_t>(gotOne), two, 0, static_cast<size_t>(gotTwo)) != 0) {
            return false;
        }
        if (gotOne < static_cast<long>(kBlock)) {
            return true;
        }
    }
}

// Removes a copy of ours that IsExactCopyOf the file original.
bool DropExactCopy(const std::wstring& copy, const std::wstring& original) {
    DWORD ignored = 0;
    return IsExactCopyOf(copy, original) &&
           DeleteFileKeepingAttributes(copy, platform::EntryAttributes(copy), ignored);
}

// What a merge of a copy into its half-moved original did.
struct Merge {
    bool anyBack = false;  // something went back
    bool allBack = true;   // all of it went back, and the copy is gone
    DWORD error = 0;       // why something could not go back
};

// Moves into the folder original each entry of the folder copy that is
// missing there, going down into the folders that are in both; what exists
// in both stays in copy, unless it is an exact copy of the file there. A
// copy that is then empty goes.
void MoveMissing(const std::wstring& copy, const std::wstring& original, Merge& merge) {
    std::vector<ChildEntry> children;
    DWORD error = 0;
    if (!ListChildren(copy, children, error)) {
        merge.allBack = false;
        merge.error = error;
        return;
    }
    for (const ChildEntry& child : children) {
        const std::wstring source = Child(copy, child.name);
        const std::wstring target = Child(original, child.name);
        const platform::PathKind there = platform::KindOfPath(target);
        if (there == platform::PathKind::Missing) {
            const MoveResult moved = MoveWhole(source, target, original);
            merge.anyBack = merge.anyBack || moved.outcome != MoveOutcome::LeftInPlace;
            if (moved.outcome != MoveOutcome::Moved) {
                merge.allBack = false;
                merge.error = moved.error;
            }
        } else if (there == platform::PathKind::Folder &&
                   KindOf(child.attributes) == EntryKind::Folder) {
            MoveMissing(source, target, merge);
        } else if (there != platform::PathKind::File ||
                   KindOf(child.attributes) != EntryKind::File || !DropExactCopy(source, target)) {
            merge.allBack = false;
        }
    }
    if (merge.allBack &&
        !RemoveFolderKeepingAttributes(copy, platform::EntryAttributes(copy), error)) {
        merge.allBack = false;
    }
}

RestoredEntry Outcome(RestoredEntry restored, RestoreOutcome outcome, DWORD error = 0) {
    restored.outcome = outcome;
    restored.error = error;
    return restored;
}

// Puts one entry back. Its old place must be the one its place here names,
// in the data folder, and must lie in that folder by identity; the folder it
// goes into is held meanwhile, so that it cannot be swapped for a link.
// merge: a folder that exists at its old place gets what is missing in it.
RestoredEntry RestoreOne(const std::wstring& literalFolder, const ManifestEntry& entry,
                         const std::wstring& dataFolder, const platform::FileIdentity& data,
                         bool merge) {
    const RestoredEntry restored{entry, RestoreOutcome::Failed, 0};
    bool backup = false;
    const std::optional<std::wstring> name = PlaceName(entry.place, &backup);
    if (!name) {
        return Outcome(restored, RestoreOutcome::Refused, ERROR_INVALID_DATA);
    }
    const std::wstring parent = backup ? Joined(dataFolder, L"BACKUP") : dataFolder;
    if (entry.from != Joined(parent, *name)) {
        return Outcome(restored, RestoreOutcome::Refused, ERROR_INVALID_DATA);
    }
    const std::wstring source = Child(literalFolder, entry.place);
    if (!Exists(source)) {
        const DWORD error = GetLastError();
        return Outcome(restored,
                       IsAbsence(error) ? RestoreOutcome::NotFound : RestoreOutcome::Failed, error);
    }
    const std::wstring literalParent = LiteralPath(parent);
    platform::UniqueFile held;
    if (backup) {
        platform::PathKind kind = platform::PathKind::Unknown;
        held = platform::HoldFolder(literalParent, kind);
        if (!held) {
            const DWORD error = GetLastError();
            // A missing BACKUP is not made again here; a link or a file
            // named BACKUP leads outside the data folder.
            return kind == platform::PathKind::Missing || kind == platform::PathKind::Unknown
                       ? Outcome(restored, RestoreOutcome::Failed, error)
                       : Outcome(restored, RestoreOutcome::Refused, error);
        }
    }
    if (!LiesIn(literalParent, data)) {
        return Outcome(restored, RestoreOutcome::Refused, platform::kErrorReparsePointEncountered);
    }
    const std::wstring target = LiteralPath(entry.from);
    const platform::PathKind there = platform::KindOfPath(target);
    if (there != platform::PathKind::Missing) {
        const platform::PathKind kind = platform::KindOfPath(source);
        if (merge && there == platform::PathKind::File && kind == platform::PathKind::File &&
            DropExactCopy(source, target)) {
            return Outcome(restored, RestoreOutcome::Restored);
        }
        if (merge && there == platform::PathKind::Folder && kind == platform::PathKind::Folder) {
            Merge merged;
            MoveMissing(source, target, merged);
            return merged.allBack ? Outcome(restored, RestoreOutcome::Restored)
                   : merged.anyBack
                       ? Outcome(restored, RestoreOutcome::PartlyRestored, merged.error)
                       : Outcome(restored, RestoreOutcome::AlreadyThere, merged.error);
        }
        return Outcome(restored, RestoreOutcome::AlreadyThere);
    }
    const MoveResult moved = MoveWhole(source, target, literalParent);
    switch (moved.outcome) {
        case MoveOutcome::Moved:
            return Outcome(restored, RestoreOutcome::Restored);
        case MoveOutcome::Split:
            return Outcome(restored, RestoreOutcome::Split, moved.error);
        case MoveOutcome::LeftInPlace:
            break;
    }
    // Something took the old place between the look and the move.
    return Outcome(restored,
                   moved.error == ERROR_ALREADY_EXISTS || moved.error == ERROR_FILE_EXISTS
                       ? RestoreOutcome::AlreadyThere
                       : RestoreOutcome::Failed,
                   moved.error);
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

// Copies a stopped run left in the set-aside folder.
std::vector<std::wstring> IncompleteCopies(const std::wstring& literalFolder,
                                           const std::wstring& plainFolder) {
    std::vector<std::wstring> found;
    std::vector<ChildEntry> children;
    DWORD ignored = 0;
    ListChildren(literalFolder, children, ignored);
    for (const ChildEntry& child : children) {
        if (IsIncompleteCopyName(child.name)) {
            found.push_back(Joined(plainFolder, child.name));
        }
    }
    return found;
}

}  // namespace

RestoreReport RestoreSetAside(const std::wstring& setAsideFolder,
                              const RestoreConfirmation& confirm) {
    RestoreReport report;
    const std::wstring plain = NormalFullPath(setAsideFolder);
    const std::wstring literal = LiteralPath(plain);
    std::optional<Manifest> manifest = ReadManifest(literal, report.error);
    if (!manifest) {
        return report;
    }
    report.manifestRead = true;
    report.dataFolder = manifest->dataFolder;
    // Only into the data folder it came from, and only while that is still
    // Orvanta's: an edited manifest can name any folder.
    const std::wstring dataLiteral =
        IsAbsolutePath(manifest->dataFolder) ? LiteralPath(manifest->dataFolder) : std::wstring();
    const std::optional<platform::FileIdentity> data =
        dataLiteral.empty() ? std::nullopt : platform::IdentityByName(dataLiteral);
    if (!data || platform::KindOfPath(dataLiteral) == platform::PathKind::File) {
        report.error = dataLiteral.empty() ? ERROR_INVALID_DATA
                       : data              ? ERROR_DIRECTORY
                                           : GetLastError();
        report.refusal = RestoreRefusal::DataFolderMissing;
        return report;
    }
    DWORD registerError = 0;
    if (platform::FileSizeByName(Child(dataLiteral, kRegisterName), &registerError) < 0) {
        report.error = registerError;
        report.refusal = RestoreRefusal::NoRegister;
        return report;
    }
    if (confirm && !confirm(report)) {
        report.refusal = RestoreRefusal::NotConfirmed;
        return report;
    }
    std::vector<ManifestEntry> entries = manifest->entries;
    const size_t listed = entries.size();
    for (ManifestEntry& entry : Unlisted(literal, *manifest)) {
        entries.push_back(std::move(entry));
    }
    Manifest remaining = *manifest;
    remaining.entries.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const ManifestEntry& entry = entries[i];
        // A folder moved in part, or one that a stopped run never listed
        // (and may have left half moved), gets back what it is missing.
        const bool merge = entry.partial || i >= listed;
        report.entries.push_back(RestoreOne(literal, entry, manifest->dataFolder, *data, merge));
        const RestoreOutcome outcome = report.entries.back().outcome;
        if (outcome != RestoreOutcome::Restored && outcome != RestoreOutcome::NotFound) {
            remaining.entries.push_back(entry);
            // Part of it may be back now: the next restore merges it too.
            remaining.entries.back().partial = merge || outcome == RestoreOutcome::PartlyRestored ||
                                               outcome == RestoreOutcome::Split;
        }
    }
    report.incompleteCopies = IncompleteCopies(literal, plain);
    if (remaining.entries.empty() && report.incompleteCopies.empty()) {
        report.folderRemoved = RemoveIfEmpty(literal);
    } else {
        DWORD ignored = 0;
        WriteManifest(literal, remaining, ignored);
    }
    return report;
}

}  // namespace cleaning
