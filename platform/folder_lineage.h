// Whether one folder lies inside another, by the folders' identities, not
// their spelling: every road to a folder (case, short name, link, second
// drive letter, share) leads to the same identity.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

// The identities of an existing folder (first) and every folder above it,
// on two roads up: the path as written, each folder opened as the system
// opens it, and the path resolved. Each identity once.
struct FolderLineage {
    std::vector<FileIdentity> identities;
    // The top of the resolved road: two lineages with one root show every
    // folder between them, so neither can hold the other unseen.
    std::optional<FileIdentity> root;
    ErrorCode error = 0;  // why the folder could not be opened; identities is empty then

    bool Holds(const FileIdentity& identity) const;
};

// path is a full path (a drive or share path, or the literal "\\?\" form).
FolderLineage LineageOf(const std::wstring& path);
// The same for the folder held open as folder, whose full path is path: the
// folder itself and the road the system resolved are taken from the hold,
// so its path is not resolved again; only the folders above it are opened
// by their paths.
FolderLineage LineageOf(const UniqueFile& folder, const std::wstring& path);

// The resolved road alone: where a write through path lands, so a write is
// confined to a folder only when this holds it (the road as written can be
// led out by a link). Empty, with the error, when unresolved.
FolderLineage ResolvedLineageOf(const std::wstring& path);

// Where a path lies relative to a folder.
enum class Placement {
    Outside,
    Same,     // the folder itself
    Inside,   // below it, at any depth
    Unknown,  // it could not be told (error says why)
};

struct FolderPlace {
    Placement placement = Placement::Unknown;
    ErrorCode error = 0;
    // Otherwise its nearest existing parent was placed, where a folder made
    // at the path would lie.
    bool exists = false;
    // The placed folder's and those above it, with the outer folder's own
    // that lead down to it when it was found there.
    std::vector<FileIdentity> lineage;
};

// A folder, and the test whether other paths lie in it.
class ContainingFolder {
  public:
    // folder: a full path, as for LineageOf.
    explicit ContainingFolder(const std::wstring& folder);
    // The same for a folder whose lineage is known already (the one of a
    // folder held for a run, say): it is not looked up again, and folder
    // must be full already.
    ContainingFolder(const std::wstring& folder, FolderLineage lineage);

    // False when the folder could not be opened (Error tells why).
    bool Ready() const { return !lineage_.identities.empty(); }
    ErrorCode Error() const { return lineage_.error; }

    // Where path (full; need not exist) lies. Roads up that end at another
    // root (drive letter, share) may enter this folder's tree from below,
    // unseen from above: then its tree is searched, links not entered.
    // Unknown when path's nearest parent or a folder of the tree is unreadable.
    FolderPlace Place(const std::wstring& path);

    // One folder of the tree. On a volume of 64-bit indexes only the listed
    // index is kept (indexOnly, in identity.low): the serial a folder reports
    // can depend on the drive letters above it and costs a climb to ask, so
    // it is asked only of a folder whose index matches.
    struct TreeFolder {
        FileIdentity identity;
        size_t parent;  // index of the folder that holds it; the root has none
        std::wstring name;
        bool indexOnly = false;
    };

  private:
    void ReadTree();  // once
    std::wstring PathInTree(size_t index) const;
    std::optional<FileIdentity> IdentityInTree(size_t index) const;
    bool InLineage(size_t index, const FolderLineage& lineage) const;

    std::wstring folder_;
    std::wstring treeRoot_;  // folder_ as a literal path, without a closing backslash
    FolderLineage lineage_;
    bool treeRead_ = false;
    ErrorCode treeError_ = 0;
    std::vector<TreeFolder> tree_;
};

}  // namespace platform
