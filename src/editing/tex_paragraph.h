#pragma once

#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_mark.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CAppServices;
class CInputState;
class CLineStart;
class CSearchState;
class CSelectionRegion;
class CStyleTable;
class CTextScanner;
class CLeadin;
class CParaEditRecord;
class CPositionPath;
class CUndoSpan;
struct CEditContext;
struct CMarkFixup;
struct CMarkFixupList;
struct CParagraphChange;

// What GetFormatAtMark sets besides the position's format: with bit 0 or 1 of the flags value 0 of the input state
// becomes bit 1 of them; with bit 2 or 3 alternate value 0 becomes the tag id pointed to (0 for none).
struct CFormatOptions {
    uint32_t flags = 0;
    const int32_t* tag = nullptr;
};

// Where a split of a paragraph divided its content, level by level from the content root down: the last child of
// what stayed and the first child of what went to the new paragraph, the pieces of the child the split cut in two
// on every level but the last. Only compared with the objects a join brings together, never followed: they may
// have been deleted since.
using CSplitSeam = std::vector<std::pair<const CDocObject*, const CDocObject*>>;

// The paragraph kind that paragraph records hold: the content root (a PARA list ending in the paragraph-end space),
// the marks that editors keep in it and the starts of its laid-out lines, each addressed by handle (0 is none).
struct CRangeEdit;

class CTexParagraphImpl : public CTexParagraph {
public:
    // An answer of the objects' pointer handling that changed the content.
    enum : int { POINTER_CHANGED_CONTENT = 0x100000 };
    // A tag whose style property 5613 has this bit keeps the blanks of its body; with TAG_STARTS_IN_MATH a paragraph
    // without environments takes math input at its start.
    enum : int32_t { TAG_KEEPS_BLANKS = 0x200, TAG_STARTS_IN_MATH = 0x2 };
    // The same bit lets Enter at the very start of the tag's paragraph make an empty paragraph before it.
    enum : int32_t { TAG_SPLITS_AT_START = 0x200 };
    // The notice that refreshes a leading lead-in.
    enum : int { NOTICE_REFRESH_LEADIN = 6 };

    explicit CTexParagraphImpl(int id = 0, CParagraphOwner* owner = nullptr);
    ~CTexParagraphImpl() override;

    CObjectList* GetContentRoot() override { return m_root.get(); }
    CPositionMarkTable& GetMarks() override { return m_marks; }
    CLineStartTable& GetLineStarts() override { return m_lineStarts; }

    // A scanner of markup read into this paragraph, with the keyword catalogue and picture maker of its application.
    CTextScanner MarkupScanner(const char* text, uint32_t length, CStyleTable* styles) const;

    // Body.
    void ReadBody(int mode, CByteBuffer* record, uint32_t offset, uint32_t length, CStyleTable* styles) override;
    void WriteBody(bool& done, CByteBuffer& buffer, uint32_t offset, uint16_t& length) override;
    uint16_t GetBodyLength() override;

    // Queries on the content.
    bool IsEmpty(bool strict, const CFormatState* state) override;
    bool ContainsMathStructure() override;
    bool StartsWithLeadin() override;
    bool HasLeadingSpace() override;
    // Whether the lead-in the content starts with marks the level.
    bool HasLeadinLevelMark(int level) override;
    bool HasPositions() override;
    // The paragraph left the document: its content is told once (CollectDependents mode 1).
    void Detach() override;
    // Code 6 refreshes a leading lead-in's boxes of the layout key `value` (paragraph_notices.cpp). The walk that
    // tells the content's objects of the other codes is not there yet: they change nothing.
    bool NotifyContent(const void* key, int code, int& changed, const void* value) override;

