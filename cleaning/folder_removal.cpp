#include "cleaning/folder_removal.h"

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/opened_files.h"
#include "platform/system.h"
#include "platform/tree_walk.h"

namespace cleaning {

int IsDotEntry(const wchar_t* name) { return platform::IsDotName(name) ? 1 : 0; }

namespace {

// Removes what it visits: files and links as it meets them, each folder
// through its hold once it is empty. Stops at the first step that fails and
// keeps which entry that was and why.
class Removal : public platform::TreeVisitor {
  public:
    explicit Removal(const std::wstring& root) : rootLength_(root.size()) {}

    platform::WalkStep Visit(const std::wstring& path, const platform::ListedEntry& entry,
                             const platform::UniqueFile* folder) override {
        // A name that no path can express cannot be removed by its name, and
        // a path built from it would act on some other entry.
        if (!platform::IsExpressibleName(entry.name)) {
            return Fail(path, entry.folder, ERROR_INVALID_NAME);
        }
        if (entry.IsFolderLink()) {
            return Step(platform::RemoveFolder(path), path, true);
        }
        if (entry.folder) {
            return platform::WalkStep::Go;  // emptied, then removed as the walk leaves it
        }
        if (folder == nullptr) {
            return Step(platform::RemoveFileKeepingAttributes(path, entry.attributes), path, false);
        }
        return Step(RemoveFileIn(*folder, path, entry.name), path, false);
    }

    // Everything the folder listed is gone by now. On Windows a file deleted
    // without POSIX semantics keeps its name while another program (a virus
    // scanner, the search indexer) still has it open, and the folder's
    // removal then answers ERROR_DIR_NOT_EMPTY for a moment: it is tried
    // again, a few times over a short while, before it is reported.
    platform::WalkStep Leave(const std::wstring& path, platform::UniqueFile& held) override {
        platform::Status removed = platform::RemoveHeldFolder(held, path);
        for (unsigned long wait = 1;
             !removed && removed.Error() == ERROR_DIR_NOT_EMPTY && wait <= kLongestWaitMs;
             wait *= 2) {
            platform::Pause(wait);
            removed = platform::RemoveHeldFolder(held, path);
        }
        return Step(removed, path, true);
    }

    platform::WalkStep Failed(const std::wstring& path, platform::ErrorCode error) override {
        return Fail(path, true, error);
    }

    const RemovalFailure& Failure() const { return failure_; }

  private:
    // The waits double from 1 ms up to this: nine tries over about a quarter
    // of a second.
    static constexpr unsigned long kLongestWaitMs = 128;

    // Through the hold on its folder, and through the handle that opened it.
    // One that is gone by its turn is not in the way of the folder's removal.
    static platform::Status RemoveFileIn(const platform::UniqueFile& folder,
                                         const std::wstring& path, const std::wstring& name) {
        platform::Result<platform::UniqueFile> opened = platform::OpenFileToDelete(folder, name);
        if (!opened) {
            return platform::IsNotFound(opened.Error()) ? platform::Status()
                                                        : platform::Failure(opened.Error());
        }
        const platform::Result<platform::FileState> state =
            platform::StateOf(*opened, platform::StateParts::WithoutIdentity);
        if (!state) {
            return state;
        }
        return platform::DeleteOpenedFile(*opened, *state, path);
    }

    platform::WalkStep Step(const platform::Status& removed, const std::wstring& path,
                            bool folder) {
        return removed ? platform::WalkStep::Go : Fail(path, folder, removed.Error());
    }

    platform::WalkStep Fail(const std::wstring& path, bool folder, platform::ErrorCode error) {
        failure_.error = error;
        failure_.entry.clear();
        if (path.size() > rootLength_) {
            // Below the root: the names after the root's path and its backslash.
            const std::size_t start = path[rootLength_] == L'\\' ? rootLength_ + 1 : rootLength_;
            failure_.entry = path.substr(start) + (folder ? L"\\" : L"");
        }
        return platform::WalkStep::Stop;
    }

