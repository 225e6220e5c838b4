/*
 * Does the arithmetic on box metrics, and fills, flags and clones the layout records that hold
 * them.
 */
#include "document/objects/cached_box.h"

#include <algorithm>

void CBox::JoinHorizontal(const CBox& other) {
    // In the order height, depth, width, {10, 2, 5} joined with {8, 4, 6} gives {10, 4, 11}.
    height = std::max(height, other.height);
    depth = std::max(depth, other.depth);
    width += other.width;
}

CBox CBox::operator+(const CBox& other) const {
    CBox sum = *this;
    sum.JoinHorizontal(other);
    return sum;
}

CBox CBox::AddMargins(const CBoxMargins& margins) const {
    CBox grown = *this;
    grown.height += margins.top;
    grown.depth += margins.bottom;
    grown.width += margins.left + margins.right;
    return grown;
}

std::unique_ptr<CCachedBox> CCachedBox::Clone() const {
    auto clone = std::make_unique<CCachedBox>(m_key);
    CopyBoxInto(*clone);
    return clone;
}

void CCachedBox::SetBox(const CBox& box, uint8_t valid) {
    m_box = box;
    m_valid = valid;
}

void CCachedBox::ModifyFlags(uint16_t set, uint16_t clear) {
    // Clearing comes last, so a bit in both masks ends up cleared: flags 1, set 6 and clear 2 give
    // 5.
    m_flags = static_cast<uint16_t>((m_flags | set) & ~clear);
}