    // Marks.
    int NewMark();
    // A copy of the mark under a new handle; 0 gives a new mark.
    int GetMark(int mark);
    void ReleaseMark(int mark) { m_marks.Remove(mark); }
    int NewMarkAtLineStart(int lineStart);
    // To the first caret position, or with `atStart` false to the last (before the paragraph-end object).
    void SetMarkToEdge(int mark, bool atStart);
    bool IsMarkAtEdge(int mark, bool atStart);
    bool IsMarkAtParagraphStart(int mark);
    // 1 a before b, 2 equal, 3 a after b, 0 unrelated.
    int CompareMarks(int a, int b);
    // 1 when the mark lies before the first mark (0: the paragraph's start), 32 when after the second (0: its end),
    // 0 between them.
    int LocateMarkInRange(int mark, int first, int second);
    bool IsMarkInTextFlow(int mark);
    bool AreMarksInSameField(int a, int b);
    void ResetMarkStates(LayoutKey key) override;

    // Text forms of a mark: "PARA:3,TEXT:1,WORD:4" and "31,3;59,1;".
    CCharString& GetMarkText(CCharString& text, int mark);
    bool SetMarkFromText(int mark, const char* text);
    bool AppendMarkPositionText(int mark, CByteBuffer& buffer);
    // Reads "kind,index;" pairs, moving the pointer and lowering the count by what it consumed.
    void SetMarkFromPositionText(int mark, const char*& text, int& remaining);

    // The format at a mark, or over the range between two marks, into the input state: the tag ids, whether the
    // position takes text, then what the objects there say. False for a handle that names no mark.
    bool GetFormatAtMark(int mark, CInputState& input, const CFormatOptions* options);
    bool GetFormatForMarks(int a, int b, CInputState& input);
    // The paragraph's tag id (alternate value 1) and that of its innermost environment (alternate value 2).
    void FillTagIds(CInputState& input) const;

    // Splitting and merging (paragraph_split_merge.cpp).
    // Moves everything after the mark into the new, empty paragraph of the same kind; the new paragraph takes the
    // tag (for a split by Enter the tag that follows it) and the environment tags.
    bool Split(int mark, CParagraph* newParagraph, CCommandMessage& message) override;
    // Appends the other paragraph's content at the mark (at this content's end); an empty paragraph first takes the
    // other's format (mode 0), only its tag (1) or keeps its own (2). Mark d receives the end of the appended
    // content, mark c a copy of the join.
    bool Merge(int mark, CParagraph* other, CCommandMessage& message, uint16_t mode, int markC, int markD) override;
    // How a neighbour may be merged into this paragraph: 0 not at all, 1 as content, 2 taking its format, 3 by
    // dropping it, 4 and 6 by format for empty paragraphs, 5 by dropping this one.
    int MergeCompatibility(CParagraph* other, const CFormatState* state) override;

    // An edit at the mark (paragraph_edit_at_mark.cpp): the paragraph's own codes (deleting, pasting, environment
    // levels, tags, input modes, marker and math walks), every other code passed to the objects at the mark. The
    // other marks follow the change; `changed` is 0, 1 or 32 and the material receives the edit-record text. An
    // edit whose record text cannot be written whole is taken back and answers false.
    bool EditAtMark(int mark, CCommandMessage& message, int& changed, CFormatState* state,
                    CEditMaterial* material) override;
    // The LaTeX of the range between the marks appended at the offset; its length (0xFFFF: too long or failed).
    uint16_t CopyRangeText(int a, int b, bool& done, CByteBuffer& buffer, uint32_t offset);
    // One caret step (mark_movement.cpp); spaces of no width, or every space with `skipSpaces`, are stepped over as
    // well (never the paragraph end). `direction` receives 0 forward, 1 backward. Whether the mark moved; the caret
    // geometry follows the step (paragraph_caret.cpp).
    bool MoveMarkForward(int mark, CFormatState* state, int& direction, bool skipSpaces) override;
    bool MoveMarkBackward(int mark, CFormatState* state, int& direction, bool skipSpaces) override;
    // Between the rows or scripts of the structure at the mark; the point moves by the vertical offset.
    bool MoveMarkUp(int mark, CFormatState& state) override;
    bool MoveMarkDown(int mark, CFormatState& state) override;

