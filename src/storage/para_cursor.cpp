/*
 * Gives the paragraph cursor value semantics over handles kept by the document content.
 * Construction opens a handle, copying duplicates one and Release gives it back, so cursors do not
 * share a handle. The comparisons pass both handles to the content and hold only when both cursors
 * belong to it.
 */
#include "storage/para_cursor.h"

#include "storage/registered_range.h"

CParaCursor::CParaCursor(CDocContent* content, CEditController* editor, CDocStyleTable* styles)
    : m_content(content), m_styles(styles), m_handle(content ? content->OpenCursor(editor) : 0), m_editor(editor) {}

CParaCursor::CParaCursor(const CParaCursor& other)
    : m_content(other.m_content), m_styles(other.m_styles),
      m_handle(other.m_content && other.m_handle ? other.m_content->DuplicateHandle(other.m_handle) : 0),
      m_editor(other.m_editor) {}

CParaCursor& CParaCursor::operator=(const CParaCursor& other) {
    if (this != &other) {
        // The old handle must go back to the old content before m_content changes. The check for
        // self-assignment keeps this from releasing the very handle that is to be duplicated.
        Release();
        m_content = other.m_content;
        m_styles = other.m_styles;
        m_editor = other.m_editor;
        m_handle = m_content && other.m_handle ? m_content->DuplicateHandle(other.m_handle) : 0;
    }
    return *this;
}

void CParaCursor::Release() {
    if (m_content && m_handle)
        m_content->ReleaseHandle(m_handle);
    // With the handle at 0 a second call, such as the destructor's after an explicit Release, does
    // nothing.
    m_handle = 0;
}

bool CParaCursor::IsAtOrBefore(const CParaCursor& other) const {
    const int order = m_content ? m_content->CompareRecords(m_handle, other.m_handle) : 0;
    return other.m_content == m_content && (order == CRecordTable::ORDER_BEFORE || order == CRecordTable::ORDER_SAME);
}

bool CParaCursor::IsAfter(const CParaCursor& other) const {
    return other.m_content == m_content && m_content &&
           m_content->CompareRecords(m_handle, other.m_handle) == CRecordTable::ORDER_AFTER;
}

bool CParaCursor::IsSame(const CRegisteredRange& range) const {
    const CParaCursor* other = range.GetCursor();
    return m_content && other && other->m_content == m_content &&
           m_content->CompareRecords(m_handle, other->m_handle) == CRecordTable::ORDER_SAME;
}

bool CParaCursor::BeginUndoStep(std::unique_ptr<CUndoStepRecord> record, const CParaCursor* first,
                                const CParaCursor* last, CParagraphChangeList* changes) {
    // Without a content the record is not handed on and is destroyed with the parameter. A null
    // first or last cursor is passed on as handle 0.
    return m_content && m_content->BeginUndoStep(m_handle, std::move(record), first ? first->m_handle : 0,
                                                 last ? last->m_handle : 0, changes);
}
