#pragma once

#include "document/objects/doc_object.h"
#include "document/objects/list_cell.h"
#include "document/objects/list_spacing.h"

#include <memory>

// How material enters a list (CObjectList::InsertObject).
struct CInsertion {
    // How a list enters: by its kind, always as one cell, always unwrapped into its cells.
    enum : int { MERGE_BY_KIND = 0, MERGE_AS_CELL = 1, MERGE_UNWRAP = 2 };

    // The 1-based index the first inserted cell takes.
    int index = 1;
    // When given: the position before the material (into the child it merged with, when it did) and after it.
    std::unique_ptr<CPositionPath>* before = nullptr;
    std::unique_ptr<CPositionPath>* after = nullptr;
    // The material takes the place of cell `index`, whose object goes to `replaced` (deleted when null).
    bool replace = false;
    std::unique_ptr<CDocObject>* replaced = nullptr;
    // A list whose cells were taken stays with the caller, emptied.
    bool keepObject = false;
    // Text and math content is converted to fit this list (FitToMath, FitToText).
    bool convert = false;
    int mergeMode = MERGE_BY_KIND;
    // How the children brought together at either end of the material join (the flag of CDocObject::MergeWith).
    int join = JOIN_ANY;
};

// What breaking one line carries from list to list: the measuring argument, the formatting state, the line's spacing
// state, the penalties before and after the place the line reached (10000 forbids a break there, -10000 forces one;
// they come in from the previous line and go out to the next) and the paragraph.
struct CLineBreakContext {
    int argument;
    CFormatState& state;
    CLineSpacingState& line;
    int16_t penaltyBefore;
    int16_t penaltyAfter;
    CTexParagraph* paragraph;
};

// The container object: a paragraph's content root (PARA), every sub-list of a structure (NUM, DENOM, SUB ...), the
// material lists of editing (LIST, UNDOLIST, PASTELIST) and the base of runs, groups, links and table cells. It owns
// its children in a chain of cells and reaches them by 1-based index through a cursor that trails sequential access
// (a pure speed-up: any operation may unset it).
class CObjectList : public CDocObject {
public:
    CObjectList(int32_t kind, uint16_t mode) : CDocObject(kind, mode) {}
    // A copy for the owning paragraph: every child cloned in order, except lead-ins and children that give no clone.
    CObjectList(const CObjectList& source, CTexParagraph* paragraph);
    ~CObjectList() override = default;

    // The list objects of the editing code: a TAGDRUN (with a copy of the tag), MATH or TEXT run, or a plain list of
    // any other kind, each with the mode (so the second half of a split math sub-list stays math).
    static std::unique_ptr<CObjectList> CreateRun(int32_t kind, uint16_t mode, CTexParagraph* paragraph,
                                                  const CTagHandle* tag);
    // Prepares an object for insertion into this list: a non-list going into a list kind is wrapped in a new LIST;
    // a list going into a math list gets its content wrapped in a MATH run with this list's mode.
    std::unique_ptr<CDocObject> WrapForInsertion(std::unique_ptr<CDocObject> object, CTexParagraph* paragraph);

    // Inserts material with unwrapping, conversion and merging (CInsertion); false, with the list and the object as
    // they were, when a conversion failed. On success the object is taken unless `keepObject` kept an emptied list.
    virtual bool InsertObject(std::unique_ptr<CDocObject>& object, const CInsertion& how, CTexParagraph* paragraph);

