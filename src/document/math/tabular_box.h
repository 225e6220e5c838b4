#pragma once

#include "document/objects/cached_box_record.h"

#include <cstdint>
#include <vector>

// The values of a tabular record that its clones keep.
struct CTabularBoxValues {
    CBoxMargins m_cellMargins;
    int32_t m_outerHorizontal = 0;
    int32_t m_outerVertical = 0;
    CBox m_strut;
    // Column boundaries from the left (columns + 1), row boundaries upward from the bottom (rows + 1) and the depth
    // part of each row (rows); empty for a count of 0.
    std::vector<int32_t> m_colx;
    std::vector<int32_t> m_rowy;
    std::vector<int32_t> m_rowDepth;

protected:
    uint16_t m_rows = 0;
    uint16_t m_columns = 0;
};

// A tabular object's layout for one layout key: the box record with the grid's counts, the margins, the strut, the
// delimiter measures and the positions of the column and row boundaries that the tabular layout fills in. A clone
// has the boundaries of this record; its flags and delimiter measures are 0 and it is not valid.
class CTabularBox : public CLayoutRecord<CTabularBoxValues, CCachedBox, CTabularBox> {
public:
    explicit CTabularBox(LayoutKey key, int columns = 0, int rows = 0);

    // Sizes the record for a grid: every boundary and delimiter measure becomes 0.
    void Resize(int columns, int rows);

    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }

    // x0 (the space before the left delimiter and its width, added to every column boundary), the space before,
    // the left half size, the right part, the space after and the right half size.
    int32_t m_delimiters[6] = {};
};
