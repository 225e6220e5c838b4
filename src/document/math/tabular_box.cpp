/*
 * Sizes a tabular layout record and zeroes its measures: a grid of 3 columns and 2 rows gets 4
 * column boundaries, 3 row boundaries and 2 row depths.
 */
#include "document/math/tabular_box.h"

CTabularBox::CTabularBox(LayoutKey key, int columns, int rows) : CLayoutRecord(key) {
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
