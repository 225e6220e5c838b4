#pragma once

#include "document/objects/cached_box.h"
#include "foundation/small_block_pool.h"

#include <memory>
#include <new>

// The root of every object that caches its layout: it owns a chain of CCachedBox records, at most one per layout key,
// the newest first. A copy starts with an empty chain: cached layout never travels with a copy.
class CBoxCacheOwner : public CPooledAllocation {
public:
    CBoxCacheOwner() = default;
    CBoxCacheOwner(const CBoxCacheOwner&) {}
    CBoxCacheOwner& operator=(const CBoxCacheOwner&) = delete;
    virtual ~CBoxCacheOwner();

    // Deletes the records of the key (every record for a null key); the others stay linked in their order.
    virtual void RemoveBoxes(LayoutKey key);
    // The record of the key, null when there is none (and for a null key).
    virtual CCachedBox* FindBox(LayoutKey key) const;
    // The record of the key, made with a zero box, zero flags and valid 0 when missing; null for a null key or when
    // no memory is left (the chain is unchanged then). Classes with their own record class override it.
    virtual CCachedBox* GetOrCreateBox(LayoutKey key);
    virtual CCachedBox* GetBoxChain() const { return m_chain.get(); }
    // Links the record at the head and takes it over; a record that is already in the chain stays where it is.
    virtual CCachedBox* AddBox(std::unique_ptr<CCachedBox> record);
    // Sets the valid byte of the key's records (every record for a null key); answers 0.
    virtual int SetBoxesValid(LayoutKey key, uint8_t valid);

protected:
    // GetOrCreateBox for a record class TBox constructible from a key.
    template <class TBox>
    CCachedBox* GetOrCreateBoxOf(LayoutKey key) {
        if (key == nullptr)
            return nullptr;
        if (CCachedBox* found = FindBox(key))
            return found;
        std::unique_ptr<CCachedBox> record(new (std::nothrow) TBox(key));
        return record ? AddBox(std::move(record)) : nullptr;
    }

private:
    std::unique_ptr<CCachedBox> m_chain;
};

// Keeps a point in the first two extra values of the owner's record of the key (a display keeps the position of a
// line's number there); nothing when the owner has no record of the key.
void SetCachedPoint(CBoxCacheOwner& owner, LayoutKey key, const DevicePoint& point);
