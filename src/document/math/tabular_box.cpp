#include "document/math/tabular_box.h"

CTabularBox::CTabularBox(LayoutKey key, int columns, int rows) : CCachedBox(key) {
    Resize(columns, rows);
}

void CTabularBox::Resize(int columns, int rows) {
    m_columns = static_cast<uint16_t>(columns);
    m_rows = static_cast<uint16_t>(rows);
    for (int32_t& value : m_delimiters)
        value = 0;
    m_colx.assign(columns > 0 ? static_cast<size_t>(columns) + 1 : 0, 0);
    m_rowy.assign(rows > 0 ? static_cast<size_t>(rows) + 1 : 0, 0);
    m_rowDepth.assign(rows > 0 ? static_cast<size_t>(rows) : 0, 0);
}

std::unique_ptr<CCachedBox> CTabularBox::Clone() const {
    auto clone = std::make_unique<CTabularBox>(GetKey(), 0, 0);
    CopyBoxInto(*clone);
    clone->m_columns = m_columns;
    clone->m_rows = m_rows;
    clone->m_cellMargins = m_cellMargins;
    clone->m_outerHorizontal = m_outerHorizontal;
    clone->m_outerVertical = m_outerVertical;
    clone->m_strut = m_strut;
    clone->m_colx = m_colx;
    clone->m_rowy = m_rowy;
    clone->m_rowDepth = m_rowDepth;
    return clone;
}
