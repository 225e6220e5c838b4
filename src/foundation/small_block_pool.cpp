#include "foundation/small_block_pool.h"

#include <new>

// AddressSanitizer must see the life of every block: its builds take each one from the general allocator.
#ifndef TESVIK_ADDRESS_SANITIZER

namespace {

constexpr std::size_t GRANULE = 16;
constexpr std::size_t CLASSES = MAX_POOLED_SIZE / GRANULE;
constexpr std::size_t CHUNK_SIZE = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One thread's pool: the free blocks of each size class and the rest of the chunk blocks are cut from.
struct ThreadPool {
    FreeBlock* free[CLASSES];
    char* cut;
    std::size_t left;
};

// Process state kept on purpose: the pooled classes reach the pool from their operator new and delete, which every
// construction of a text, list cell or document object calls with nothing that could name an owner (a text is a
// value, made and copied in every layer), and a pool holds nothing a caller can observe but where blocks lie. One per
// thread, so that taking and giving back a block needs no lock.
thread_local ThreadPool t_pool;

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / GRANULE;
}

void* CutBlock(ThreadPool& pool, std::size_t size) {
    if (pool.left < size) {
        // The rest of the old chunk is too small for this block; it stays unused.
        pool.cut = static_cast<char*>(::operator new(CHUNK_SIZE));
        pool.left = CHUNK_SIZE;
    }
    void* block = pool.cut;
    pool.cut += size;
    pool.left -= size;
    return block;
}

} // namespace

void* AllocateSmallBlock(std::size_t size) {
    if (size > MAX_POOLED_SIZE)
        return ::operator new(size);
    ThreadPool& pool = t_pool;
    const std::size_t sizeClass = ClassOf(size);
    if (FreeBlock* block = pool.free[sizeClass]) {
        pool.free[sizeClass] = block->next;
        return block;
    }
    return CutBlock(pool, (sizeClass + 1) * GRANULE);
}

void FreeSmallBlock(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (size > MAX_POOLED_SIZE) {
        ::operator delete(block);
        return;
    }
    ThreadPool& pool = t_pool;
    const std::size_t sizeClass = ClassOf(size);
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[sizeClass];
    pool.free[sizeClass] = freed;
}

#else

void* AllocateSmallBlock(std::size_t size) {
    return ::operator new(size);
}

void FreeSmallBlock(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

#endif
