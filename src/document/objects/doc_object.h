#pragma once

#include "document/objects/box_cache_owner.h"
#include "document/objects/doc_object_kind.h"
#include "foundation/char_string.h"
#include "foundation/fix_geometry.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CCommandMessage;
class CDimensionBox;
class CFormatState;
class CGlueComponent;
class CGraphicHolder;
class CInputState;
class CLineBreakChars;
class CLineSpacingState;
class CObjectList;
class ObjectMatcher;
class CParagraph;
class CPicture;
class CPictureArgument;
class CPositionPath;
class CResourceCatalog;
class CResourceModule;
class CTagHandle;
class CTexParagraph;
class CTextScanner;
struct CEditContext;
struct PasteRecord;
struct CMeasureResult;
struct CTexWriterState;
struct CWordScanState;

// The state of a walk that collects a range's characters as plain text.
struct CPlainTextWalk {
    uint8_t m_failed = 0;   // a character could not be appended
    uint8_t m_fullStop = 0; // the last character appended was a full stop
};

// Mode words (also the style words handed down the tree): low byte the content bits, high byte the math style.
enum : uint16_t {
    MODE_TEXT = 1,
    MODE_MATH = 2,
    // Content inside a TAGDRUN or NOTAGSLIST run.
    MODE_IN_RUN = 4,
    MODE_CONTENT_MASK = 0x00FF,
    MODE_STYLE_MASK = 0xFF00,
};
// Math styles of the high byte; each even style is the cramped form of the odd one before it.
enum : int {
    STYLE_NONE = 0,
    STYLE_DISPLAY = 1,
    STYLE_DISPLAY_CRAMPED = 2,
    STYLE_TEXT = 3,
    STYLE_TEXT_CRAMPED = 4,
    STYLE_SCRIPT = 5,
    STYLE_SCRIPT_CRAMPED = 6,
    STYLE_SCRIPTSCRIPT = 7,
    STYLE_SCRIPTSCRIPT_CRAMPED = 8,
};

constexpr int GetMathStyle(uint16_t mode) {
    return mode >> 8;
}
constexpr uint16_t MakeMode(int style, int content) {
    return static_cast<uint16_t>((style << 8) | (content & MODE_CONTENT_MASK));
}

// Directions of a caret step (MoveCaret).
enum : int { DIRECTION_BACKWARD = 1, DIRECTION_FORWARD = 2 };

// The flag of CDocObject::MergeWith. With JOIN_RUNS_AND_WORDS only words and runs join: no structure takes over the
// scripts that follow it, so that content brought together whole (a join of paragraphs) stays as it was written.
enum : int { JOIN_ANY = 0, JOIN_RUNS_AND_WORDS = 1 };

// The base of every document object: a kind, a mode word, the cached boxes of its layouts and the virtual operations
// through which the editing engine drives the tree. Each operation's base behaviour is what leaves inherit; lists and
// structures override what they do differently.
//
// Paths: an operation that takes a path receives the level whose object is this object (null: no position, or the
// object's beginning for a range start and its end for a range end). "Forwarding" hands the path's deeper level to
// the child at the path's index. The owning paragraph handed to copies and edits is borrowed and may be null.
class CDocObject : public CBoxCacheOwner {
public:
    CDocObject(int32_t kind, uint16_t mode) : m_kind(kind), m_mode(mode) {}
    CDocObject(const CDocObject&) = delete;
    CDocObject& operator=(const CDocObject&) = delete;
    ~CDocObject() override = default;

    int32_t GetKind() const { return m_kind; }
    uint16_t GetMode() const { return m_mode; }
    CCharString GetKindName() const { return CCharString(GetDocObjectKindName(m_kind)); }

