/*
 * Keeps a bounded record of the runs that enclose a position and compares two such records.
 * CollectRunStack walks a path from its top level down and feeds each object to PushRun, while
 * Matches reads both stacks from the innermost entry outwards. The entries borrow their tags from
 * the runs, so a stack must not outlive them.
 */
#include "document/objects/run_stack.h"

#include "document/objects/doc_object.h"
#include "document/objects/position_path.h"
#include "document/objects/tag_handle.h"

#include <algorithm>

namespace {

bool SameTag(const CTagHandle* a, const CTagHandle* b) {
    return a && b ? *a == *b : a == b;
}

} // namespace

void CRunStack::Push(uint16_t type, const CTagHandle* tag) {
    if (m_count == CAPACITY) {
        // At nine entries the rest move down one place, so the newest always lands in the last
        // slot.
        std::copy(m_entries + 1, m_entries + CAPACITY, m_entries);
        --m_count;
    }
    m_entries[m_count++] = Entry{type, tag};
}

void CRunStack::Pop() {
    if (m_count > 0)
        m_entries[--m_count] = Entry();
}

void CRunStack::PushRun(CDocObject& run) {
    if (!run.IsRun())
        return;
    if (CTagHandle* tag = run.GetKind() == TAGDRUN ? run.GetTag() : nullptr)
        Push(RUN_TAGGED, tag);
    else
        Push(run.GetKind() == MATH ? RUN_MATH : RUN_TEXT, nullptr);
}

bool CRunStack::Matches(const CRunStack& document) const {
    if (m_count == 0)
        return true;
    int p = m_count - 1;
    int d = document.m_count - 1;
    if (m_entries[p].type != RUN_TAGGED) {
        // Only the first untagged entry counts: a math pattern fails against math, text, tag,
        // because text is met first.
        for (; d >= 0; --d) {
            if (document.m_entries[d].type != RUN_TAGGED)
                return document.m_entries[d].type == m_entries[p].type;
        }
        return false;
    }
    if (document.m_count < m_count)
        return false;
    for (; p >= 0 && d >= 0 && m_entries[p].type == RUN_TAGGED && document.m_entries[d].type == RUN_TAGGED; --p, --d) {
        if (!SameTag(m_entries[p].tag, document.m_entries[d].tag))
            return false;
    }
    if (p < 0)
        return true;
    if (m_entries[p].type == RUN_TAGGED)
        return false;
    // Below equal tags the mode may lie at any depth: pattern math, tag a matches document math,
    // text, tag a.
    for (; d >= 0; --d) {
        if (document.m_entries[d].type == m_entries[p].type)
            return true;
    }
    return false;
}

void CollectRunStack(const CPositionPath& path, CRunStack& stack) {
    for (const CPositionPath* level = &path; level; level = level->GetDeeper()) {
        CDocObject* object = level->GetObject();
        if (!object)
            break;
        if (object->IsMathStructure()) {
            stack.Clear();
            if (object->GetContentMode() == MODE_MATH)
                stack.Push(RUN_MATH, nullptr);
        } else {
            stack.PushRun(*object);
        }
    }
}
