#pragma once

#include "document/objects/device_types.h"

#include <cstdint>
#include <memory>

// Margins around a box in device units (the cells of tabular objects).
struct CBoxMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The metrics of a laid-out object in device units.
struct CBox {
    int32_t height = 0; // above the baseline
    int32_t depth = 0;  // below the baseline
    int32_t width = 0;  // advance

    void Clear() { *this = CBox(); }
    // Joins a box on the right: the larger height and depth, the widths added.
    void JoinHorizontal(const CBox& other);
    // The same as a new box.
    CBox operator+(const CBox& other) const;
    // A new box grown by the margins: height by the top, depth by the bottom, width by both sides.
    CBox AddMargins(const CBoxMargins& margins) const;

    friend bool operator==(const CBox&, const CBox&) = default;
};

// The layout result of one object for one layout key, a link of the object's chain of records (CBoxCacheOwner owns
// the chain). Object classes that keep more per layout use a CLayoutRecord (cached_box_record.h) of their values.
class CCachedBox {
public:
    explicit CCachedBox(LayoutKey key) : m_key(key) {}
    CCachedBox(const CCachedBox&) = delete;
    CCachedBox& operator=(const CCachedBox&) = delete;
    // Destroys this record only: the owner unlinks it first.
    virtual ~CCachedBox() = default;

    // A new record of the same class with the same box, key and extra values; flags, link and valid byte cleared.
    virtual std::unique_ptr<CCachedBox> Clone() const;
    virtual CBox* GetBox() { return &m_box; }
    virtual void SetBox(const CBox& box, uint8_t valid);
    virtual uint16_t GetFlags() const { return m_flags; }
    // flags = (flags | set) & ~clear.
    virtual void ModifyFlags(uint16_t set, uint16_t clear);
    virtual int32_t GetExtra1() const { return 0; }
    virtual int32_t GetExtra2() const { return 0; }
    virtual int32_t GetExtra3() const { return 0; }
    virtual void SetExtra1(int32_t) {}
    virtual void SetExtra2(int32_t) {}
    virtual void SetExtra3(int32_t) {}

    LayoutKey GetKey() const { return m_key; }
    // 1 while the box is current, 0 when the object must be measured again.
    uint8_t GetValid() const { return m_valid; }
    void SetValid(uint8_t valid) { m_valid = valid; }
    CCachedBox* GetNext() const { return m_next.get(); }

protected:
    // For the Clone of record classes: the clone gets this record's box.
    void CopyBoxInto(CCachedBox& clone) const { clone.m_box = m_box; }

private:
    friend class CBoxCacheOwner;

    CBox m_box;
    uint16_t m_flags = 0;
    LayoutKey m_key;
    std::unique_ptr<CCachedBox> m_next;
    uint8_t m_valid = 0;
};