    // Sub-lists of structures; null unless the class has that list.
    virtual CObjectList* GetSubscriptList() { return nullptr; }
    virtual CObjectList* GetSuperscriptList() { return nullptr; }
    virtual CObjectList* GetRootIndexList() { return nullptr; }
    virtual CObjectList* GetLabelList() { return nullptr; }
    virtual CObjectList* GetBodyList() { return nullptr; }
    // Whether the object took over the sub- and superscript lists of a following script.
    virtual bool AbsorbScripts(CDocObject& script, CTexParagraph* paragraph);
    virtual bool IsTextInputList() const { return false; }
    // PARA, TAGDRUN and MATH: the lists that hold paragraph-level content.
    virtual bool IsParagraphOrRun() const;
    // Whether the frame at the path holds an item with the id.
    virtual bool HasFrameItem(const CPositionPath* path, int id);
    // Bit 0 marks an object that vanishes at a line break.
    virtual int GetBreakKind(CFormatState& state);
    // Whether the range covers a single item.
    virtual bool SpansSingleItem(const CPositionPath* start, const CPositionPath* end);
    virtual bool CanTakeScriptAt(const CPositionPath* path);
    // Whether the point lies on the object's laid-out box less its border. The point is relative to the position at
    // the path, or to the object's end without one.
    virtual bool ContainsPoint(DevicePoint point, CFormatState& state, const CPositionPath* path);
    // Regroups runs so that neighbours of one kind and tag are joined; `deep` also re-inserts every nested run.
    virtual void NormalizeRuns(CTexParagraph* paragraph, int deep);
    // Lists delete their TEXT run children, each after passing the call on to its own children.
    virtual void RemoveTextRuns(int value);
    virtual bool RemoveFrameItem(const CPositionPath* path, int id);
    // SUB 3, SUPER 2, other sub-lists 1 (ENTRY, DISPLAYED and TABLECELL 0); 0 for everything else.
    virtual int GetSubListRole() const { return 0; }
    // Deletes the item next to the path (a DIRECTION_*).
    virtual bool DeleteAdjacent(CPositionPath* path, int direction);
    // Deletes child `index`; with `detached` given the child is handed there instead of being deleted. With `deep`
    // the child is first asked to delete its own first child.
    virtual bool DeleteChild(int index, bool deep, std::unique_ptr<CDocObject>* detached);
    virtual int GetNestingDepth(const CPositionPath* start, const CPositionPath* end);
    virtual bool CanDropOnConvert() const { return false; }
    // A copy of the key's box, a zero box when there is none.
    virtual CBox GetCachedBox(LayoutKey key);
    virtual int CountPositions(const CPositionPath* start, const CPositionPath* end);
    // A new copy for the owning paragraph, without cached boxes; null for classes that cannot be copied.
    virtual std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const;
    virtual bool IsEmpty() { return false; }
    // Where the caret enters the object; null when it cannot.
    virtual std::unique_ptr<CPositionPath> MakeFirstPosition(int flag);
    // 2 (math) when the object hands a math style to its children, else 0.
    virtual int GetContentMode();
    virtual bool IsMathAtEdge(const CPositionPath* path, int direction, int flag);
    virtual std::unique_ptr<CPositionPath> MakeFirstInnerPosition(int flag);
    virtual std::unique_ptr<CPositionPath> MakeLastInnerPosition(int flag);
    // The frame code of the object at the path (the last child without a path); 0 for objects without children.
    virtual int GetObjectCodeAt(const CPositionPath* path);
    // The picture arguments of buttons, links and input fields (borrowed); null for the rest.
    virtual CPictureArgument* GetPictureArgument() { return nullptr; }
    // The picture (first argument) and its size (second argument); null when the object has none.
    CPicture* GetFirstArgument();
    const CDimensionBox* GetSecondArgument();
    // Replace the picture or the size; null lets it go. Nothing for objects without picture arguments.
    void SetFirstArgument(std::unique_ptr<CPicture> picture);
    void SetSecondArgument(const CDimensionBox* size);
    // Reads the picture command's arguments from the text after its keyword, with the sources of the scanner that
    // reads the markup (CPictureArgument::Read); the number of bytes they took.
    int ReadPictureArguments(const char* data, int length, const CParagraph* owner, const CTextScanner& scanner);
    // Appends the picture command with its arguments, named by the keyword catalogue; the number of bytes appended
    // (0 without a picture).
    int WriteAsCommand(CByteBuffer& buffer, const CResourceCatalog* keywords);
    // The box the picture takes for the formatting state: its size's, else its natural size's; false (zero box)
    // without a picture.
    bool GetFirstArgumentBox(CBox& box, CFormatState* state);
    // Takes the holder's picture and extents as the picture arguments (a holder without a picture, or none, lets
    // them go); whether they changed.
    bool CopyArgumentsFrom(const CGraphicHolder* holder);
    virtual int32_t GetFirstArgumentWidth(LayoutKey key);
    // Child access by 1-based index: GetChild leaves a list's cursor alone, GetChildAt moves it.
    virtual CDocObject* GetChild(int index);
    virtual int GetChildCount() { return 1; }
    virtual int GetFrameCode() const { return 0; }
    // The math atom class as seen from the left neighbour (0 ord ... 7 inner, 10 delimited structure).
    virtual int GetAtomClass(int value);
    virtual bool GetDescriptionText(CCharString& text);
    virtual int GetSpacingCode() const { return 0; }
    // Runs and links: their tag id; spaces: their type.
    virtual int GetSubtype() const { return 0; }
    // The next index after `index` (before it when not forward) that holds a child; 0 when none.
    virtual int NextChildIndex(int index, bool forward);
    virtual bool HasPlainSpacing(int level);
    // Whether the object, or for the deep flag the content of the range, has the kind.
    virtual bool ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep);
    virtual bool IsSeparatorAtEdge(const CPositionPath* path, int direction);
    // +1 an opening, -1 a closing bracket at the edge, else 0.
    virtual int GetBracketAtEdge(const CPositionPath* path, int direction);
    virtual bool HasAtomClassAtEdge(const CPositionPath* path, int value, int direction);
    virtual bool ContainsMathStructure();
    // The caret x for the path: x moved by the position offset of the path, plus the cached width for side 1.
    virtual int32_t GetCaretX(const CPositionPath* path, int32_t x, int side, CFormatState& state, uint16_t style,
                              int flag);
    // Inserts material at child `index`, unwrapping lists and runs whose content belongs here, converting text and
    // math to fit and merging with the neighbours; `outPath` receives the position before (side 1) or after (side 2)
    // the material. With `replace` the material takes child `index`'s place (the old child goes to `replaced`, else
    // it is deleted). On success the object is taken unless `keepObject` keeps an emptied list with the caller.
    virtual bool InsertAt(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph,
                          std::unique_ptr<CPositionPath>* outPath, int side, bool replace,
                          std::unique_ptr<CDocObject>* replaced, bool keepObject);
    // Inserts the object as child `index`. On success the object is taken; when refused it stays with the caller.
    virtual bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph);
    virtual bool IsStandaloneItem() const { return false; }
    virtual bool IsListKind() const;
    virtual bool IsWord(uint16_t mode, int flags);
    virtual bool IsOrWrapsKind(const CDocObject& object);
    virtual bool IsDisplayedBlock() const { return false; }
    virtual bool IsSubList() const;
    virtual bool HasMark() const { return false; }
    virtual bool IsFrame() const { return false; }
    // Lists and runs.
    virtual bool IsList() const;
    virtual bool IsSameKind(const CDocObject& object) const;
    virtual bool IsRun() const;
    virtual bool IsMathStructure() const;
    virtual bool AreBoxesValidInRange(const CPositionPath* start, const CPositionPath* end, LayoutKey key);
    // The valid byte of the key's record; with `deep` the children must be valid too.
    virtual bool IsBoxValid(LayoutKey key, bool deep);
    // The kind at the object's start (side 1) or end (side 2).
    virtual int32_t GetEdgeKind(int side);
    virtual CDocObject* GetFirstLeaf() { return nullptr; }
    virtual int GetChildCountCached() { return 1; }
    // The offset from the position `from` (null: the object's start) to the position `to`.
    virtual DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to);
    virtual void NotifyFrameGraphic(const CPositionPath* path, int value);
    // Removes what the path names; bit 4 of the answer steps the path back, bit 5 drops its deeper level.
    virtual int RemoveAtPath(int value, CPositionPath* path, int flag);
    virtual void SetHiddenAtBreak(LayoutKey key, bool hidden);
    // The style word handed to the children for the style word s that the object receives.
    virtual uint16_t GetChildStyle(uint16_t style);
    // Steps the path by one caret position (direction 1 backward, 2 forward); false at the object's edge.
    virtual bool MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph);
    // Whether a caret step from the path in the direction (1 backward, 2 forward) may widen a math stretch (mode 2:
    // the stretch an answer is placed at). No object sets a limit of its own: the walk's test that the path is still
    // in math is what bounds the stretch, and every step answers true.
    bool IsMathBoundary(const CPositionPath& path, int direction, int mode) const;
    // Lets the caret step into the neighbouring part of a structure; false in the base.
    virtual bool StepIntoSibling(CPositionPath& path, int direction, int flags);
    // Widens a range to whole children; a leaf holds no positions and deletes both ends.
    virtual void LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end);
    // The path at the object's start (side 1) or end (side 2); null when the caret cannot stand there.
    virtual std::unique_ptr<CPositionPath> MakeEdgePath(int side);
    virtual CDocObject* GetChildAt(int index);
    // Line-break penalties before and after the object; the line-breaking lists (may be null) decide a character's.
    virtual int GetPenaltyBefore(const CLineBreakChars*) { return 0; }
    virtual int GetPenaltyAfter() { return 0; }
    virtual bool HasScripts() const { return false; }
    virtual CDocObject* GetLastLeaf() { return nullptr; }
    // Deletes the object at the path (the child before the path's position at its own level).
    virtual bool DeleteAt(CPositionPath* path);
    // Puts the object in place of child `index`; on success `object` holds the replaced child.
    virtual bool ReplaceChild(std::unique_ptr<CDocObject>& object, int index);
    virtual CBox GetInnerBox(LayoutKey key);
    // Adds the cached width to the accumulator, whose height and depth take the larger values.
    virtual void AppendBoxTo(LayoutKey key, CBox& accumulator);
    // Re-lays the object out on its line (the line's box grows by the object); `endMark` is where the line's drawing
    // must start again. The base appends the cached box to the line's box.
    virtual void AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t& endMark, const CPositionPath* start,
                             const CPositionPath* end);
    // Spaces: marks the key's record as asked for the line's stretch.
    virtual void GetStretchAmount(LayoutKey) {}
    // Spaces: the stretch of their glue (a copy, or 0pt, as the flag selects).
    virtual void ApplyUnitChange(CGlueComponent& out, bool flag);
    // Takes over the source's content: a list hands over all its children, another object becomes the only child.
    virtual void AdoptContent(std::unique_ptr<CDocObject> source, CTexParagraph* paragraph);
    virtual void SetMinimumBox(LayoutKey key, const CBox& box);
    virtual void SetCellFlag(bool flag);
    virtual void SetFrameFlag(int flag);
    // Frames learn whether they stand in a paragraph-level list.
    virtual void SetInParagraph(bool inParagraph);
    virtual bool CopyContentFrom(const CDocObject* source, CTexParagraph* paragraph);
    // Fill the input state with the format of a range, of a position, or of the object itself.
    virtual bool GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end);
    virtual bool GetFormatAtPosition(CInputState& input, const CPositionPath* path);
    virtual bool GetOwnFormat(CInputState& input);
    // Sets the valid byte of the key's records (all for a null key); with `deep` also below.
    virtual void InvalidateLayout(LayoutKey key, uint8_t valid, bool deep);
    // Tells the object of what happened to the paragraph it stands in, so that what the document keeps of it
    // (keys, headings, form fields) follows: 1 it left the document, 2 it came in, 3 it went into a paragraph split
    // off, 4 it came in by a merge; further modes serve forms and grading. Every child is asked; their answers are
    // ORed, and a non-zero answer invalidates the layout.
    virtual int CollectDependents(int mode, CParagraph* paragraph);
    virtual int ModifyObjectFlags(int set, int clear);
    // Splits the object at the path: this object keeps the first part, the answer is the second (null when the
    // object cannot be split there).
    virtual std::unique_ptr<CDocObject> SplitAt(const CPositionPath& path, CTexParagraph* paragraph, int mode);
    virtual bool IsValidPosition(int index);
    // Hit test of a leaf: decides whether x lies before or after the object, moving x back by the width (before) or
    // the right x on by it (after); a leaf answers no deeper position.
    virtual std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state,
                                                   int value, int flag, int32_t& rightX, CBox* box);
    virtual int32_t GetCachedWidth(LayoutKey key);
    // Whether a line may break after the object (the line-breaking lists may be null).
    virtual bool IsSpaceOrDisplay(uint16_t style, const CLineBreakChars* chars);
    virtual bool ForcesNewLine(uint16_t style);
    // The tag of a TAGDRUN run or a link (borrowed); null for the rest.
    virtual CTagHandle* GetTag() { return nullptr; }
    // Moves the path to the next position in document order (the previous when not forward), entering children;
    // a null path starts at the object's edge. The limit is re-based to each child it passes through.
    virtual bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                              CTexParagraph* paragraph);
    virtual int CountLeaves() { return 1; }

    // Editing. `mode` is 1 at the object's start, 2 at its end, 3 at the path (this object's level). The answer is a
    // combination of the EDIT_* bits; 0 when not handled.
    virtual int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                              CEditContext& context);
    // A command on the range between two paths at this object's level (null: its start or end).
    virtual int HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                                   CEditContext& context);
    // Appends the range's characters as big-endian 16-bit units; lists and math structures walk their children,
    // other objects answer false.
    virtual bool AppendPlainText(CByteBuffer& buffer, CPlainTextWalk& walk, const CPositionPath* start,
                                 const CPositionPath* end);
    // Reads the object's own arguments from the scanner after the reader made it; a read code (ReadCode).
    virtual uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    // Appends the object's markup, or that of the range between the paths; the number of bytes appended.
    virtual int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                           const CPositionPath* end);
    // Lays the object out for the formatting state's layout key in the style, storing its box; the result record
    // (when given) receives the box and class, the line state (when given) the running widths.
    virtual void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                         CLineSpacingState* lineState, CTexParagraph* paragraph);
    // Draws the object at the position (baseline y) and advances the position's x by its width.
    virtual void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
                      int32_t& remainingWidth);
    // The properties request of the object (or of the item the range names); null when it has none.
    virtual std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                                    const CPositionPath* end);
    // Takes over the following object `other` when both can be joined; 1 when merged (the caller then deletes the
    // other), 0 otherwise. The join point goes to `joinPath` when given; `flag` is JOIN_ANY or JOIN_RUNS_AND_WORDS.
    virtual int MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                          std::unique_ptr<CPositionPath>* joinPath);
    // Makes the object fit math (text) surroundings; a replacement, when one is needed, goes to `replacement`.
    // False when the object cannot stand there.
    virtual bool FitToMath(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag);
    virtual bool FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag);
    // Searches this object, a pattern, in `target` between the start and the limit; the match's ends go to the out
    // paths. Non-zero on a match.
    virtual int FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start,
                         const CPositionPath* limit, std::unique_ptr<CPositionPath>* matchStart,
                         std::unique_ptr<CPositionPath>* matchEnd);
    // Fills the message with the object's values; false when the message keeps its own.
    virtual bool FillMessageValues(CCommandMessage& message);
    // Runs: applies a change of their attributes; a list whose content takes the run's place, or null.
    virtual std::unique_ptr<CObjectList> ApplyRunAttributes(int type, CTexParagraph* paragraph,
                                                            CPositionPath* caretPath);
    // Runs and links: takes the tag. A null tag detaches the current one, which is handed back.
    virtual std::unique_ptr<CTagHandle> SetTag(std::unique_ptr<CTagHandle> tag);
    // Pastes the list over the range between the paths: 0 nothing done, 2 refused with a message, other values done
    // (the list is then taken and the paths stand around the pasted content).
    virtual int InsertListAt(CPositionPath* start, CPositionPath* end, int value, std::unique_ptr<CObjectList>& list,
                             CTexParagraph* paragraph);
    // Replaces the range between the paths by the object; true when replaced (the object is then taken).
    virtual bool ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                              CTexParagraph* paragraph);
    // Replaces the range by the paste record's material, converted to fit where it goes; true when replaced (the
    // material is then taken and the record's out paths stand around it at this level). A math structure passes a
    // range inside one of its children on; other objects refuse.
    virtual bool ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste, CTexParagraph* paragraph);

    // Searching and scanning (object_search.cpp; lists: list_queries.cpp).
    // The path to the next object after the path that the matcher accepts; structures look only with `deep`, lists
    // always into runs. With `before` a list answers the position before the match.
    virtual std::unique_ptr<CPositionPath> FindNext(const CPositionPath* after, ObjectMatcher& matcher, bool deep,
                                                    bool before);
    virtual bool ContainsMatch(ObjectMatcher& matcher, bool deep);
    // TeX command fields test their arguments.
    virtual bool HasMatchingPart(ObjectMatcher&) { return false; }
    // The path to the TEMPITEM child with the id, deleted with `remove`; null when there is none.
    virtual std::unique_ptr<CPositionPath> FindTempItem(int id, bool remove);
    // Deletes every alignment tab below the object.
    void RemoveAlignmentTabs();
    // Moves the range to the next input field (the previous one unless the code is CMD_NEXT_FIELD); the low byte of
    // the answer says whether a field was reached.
    virtual int FindNextField(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                              std::unique_ptr<CPositionPath>& end);
    // The range around the selectable item under the point (x from the object's origin, y up from its baseline):
    // 1 a word of several characters, 2 another item, -1 nothing.
    virtual int GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                               std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd);
    // One step of the scan for the word around a position (direction 1 backward, 2 forward).
    virtual void FindWordBounds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end,
                                CWordScanState& scan, int direction, uint16_t style);

    // Ranges (range_queries.cpp).
    // CONTENT_* flags of the range; the tag of a tagged run goes to `tag` when given.
    virtual int GetRangeContentFlags(const CPositionPath* start, const CPositionPath* end, CTagHandle** tag);
    // No level of the path, from this object down, is a structure, a frame or a stand-alone item.
    virtual bool IsPlainTextPath(const CPositionPath* path);
    // Shrinks the range to where both ends are plain text; true when both ends still name positions.
    virtual bool NormalizeRange(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end, int flags);
    // RANGE_* flags of the path's place relative to the range.
    virtual int ClassifyRange(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end);
    // The first child in the range that finds what the formatting state asks for: its path goes to `found` and the
    // widths of what lies before it are added to `offset`.
    virtual bool FindInRange(const CPositionPath* start, const CPositionPath* end,
                             std::unique_ptr<CPositionPath>& found, CFormatState& state, int value, int32_t& offset,
                             int flags);

    // Mouse messages (object_mouse.cpp), handed down the path with the selection's ends and anchor re-based. Message
    // slots: 1 and 2 the point (integers), 5 the formatting state, 6 receives MOUSE_OVER_MATH or MOUSE_OVER_TEXT when
    // it holds an unsigned value, 9 a description text. The answer combines MOUSE_* bits.
    virtual int HandleMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                            const CPositionPath* anchor, CCommandMessage& message, uint16_t style);
    virtual int TrackMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                           const CPositionPath* anchor, CCommandMessage& message, uint16_t style);

    // Per-view state at a position (object_view_state.cpp): graphics frames keep state per view and answer these;
    // every other object hands the call to the child at the path's deeper level and answers none (0, false) at its
    // own level.
    virtual int ViewMessage(LayoutKey view, const CPositionPath* path, CCommandMessage& message);
    virtual int16_t QueryBefore(const CPositionPath* path);
    virtual int16_t QueryRange(const CPositionPath* start, const CPositionPath* end);
    virtual bool QueryRangeFor(const CPositionPath* start, const CPositionPath* end, int value, CParagraph* paragraph);
    virtual bool HasViewState(LayoutKey view, const CPositionPath* path);
    virtual void DropViewState(LayoutKey view, const CPositionPath* path);
    virtual void RefreshViewState(LayoutKey view, const CPositionPath* path);

    // The rectangle of the range between the paths drawn with its baseline at the position: vertically the object's
    // cached box, horizontally from the position's x to `endX`, each end's x refined by the child it lies in (lists).
    // An object that gives only the x values (a word) answers OpenRangeRect: the caller's band limits it.
    virtual FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position,
                                   int32_t endX, CFormatState& state);

