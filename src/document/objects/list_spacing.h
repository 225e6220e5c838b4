#pragma once

#include "document/objects/glue.h"

#include <cstdint>
#include <memory>

class CCachedBox;
class CFormatState;
class CLineSpacingState;
class CObjectList;
class CTexParagraph;

// The spacing of a list against its neighbours: the glue before its first line and after its last, as its last
// layout collected them, and a spacing code kept for the list. Both glues are null until the list is first measured.
class CListSpacing {
public:
    CListSpacing() = default;
    CListSpacing(const CListSpacing& source);
    CListSpacing& operator=(const CListSpacing&) = delete;
    virtual ~CListSpacing() = default;

    // Copies the glue in (zero glue for null); afterwards the glue is present unless memory ran out.
    virtual void SetFirst(const CGlue* glue);
    virtual void SetSecond(const CGlue* glue);

    // Lays the list's children out one after the other into the record (a CListBox of the layout key), feeding the
    // line state (the list's own when none is given), and lays out the list's lines with the glue collected.
    void MeasureList(int argument, CObjectList& list, CCachedBox& record, CFormatState& state, uint16_t style,
                     CLineSpacingState* line, CTexParagraph* paragraph);

    const CGlue* GetFirst() const { return m_first.get(); }
    const CGlue* GetSecond() const { return m_second.get(); }

    int32_t spacingCode = 0;

private:
    static void Store(std::unique_ptr<CGlue>& slot, const CGlue* glue);

    std::unique_ptr<CGlue> m_first;
    std::unique_ptr<CGlue> m_second;
};

// Whether any of the glue's three values is not zero.
bool HasNonZeroGlue(const CGlue* glue);
