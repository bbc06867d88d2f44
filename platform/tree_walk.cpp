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
        if (Enter(asRoot) == WalkStep::Stop) {
            return false;
        }
        while (!levels_.empty()) {
            Level& level = *levels_.back();
            const bool more = level.started ? level.listing.Next() : level.listing.HasEntry();
            level.started = true;
            if (!more) {
                path_.resize(level.length);
                const WalkStep step = level.listing.EndedNormally()
                                          ? visitor_.Leave(path_, level.hold)
                                          : visitor_.Failed(path_, level.listing.Error());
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

  private:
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
        auto level = std::make_unique<Level>(std::move(held).Value(), path_);
        if (!level->listing.HasEntry() && !level->listing.EndedNormally()) {
            return visitor_.Failed(path_, level->listing.Error());
        }
        const WalkStep step = visitor_.Enter(path_);
        if (step == WalkStep::Go) {
            levels_.push_back(std::move(level));
        }
        return step;
    }

    const HoldFor use_;
    TreeVisitor& visitor_;
    const UniqueFile* rootParent_ = nullptr;
    std::wstring path_;
    std::vector<std::unique_ptr<Level>> levels_;
};

}  // namespace

bool WalkTree(const std::wstring& root, HoldFor use, TreeVisitor& visitor) {
    return Walk(use, visitor).Run(root);
}

bool WalkTreeIn(const UniqueFile& parent, const ListedEntry& listed, const std::wstring& root,
                HoldFor use, TreeVisitor& visitor) {
    return Walk(use, visitor).Run(root, &parent, &listed);
}

}  // namespace platform
