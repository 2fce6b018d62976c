#pragma once
#include <deque>
#include <vector>

namespace engine {

// Lists that the world's own work borrows and gives back, so that they keep their room from one
// frame to the next; a nested borrow (a hook that destroys or wakes more) gets a list of its own.
template <class T>
class ScratchLists {
public:
    class Lease {
    public:
        explicit Lease(ScratchLists& s) : owner_(s), list_(s.take()) {}
        ~Lease() { --owner_.used_; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }
    private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

private:
    std::vector<T>& take() {
        if (used_ == lists_.size()) lists_.emplace_back();
        std::vector<T>& l = lists_[used_++];
        l.clear();
        return l;
    }
    std::deque<std::vector<T>> lists_;  // a deque: lists already lent keep their place
    size_t used_ = 0;
};

}  // namespace engine
