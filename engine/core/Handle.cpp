#include "engine/core/Handle.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s(1);  // slot 0 is never handed out
    return s;
}
uint32_t& HandleTable::freeHead() {
    static uint32_t head = 0;
    return head;
}

HandleTable::Id HandleTable::acquire(Handled* target) {
    auto& s = slots();
    uint32_t index = freeHead();
    if (index != 0) {
        freeHead() = s[index].nextFree;
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].target = target;
    return {index, s[index].generation};
}

void HandleTable::release(Id id) {
    auto& s = slots();
    if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    Slot& slot = s[id.index];
    slot.target = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = freeHead();
    freeHead() = id.index;
}

}  // namespace engine
