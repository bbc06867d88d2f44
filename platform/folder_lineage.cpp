#include "platform/folder_lineage.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/file_writes.h"
#include "platform/opened_files.h"
#include "platform/tree_walk.h"

namespace platform {

namespace {

bool IsLiteral(std::wstring_view path) {
    return path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0;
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
    for (std::optional<std::wstring> parent = ParentPath(path); parent;
         parent = ParentPath(*parent)) {
        if (const Result<FileIdentity> identity = IdentityByName(*parent)) {
            AddOnce(identities, *identity);
            top = *identity;
        }
    }
    return top;
}

// The resolved road up from the folder the system resolved as resolved:
// self, its identity when known, and the folders above it.
FolderLineage ResolvedRoad(const std::wstring& resolved, const Result<FileIdentity>& self) {
    FolderLineage lineage;
    // A folder on the road that cannot be opened is passed over: those above
    // it still tell.
    if (self) {
        lineage.identities.push_back(*self);
        lineage.root = *self;
    }
    if (const std::optional<FileIdentity> top = Climb(resolved, lineage.identities)) {
        lineage.root = top;
    }
    return lineage;
}

// The identities of self, then of the folders above path as written and on
// the resolved road (resolved: that road, or why there is none).
FolderLineage BothRoads(const std::wstring& path, const FileIdentity& self,
                        const FolderLineage& resolved) {
    FolderLineage lineage;
    lineage.identities.push_back(self);
    Climb(path, lineage.identities);
    // Links, substituted drives and short names resolved: on this road the
    // folders above are the ones that really hold it.
    for (const FileIdentity& identity : resolved.identities) {
        AddOnce(lineage.identities, identity);
    }
    if (resolved.error == 0) {
        lineage.root = resolved.root ? *resolved.root : self;
    }
    return lineage;
}

}  // namespace

bool FolderLineage::Holds(const FileIdentity& identity) const {
    return std::find(identities.begin(), identities.end(), identity) != identities.end();
}

FolderLineage ResolvedLineageOf(const std::wstring& path) {
    const Result<std::wstring> resolved = ResolvedFolderPath(path);
    if (!resolved) {
        return FolderLineage{{}, {}, resolved.Error()};
    }
    return ResolvedRoad(*resolved, IdentityByName(*resolved));
}

FolderLineage LineageOf(const std::wstring& path) {
    const Result<FileIdentity> self = IdentityByName(path);
    if (!self) {
        return FolderLineage{{}, {}, self.Error()};
    }
    return BothRoads(path, *self, ResolvedLineageOf(path));
}

FolderLineage LineageOf(const UniqueFile& folder, const std::wstring& path) {
    const Result<FileIdentity> self = IdentityOf(folder);
    if (!self) {
        return FolderLineage{{}, {}, self.Error()};
    }
    // The road the system resolved for the folder held: the hold is that
    // road's end, so the folder itself is known from it.
    FolderLineage resolved;
    if (const Result<std::wstring> road = ResolvedPathOf(folder)) {
        resolved = ResolvedRoad(*road, self);
    } else {
        resolved.error = road.Error();
    }
    return BothRoads(path, *self, resolved);
}

ContainingFolder::ContainingFolder(const std::wstring& folder)
    : folder_(FullForm(folder)), lineage_(LineageOf(folder_)) {}

ContainingFolder::ContainingFolder(const std::wstring& folder, FolderLineage lineage)
    : folder_(folder), lineage_(std::move(lineage)) {}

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
        std::optional<std::wstring> parent = ParentPath(at);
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
        if (InLineage(i, lineage)) {
            for (size_t up = i; up != 0; up = tree_[up].parent) {
                if (const std::optional<FileIdentity> identity = IdentityInTree(up)) {
                    AddOnce(place.lineage, *identity);
                }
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

namespace {

// Lists the tree of real folders below a folder for ContainingFolder, on the
// one walk: each folder reached through the hold on its parent, links never
// entered. Where the volume's identities are its indexes (NTFS, FAT, Wine's
// drives) a folder is kept by its listed index, so that no folder asks for
// its volume (see TreeFolder); where they are not (a volume with 128-bit
// identities), each folder is asked for its identity.
class TreeOfFolders : public TreeVisitor {
  public:
    TreeOfFolders(std::vector<ContainingFolder::TreeFolder>& tree, std::size_t rootLength,
                  bool byIndex)
        : tree_(tree), byIndex_(byIndex) {
        open_.push_back({rootLength, 0});
    }

    WalkStep Visit(const std::wstring& path, const ListedEntry& entry, const UniqueFile*) override {
        if (!entry.folder || entry.link) {
            return WalkStep::Skip;  // nothing behind a link lies in the folder
        }
        // The walk is depth first: what was opened after this entry's parent
        // lies inside a folder that is done by now.
        const std::size_t parentLength = path.size() - entry.name.size() - 1;
        while (open_.size() > 1 && open_.back().first > parentLength) {
            open_.pop_back();
        }
        const bool indexOnly = byIndex_ && entry.fileId != 0;
        const Result<FileIdentity> identity =
            indexOnly ? Result<FileIdentity>(FileIdentity{0, entry.fileId, 0})
                      : IdentityByName(path);
        if (!identity) {
            error_ = identity.Error();
            return WalkStep::Skip;
        }
        tree_.push_back({*identity, open_.back().second, entry.name, indexOnly});
        open_.push_back({path.size(), tree_.size() - 1});
        return WalkStep::Go;
    }

    WalkStep Failed(const std::wstring&, ErrorCode error) override {
        // A folder that went meanwhile held nothing more.
        if (!IsNotFound(error)) {
            error_ = error;
        }
        return WalkStep::Go;
    }

    ErrorCode Error() const { return error_; }

  private:
    std::vector<ContainingFolder::TreeFolder>& tree_;
    const bool byIndex_;
    // The folders entered and not yet known to be done: the length of each
    // one's path, and its place in the tree.
    std::vector<std::pair<std::size_t, std::size_t>> open_;
    ErrorCode error_ = 0;
};

}  // namespace

void ContainingFolder::ReadTree() {
    if (treeRead_) {
        return;
    }
    treeRead_ = true;
    const FileIdentity& self = lineage_.identities.front();
    tree_.push_back({self, 0, L"", false});
    // Literal paths: a listed name is reached exactly, a trailing dot or
    // space included.
    treeRoot_ = JoinPath(LiteralPath(folder_), L"");
    while (treeRoot_.size() > RootLength(treeRoot_) && treeRoot_.back() == L'\\') {
        treeRoot_.pop_back();
    }
    // Whether this volume's identities are its 64-bit indexes: the folder's
    // own identity tells, beside its index.
    bool byIndex = false;
    if (Result<UniqueFile> held = OpenFolder(treeRoot_)) {
        const Result<std::uint64_t> index = IndexOf(*held);
        byIndex = index && self.high == 0 && self.low == *index;
    }
    const bool closed = treeRoot_.back() == L'\\';
    TreeOfFolders folders(tree_, closed ? treeRoot_.size() - 1 : treeRoot_.size(), byIndex);
    WalkTree(treeRoot_, HoldFor::Walking, folders);
    treeError_ = folders.Error();
}

std::wstring ContainingFolder::PathInTree(size_t index) const {
    std::vector<size_t> down;
    for (size_t up = index; up != 0; up = tree_[up].parent) {
        down.push_back(up);
    }
    std::wstring path = treeRoot_;
    for (auto it = down.rbegin(); it != down.rend(); ++it) {
        if (path.back() != L'\\') {
            path += L'\\';
        }
        path += tree_[*it].name;
    }
    return path;
}

std::optional<FileIdentity> ContainingFolder::IdentityInTree(size_t index) const {
    if (!tree_[index].indexOnly) {
        return tree_[index].identity;
    }
    const Result<FileIdentity> identity = IdentityByName(PathInTree(index));
    if (!identity) {
        return std::nullopt;
    }
    return *identity;
}

bool ContainingFolder::InLineage(size_t index, const FolderLineage& lineage) const {
    const TreeFolder& folder = tree_[index];
    if (!folder.indexOnly) {
        return lineage.Holds(folder.identity);
    }
    for (const FileIdentity& identity : lineage.identities) {
        if (identity.high == 0 && identity.low == folder.identity.low) {
            // The index matches: the folder's whole identity decides.
            const std::optional<FileIdentity> whole = IdentityInTree(index);
            return whole && lineage.Holds(*whole);
        }
    }
    return false;
}

}  // namespace platform
