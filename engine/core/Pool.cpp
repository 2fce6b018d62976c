#include "engine/core/Pool.h"

#include <cstdlib>
#include <new>

namespace engine::pool {
namespace {

constexpr std::size_t kGrain = 16;          // sizes go up in steps of this (and blocks are aligned to it)
constexpr std::size_t kLargest = 4096;      // larger blocks come and go through malloc
constexpr std::size_t kBuckets = kLargest / kGrain;
constexpr std::size_t kChunk = 64 * 1024;   // blocks are cut from chunks of this size

struct FreeBlock {
    FreeBlock* next;
};

struct Buckets {
    FreeBlock* free[kBuckets + 1] = {};
    char* chunk = nullptr;  // what is left of the chunk being cut
    std::size_t left = 0;
    std::size_t inUse = 0, kept = 0;
};

Buckets& buckets() {
    static Buckets b;  // never freed: blocks may be released during static destruction
    return b;
}

std::size_t bucketOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    Buckets& b = buckets();
    if (bytes > kLargest) {
        if (void* p = std::malloc(bytes)) return p;
        throw std::bad_alloc();
    }
    const std::size_t i = bucketOf(bytes);
    ++b.inUse;
    if (FreeBlock* block = b.free[i]) {
        b.free[i] = block->next;
        --b.kept;
        return block;
    }
    const std::size_t size = i * kGrain;
    if (b.left < size) {
        b.chunk = static_cast<char*>(std::malloc(kChunk));
        if (!b.chunk) {
            --b.inUse;
            throw std::bad_alloc();
        }
        b.left = kChunk;
    }
    void* p = b.chunk;
    b.chunk += size;
    b.left -= size;
    return p;
}

void release(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) {
        std::free(block);
        return;
    }
    Buckets& b = buckets();
    const std::size_t i = bucketOf(bytes);
    auto* f = static_cast<FreeBlock*>(block);
    f->next = b.free[i];
    b.free[i] = f;
    --b.inUse;
    ++b.kept;
}

std::size_t blocksInUse() { return buckets().inUse; }
std::size_t blocksKept() { return buckets().kept; }

}  // namespace engine::pool
