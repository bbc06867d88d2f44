#include "platform/tree_walk.h"

#include <memory>
#include <vector>

#include "platform/paths.h"

namespace platform {

namespace {

// One folder being walked: held, and listed through the hold. Its path is
// the first `length` characters of the walk's one path.
struct Level {
    Level(UniqueFile held, const std::wstring& path)
        : hold(std::move(held)),
          listing(hold, path),
          length(path.size()),
          separate(path.empty() || path.back() != L'\\') {}
    // Declared before the listing, which reads through it: let go of last.
    UniqueFile hold;
    Listing listing;
    std::size_t length;
    bool separate;  // its entries' paths need a backslash after its own
    bool started = false;
};

class Walk {
  public:
    Walk(HoldFor use, TreeVisitor& visitor) : use_(use), visitor_(visitor) {}

    // Walks from root, held by its path, or with a rootParent relative to
    // that hold as listed there.
    bool Run(const std::wstring& root, const UniqueFile* rootParent = nullptr,
             const ListedEntry* listed = nullptr) {
        path_ = root;
        rootParent_ = rootParent;
        ListedEntry asRoot;
        if (listed != nullptr) {
            asRoot = *listed;
        } else {
            asRoot.name = LastName(root);
            asRoot.folder = true;
        }
        return Enter(asRoot) != WalkStep::Stop && WalkBelow();
    }

    // Walks from root, already held as heldRoot, which is handed back when
    // the walk ends (see WalkHeldTree).
    bool RunHeld(const std::wstring& root, UniqueFile& heldRoot) {
        path_ = root;
        heldRoot_ = &heldRoot;
        const bool walked = Open(std::move(heldRoot)) != WalkStep::Stop && WalkBelow();
        GiveBack();
        return walked;
    }

  private:
    // The walk below the root, once it is entered.
    bool WalkBelow() {
        while (!levels_.empty()) {
            Level& level = *levels_.back();
            const bool more = level.started ? level.listing.Next() : level.listing.HasEntry();
            level.started = true;
            if (!more) {
                path_.resize(level.length);
                const WalkStep step = level.listing.EndedNormally()
                                          ? visitor_.Leave(path_, level.hold)
                                          : visitor_.Failed(path_, level.listing.Error());
                if (levels_.size() == 1) {
                    GiveBack();
                }
                levels_.pop_back();
                if (step == WalkStep::Stop) {
                    return false;
                }
                continue;
            }
            const ListedEntry& entry = level.listing.Entry();
            path_.resize(level.length);
            if (level.separate) {
                path_ += L'\\';
            }
            path_ += entry.name;
            const WalkStep step = visitor_.Visit(path_, entry, &level.hold);
            if (step == WalkStep::Stop) {
                return false;
            }
            if (step == WalkStep::Go && entry.folder && !entry.link &&
                Enter(entry) == WalkStep::Stop) {
                return false;
            }
        }
        return true;
    }

    // A held root back to whoever held it, unless the visitor let go of it.
    void GiveBack() {
        if (heldRoot_ != nullptr && !levels_.empty()) {
            *heldRoot_ = std::move(levels_.front()->hold);
        }
    }

    // Enters the folder at path_ as it is now, whatever the listing said of
    // it: a real folder is held and its listing opened; a link found in its
    // place is told as a link and never entered.
    WalkStep Enter(ListedEntry entry) {
        const UniqueFile* parent = levels_.empty() ? rootParent_ : &levels_.back()->hold;
        if (!IsExpressibleName(entry.name) && parent != nullptr) {
            // A path built from it would lead to some other entry, or none.
            return visitor_.Failed(path_, ERROR_INVALID_NAME);
        }
        PathKind kind;
        Result<UniqueFile> held =
            parent == nullptr ? HoldFolder(path_, kind, use_)
                              : HoldFolderIn(*parent, entry.name, entry.fileId, path_, kind, use_);
        if (kind == PathKind::FolderLink) {
            entry.link = true;
            // A root is told with no folder, however it was reached.
            return visitor_.Visit(path_, entry, levels_.empty() ? nullptr : parent) ==
                           WalkStep::Stop
                       ? WalkStep::Stop
                       : WalkStep::Go;
        }
        if (!held) {
            return visitor_.Failed(path_, held.Error());
        }
        return Open(std::move(held).Value());
    }

    // Lists the folder at path_, held as held, and goes into it. A held root
    // that is not gone into goes back to whoever held it.
    WalkStep Open(UniqueFile held) {
        auto level = std::make_unique<Level>(std::move(held), path_);
        const bool listed = level->listing.HasEntry() || level->listing.EndedNormally();
        const WalkStep step =
            listed ? visitor_.Enter(path_) : visitor_.Failed(path_, level->listing.Error());
        if (listed && step == WalkStep::Go) {
            levels_.push_back(std::move(level));
        } else if (levels_.empty() && heldRoot_ != nullptr) {
            *heldRoot_ = std::move(level->hold);
        }
        return step;
    }

    const HoldFor use_;
    TreeVisitor& visitor_;
    const UniqueFile* rootParent_ = nullptr;
    UniqueFile* heldRoot_ = nullptr;  // the root's hold, to be handed back
    std::wstring path_;
    std::vector<std::unique_ptr<Level>> levels_;
};

}  // namespace

bool WalkHeldTree(UniqueFile& root, const std::wstring& path, HoldFor use, TreeVisitor& visitor) {
    return Walk(use, visitor).RunHeld(path, root);
}

bool WalkTree(const std::wstring& root, HoldFor use, TreeVisitor& visitor) {
    return Walk(use, visitor).Run(root);
}

bool WalkTreeIn(const UniqueFile& parent, const ListedEntry& listed, const std::wstring& root,
                HoldFor use, TreeVisitor& visitor) {
    return Walk(use, visitor).Run(root, &parent, &listed);
}

}  // namespace platform