    // Drawing a line and its selected part (paragraph_line_drawing.cpp). A line start without a position (dropped
    // by a fix-up) draws from the content's start.
    bool IsLineUnchanged(int lineStart, int nextLineStart, CFormatState& state) override;
    void DrawLine(CFormatState& state, DevicePoint origin, int lineStart, int nextLineStart) override;
    void DrawLinePart(CFormatState& state, DevicePoint origin, int lineStart, int32_t offset, int32_t width) override;
    int AddSelectionRects(CFormatState& state, int lineStart, int nextLineStart, DevicePoint origin,
                          const CBox& lineBox, int caret, int mode, int a, int b, bool aOutside, bool bOutside,
                          bool reversed, CSelectionRegion& region) override;

    // Hit tests and searches in a line (paragraph_hit_test.cpp). Right of 9/10 of the line's width and of its last
    // item the mark goes to the line's end, before its trailing spaces; elsewhere the objects place it.
    bool HitTestLine(int lineStart, int nextLineStart, CFormatState& state, int mark, const CBox& lineBox,
                     DevicePoint& point) override;
    bool HitTestLineAtX(int lineStart, int nextLineStart, CFormatState& state, int mark, const CBox& lineBox,
                        int32_t& x) override;
    int16_t SelectAtPoint(int lineStart, int first, int second, CFormatState& state, DevicePoint point) override;
    bool FindInLine(int lineStart, int nextLineStart, int mark, CFormatState& state, int value, int32_t& offset,
                    int flags) override;

    // Marks against lines (paragraph_line_marks.cpp). A mark at the start of a line after a forced break lies on
    // that line.
    void PlaceMarkAtLine(int lineStart, int nextLineStart, bool atEnd, int mark, CFormatState& state) override;
    int SetMarkToLineStart(int mark, int lineStart, int nextLineStart) override;
    bool IsMarkOnLine(int mark, int lineStart, int nextLineStart) override;
    bool IsMarkBeforeLineStart(int mark, int lineStart) override;
    bool IsLineStartBeforeMark(int lineStart, int mark) override;

    // The caret geometry kept in marks (paragraph_caret.cpp).
    int GetMarkCaretGeometry(int mark, int lineStart, CFormatState& state, DevicePoint& point, const CBox& defaultBox,
                             CBox& box) override;
    uint16_t SetMarkPoint(int mark, DevicePoint point, uint16_t which) override;
    uint16_t SetMarkBox(int mark, const CBox& box) override;
    uint16_t GetMarkGeometry(int mark, DevicePoint& point, CBox& box) override;
    uint16_t ScrollMarkPoint(int mark, DevicePoint oldCorner1, DevicePoint oldCorner2, DevicePoint offset,
                             DevicePoint newCorner1, DevicePoint newCorner2) override;
    uint16_t ClipMarkBox(int mark, DevicePoint corner1, DevicePoint corner2, uint16_t mask) override;

    // The object under a mark (paragraph_objects_at_mark.cpp).
    int ObjectMessageAtMark(LayoutKey view, int mark, CCommandMessage& message) override;
    int16_t QueryObjectAtMark(int mark, int second) override;
    // The one object that stands between the two marks, in either order; null when there is not exactly one.
    CDocObject* SingleObjectBetween(int mark, int second) const;
    // The frame beside the mark that the view's editor has selected (its controls stand there); null without one.
    CDocObject* SelectedFrameAt(int mark, LayoutKey view) const;
    bool HasViewStateAtMark(int mark, LayoutKey view) override;
    bool QueryObjectRange(int mark, int second, int value) override;
    void DropViewStateAtMark(int mark, LayoutKey view) override;
    void RefreshViewStateAtMark(int mark, LayoutKey view) override;
    int PointerMessageAtMark(int mark, int anchor, int start, int end, CCommandMessage& message, int& result) override;
    int PointerActionAtMark(int mark, int anchor, int start, int end, CCommandMessage& message, int& result) override;

