#pragma once

// The base of every handle table: objects addressed by small 1-based handles that stay valid while other objects come
// and go. Handles 1 to 10 live inline, the rest in a chain of blocks of 40 (block k holds handles 11 + 40k to
// 50 + 40k). Handle 0 means "no object". A subclass makes, copies and releases its objects through the three hooks;
// the create and copy hooks leave their object in the pending field, which Add then stores.
class CHandleArray {
public:
    enum : int { INLINE_SLOTS = 10, BLOCK_SLOTS = 40 };

    CHandleArray() = default;
    CHandleArray(const CHandleArray&) = delete;
    CHandleArray& operator=(const CHandleArray&) = delete;
    // Frees the blocks. Objects still stored are not released: owners remove their objects first.
    virtual ~CHandleArray();

    // Makes an object (a copy of the source handle's object when it holds one, else a new one) and stores it under
    // the first free handle; returns the handle, or 0 when the hook made nothing or no block could be allocated (the
    // object is then destroyed).
    virtual int Add(int source);
    // Releases the handle's object and frees its slot; nothing when the handle holds none.
    virtual void Remove(int handle);
    // Hooks: leave a new default object, or a copy of `object`, in the pending field; release an object.
    virtual void CreateItem() {}
    virtual void CopyItem(void* object) { (void)object; }
    virtual void DestroyItem(void* object) { (void)object; }

    // The object of a handle; null when its slot is free or does not exist.
    void* Lookup(int handle) const;
    int GetCount() const { return m_count; }
    // The largest handle ever given out; it does not go down on removal.
    int GetHighestHandle() const { return m_highestHandle; }
    // The smallest used handle greater than the given one (0 gives the first); 0 when there is none.
    int NextHandle(int handle) const;

protected:
    void* m_pendingItem = nullptr;

private:
    struct Block {
        void* items[BLOCK_SLOTS];
        Block* next;
    };

    // The slot of a handle, or null when it does not exist yet.
    void** SlotOf(int handle) const;

    void* m_inline[INLINE_SLOTS] = {};
    Block* m_firstBlock = nullptr;
    int m_highestHandle = 0;
    int m_count = 0;
};