    std::size_t rootLength_;
    RemovalFailure failure_;
};

// Counts what it visits, never entering a link, and goes on past what it
// could not read.
class Measure : public platform::TreeVisitor {
  public:
    Measure(const std::wstring& root, std::vector<TreeFile>* files)
        : below_(root.empty() || root.back() == L'\\' ? root.size() : root.size() + 1),
          files_(files) {}

    platform::WalkStep Visit(const std::wstring& path, const platform::ListedEntry& entry,
                             const platform::UniqueFile*) override {
        found_.contents += EntryDigest(entry);
        if (entry.folder) {
            return entry.link ? platform::WalkStep::Skip : platform::WalkStep::Go;
        }
        ++found_.files;
        found_.bytes += entry.size;
        if (files_ != nullptr) {
            files_->push_back(
                {path.size() > below_ ? path.substr(below_) : entry.name, entry.size});
        }
        return platform::WalkStep::Go;
    }

    platform::WalkStep Failed(const std::wstring&, platform::ErrorCode) override {
        found_.complete = false;
        return platform::WalkStep::Go;
    }

    const TreeMeasure& Found() const { return found_; }

  private:
    // One entry's part of the digest: FNV-1a over what tells it apart. The
    // parts are added up, so the order of the listing does not matter.
    static std::uint64_t EntryDigest(const platform::ListedEntry& entry) {
        std::uint64_t hash = 14695981039346656037ull;
        auto mix = [&hash](std::uint64_t value) {
            for (int i = 0; i < 8; ++i) {
                hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 1099511628211ull;
            }
        };
        for (wchar_t c : entry.name) {
            mix(static_cast<std::uint64_t>(c));
        }
        mix(entry.fileId);
        mix(static_cast<std::uint64_t>(entry.size));
        mix(static_cast<std::uint64_t>(entry.writeTime));
        mix(entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
        return hash;
    }

    std::size_t below_;  // where the names below the root begin in a path
    std::vector<TreeFile>* files_;
    TreeMeasure found_;
};

}  // namespace

platform::Result<void, RemovalFailure> RemoveFolderTreeOrWhyNot(const std::wstring& path) {
    Removal removal(path);
    if (platform::WalkTree(path, platform::HoldFor::Removal, removal)) {
        return {};
    }
    return removal.Failure();
}

platform::Result<void, RemovalFailure> RemoveFolderTreeIn(const platform::UniqueFile& parent,
                                                          const platform::ListedEntry& listed,
                                                          const std::wstring& path) {
    Removal removal(path);
    if (platform::WalkTreeIn(parent, listed, path, platform::HoldFor::Removal, removal)) {
        return {};
    }
    return removal.Failure();
}

platform::Result<void, RemovalFailure> RemoveHeldFolderTree(platform::UniqueFile& held,
                                                            const std::wstring& path) {
    Removal removal(path);
    const bool removed = platform::WalkHeldTree(held, path, platform::HoldFor::Removal, removal);
    held.Reset();
    if (removed) {
        return {};
    }
    return removal.Failure();
}

int RemoveFolderTree(const std::wstring& path) { return RemoveFolderTreeOrWhyNot(path) ? 1 : 0; }

TreeMeasure MeasureFolderTree(const std::wstring& path, std::vector<TreeFile>* files) {
    Measure measure(path, files);
    static_cast<void>(platform::WalkTree(path, platform::HoldFor::Walking, measure));
    return measure.Found();
}

TreeMeasure MeasureFolderTreeIn(const platform::UniqueFile& parent,
                                const platform::ListedEntry& listed, const std::wstring& path,
                                std::vector<TreeFile>* files) {
    Measure measure(path, files);
    static_cast<void>(
        platform::WalkTreeIn(parent, listed, path, platform::HoldFor::Walking, measure));
    return measure.Found();
}

TreeMeasure MeasureHeldFolderTree(platform::UniqueFile& held, const std::wstring& path,
                                  std::vector<TreeFile>* files) {
    Measure measure(path, files);
    static_cast<void>(platform::WalkHeldTree(held, path, platform::HoldFor::Walking, measure));
    return measure.Found();
}

}  // namespace cleaning
