#pragma once

class CCharString;
class CEditRange;
class CUndoSpan;

// An edit inside one paragraph whose own record would not give back what stood there (an object inserted or changed
// by a dialog, a replaced match) keeps as its undo step the span of top-level children it could change.

// Captures the span between the two ranges before the edit; false when they stand in different paragraphs.
bool CaptureEditSpan(const CEditRange& start, const CEditRange& end, CUndoSpan& span);
// After the edit, on a range of the same paragraph: the step that puts the span back, beginning at `start` (the
// position text of where the edit began). Content as it was leaves the step before standing and makes none; content
// changed in a way the span cannot give back leaves no step at all. Whether a step was made.
bool KeepSpanStep(CEditRange& at, const CUndoSpan& span, const CCharString& start);
