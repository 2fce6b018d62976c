#include "engine/core/ValueArena.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
constexpr std::size_t kBlock = 16 * 1024;
constexpr std::size_t kAlign = alignof(std::max_align_t);  // what plain new[] gives
}  // namespace

ValueArena::~ValueArena() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) (*it)->~FieldValue();
}

void* ValueArena::room(std::size_t bytes) {
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    if (bytes > kBlock / 4) {
        // A large value gets a block of its own; the block being filled goes on after it.
        blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::make_unique<std::byte[]>(bytes));
        return blocks_.size() == 1 ? blocks_.back().get() : blocks_[blocks_.size() - 2].get();
    }
    if (blocks_.empty() || used_ + bytes > size_) {
        blocks_.push_back(std::make_unique<std::byte[]>(kBlock));
        used_ = 0;
        size_ = kBlock;
    }
    void* p = blocks_.back().get() + used_;
    used_ += bytes;
    return p;
}

}  // namespace engine
