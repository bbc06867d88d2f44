// Bytes gathered and handed on in large blocks: a big data folder's report
// runs to many thousand lines, and a system write for each would slow the run.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace console {

inline constexpr std::size_t kBlockSize = 64 * 1024;

class BlockWriter {
  public:
    using Sink = std::function<void(std::string_view bytes)>;

    explicit BlockWriter(Sink sink, std::size_t blockSize = kBlockSize)
        : sink_(std::move(sink)), blockSize_(blockSize) {}
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Holds the bytes back, handing on everything held once a block is full.
    void Add(std::string_view bytes) {
        held_ += bytes;
        if (held_.size() >= blockSize_) {
            Flush();
        }
    }

    // At the end, and before anything else is shown or asked, so the reader
    // sees it in order.
    void Flush() {
        if (!held_.empty()) {
            sink_(held_);
            held_.clear();
        }
    }

  private:
    Sink sink_;
    std::size_t blockSize_;
    std::string held_;
};

}  // namespace console
