/*
 * Stores object pointers in a short inline array followed by a chain of blocks, and turns handles
 * into slots by position. Add fills the lowest free slot, so a removed handle is given out again,
 * and blocks stay allocated until destruction. The hooks and Add pass the new object through the
 * shared pending field.
 */
#include "foundation/handle_array.h"

#include <climits>
#include <new>

// The subclass part is already destroyed here, so a call to DestroyItem would reach only the empty
// base version.
CHandleArray::~CHandleArray() {
    for (Block* block = m_firstBlock; block;) {
        Block* next = block->next;
        delete block;
        block = next;
    }
}

void** CHandleArray::SlotOf(int handle) const {
    if (handle <= 0)
        return nullptr;
    if (handle <= INLINE_SLOTS)
        return const_cast<void**>(&m_inline[handle - 1]);
    // Handle 51 gives index 40, which passes over the first block and lands on item 0 of the
    // second.
    int index = handle - INLINE_SLOTS - 1;
    Block* block = m_firstBlock;
    for (; block && index >= BLOCK_SLOTS; index -= BLOCK_SLOTS)
        block = block->next;
    return block ? &block->items[index] : nullptr;
}

int CHandleArray::Add(int source) {
    void* original = Lookup(source);
    // The pending field is cleared first, so a hook that makes nothing cannot store an earlier object again.
    m_pendingItem = nullptr;
    if (original)
        CopyItem(original);
    else
        CreateItem();
    void* item = m_pendingItem;
    m_pendingItem = nullptr;
    if (!item)
        return 0;

    int handle = 0;
    for (int i = 0; i < INLINE_SLOTS && !handle; ++i) {
        if (!m_inline[i]) {
            m_inline[i] = item;
            handle = i + 1;
        }
    }
    // When no slot is free, link ends on the null link at the end of the chain and base on the
    // first handle of the block to be attached there.
    Block** link = &m_firstBlock;
    int base = INLINE_SLOTS + 1;
    for (; !handle && *link; link = &(*link)->next, base += BLOCK_SLOTS) {
        for (int i = 0; i < BLOCK_SLOTS; ++i) {
            if (!(*link)->items[i]) {
                (*link)->items[i] = item;
                handle = base + i;
                break;
            }
        }
    }
    if (!handle) {
        Block* block = new (std::nothrow) Block{};
        if (!block) {
            DestroyItem(item);
            return 0;
        }
        *link = block;
        block->items[0] = item;
        handle = base;
    }
    ++m_count;
    if (handle > m_highestHandle)
        m_highestHandle = handle;
    return handle;
}

void CHandleArray::Remove(int handle) {
    void** slot = SlotOf(handle);
    if (!slot || !*slot)
        return;
    // The slot is emptied before the hook runs, so a lookup from inside DestroyItem no longer
    // finds the object.
    void* item = *slot;
    *slot = nullptr;
    --m_count;
    DestroyItem(item);
}

void* CHandleArray::Lookup(int handle) const {
    void** slot = SlotOf(handle);
    return slot ? *slot : nullptr;
}

int CHandleArray::NextHandle(int handle) const {
    // Adding one to INT_MAX would overflow.
    if (handle == INT_MAX)
        return 0;
    const int next = handle < 0 ? 1 : handle + 1;
    for (int h = next; h <= INLINE_SLOTS; ++h) {
        if (m_inline[h - 1])
            return h;
    }
    int base = INLINE_SLOTS + 1;
    for (const Block* block = m_firstBlock; block; block = block->next, base += BLOCK_SLOTS) {
        // Blocks wholly below next are passed over: for next 56 the first block would start at 45
        // and is skipped, and the second starts at 5.
        for (int i = next > base ? next - base : 0; i < BLOCK_SLOTS; ++i) {
            if (block->items[i])
                return base + i;
        }
    }
    return 0;
}
