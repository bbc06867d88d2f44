#include "undo/set_aside.h"

#include <optional>

#include "cleaning/folder_paths.h"
#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/folder_lineage.h"
#include "platform/utf8_text.h"
#include "undo/entry_moves.h"

namespace undo {

using cleaning::JoinPath;
using cleaning::LiteralPath;
using cleaning::ParentPath;
using records::DatedName;
using records::kLastSequence;
using records::LocalTime;
using records::TimeText;

using namespace moves;

// ---- Setting aside ---------------------------------------------------------

PlaceCheck CheckSetAsideFolder(const std::wstring& dataFolder, const std::wstring& folder) {
    if (folder.empty()) {
        return {PlaceRefusal::NoFolderGiven};
    }
    const std::wstring data = NormalFullPath(dataFolder);
    const std::wstring target = NormalFullPath(folder);
    // Named as a place in the data folder: refused wherever a link there
    // leads, since the cleaning meets that name.
    if (IsBelow(target, data)) {
        return {PlaceRefusal::InsideDataFolder};
    }
    // Reached by any other road (a folder link, a second drive letter, a
    // share, a short name): the file system's identities of the folder, or
    // of its nearest existing parent, and of every folder above it tell.
    platform::ContainingFolder inData(LiteralPath(data));
    if (!inData.Ready()) {
        return {PlaceRefusal::DataFolderNotFound, inData.Error()};
    }
    const platform::FolderPlace place = inData.Place(LiteralPath(target));
    switch (place.placement) {
        case platform::Placement::Same:
        case platform::Placement::Inside:
            return {PlaceRefusal::InsideDataFolder};
        case platform::Placement::Unknown:
            return {PlaceRefusal::CannotTell, place.error};
        case platform::Placement::Outside:
            break;
    }
    return {PlaceRefusal::None};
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

platform::Result<SetAsideFolder::Route> SetAsideFolder::RouteOf(Origin origin,
                                                                const std::wstring& name) const {
    if (!IsPlainName(name)) {
        return platform::Failure(ERROR_INVALID_NAME);
    }
    const bool backup = origin == Origin::Backup;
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

MoveResult SetAsideFolder::SetAside(Origin origin, const std::wstring& name, std::int64_t bytes,
                                    const std::wstring& reason) {
    const platform::Result<Route> route = RouteOf(origin, name);
    if (!route) {
        return LeftInPlace({}, route.Error());
    }
    const std::wstring literal = LiteralPath(path_);
    const MoveResult result =
        MoveWhole(LiteralPath(route->from), JoinPath(literal, route->place), literal, {},
                  &acrossVolumes_[origin == Origin::Backup ? 1 : 0]);
    Record(*route, result, bytes, reason);
    return result;
}

MoveResult SetAsideFolder::SetAsideOpened(Origin origin, const std::wstring& name,
                                          std::int64_t bytes, const std::wstring& reason,
                                          platform::UniqueFile& file,
                                          const platform::FileState& judged) {
    const platform::Result<Route> route = RouteOf(origin, name);
    if (!route) {
        return LeftInPlace({}, route.Error());
    }
    const std::wstring literal = LiteralPath(path_);
    const MoveResult result =
        MoveOpenedFile(file, judged, LiteralPath(route->from), JoinPath(literal, route->place),
                       literal, &acrossVolumes_[origin == Origin::Backup ? 1 : 0]);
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

SetAsideStart StartSetAside(const std::wstring& dataFolder, const std::wstring& folder,
                            const LocalTime& when) {
    SetAsideStart start;
    const PlaceCheck check = CheckSetAsideFolder(dataFolder, folder);
    start.refusal = check.refusal;
    start.error = check.error;
    if (start.refusal != PlaceRefusal::None) {
        return start;
    }
    const std::wstring base = NormalFullPath(folder);
    // Every folder made here, to be removed again (newest first) on failure.
    std::vector<std::wstring> made;
    auto fail = [&](DWORD error) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            static_cast<void>(platform::RemoveFolder(*it));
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
        if (const platform::Status madeOne = platform::MakeFolder(LiteralPath(*it)); !madeOne) {
            return fail(madeOne.Error());
        }
        made.push_back(LiteralPath(*it));
    }
    const std::vector<std::wstring> madeParents = made;
    std::wstring path;
    for (int sequence = 1; sequence <= kLastSequence && path.empty(); ++sequence) {
        const std::wstring candidate =
            JoinPath(base, DatedName(kSetAsidePrefix, when, sequence, L""));
        const platform::Status madeOne = platform::MakeFolder(LiteralPath(candidate));
        if (madeOne) {
            path = candidate;
        } else if (madeOne.Error() != ERROR_ALREADY_EXISTS) {
            return fail(madeOne.Error());
        }
    }
    if (path.empty()) {
        return fail(ERROR_ALREADY_EXISTS);
    }
    const std::wstring literal = LiteralPath(path);
    made.push_back(literal);
    for (const wchar_t* place : {kDataPlace, kBackupPlace}) {
        if (const platform::Status madeOne = platform::MakeFolder(JoinPath(literal, place));
            !madeOne) {
            return fail(madeOne.Error());
        }
        made.push_back(JoinPath(literal, place));
    }
    Manifest manifest;
    manifest.dataFolder = NormalFullPath(dataFolder);
    manifest.created = TimeText(when);
    if (!platform::Utf8Exactly(manifest.dataFolder)) {
        return fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    // Written now, so that the folder names its data folder even if the
    // cleaning never gets to write the final manifest.
    if (const platform::Status written = WriteManifest(literal, manifest); !written) {
        return fail(written.Error());
    }
    start.folder.reset(new SetAsideFolder(path, std::move(manifest), madeParents));
    return start;
}

std::wstring PlannedSetAsidePath(const std::wstring& folder, const LocalTime& when) {
    const std::wstring base = NormalFullPath(folder);
    for (int sequence = 1; sequence < kLastSequence; ++sequence) {
        const std::wstring candidate =
            JoinPath(base, DatedName(kSetAsidePrefix, when, sequence, L""));
        if (!Exists(LiteralPath(candidate))) {
            return candidate;
        }
    }
    return JoinPath(base, DatedName(kSetAsidePrefix, when, kLastSequence, L""));
}

}  // namespace undo
