#pragma once

class CParaCursor;
class CParagraph;
struct CParagraphChange;

// What the document content asks of an edit range registered with it (the editing engine's range implements it):
// where the range stands, and keeping its mark across a structural edit made through two other ranges.
class CRegisteredRange {
public:
    virtual ~CRegisteredRange() = default;

    virtual CParaCursor* GetCursor() const = 0;
    virtual CParagraph* GetBoundParagraph() const = 0;
    virtual int GetEditorId() const = 0;
    // Whether this range lies at or before the other one of the same table.
    virtual bool IsAtOrBeforeRange(const CRegisteredRange& other) const = 0;
    // Before the edit between start and end: the range's mark is kept relative to the edit, with the change entry
    // of its paragraph.
    virtual void SaveMarkState(CParagraphChange* change, const CRegisteredRange& start,
                               const CRegisteredRange& end) = 0;
    // After the edit: the range follows its paragraph's change and its mark is rebuilt; with `free` the kept state
    // goes.
    virtual void RestoreMarkState(const CRegisteredRange& start, const CRegisteredRange& end, bool free) = 0;

protected:
    CRegisteredRange() = default;
    CRegisteredRange(const CRegisteredRange&) = default;
    CRegisteredRange& operator=(const CRegisteredRange&) = default;
};
