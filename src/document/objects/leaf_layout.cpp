#include "document/objects/leaf_layout.h"

#include "document/objects/doc_object.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"

std::unique_ptr<CCachedBox> CLeafBox::Clone() const {
    auto clone = std::make_unique<CLeafBox>(GetKey());
    CopyBoxInto(*clone);
    clone->m_extra1 = m_extra1;
    clone->m_extra2 = m_extra2;
    return clone;
}

int TextMeasureOption(CFormatState& state, uint16_t style) {
    if (GetMathStyle(style) == STYLE_NONE)
        return -1;
    return (style & MODE_MATH) ? GetMathStyleOptions(state) : 0;
}

void AddCachedWidth(CLineSpacingState* line, int32_t width) {
    if (!line)
        return;
    if (line->changed)
        line->widthAfter += width;
    else
        line->widthBefore += width;
}

void NoteNewLayout(CLineSpacingState* line) {
    if (!line)
        return;
    line->changed = true;
    line->widthAfter = 0;
}
