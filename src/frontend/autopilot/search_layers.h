#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace seaward {

// A search frame by frame keeps each frame's poses as a layer: every node holds the index
// of the node it came from in the layer before, and the key that took it from there.
template <typename Node>
class SearchLayers {
  public:
    void start(const Node& first) {
        layers_.resize(1);
        layers_[0].assign(1, first);
        depth_ = 1;
    }
    std::size_t depth() const { return depth_; }
    const std::vector<Node>& last() const { return layers_[depth_ - 1]; }
    // The next frame's layer, empty, its storage kept from earlier searches.
    std::vector<Node>& open() {
        if (layers_.size() <= depth_) layers_.resize(depth_ + 1);
        layers_[depth_].clear();
        return layers_[depth_];
    }
    void close() { ++depth_; }

    // The keys from the first layer to node index of the last one, then lastKey when given.
    template <typename Keys>
    std::vector<std::string> unwind(const Keys& keys, std::size_t index,
                                    std::optional<std::uint8_t> lastKey) const {
        std::vector<std::string> out;
        if (lastKey) out.push_back(keys[*lastKey]);
        for (std::size_t layer = depth_ - 1; layer > 0; --layer) {
            const Node& n = layers_[layer][index];
            out.push_back(keys[n.key]);
            index = static_cast<std::size_t>(n.parent);
        }
        std::reverse(out.begin(), out.end());
        return out;
    }

  private:
    std::vector<std::vector<Node>> layers_;
    std::size_t depth_ = 0;
};

// Which cells a search has reached in the frame it is at; a new frame starts with none
// marked, without clearing the storage.
class FrameMarks {
  public:
    explicit FrameMarks(std::size_t cells) : marks_(cells, 0) {}
    void nextFrame() {
        if (++stamp_ != 0) return;
        std::fill(marks_.begin(), marks_.end(), 0);
        stamp_ = 1;
    }
    // Marks the cell; false when it was marked in this frame already.
    bool markFirst(std::size_t cell) {
        if (marks_[cell] == stamp_) return false;
        marks_[cell] = stamp_;
        return true;
    }

  private:
    // Small stamps keep the marks of a big search in the caches; they wrap now and then.
    std::vector<std::uint16_t> marks_;
    std::uint16_t stamp_ = 0;
};

}  // namespace seaward
