/*
 * Reads a braced group through the list reader and narrows its ending codes to three, and writes
 * the content back between braces. Whole groups get braces of their own; a write limited by
 * positions goes straight to the list writer and gets none.
 */
#include "document/objects/group.h"

#include "document/objects/object_reader.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

std::unique_ptr<CDocObject> CGroup::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CGroup>(*this, paragraph);
}

uint16_t CGroup::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    CMultiItemScope multiItem(scanner, true);
    const uint16_t code = CObjectList::ReadLatex(owner, style, scanner);
    // A group never closed ends with the text, however the text ends.
    if (code == READ_END_OF_TEXT)
        return READ_OK;
    return code == READ_OK || code == READ_GROUP_END ? code : static_cast<uint16_t>(READ_LIST_END);
}

int CGroup::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                       const CPositionPath* end) {
    if (start || end)
        return CObjectList::WriteLatex(buffer, state, start, end);
    // The count returned is what the buffer grew by, braces included, so an empty group writes
    // "{}" and returns 2.
    const uint32_t before = buffer.GetLength();
    buffer.AppendByte('{');
    // Nothing written inside the braces can end the control word before them.
    state.m_controlWordMark = 0;
    if (GetChildCount() > 0)
        CObjectList::WriteLatex(buffer, state, nullptr, nullptr);
    buffer.AppendByte('}');
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}
