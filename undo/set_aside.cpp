#include "undo/set_aside.h"

#include <functional>
#include <optional>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/folder_lineage.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"
#include "undo/entry_moves.h"

namespace undo {

using platform::JoinPath;
using platform::LiteralPath;
using platform::NormalFullPath;
using platform::ParentPath;
using records::DatedName;
using records::kLastSequence;
using records::LocalTime;
using records::TimeText;

using namespace moves;

// ---- Setting aside ---------------------------------------------------------

platform::Result<void, SetAsideFailure> CheckSetAsideFolder(
    const std::wstring& dataFolder, const std::wstring& folder,
    const cleaning::FoldersThatStay& folders) {
    if (folder.empty()) {
        return SetAsideFailure{PlaceRefusal::NoFolderGiven};
    }
    if (const cleaning::DataFolderRefusal stays = folders.RefusedAsSetAsideFolder(folder)) {
        return SetAsideFailure{PlaceRefusal::NeverSetAside, 0, stays};
    }
    const std::wstring data = NormalFullPath(dataFolder);
    const std::wstring target = NormalFullPath(folder);
    // Named as a place in the data folder: refused wherever a link there
    // leads, since the cleaning meets that name.
    if (IsBelow(target, data)) {
        return SetAsideFailure{PlaceRefusal::InsideDataFolder};
    }
    // Reached by any other road (a folder link, a second drive letter, a
    // share, a short name): the file system's identities of the folder, or
    // of its nearest existing parent, and of every folder above it tell.
    platform::ContainingFolder inData(LiteralPath(data));
    if (!inData.Ready()) {
        return SetAsideFailure{PlaceRefusal::DataFolderNotFound, inData.Error()};
    }
    const platform::FolderPlace place = inData.Place(LiteralPath(target));
    switch (place.placement) {
        case platform::Placement::Same:
        case platform::Placement::Inside:
            return SetAsideFailure{PlaceRefusal::InsideDataFolder};
        case platform::Placement::Unknown:
            return SetAsideFailure{PlaceRefusal::CannotTell, place.error};
        case platform::Placement::Outside:
            break;
    }
    return {};
}

SetAsideFolder::SetAsideFolder(std::wstring path, Manifest manifest,
                               std::vector<std::wstring> madeParents)
    : path_(std::move(path)),
      manifest_(std::move(manifest)),
      madeParents_(std::move(madeParents)) {}

SetAsideFolder::~SetAsideFolder() {
    if (!finished_) {
        static_cast<void>(Finish());
    }
}

platform::Result<SetAsideFolder::Route> SetAsideFolder::RouteOf(cleaning::Walk walk,
                                                                const std::wstring& name) const {
    if (!platform::IsPlainName(name)) {
        return platform::Failure(ERROR_INVALID_NAME);
    }
    const bool backup = walk == cleaning::Walk::Backup;
    Route route{backup ? JoinPath(JoinPath(manifest_.dataFolder, host::kBackupName), name)
                       : JoinPath(manifest_.dataFolder, name),
                std::wstring(backup ? kBackupPlace : kDataPlace) + L"\\" + name};
    // A name the manifest cannot hold exactly could not be put back by it.
    if (!platform::Utf8Exactly(route.from)) {
        return platform::Failure(ERROR_NO_UNICODE_TRANSLATION);
    }
    return route;
}

void SetAsideFolder::Record(const Route& route, const MoveResult& result, std::int64_t bytes,
                            const std::wstring& reason) {
    if (result.outcome != MoveOutcome::LeftInPlace) {
        manifest_.entries.push_back({route.from, route.place, result.kind, bytes,
                                     WritableText(reason), result.outcome == MoveOutcome::Split});
        finished_ = false;  // the manifest written so far lacks this entry
    }
}

MoveResult SetAsideFolder::SetAside(cleaning::Walk walk, const std::wstring& name,
                                    std::int64_t bytes, const std::wstring& reason) {
    const platform::Result<Route> route = RouteOf(walk, name);
    if (!route) {
        return LeftInPlace({}, route.Error());
    }
    const std::wstring literal = LiteralPath(path_);
    const MoveResult result =
        MoveWhole(LiteralPath(route->from), JoinPath(literal, route->place), literal, {},
                  &acrossVolumes_[walk == cleaning::Walk::Backup ? 1 : 0]);
    Record(*route, result, bytes, reason);
    return result;
}

MoveResult SetAsideFolder::SetAsideOpened(cleaning::Walk walk, const std::wstring& name,
                                          std::int64_t bytes, const std::wstring& reason,
                                          const platform::UniqueFile& folder,
                                          platform::UniqueFile& file,
                                          const platform::FileState& judged) {
    const platform::Result<Route> route = RouteOf(walk, name);
    if (!route) {
        return LeftInPlace({}, route.Error());
    }
    const std::wstring literal = LiteralPath(path_);
    const MoveResult result = MoveOpenedFile(
        file, judged, folder, name, LiteralPath(route->from), JoinPath(literal, route->place),
        literal, &acrossVolumes_[walk == cleaning::Walk::Backup ? 1 : 0]);
    Record(*route, result, bytes, reason);
    return result;
}

platform::Status SetAsideFolder::Finish() {
    finished_ = true;
    const std::wstring literal = LiteralPath(path_);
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
        return {};
    }
    return WriteManifest(literal, manifest_);
}