    bool IsTextInputList() const override { return GetKind() == TEXT_INPUT_LIST; }
    bool SpansSingleItem(const CPositionPath* start, const CPositionPath* end) override;
    bool InsertAt(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph,
                  std::unique_ptr<CPositionPath>* outPath, int side, bool replace,
                  std::unique_ptr<CDocObject>* replaced, bool keepObject) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    int HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                           CEditContext& context) override;
    void NormalizeRuns(CTexParagraph* paragraph, int deep) override;
    void RemoveTextRuns(int value) override;
    // The range's content is replaced by the object (null: removed); both paths then stand after it.
    bool ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                      CTexParagraph* paragraph) override;
    // The material replaces the range as a paste would (split at the ends, joined at the seams, converted to the
    // runs it lands in); a display is refused outside paragraph lists.
    bool ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                        CTexParagraph* paragraph) override;
    int InsertListAt(CPositionPath* start, CPositionPath* end, int value, std::unique_ptr<CObjectList>& list,
                     CTexParagraph* paragraph) override;
    bool FitToMath(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) override;
    bool FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) override;
    bool CanTakeScriptAt(const CPositionPath* path) override;
    int GetSubListRole() const override;
    bool DeleteChild(int index, bool deep, std::unique_ptr<CDocObject>* detached) override;
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    int CountPositions(const CPositionPath* start, const CPositionPath* end) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    // A PARA list holding only its paragraph-end object is empty; any other list when it holds nothing.
    bool IsEmpty() override;
    // Every child is asked in chain order.
    int CollectDependents(int mode, CParagraph* paragraph) override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    int GetContentMode() override;
    CDocObject* GetChild(int index) override;
    int GetChildCount() override { return m_count; }
    bool ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) override;
    bool ContainsMathStructure() override;
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    bool IsOrWrapsKind(const CDocObject& object) override;
    bool IsSameKind(const CDocObject& object) const override { return object.GetKind() == GetKind(); }
    int32_t GetEdgeKind(int side) override;
    CDocObject* GetFirstLeaf() override;
    int GetChildCountCached() override { return m_count; }
    uint16_t GetChildStyle(uint16_t style) override;
    bool MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) override;
    void LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    CDocObject* GetChildAt(int index) override;
    int GetPenaltyBefore(const CLineBreakChars* chars) override;
    bool ReplaceChild(std::unique_ptr<CDocObject>& object, int index) override;
    CDocObject* GetLastLeaf() override;
    void AdoptContent(std::unique_ptr<CDocObject> source, CTexParagraph* paragraph) override;
    std::unique_ptr<CDocObject> SplitAt(const CPositionPath& path, CTexParagraph* paragraph, int mode) override;
    // Lists: 0 to the count; runs and groups only 1 to count - 1 (their edges belong to the parent).
    bool IsValidPosition(int index) override;
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override;
    int CountLeaves() override;

    // Queries at edges and positions, searches and word scans (list_queries.cpp).
    bool IsMathAtEdge(const CPositionPath* path, int direction, int flag) override;
    bool HasAtomClassAtEdge(const CPositionPath* path, int value, int direction) override;
    bool IsSeparatorAtEdge(const CPositionPath* path, int direction) override;
    int GetBracketAtEdge(const CPositionPath* path, int direction) override;
    bool DeleteAdjacent(CPositionPath* path, int direction) override;
    std::unique_ptr<CPositionPath> FindNext(const CPositionPath* after, ObjectMatcher& matcher, bool deep,
                                            bool before) override;
    bool ContainsMatch(ObjectMatcher& matcher, bool deep) override;
    std::unique_ptr<CPositionPath> FindTempItem(int id, bool remove) override;
    // This list is the pattern: searched for in the target between the start and the limit by a tree walker; 2 when
    // found (an empty pattern is found at once), else 0.
    int FindText(CDocObject& target, int position, int flags, const CPositionPath* start, const CPositionPath* limit,
                 std::unique_ptr<CPositionPath>* matchStart, std::unique_ptr<CPositionPath>* matchEnd) override;
    bool GetFormatAtPosition(CInputState& input, const CPositionPath* path) override;
    bool GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) override;
    int GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                       std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) override;
    void FindWordBounds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end,
                        CWordScanState& scan, int direction, uint16_t style) override;

    // The list reader: objects read one after the other (ReadObject) until a terminator; a read code.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    // The children's markup, or that of the range; an empty list writes "{}" (a PARA list nothing).
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;

    // Layout (list_layout.cpp, line_breaker.cpp). The list's record is a CListBox: its box, the width its leading
    // spacing glue took on its line, the length of its trailing spacing glue, and minus the depth it was laid out at.
    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    CBox GetInnerBox(LayoutKey key) override;
    CBox GetCachedBox(LayoutKey key) override;
    int32_t GetCachedWidth(LayoutKey key) override;
    int GetSpacingCode() const override { return m_spacing.spacingCode; }
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    using CDocObject::AppendBoxTo;
    void AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t& endMark, const CPositionPath* start,
                     const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    int32_t GetCaretX(const CPositionPath* path, int32_t x, int side, CFormatState& state, uint16_t style,
                      int flag) override;
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    bool AreBoxesValidInRange(const CPositionPath* start, const CPositionPath* end, LayoutKey key) override;
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;

    // Re-lays out the children between the paths (null: the list's edges) on the line; a sub-list on lines of its
    // own. `endMark` is where the line's drawing must start again.
    void LayoutLines(LayoutKey key, CLineSpacingState* line, int32_t& endMark, const CPositionPath* start,
                     const CPositionPath* end);
    // Makes the line's leading glue infinitely stretchable (a ragged line) unless the line may be justified.
    void AdjustSpacingGlue(CLineSpacingState& line, CTexParagraph* paragraph, CFormatState& state);
    // Lays out one line from the start path (null: the list's start), greedily up to the line limit; `end` receives
    // where the line ends (null when it ran to the list's end). True when the line ended inside this list.
    bool BreakLine(CLineBreakContext& context, uint16_t style, const CPositionPath* start,
                   std::unique_ptr<CPositionPath>& end);
    void SetSpacingFirst(const CGlue* glue) { m_spacing.SetFirst(glue); }
    void SetSpacingSecond(const CGlue* glue) { m_spacing.SetSecond(glue); }
    const CListSpacing& GetSpacing() const { return m_spacing; }

    // The index of the cell the cursor stands on, 0 while it is unset.
    int GetCursorIndex() const { return m_cursorIndex; }

    // Moves all the source's children to the end of this list, leaving the source empty; with `merge` the last
    // child before them is offered the first of them (CDocObject::MergeWith with `join`), which is deleted when it
    // merged. `seamPath` receives where the two contents meet.
    void AppendContentOf(CObjectList& source, CTexParagraph* paragraph, bool merge, int join = JOIN_ANY,
                         std::unique_ptr<CPositionPath>* seamPath = nullptr);
    // Takes the source's whole chain, leaving the source empty; this list's old content is deleted.
    void TakeContentOf(CObjectList& source);

    // The list's own handling of deleting, inserting, pasting and splitting between its children.
    int ApplyCommandHere(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                         CEditContext& context);
    // Interprets a child's result `result` for the child at `index`, fixing the caret path (null in modes 1 and 2).
    int FinishChildCommand(CPositionPath* path, int result, int index, CEditContext& context);
    // Creates the object an insert request (or a paste) asks for and inserts it; `split` splits the child at the
    // path's deeper level first.
    int InsertNewObject(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style, CEditContext& context,
                        bool split);