    // Edits on the selection between two marks, in either order (paragraph_range_edit.cpp): `changed` is 0, 1 (the
    // content changed) or 32 (the whole paragraph must be laid out again); the material receives the text of what
    // the edit removed or replaced.
    bool EditBetweenMarks(int a, int b, CCommandMessage& message, int& changed, CFormatState* state,
                          CEditMaterial* material) override;
    // Replays what an edit's material recorded (paragraph_replay.cpp): the format text first, then the content
    // between the two marks; whether anything changed.
    bool ReplaceRange(int startMark, int endMark, int kind, CEditMaterial* material, CFormatState* state,
                      int& changed) override;

    // Line starts.
    int NewLineStart(int mark, bool useMark);
    int CopyLineStart(int lineStart) { return m_lineStarts.Add(lineStart); }
    void ReleaseLineStart(int lineStart) { m_lineStarts.Remove(lineStart); }
    int CompareLineStarts(int a, int b);
    bool IsLineStartAtParagraphStart(int lineStart);
    bool IsLineStartAtParagraphEnd(int lineStart);
    bool IsLineStartValid(int lineStart);

    // Line-start fix-ups after the objects' edits (position_fixups.cpp).
    void ShiftLineStarts(CDocObject* list, int index, int delta, bool inclusive, bool drop) override;
    void ShiftLineStartsInText(CDocObject* object, int from, int to, int delta, bool drop) override;
    void DropLineStartsAt(CDocObject* object, int index, bool all) override;

    // Mark fix-ups across the edit of the stretch between two paths (position_fixups.cpp). Collecting records every
    // mark at or after the start, except the marks holding the two paths, with where it stood against the stretch;
    // false when there is none.
    bool CollectMarksForEdit(CMarkFixupList& list, const CPositionPath* start, const CPositionPath* end);
    // After the edit, marks at the start go to the new start, marks inside or at the end to the new end, and marks
    // after it keep their distance to the end of every list on their path. A missing end stands for the content's
    // edge. False when a recorded mark is gone.
    bool RestoreMarksAfterEdit(CMarkFixupList& list, const CPositionPath* start, const CPositionPath* end);
    // The chain of a mark's path without the mark (its relation given), for RestoreMark to put into a mark later.
    std::unique_ptr<CMarkFixup> SnapshotMarkValue(int mark, uint8_t relation);
    // Restores the chain into the mark (0: the one it names) against the paths of two marks (0: the content's edge).
    bool RestoreMark(CMarkFixup& chain, int startMark, int endMark, int mark);
    // Snapshots of one mark (mark_snapshot.cpp): the chain of the mark's path with the relation the change's side
    // word gives, a copy of a chain, and freeing one.
    std::unique_ptr<CMarkFixup> SnapshotMark(int mark, const CParagraphChange& change);
    std::unique_ptr<CMarkFixup> CopyMarkSnapshot(const CMarkFixup& chain) const;
    void FreeMarkSnapshot(std::unique_ptr<CMarkFixup> chain);

    // Find and replace (paragraph_find_replace.cpp): one step of a find-and-replace walk with marks a and b around
    // the current match, searching up to the limit mark (0: the content's edge in the search direction) for what
    // the pattern paragraph holds (content, or with none a kind of run, or its format) and putting in what the
    // replacement paragraph holds as the search state's operation and replace kind say. `changed` becomes 1 when
    // the paragraph changed.
    enum : int { FIND_NONE = 0, FIND_MATCH = 1, FIND_REPLACED = 2, FIND_REFUSED = 5 };
    int FindReplaceStep(int a, int b, int limit, CTexParagraph& pattern, CTexParagraph* replacement, int& changed,
                        CSearchState& search, CFormatState* state);
    // Walks at marks (paragraph_word_walk.cpp): code 21 moves a and b around the next word up to the limit mark
    // that the checker of argument 0 reports for the proofing session of argument 2; code 147 widens the stretch
    // from b to the third mark over the math at its ends, taking off an "=" that closes the math (`changed` then
    // set). False for other codes.
    bool MessageAtMark(int a, int b, int third, CCommandMessage& message, int& changed, CFormatState* state);

