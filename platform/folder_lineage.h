// Whether one folder lies inside another, decided by what the file system
// says the folders are (their identities) and not by how their paths are
// spelled: a path can reach a folder by many roads (another case, a short
// name, a folder link, a second drive letter, a share), and all of them lead
// to the same identity.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

// The identities of an existing folder (first) and of every folder above
// it. Two roads up are taken: the path as written, each folder on it opened
// as the system opens it (links and substituted drives followed), and the
// path by which the system knows the folder once everything is resolved.
// Each identity appears once.
struct FolderLineage {
    std::vector<FileIdentity> identities;
    // The topmost folder of the resolved road (a drive or a share), when
    // the system could resolve the path: two lineages that end at the same
    // root show every folder between the two, so none can hold the other
    // unseen.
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

// The resolved road alone: the identities of the folder the system reaches
// at path once every link, drive substitution and short name is followed,
// and of each folder above that one. Where something is written through
// path, it lands in these folders and no others, so a write is confined to a
// folder only when this lineage holds it (LineageOf also takes the road as
// written, which a link inside the folder can lead out of). Empty, with the
// error, when the path cannot be resolved.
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
    // The path itself exists; otherwise its nearest existing parent was
    // placed, which is where a folder made at the path would lie.
    bool exists = false;
    // The identities of the placed folder and of the folders above it,
    // including the folders of the outer folder's own tree that lead down
    // to it when it was found there (see ContainingFolder::Place).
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

    // Where path (a full path; it need not exist) lies. When the roads up
    // from path end at a root other than this folder's (another drive
    // letter, a share), they may enter this folder's tree from below where
    // no road up can show it: then this folder's own tree of folders is
    // searched, links not entered, for any folder on those roads. Unknown
    // when path's nearest existing parent cannot be opened, or when a
    // folder of the tree could not be read during that search.
    FolderPlace Place(const std::wstring& path);

    // One folder of the tree. Where the volume's identities are its 64-bit
    // indexes, the listed index alone is kept (indexOnly, in identity.low):
    // which volume serial number a folder reports can depend on the drive
    // letters above it, and asking for it costs a climb to the top, so it is
    // asked only of a folder whose index matches.
    struct TreeFolder {
        FileIdentity identity;
        size_t parent;  // index of the folder that holds it; the root has none
        std::wstring name;
        bool indexOnly = false;
    };

  private:
    // Lists the tree of real folders below the folder, once.
    void ReadTree();
    // The literal path of the tree's folder at index.
    std::wstring PathInTree(size_t index) const;
    // The identity of the tree's folder at index, asked of the folder where
    // only its index was kept.
    std::optional<FileIdentity> IdentityInTree(size_t index) const;
    // Whether the tree's folder at index is one of lineage's.
    bool InLineage(size_t index, const FolderLineage& lineage) const;

    std::wstring folder_;
    std::wstring treeRoot_;  // folder_ as a literal path, without a closing backslash
    FolderLineage lineage_;
    bool treeRead_ = false;
    ErrorCode treeError_ = 0;
    std::vector<TreeFolder> tree_;
};

}  // namespace platform
