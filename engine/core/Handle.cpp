/*
 * Slots are recycled through a free list threaded through nextFree, and a generation number tells
 * a slot's present holder from earlier ones. Handled acquires its slot when constructed and
 * releases it when destroyed.
 */
#include "engine/core/Handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"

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
        // push_back may move the slots, so the pointer and count that resolve() reads are renewed
        // here; otherwise it would read freed memory.
        first_ = s.data();
        count_ = s.size();
    }
    s[index].target = target;
    return {index, s[index].generation};
}

void HandleTable::release(Id id) {
    auto& s = slots();
    if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    Slot& slot = s[id.index];
    slot.target = nullptr;
    // Generation 0 belongs to an empty Ref, so the wrap skips it: 4294967295 goes to 1.
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = freeHead();
    freeHead() = id.index;
}

void deadRefAccess(const char* typeName) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(typeName, nullptr, nullptr, &status), std::free);
    const std::string type = status == 0 && readable ? readable.get() : typeName;
    log::error("a dead Ref<", type, "> was dereferenced; the access is refused");
    throw DeadRefError("dead Ref<" + type + ">");
}

}  // namespace engine
