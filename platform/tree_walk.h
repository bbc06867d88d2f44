// The one walk over a folder tree, for everything that goes through a whole
// tree: its removal, its measuring, a copy, a restore's merge and the search
// of a folder's tree for another's lineage. Depth first, each folder's
// entries in listing order, and iterative: its memory grows with the depth of
// the tree only, the stack not at all.
//
// Each folder is judged as it is when the walk enters it, not by the listing
// that named it, and held from then until the walk leaves it, so that it
// cannot be renamed, replaced or swapped for a link meanwhile; its entries are
// read through that hold, and a visitor may act on the folder through it as
// the walk leaves. A link to a folder is never entered.
#pragma once

#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/opened_files.h"

namespace platform {

// What a visitor tells the walk after each step.
enum class WalkStep {
    Go,    // on: into a folder just visited, or on to the next entry
    Skip,  // past this folder without entering it (or, from Enter, without listing it)
    Stop,  // the walk ends here
};

// Told about each step of a walk. Every path is the root's path as given,
// followed by "\" and the names down to the entry (a root that ends in "\",
// a drive root, gets no second one).
class TreeVisitor {
  public:
    virtual ~TreeVisitor() = default;

    // A folder has been entered: it is held and its listing is open. A copy
    // makes its own folder here.
    virtual WalkStep Enter(const std::wstring& /*path*/) { return WalkStep::Go; }

    // Each entry of an entered folder, "." and ".." never among them. For a
    // real folder Go enters it, after which its entries follow, then Leave.
    // A folder link is never entered, whatever the answer, nor is a folder
    // whose name no path can express (Failed is told instead). A folder that
    // was listed as a real folder but is a link by the time the walk would
    // enter it is told again, as the link it now is; so is a root that is a
    // link, with its last name as its name.
    // folder is the walk's hold on the folder that holds the entry, through
    // which the entry can be reached without its path (null for a root that
    // turned out to be a link).
    virtual WalkStep Visit(const std::wstring& path, const ListedEntry& entry,
                           const UniqueFile* folder) = 0;

    // Every entry of the folder has been visited and its listing ended
    // normally. held is the walk's hold on it (see WalkTree's use), for
    // acting on the folder itself; the walk lets go of it after this.
    virtual WalkStep Leave(const std::wstring& /*path*/, UniqueFile& /*held*/) {
        return WalkStep::Go;
    }

    // A step of the walk itself failed: the folder at path could not be
    // entered (not held, not listed: the system's error; ERROR_DIRECTORY when
    // it has become a file; ERROR_INVALID_NAME for a name no path can
    // express), or its listing broke off before the end. Go or Skip passes
    // over what could not be seen: that folder is left without Leave.
    virtual WalkStep Failed(const std::wstring& path, ErrorCode error) = 0;
};

// Walks the folder at root (no closing backslash needed), entering it as any
// folder below it. The root is held by its path, every folder below it
// relative to the hold on its parent: no path is resolved again, so each level
// costs the same however deep it lies. Folders are held for use: HoldFor::Removal lets Leave
// remove a folder through its hold (and then fails to enter a folder that
// another program has open without delete sharing). False when a visitor
// stopped the walk.
bool WalkTree(const std::wstring& root, HoldFor use, TreeVisitor& visitor);
// The same for the folder listed as listed in the folder held open as
// parent, whose path is root: the root too is held relative to that hold,
// checked against its listed index (see HoldFolderIn), so that not even the
// root's path is resolved again, nor its volume asked.
bool WalkTreeIn(const UniqueFile& parent, const ListedEntry& listed, const std::wstring& root,
                HoldFor use, TreeVisitor& visitor);
// The same for a folder already held as root (see HoldFolderIn), whose path
// is path; use says how the folders below it are held. It is walked through
// that hold, and the hold is handed back when the walk ends, unless the
// visitor let go of it as the walk left it (a removal does). So a measure
// and then a removal go through one hold on the folder, held from the first
// to the last.
bool WalkHeldTree(UniqueFile& root, const std::wstring& path, HoldFor use, TreeVisitor& visitor);

}  // namespace platform
