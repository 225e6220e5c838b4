#pragma once

#include "document/objects/object_list.h"

// A braced group met while reading. It lives only while its content is read: the reader dissolves it into the
// enclosing list, or keeps its only child in its place. Written, it is its content in braces.
class CGroup : public CObjectList {
public:
    explicit CGroup(uint16_t mode) : CObjectList(GROUP, mode) {}
    CGroup(const CGroup& source, CTexParagraph* paragraph) : CObjectList(source, paragraph) {}

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    // The content up to the closing brace, every token an item of its own kind. 0 or READ_GROUP_END as the content
    // ended; any other ending (the group was not closed where the enclosing list expected) READ_LIST_END.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
};
