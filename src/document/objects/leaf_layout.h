#pragma once

#include "document/objects/cached_box_record.h"

#include <cstdint>

class CFormatState;
class CLineSpacingState;

// The two values, read through the record's extra values.
struct CLeafBoxValues {
protected:
    int32_t m_extra1 = 0;
    int32_t m_extra2 = 0;
};

// The box record of the leaves that measure text, with two more values: a WORD keeps whether the box was measured
// for its current style and the overhang of its last character, a SPECCHAR the space before the character.
class CLeafBox : public CLayoutRecord<CLeafBoxValues, CCachedBox, CLeafBox> {
public:
    using CLayoutRecord::CLayoutRecord;

    int32_t GetExtra1() const override { return m_extra1; }
    int32_t GetExtra2() const override { return m_extra2; }
    void SetExtra1(int32_t value) override { m_extra1 = value; }
    void SetExtra2(int32_t value) override { m_extra2 = value; }
};

// The option with which the output device measures and draws text in a style: -1 without a math style, the
// current tag's math style options in math, 0 otherwise.
int TextMeasureOption(CFormatState& state, uint16_t style);
// The line's running widths: a leaf whose box is still valid adds its width (after the change point once the line
// has changed); a leaf laid out anew marks the line changed.
void AddCachedWidth(CLineSpacingState* line, int32_t width);
void NoteNewLayout(CLineSpacingState* line);

class CCommandMessage;
class CDocObject;
class CPositionPath;

// The pointer shape over a live field (links, calls, input fields), put into slot 6 of a mouse message.
enum : unsigned { POINTER_OVER_FIELD = 11 };

// The point test of links and input fields: the point, relative to the position at the path (the object's end
// without one), lies strictly inside the key's box less the margin on both sides. False without a box.
bool BoxContainsPoint(CDocObject& object, int32_t margin, DevicePoint point, CFormatState& state,
                      const CPositionPath* path);
// The point of a mouse message (slots 1 and 2) and its formatting state (slot 5); false when one is missing.
bool GetMousePoint(const CCommandMessage& message, DevicePoint& point, CFormatState*& state);
// Marks the pointer as over a live field: slot 6, when the sender asks for it, receives the field's shape.
void NoteFieldPointer(CCommandMessage& message);
