#include "platform/folder_lineage.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/file_writes.h"

namespace platform {

namespace {

bool IsLiteral(std::wstring_view path) {
    return path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0;
}

// How long the part of a full path is that no parent can be taken from:
// "C:\", "\\server\share\", their literal forms, or a volume's own name.
size_t RootLength(const std::wstring& path) {
    size_t start = 0;
    bool share = false;
    if (IsLiteral(path)) {
        start = 4;
        share = SameNameIgnoringCase(std::wstring_view(path).substr(4, 4), L"UNC\\");
        if (share) {
            start = 8;
        }
    } else if (path.rfind(L"\\\\", 0) == 0) {
        start = 2;
        share = true;
    }
    size_t end = path.find(L'\\', start);
    if (share && end != std::wstring::npos) {
        end = path.find(L'\\', end + 1);  // past the server, to the end of the share
    }
    return end == std::wstring::npos ? path.size() : end + 1;
}

// The folder that holds path; nothing for a root.
std::optional<std::wstring> ParentOf(std::wstring path) {
    const size_t root = RootLength(path);
    while (path.size() > root && path.back() == L'\\') {
        path.pop_back();
    }
    const size_t slash = path.rfind(L'\\');
    if (path.size() <= root || slash == std::wstring::npos || slash + 1 < root) {
        return std::nullopt;
    }
    return path.substr(0, slash + 1 == root ? root : slash);
}

std::wstring FullForm(const std::wstring& path) { return IsLiteral(path) ? path : FullPath(path); }

// Nothing is there (or a file stands where a folder would be): the path's
// parent decides.
bool IsAbsence(DWORD error) { return IsNotFound(error) || error == ERROR_DIRECTORY; }

void AddOnce(std::vector<FileIdentity>& identities, const FileIdentity& identity) {
    if (std::find(identities.begin(), identities.end(), identity) == identities.end()) {
        identities.push_back(identity);
    }
}

// Adds the identity of every folder above path that can be opened; returns
// the topmost of them. One that cannot be opened is passed over: those above
// it still tell.
std::optional<FileIdentity> Climb(const std::wstring& path, std::vector<FileIdentity>& identities) {
    std::optional<FileIdentity> top;
    for (std::optional<std::wstring> parent = ParentOf(path); parent; parent = ParentOf(*parent)) {
        if (const Result<FileIdentity> identity = IdentityByName(*parent)) {
            AddOnce(identities, *identity);
            top = *identity;
        }
    }
    return top;
}

}  // namespace

bool FolderLineage::Holds(const FileIdentity& identity) const {
    return std::find(identities.begin(), identities.end(), identity) != identities.end();
}

FolderLineage LineageOf(const std::wstring& path) {
    FolderLineage lineage;
    const Result<FileIdentity> self = IdentityByName(path);
    if (!self) {
        lineage.error = self.Error();
        return lineage;
    }
    lineage.identities.push_back(*self);
    Climb(path, lineage.identities);
    // Links, substituted drives and short names resolved: on this road the
    // folders above are the ones that really hold it.
    const FolderLineage resolved = ResolvedLineageOf(path);
    for (const FileIdentity& identity : resolved.identities) {
        AddOnce(lineage.identities, identity);
    }
    if (resolved.error == 0) {
        lineage.root = resolved.root ? *resolved.root : *self;
    }
    return lineage;
}

FolderLineage ResolvedLineageOf(const std::wstring& path) {
    FolderLineage lineage;
    const Result<std::wstring> resolved = ResolvedFolderPath(path);
    if (!resolved) {
        lineage.error = resolved.Error();
        return lineage;
    }
    // A folder on the road that cannot be opened is passed over: those above
    // it still tell.
    if (const Result<FileIdentity> self = IdentityByName(*resolved)) {
        lineage.identities.push_back(*self);
        lineage.root = *self;
    }
    if (const std::optional<FileIdentity> top = Climb(*resolved, lineage.identities)) {
        lineage.root = top;
    }
    return lineage;
}

ContainingFolder::ContainingFolder(const std::wstring& folder)
    : folder_(FullForm(folder)), lineage_(LineageOf(folder_)) {}

FolderPlace ContainingFolder::Place(const std::wstring& path) {
    FolderPlace place;
    if (!Ready()) {
        place.error = Error();
        return place;
    }
    std::wstring at = FullForm(path);
    FolderLineage lineage = LineageOf(at);
    place.exists = !lineage.identities.empty();
    while (lineage.identities.empty()) {
        if (!IsAbsence(lineage.error)) {
            place.error = lineage.error;
            return place;
        }
        std::optional<std::wstring> parent = ParentOf(at);
        if (!parent) {
            place.placement = Placement::Outside;  // nothing of it exists
            return place;
        }
        at = std::move(*parent);
        lineage = LineageOf(at);
    }
    place.lineage = lineage.identities;
    const FileIdentity& self = lineage_.identities.front();
    if (lineage.identities.front() == self) {
        place.placement = place.exists ? Placement::Same : Placement::Inside;
        return place;
    }
    if (lineage.Holds(self)) {
        place.placement = Placement::Inside;
        return place;
    }
    if (lineage.root && lineage_.root && *lineage.root == *lineage_.root) {
        place.placement = Placement::Outside;
        return place;
    }
    ReadTree();
    for (size_t i = 1; i < tree_.size(); ++i) {
        if (lineage.Holds(tree_[i].identity)) {
            for (size_t up = i; up != 0; up = tree_[up].parent) {
                AddOnce(place.lineage, tree_[up].identity);
            }
            AddOnce(place.lineage, self);
            place.placement = Placement::Inside;
            return place;
        }
    }
    place.placement = treeError_ == 0 ? Placement::Outside : Placement::Unknown;
    place.error = treeError_;
    return place;
}

void ContainingFolder::ReadTree() {
    if (treeRead_) {
        return;
    }
    treeRead_ = true;
    tree_.push_back({lineage_.identities.front(), 0});
    // Literal paths, each with its closing backslash: a listed name is
    // reached exactly, a trailing dot or space included.
    std::vector<std::pair<std::wstring, size_t>> pending{{ExactPath(folder_, L""), 0}};
    while (!pending.empty()) {
        const auto [folder, index] = std::move(pending.back());
        pending.pop_back();
        Listing listing(folder + L"*");
        const bool opened = listing.HasEntry();
        for (bool more = opened; more; more = listing.Next()) {
            const ListedEntry& entry = listing.Entry();
            if (!entry.folder || entry.link || entry.name == L"." || entry.name == L"..") {
                continue;  // a link is never entered: nothing behind it lies in the folder
            }
            const std::wstring child = folder + entry.name;
            const Result<FileIdentity> identity = IdentityByName(child);
            if (!identity) {
                treeError_ = identity.Error();
                continue;
            }
            tree_.push_back({*identity, index});
            pending.emplace_back(child + L"\\", tree_.size() - 1);
        }
        // An empty drive root (it lists no "." or "..") has no first entry,
        // nor has a folder that went meanwhile: nothing in either.
        const DWORD error = listing.Error();
        const bool emptyOrGone = !opened && IsNotFound(error);
        if (!listing.EndedNormally() && !emptyOrGone) {
            treeError_ = error;
        }
    }
}

}  // namespace platform