namespace {

// Removes the folders a start made, newest first, when it fails: a start
// that did not get its manifest written leaves nothing behind.
void RemoveMadeFolders(const std::vector<std::wstring>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        static_cast<void>(platform::RemoveFolder(*it));
    }
}

// Makes the chosen folder and whichever of its parents are missing, outermost
// first, adding each one made to made.
platform::Status MakeMissingFolders(const std::wstring& base, std::vector<std::wstring>& made) {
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
        if (const platform::Status madeOne = platform::MakeFolder(LiteralPath(*it)); !madeOne) {
            return madeOne;
        }
        made.push_back(LiteralPath(*it));
    }
    return {};
}

// The first dated folder of this time in base that take can have: take
// answers for each in turn, from the first sequence on, ERROR_ALREADY_EXISTS
// for one that is another run's (never reused), any other failure to stop.
// The folder shown before the question and the one made after it are found
// by this one search, so that they agree.
platform::Result<std::wstring> FirstFreeDatedFolder(
    const std::wstring& base, const LocalTime& when,
    const std::function<platform::Status(const std::wstring& literal)>& take) {
    for (int sequence = 1; sequence <= kLastSequence; ++sequence) {
        const std::wstring candidate =
            JoinPath(base, DatedName(kSetAsidePrefix, when, sequence, L""));
        const platform::Status taken = take(LiteralPath(candidate));
        if (taken) {
            return candidate;
        }
        if (taken.Error() != ERROR_ALREADY_EXISTS) {
            return taken;
        }
    }
    return platform::Failure(ERROR_ALREADY_EXISTS);
}

// Makes the places the entries keep in the dated folder (literal), adding
// each to made.
platform::Status MakePlaces(const std::wstring& literal, std::vector<std::wstring>& made) {
    for (const wchar_t* place : {kDataPlace, kBackupPlace}) {
        if (const platform::Status madeOne = platform::MakeFolder(JoinPath(literal, place));
            !madeOne) {
            return madeOne;
        }
        made.push_back(JoinPath(literal, place));
    }
    return {};
}

// The manifest of a set-aside folder before anything is in it. Written now,
// so that the folder names its data folder even if the cleaning never gets to
// write the final manifest; a data folder the manifest cannot name exactly
// could not be put back by it.
platform::Result<Manifest> StartManifest(const std::wstring& dataFolder, const LocalTime& when,
                                         const std::wstring& literal) {
    Manifest manifest;
    manifest.dataFolder = NormalFullPath(dataFolder);
    manifest.created = TimeText(when);
    if (!platform::Utf8Exactly(manifest.dataFolder)) {
        return platform::Failure(ERROR_NO_UNICODE_TRANSLATION);
    }
    if (const platform::Status written = WriteManifest(literal, manifest); !written) {
        return written;
    }
    return manifest;
}

}  // namespace

platform::Result<std::unique_ptr<SetAsideFolder>, SetAsideFailure> StartSetAside(
    const std::wstring& dataFolder, const std::wstring& folder, const LocalTime& when,
    const cleaning::FoldersThatStay& folders) {
    if (const platform::Result<void, SetAsideFailure> check =
            CheckSetAsideFolder(dataFolder, folder, folders);
        !check) {
        return check.WhyNot();
    }
    const std::wstring base = NormalFullPath(folder);
    // Every folder made here, to be removed again on failure.
    std::vector<std::wstring> made;
    auto fail = [&](platform::ErrorCode error) {
        RemoveMadeFolders(made);
        return SetAsideFailure{PlaceRefusal::None, error};
    };
    if (const platform::Status parents = MakeMissingFolders(base, made); !parents) {
        return fail(parents.Error());
    }
    const std::vector<std::wstring> madeParents = made;
    const platform::Result<std::wstring> path =
        FirstFreeDatedFolder(base, when, platform::MakeFolder);
    if (!path) {
        return fail(path.Error());
    }
    const std::wstring literal = LiteralPath(*path);
    made.push_back(literal);
    if (const platform::Status places = MakePlaces(literal, made); !places) {
        return fail(places.Error());
    }
    platform::Result<Manifest> manifest = StartManifest(dataFolder, when, literal);
    if (!manifest) {
        return fail(manifest.Error());
    }
    return std::unique_ptr<SetAsideFolder>(
        new SetAsideFolder(*path, std::move(manifest).Value(), madeParents));
}

std::wstring PlannedSetAsidePath(const std::wstring& folder, const LocalTime& when) {
    const std::wstring base = NormalFullPath(folder);
    return FirstFreeDatedFolder(
               base, when,
               [](const std::wstring& literal) {
                   return Exists(literal)
                              ? platform::Status(platform::Failure(ERROR_ALREADY_EXISTS))
                              : platform::Status();
               })
        .ValueOr(JoinPath(base, DatedName(kSetAsidePrefix, when, kLastSequence, L"")));
}

}  // namespace undo
