#pragma once

#include "document/objects/cached_box_record.h"

#include <cstdint>

// The three amounts, read through the record's extra values.
struct CListBoxValues {
protected:
    int32_t m_extra[3] = {};
};

// The record of objects whose layout keeps three amounts beside the box (spaces: the width that justification adds,
// the vertical amount of a skip or break, and the depth of the line above it).
class CListBox : public CLayoutRecord<CListBoxValues, CCachedBox, CListBox> {
public:
    using CLayoutRecord::CLayoutRecord;

    int32_t GetExtra1() const override { return m_extra[0]; }
    int32_t GetExtra2() const override { return m_extra[1]; }
    int32_t GetExtra3() const override { return m_extra[2]; }
    void SetExtra1(int32_t value) override { m_extra[0] = value; }
    void SetExtra2(int32_t value) override { m_extra[1] = value; }
    void SetExtra3(int32_t value) override { m_extra[2] = value; }
};
