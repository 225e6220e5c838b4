/*
 * Merges a tag's flags into the formatting state while its content is handled, and reads the tag
 * properties that steer line-end spaces and page breaks. A scope remembers whether entering
 * produced flags, and only then adds the style table's flags on leaving. Both parts go through the
 * state's style table; without one the scope does nothing and properties read 0.
 */
#include "document/objects/layout_tags.h"

#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/glue.h"
#include "document/objects/paragraph.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"
#include "document/objects/tag_handle.h"

#include <algorithm>

namespace {

constexpr int PROP_TRAILING_SPACES = 5598;

int32_t ReadProperty(CFormatState& state, int property) {
    int32_t value = 0;
    if (CStyleTable* styles = state.GetStyleTable())
        styles->GetTagProperty(state.GetCurrentTag(), property, value, 0, true);
    return value;
}

} // namespace

CTagScope::CTagScope(CDocObject& list, CFormatState& state) : CTagScope(list.GetTag(), state) {}

CTagScope::CTagScope(const CTagHandle* tag, CFormatState& state) : m_state(state) {
    CStyleTable* styles = state.GetStyleTable();
    if (!tag || !styles)
        return;
    const uint32_t flags = styles->TestTagProperties(state.GetCurrentTag(), *tag);
    state.SetFlags(state.GetFlags() | flags);
    m_entered = flags != 0;
}

void CTagScope::Leave() {
    if (!m_entered)
        return;
    // Cleared first, so that a second call, such as the destructor's, returns at once.
    m_entered = false;
    if (CStyleTable* styles = m_state.GetStyleTable())
        m_state.SetFlags(m_state.GetFlags() | styles->TestTagEntry(m_state.GetCurrentTag()));
}

int32_t TrailingSpaceMode(CFormatState& state) {
    return ReadProperty(state, PROP_TRAILING_SPACES);
}

bool PendingCommitsAllowed(CFormatState& state, bool paragraphLevel, CTexParagraph* paragraph) {
    if (!paragraphLevel)
        return true;
    const int32_t mode = TrailingSpaceMode(state);
    // Mode 3 without a paragraph answers false; mode 3 in a paragraph with a special tag, or mode
    // 0 anywhere, answers true.
    return !((mode == 3 || mode == 4) && (!paragraph || !paragraph->TagIsSpecial()));
}

CGlue PageBreakSpace(CFormatState& state) {
    // Held within TeX's largest length.
    const int32_t points = std::clamp(ReadProperty(state, PROP_FONT_SIZE), 0, 16383);
    // A point is 65536 scaled points, so 12 gives 786432. The limit also keeps the product within
    // 32 bits.
    return CGlue(UNIT_PT, points * 65536);
}