protected:
    // A range rectangle from x `left` to x `right` with no vertical limit of its own.
    static FixRect OpenRangeRect(int32_t left, int32_t right) { return {left, INT32_MAX, right, INT32_MIN}; }
    // The range rectangle of a structure's range across its children: the whole object, its left edge found back
    // from the start standing at `startX`.
    FixRect WholeRangeRect(const CPositionPath* start, int32_t startX, CFormatState& state);
    // A copy of the source's kind and mode for the owning paragraph, with no cached boxes.
    CDocObject(const CDocObject& source, CTexParagraph* paragraph);

    void SetKind(int32_t kind) { m_kind = kind; }
    void SetMode(uint16_t mode) { m_mode = mode; }
    // The child that a path forwards to: the child at the path's index when the path has a deeper level.
    CDocObject* ForwardTarget(const CPositionPath* path);

private:
    int32_t m_kind;
    uint16_t m_mode;
};

// Where a path lies relative to a range (CDocObject::ClassifyRange).
enum : int {
    RANGE_BEFORE_START = 1,
    RANGE_AT_START = 2,
    RANGE_AFTER_START = 4,
    RANGE_BEFORE_END = 8,
    RANGE_AT_END = 16,
    RANGE_AFTER_END = 32,
    RANGE_INSIDE = 64,
};

// Mouse message answers and the mode noted under the mouse (CDocObject::HandleMouse, CDocObject::TrackMouse).
enum : int { MOUSE_NOTED = 1, MOUSE_INVALIDATE = 0x100, MOUSE_DESCRIBED = 0x10000 };
enum : unsigned { MOUSE_OVER_MATH = 1, MOUSE_OVER_TEXT = 2 };

// Whether both ends of a range have deeper levels inside the same child.
bool RangeInOneChild(const CPositionPath* start, const CPositionPath* end);
