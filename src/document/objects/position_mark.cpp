/*
 * Copies the positions a paragraph keeps, cloning their paths, and hands out a mark's cached caret
 * as far as its flags allow.
 */
#include "document/objects/position_mark.h"

CPositionMark::CPositionMark(const CPositionMark& other)
    : m_flags(other.m_flags), m_cachedPoint(other.m_cachedPoint), m_cachedBox(other.m_cachedBox) {
    // Goes through SetPath so that the clone's m_shallower points to this mark.
    if (other.m_path)
        SetPath(other.m_path->Clone());
    if (other.m_secondPath)
        m_secondPath = other.m_secondPath->Clone();
}

bool CPositionMark::GetCachedCaret(CBox& box, DevicePoint& point) {
    const bool boxDelivered = (m_flags & MARK_BOX_VALID) != 0;
    if (boxDelivered)
        box = m_cachedBox;
    // All bits of MARK_POINT_VALID are required: flags of MARK_PLACED (0x7) deliver the box yet
    // answer false.
    if ((m_flags & MARK_POINT_VALID) != MARK_POINT_VALID)
        return false;
    point = m_cachedPoint;
    return boxDelivered;
}

uint16_t CPositionMark::SetMarkFlags(uint16_t flags) {
    const uint16_t previous = m_flags;
    m_flags = flags;
    return previous;
}

void CPositionMark::SetPath(std::unique_ptr<CPositionPath> path) {
    m_path = std::move(path);
    if (m_path)
        m_path->m_shallower = this;
}

CLineStart::CLineStart(const CLineStart& other)
    : m_path(other.m_path ? other.m_path->Clone() : nullptr), m_value(other.m_value) {}