    // Typed text over a selection (paragraph_replay.cpp): its undo deletes what was typed, unless the caret went
    // over content that stood there (a space leaves a math word), which that deletion would take too. Then the
    // span captured between the selection's marks before its deletion puts back what stood there.
    bool CaptureUndoSpan(int a, int b, CUndoSpan& span);
    // Whether deleting between the marks, as undo does, would leave this body; tried on a copy.
    bool DeletionGivesBack(int a, int b, const CCharString& body);
    // The record that puts back the span's children, or the whole content, as they were when it was captured; false
    // when none can be written.
    bool KeepSpanRecord(const CUndoSpan& span, CEditMaterial& material);

    // The paragraph format text: the tag, the environment tags and the lead-in when it is numbered. False, the text
    // empty, when a part does not fit its length field: undo could not restore the format from it.
    bool GetFormatText(CCharString& format);

private:
    // The steps of one edit at a mark (paragraph_edit_at_mark.cpp).
    friend class CMarkEdit;

    bool MoveMark(int mark, CFormatState* state, bool forward, bool skipSpaces);
    // After a caret step from `from`: the point moves by the step's offset (or is measured again from the anchor),
    // and the box becomes that of the innermost list at the new position.
    void FollowStep(CPositionMark& mark, const CPositionPath& from, CFormatState* state, bool forward);
    // The box of the innermost list at the mark kept as the caret box, when that list has one.
    void StoreListBox(CPositionMark& mark, LayoutKey key);
    // x and y from a position to a later one (null: the content's start).
    DevicePoint OffsetBetween(const CPositionPath* from, const CPositionPath* to, CFormatState& state);
    // The anchor of the mark becomes a copy of the line start's position (the content's start for none), unless it
    // already stands there; whether it moved.
    bool AnchorAtLineStart(CPositionMark& mark, const CPositionPath* lineStart);
    // A paragraph whose tag starts it in math takes math input at its start when none is pending.
    void StartMathAt(const CPositionPath& at, CFormatState& state) const;
    bool MoveMarkVertically(int mark, CFormatState& state, bool up);
    // Hit test of a line; `atX` for a test given only an x.
    bool HitTestAt(int lineStart, int nextLineStart, CFormatState& state, int mark, const CBox& lineBox,
                   DevicePoint& point, bool atX);
    // The line's end for a click right of it: before the paragraph end, or before the line's trailing spaces.
    std::unique_ptr<CPositionPath> LineEndForClick(const CPositionPath* lineStart, const CPositionPath& next);
    // Whether the line opens with an object that forces a break before itself, its start carrying exactly the
    // forced-break bit: a position at that start belongs to the line before. (The break a line ends with, a "\\",
    // belongs to that line: the position after it opens the next.)
    bool OpensWithForcedBreak(const CLineStart& lineStart) const;
    // The object a pointer or view call reaches through the mark's position; what it answers.
    int PointerAtMark(int mark, int anchor, int start, int end, CCommandMessage& message, int& result, bool action);
    // The pending input mode of the format state goes to the objects for one command and comes back.
    static void LendPendingInput(CFormatState* state, CEditContext& context);
    static void TakeBackPendingInput(CFormatState* state, CEditContext& context);
    // The command to the objects at the position; the root's answer.
    int PassOn(CCommandMessage& message, CPositionPath& at, CFormatState* state, CEditContext& context);
    // An empty math paragraph's start takes math input.
    bool StartsInMath(int index, const CFormatState* state) const;
    // False, with the message to the paragraph's document, beyond the nesting limit.
    bool DepthAllows(int depth) const;
    // After the objects carried out the code at the mark: what of the mark's cached caret geometry no longer holds.
    static void ForgetCaretGeometry(CPositionMark& mark, int code);
    // Pastes material at the position after the depth test, wrapped as argument 2 asks.
    bool PasteAtMark(std::unique_ptr<CObjectList> list, CCommandMessage& message, CPositionPath& at,
                     CFormatState* state, CEditContext& context, CMarkFixupList& fixups, int& changed);
    bool PasteMaterial(std::unique_ptr<CObjectList> list, CCommandMessage& message, CPositionPath& at,
                       CFormatState* state, CEditContext& context, int& changed);
    std::unique_ptr<CObjectList> WrapPasted(std::unique_ptr<CObjectList> list, unsigned kind, const CTagHandle* tag,
                                            uint16_t style);
    std::unique_ptr<CObjectList> CopyWithoutLeadins(CObjectList& given);
    bool SetInputMode(CCommandMessage& message, const CPositionPath& at, CFormatState* state);
    bool PopEnvironmentLevel();
    // Code 24: pushes the environment named by argument 0 and gives the lead-in its level, or with an unsigned
    // argument 3 sets the numbering of the outermost level.
    bool PushEnvironmentLevel(CCommandMessage& message, int& changed);
    bool SetOuterNumbering(CCommandMessage& message, const CTagHandle& tag, int& changed);
    void ShiftMarkIndexes(int delta);
    // The whole paragraph is laid out again: every line start but the first goes.
    void RelayoutWhole(int delta);
    // Steps of an edit between two marks (paragraph_range_edit.cpp): the ends read from and set into the marks, the
    // stretch about to change noted for the other marks, the line starts and undo, each code's work, and the
    // closing steps that keep the record for undo and move the marks.
    void ReadEnds(CRangeEdit& edit);
    void SetEnds(CRangeEdit& edit);
    void BeginRangeChange(CRangeEdit& edit);
    bool ApplyRangeCommand(CRangeEdit& edit, CCommandMessage& message);
    void TakeInNextTextItem(CRangeEdit& edit, int a, int b);
    bool DeleteRange(CRangeEdit& edit, CCommandMessage& message);
    bool ReplaceRangeByText(CRangeEdit& edit, CCommandMessage& message);
    bool WrapRangeInRun(CRangeEdit& edit, CCommandMessage& message);
    bool CopyRangeForObjects(CRangeEdit& edit, CCommandMessage& message);
    void NameRangeTag(CRangeEdit& edit, CCommandMessage& message);
    bool StepMarkToward(CRangeEdit& edit);
    bool PrepareEngineText(CRangeEdit& edit, CCommandMessage& message);
    bool FinishRangeEdit(CRangeEdit& edit, bool result);
    // Recorded children that stood at the top of the content take the place of what an edit put between the two
    // top-level positions as they were read, neither unwrapped nor converted nor joined; false (nothing done) for
    // other positions.
    bool SpliceAtTop(const CPositionPath& start, CPositionPath& end, CObjectList& material);
    // The tag and environments of this paragraph given to another.
    void CopyFormatInto(CTexParagraphImpl& paragraph);
    // A paragraph of this format holding a copy of the content as it stands, lead-in included.
    std::unique_ptr<CTexParagraphImpl> CopyForReplay();
    // Whether replaying the record text over a copy of the content as it now stands gives the body back.
    bool ReplayGivesBack(const CCharString& text, const CCharString& body, int kind);
    // Edits at a mark and between marks keep their record through this: the plain record when its replay gives the
    // body back, else one that puts back the span's children, or the whole content, as they were (so does an edit
    // that changed the content without a record). Into the material; false when none can be written. Without a
    // captured span the plain record is kept as it is.
    bool KeepUndoRecord(const CParaEditRecord& record, const CUndoSpan& span, CEditMaterial& material);
    // Puts what the record holds back where it stood.
    void PutBack(CParaEditRecord& record);
    bool RestoreChain(const CMarkFixup& chain, const CPositionPath* start, const CPositionPath* end);
    // Marks whose path no longer leads through the content (the objects removed more than the collected stretch, a
    // structure whole) go to the position given, settled onto the content, or to the content's end.
    void RescueStrandedMarks(const CPositionPath* at);
    std::unique_ptr<CPositionPath> RebuildAfter(const CMarkFixup& chain, const CPositionPath& end);
    // The first caret position: after a leading lead-in.
    int FirstCaretIndex();
    // The lead-in the content starts with; null when there is none.
    CLeadin* LeadingLeadin();
    CPositionMark* Mark(int handle) const { return m_marks.Get(handle); }
    CPositionPath* LineStartPath(int handle) const;
    // Reads the text into the root; false when the reader did not take all of it.
    bool ReadInto(const char* text, uint32_t length, CStyleTable* styles);
    // Reads LaTeX into a paste list; null (with the message shown) when the reader cannot take it.
    std::unique_ptr<CObjectList> ReadPasteList(const char* text, uint32_t length);
    // Removes the range (the paths then stand where it was); the removed content, or null when refused.
    std::unique_ptr<CObjectList> RemoveBetween(CPositionPath& start, CPositionPath& end, CFormatState* state,
                                               int& changed);
    // Steps the end of engine text back over blanks and a final "=", which leaves the document when it ends its
    // list; whether it did.
    bool TrimEngineText(CPositionPath& path);
    // Restores the tag and environment tags a format text names; when it restored environment tags, the lead-in it
    // names (or a new one, not numbered) for the caller to insert.
    std::unique_ptr<CLeadin> SetFormatFromText(const CCharString& text);
    // Codes 10 and 124 over a selection (paragraph_range_insert.cpp): the object the message asks for takes the
    // range's place, the paths then standing where the caret goes; a matrix read from the message's text fills the
    // matrix at the end. Whether the command was carried out. beforeEdit runs once the range to replace is final.
    bool InsertObjectOverRange(CCommandMessage& message, const std::function<void()>& beforeEdit,
                               std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end,
                               int materialKind, CFormatState* state, CParaEditRecord& record, int& changed);
    bool FillMatrixAtRange(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                           std::unique_ptr<CPositionPath>& end, CFormatState* state, int& changed);
    // The seams splits made, so that a join gives back what stood there (paragraph_split_seams.cpp). Notes the seam of
    // the split at `at`, with `next` holding the new paragraph's content: both paragraphs keep it, `next` with this
    // paragraph's earlier seams, whose left sides may have moved there.
    void NoteSplitSeam(const CPositionPath& at, CTexParagraphImpl& next);
    // Joins the root's children at `index` and `index + 1`, which a join of paragraphs brought together, as runs and
    // words join; at a split's seam only what the split cut becomes one again, as deep as it cut, while the whole
    // objects it found side by side stay so (two formulas stay two). The position at the join.
    std::unique_ptr<CPositionPath> JoinAt(int index);
    // Forgets the seams whose left side is no longer a child of the root.
    void KeepSplitSeamsOfContent();
    // Puts a list item's lead-in at index 1: one moved from another paragraph, numbered as asked, or (null) a new
    // one; whether it went in.
    bool InsertLeadin(std::unique_ptr<CLeadin> leadIn, bool numbered, const CCommandMessage* message);
    // The steps of FindReplaceStep: whether this paragraph's format is what the pattern asks for; the replacement
    // of the format, 2 when done or nothing to do; the search for the next match, which goes into marks a and b;
    // putting the replacement in place of the match between them.
    bool MatchesPatternFormat(const CParagraph& pattern, CSearchState& search) const;
    int ReplaceFormat(const CParagraph& pattern, const CParagraph& replacement, CSearchState& search, int& changed);
    int FindMatch(int a, int b, int limit, CTexParagraph& pattern, CSearchState& search);
    int ReplaceMatch(int a, int b, int limit, CTexParagraph& pattern, CTexParagraph& replacement, int& changed,
                     CSearchState& search, CFormatState* state);
    // After a format replacement, the lead-in follows the replacement's: a new one, or the old one gone. The marks
    // follow; the shift of the content's indexes (1, -1 or 0).
    int MatchLeadinTo(CTexParagraph& replacement);
    // Code 21 and code 147 of MessageAtMark.
    bool FindReportedWord(int a, int b, int limit, CCommandMessage& message, int& changed, CFormatState* state);
    bool WidenStretchToMath(int caret, int start, int end, const CCommandMessage& message, int& changed);
    // Every mark and line start back at the root's start (the objects they pointed into are gone).
    void ResetPositions();

    std::unique_ptr<CObjectList> m_root;
    CPositionMarkTable m_marks;
    CLineStartTable m_lineStarts;
    // The seams of splits whose left sides this content holds.
    std::vector<CSplitSeam> m_splitSeams;
};
