#pragma once

#include <cstdint>

class CDocObject;
class CFormatState;
class CGlue;
class CTagHandle;
class CTexParagraph;

// A list's tag while its content is laid out, drawn or hit-tested: entering tests the tag's properties into the
// formatting state's flags, and leaving, when they answered, ORs in the style table's tag-entry flags. A list that
// restores the font of its own mode word leaves its tag first, so that the font restored is the one around it.
class CTagScope {
public:
    CTagScope(CDocObject& list, CFormatState& state);
    // The same for a tag that draws without a list of its own (a lead-in's label level); none without a tag.
    CTagScope(const CTagHandle* tag, CFormatState& state);
    CTagScope(const CTagScope&) = delete;
    CTagScope& operator=(const CTagScope&) = delete;
    ~CTagScope() { Leave(); }
    // Leaves the tag before the scope ends; the end then leaves nothing.
    void Leave();

private:
    CFormatState& m_state;
    bool m_entered = false;
};

// Whether the pending glue of vanishing spaces may join the line as it goes: not in paragraph-level content whose
// tag drops the spaces at line ends (tag property 5598 reading 3 or 4), unless the paragraph's tag is special.
bool PendingCommitsAllowed(CFormatState& state, bool paragraphLevel, CTexParagraph* paragraph);
// Tag property 5598 of the current tag; 0 when unset.
int32_t TrailingSpaceMode(CFormatState& state);
// The space a paragraph with a page-break request gets after it: tag property 5581 in whole points.
CGlue PageBreakSpace(CFormatState& state);
