/*
 * Keeps the LaTeX of a list's children from before an edit and later builds records that put it in
 * place of what then stands there. Capture must run before the edit, because SpanRecord finds the
 * span's new end from the change in child count. WholeRecord instead looks for the content's end
 * afresh, and both finish in RecordText.
 */
#include "editing/undo_span.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "document/objects/space.h"
#include "editing/paragraph_edit_record.h"

#include <algorithm>

namespace {

// The last child that edits reach: the paragraph-end space stays.
int ContentEnd(CObjectList& root) {
    const int count = root.GetChildCount();
    CDocObject* last = count ? root.GetChild(count) : nullptr;
    return last && last->GetKind() == SPACE && last->GetSubtype() == SPACE_PARAGRAPH_FILL ? count - 1 : count;
}

} // namespace

void CUndoSpan::Capture(const CResourceCatalog* keywords, CObjectList& root, const CPositionPath& start,
                        const CPositionPath& end, int firstContent) {
    const int contentEnd = ContentEnd(root);
    m_whole.first = firstContent + 1;
    m_whole.last = contentEnd;
    m_span.first = std::clamp(start.GetIndex(), m_whole.first, std::max(m_whole.first, contentEnd));
    // Start index 3 and end index 5 enclose children 4 and 5, so the span is 3 to 6. Without
    // content, last becomes first - 1: an empty stretch.
    m_span.last = std::clamp(end.GetIndex() + 1, m_span.first - 1, contentEnd);
    WriteStretch(keywords, root, m_span);
    WriteStretch(keywords, root, m_whole);
    m_countBefore = root.GetChildCount();
    m_body = WrittenLatex(keywords, root);
    m_captured = true;
}

void CUndoSpan::WriteStretch(const CResourceCatalog* keywords, CObjectList& root, Stretch& stretch) {
    const CPositionPath from(&root, stretch.first - 1);
    const CPositionPath to(&root, stretch.last);
    stretch.latex = stretch.last >= stretch.first ? WrittenLatex(keywords, root, &from, &to) : CCharString();
}

// A span of 3 to 6 ends at 8 once the list has grown from 8 children to 10.
bool CUndoSpan::SpanRecord(CObjectList& root, CCharString& text) const {
    // Outside the span the children stand as they did: what the edit added or took is inside it.
    return RecordText(m_span, m_span.last + root.GetChildCount() - m_countBefore, root, text);
}

bool CUndoSpan::WholeRecord(CObjectList& root, CCharString& text) const {
    return RecordText(m_whole, ContentEnd(root), root, text);
}

bool CUndoSpan::RecordText(const Stretch& stretch, int last, CObjectList& root, CCharString& text) {
    // At first - 1 no child is left to replace and the record purely inserts; any lower, children
    // before the stretch are gone too.
    if (last < stretch.first - 1)
        return false;
    const CPositionPath from(&root, stretch.first - 1);
    const CPositionPath to(&root, last);
    return ListRecordText(stretch.latex, from.ToText(), to.ToText(), text);
}