private:
    // Wraps a new object in the runs that its place of style `style` and the pending input need, `runKind` becoming
    // the outermost run's kind (0 for none); false when it cannot stand here.
    bool WrapForPlace(std::unique_ptr<CDocObject>& object, uint16_t style, CEditContext& context, int32_t& runKind);
    int DeleteHere(int code, int mode, CPositionPath* path, CEditContext& context);
    int SplitHere(CPositionPath* path, uint16_t style, CEditContext& context);
    // A display cannot stand here: the message saying so waits in the service of the paragraph's document for the
    // program to be idle.
    void QueueDisplayRefusal(const CParagraph* paragraph) const;
    // Children `index` - 1 and `index`, brought together, join when they can; the path goes to the join point.
    bool JoinAt(int index, CPositionPath* path, CEditContext& context);
    // Removes child `index` into the context's removed list (deleted without one).
    bool RemoveForUndo(int index, CEditContext& context);
    // Puts the object after child `index` and the caret after it, or where the factory's path into the object it
    // created says (`created`, which the object may wrap in runs).
    int PlaceNewObject(std::unique_ptr<CDocObject> object, int index, CPositionPath* path,
                       std::unique_ptr<CPositionPath> entry, const CDocObject* created, CEditContext& context);
    int CopyRange(CPositionPath* start, CPositionPath* end, CEditContext& context);
    // The child's replacement (EDIT_REPLACE_ME) goes in at `index`.
    int ReplaceChildByContent(CPositionPath* path, int index, CEditContext& context);
    // Converts the content to math (text) surroundings: the conversion steps of FitToMath and FitToText.
    bool FitContentToMath(CTexParagraph* paragraph, bool runFlag);
    bool FitContentToText(CTexParagraph* paragraph, bool runFlag);
    // Child `index`, when it is a word, a character or a tagged run of the other mode, becomes one of the style.
    void Restyle(int index, uint16_t style);
    // After child `index` converted itself: its replacement's cells take its place, a run left empty goes, and words,
    // characters and tagged runs take the mode of the style; the number of cells now standing for it.
    int SettleConverted(int index, std::unique_ptr<CDocObject> replacement, uint16_t style);
    // The content's cells take the place of child `index`; the number of cells.
    int SpliceInPlaceOf(int index, CObjectList& content);
    // Child `index` moves into a run of the kind: the run before it (answer true) when there is one, else a new run
    // in its cell.
    bool MoveIntoRun(int index, int32_t kind, uint16_t mode, CTexParagraph* paragraph);
    // The object goes to the end of this run, converted to the run's mode.
    void TakeIntoRun(std::unique_ptr<CDocObject>& object, CTexParagraph* paragraph);
    // The range between the paths gives way to the object (null: nothing); `intoRuns` puts the object into a run of
    // the kind the start lay in and converts its text and math to fit the place, else it goes in as it was recorded
    // there. The positions before and after the object go to the out paths.
    bool ReplaceBetween(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                        CTexParagraph* paragraph, bool intoRuns, std::unique_ptr<CPositionPath>* before,
                        std::unique_ptr<CPositionPath>* after);
    void UnsetCursor() {
        m_cursorIndex = 0;
        m_cursorCell = nullptr;
        DropLineAnchor();
    }
    void CursorToHead();
    // The line anchor: the cursor as it stood at the start of the line last laid out, from which access behind the
    // cursor walks instead of from the head (an edit moves the cursor past the start of the line it relays out). It
    // never lies after the cursor, so whatever unsets the cursor drops it too.
    void SetCursor(int index, ListCell* cell) {
        m_cursorIndex = index;
        m_cursorCell = cell;
        DropLineAnchor();
    }
    void AnchorLineAtCursor() {
        m_anchorIndex = m_cursorIndex;
        m_anchorCell = m_cursorCell;
    }
    void DropLineAnchor() {
        m_anchorIndex = 0;
        m_anchorCell = nullptr;
    }
    // The list reader's way of adding what it read after the last cell, which it keeps.
    void AppendRead(ListCell*& last, std::unique_ptr<CDocObject> object);
    void AppendChildrenRead(ListCell*& last, CObjectList& source);
    // Before a script read: the "{}" read last, right after scripts, is how a script that follows scripts is written
    // (script.cpp), and goes, so that the two stand side by side again as they did when written.
    void DropGroupBetweenScripts(ListCell*& last);
    // Hides the children from `first` to `last` that vanish at a line break and end that stretch.
    void HideVanishingBefore(int first, int last, CFormatState& state);
    // The steps of BreakLine in one list (line_breaker.cpp).
    class CLineBreaker;

    std::unique_ptr<ListCell> m_head;
    int m_count = 0;
    int m_cursorIndex = 0;
    ListCell* m_cursorCell = nullptr; // a cell of m_head's chain, borrowed
    int m_anchorIndex = 0;
    ListCell* m_anchorCell = nullptr; // a cell of m_head's chain at or before the cursor, borrowed
    // Layout results: a copy starts without them.
    CListSpacing m_spacing;
};
