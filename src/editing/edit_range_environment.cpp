#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"

namespace {

// Kinds of ExtendOverEnvironment that change how the level is counted: an environment left, one entered, and the
// run that also continues through flagged environments at any level.
enum : int { EXTEND_LEVEL_LEFT = 3, EXTEND_LEVEL_ENTERED = 4, EXTEND_FLAGGED_RUN = 5 };

// The lead-in of a paragraph that continues the run is numbered again.
void RefreshLeadin(CParagraph& paragraph) {
    int changed = 0;
    paragraph.NotifyContent(nullptr, CTexParagraphImpl::NOTICE_REFRESH_LEADIN, changed, nullptr);
}

// Whether the paragraph's lead-in level ends the run at the range's level.
bool LevelEndsRun(CParagraph& paragraph, int level, int kind) {
    if (!paragraph.LeadinLevelAllows(level - 1))
        return false;
    if (kind == EXTEND_LEVEL_LEFT)
        return paragraph.LeadinLevelAllows(level);
    if (kind == EXTEND_LEVEL_ENTERED && level >= 2)
        return paragraph.LeadinLevelAllows(level - 2);
    return true;
}

} // namespace

bool CEditRange::ExtendOverEnvironment(int& extent, int kind) {
    if (!m_paragraph || !m_cursor)
        return false;
    if (kind != EXTEND_LEVEL_ENTERED && !m_paragraph->HasFlaggedEnvTag(true))
        return false;
    int level = m_paragraph->GetEnvironmentTagCount();
    if (kind == EXTEND_LEVEL_ENTERED)
        ++level;
    else if (kind == EXTEND_LEVEL_LEFT)
        --level;
    RefreshLeadin(*m_paragraph);
    extent = 2;
    CParaCursor walker(*m_cursor);
    CParaCursor last(*m_cursor);
    const CParagraph* previous = m_paragraph;
    bool moved = false;
    while (walker.MoveNext()) {
        CTexParagraphImpl* next = LoadParagraph(walker);
        if (!next)
            break;
        bool ends = !(next->CompareTags(*previous, kind) & 2) || LevelEndsRun(*next, level, kind);
        if (ends && kind == EXTEND_FLAGGED_RUN && next->HasFlaggedEnvTag(false) && m_paragraph->HasFlaggedEnvTag(false))
            ends = false;
        if (ends)
            break;
        RefreshLeadin(*next);
        previous = next;
        last = walker;
        moved = true;
    }
    return moved && BindTo(last, true);
}
