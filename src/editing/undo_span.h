#pragma once

#include "foundation/char_string.h"

class CObjectList;
class CPositionPath;
class CResourceCatalog;

// The top-level children that an edit between two positions can change, written before the edit: those holding the
// ends and a neighbour on each side, which a join can take in. Where the record of the removed material would not
// give the body back (joined neighbours, content converted on its way in), undo replaces what now stands there by
// these children as they were; failing that, by the whole content as it was.
class CUndoSpan {
public:
    // Once the edit's range is final: `firstContent` is the index before the first child that edits reach (1
    // behind a lead-in). The keyword catalogue names the commands of the children written.
    void Capture(const CResourceCatalog* keywords, CObjectList& root, const CPositionPath& start,
                 const CPositionPath& end, int firstContent);
    bool IsCaptured() const { return m_captured; }
    const CCharString& BodyBefore() const { return m_body; }
    // Record texts that replace the span's children, or the whole content, as they now stand by their text from
    // before the edit; false when the text does not fit its length fields.
    bool SpanRecord(CObjectList& root, CCharString& text) const;
    bool WholeRecord(CObjectList& root, CCharString& text) const;

private:
    struct Stretch {
        int first = 0;
        int last = 0;
        CCharString latex;
    };
    static void WriteStretch(const CResourceCatalog* keywords, CObjectList& root, Stretch& stretch);
    // The record replacing the children from the stretch's first to `last` as they now stand.
    static bool RecordText(const Stretch& stretch, int last, CObjectList& root, CCharString& text);

    Stretch m_span;
    Stretch m_whole;
    int m_countBefore = 0;
    CCharString m_body;
    bool m_captured = false;
};
