#pragma once

#include <cstddef>

// Storage for the small blocks a document is built of (objects, their list cells, word texts): reading one paragraph
// from its record makes hundreds of them, and dropping it frees them all again. A freed block waits on a list of its
// size class in the thread that freed it and is the next one handed out there; new blocks are cut from large chunks.
// Pooled memory is reused, never given back to the system. Blocks larger than MAX_POOLED_SIZE, and every block in a
// build under AddressSanitizer (which must see each block's life), come from the general allocator.
constexpr std::size_t MAX_POOLED_SIZE = 256;

void* AllocateSmallBlock(std::size_t size);
// `size` is the size the block was asked for with.
void FreeSmallBlock(void* block, std::size_t size) noexcept;

// A base that gives a class, and every class derived from it, its blocks from the pool. Deleting through a base
// pointer needs a virtual destructor, which hands operator delete the size of the object's own class.
struct CPooledAllocation {
    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeSmallBlock(block, size); }
};
