/*
 * Moves its material and position texts in, leaving the record sole owner of the material.
 */
#include "editing/undo_record.h"

#include <utility>

CUndoRecord::CUndoRecord(int32_t kind, std::unique_ptr<CEditMaterial> material, CCharString firstPosition,
                         CCharString secondPosition)
    : m_kind(kind), m_material(std::move(material)), m_first(std::move(firstPosition)),
      m_second(std::move(secondPosition)) {}

void CUndoRecord::SetPositions(CCharString first, CCharString second) {
    m_first = std::move(first);
    m_second = std::move(second);
}

// The extent count stays as it was; SetExtentCount(4) marks all four positions as used.
void CUndoRecord::SetOtherStretch(CCharString third, CCharString fourth) {
    m_third = std::move(third);
    m_fourth = std::move(fourth);
}
