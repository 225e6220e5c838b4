#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"
#include "document/objects/tag_handle.h"
#include "foundation/char_string.h"
#include "foundation/time_value.h"

#include <array>
#include <cstdint>
#include <memory>

class CAppServices;
class CByteBuffer;
class CCasSession;
class CCommandMessage;
struct CEditMaterial;
class CDocObject;
class CDocumentHost;
class CFormatState;
class CParagraph;
class CLineBreakChars;
class CLineSpacingState;
class CLineStart;
class CLineStartTable;
class CMessageService;
class CNumberingEvents;
class CObjectList;
class CPositionMarkTable;
class CSelectionRegion;
class CSettingsStore;
class CStyleTable;
class CTagHandle;
struct CLineMetrics;
struct CLineRelayout;

// The record of an owner notice about a text the document tracks (the key of a label, the term of a description
// item): the text, its record type and, for a change, the text it replaces.
struct CFieldAttributes;

struct COwnerNotice {
    enum : int { TYPE_TEXT = 7, TYPE_FIELD = 3 };

    explicit COwnerNotice(const CCharString& newText, const CCharString& replaced = CCharString())
        : text(newText), oldText(replaced) {}
    // A form field's record (channel 3), with the record it had before a change.
    // The owner may change the record: a fresh value, the checked flag of a click.
    explicit COwnerNotice(CFieldAttributes* record, const CFieldAttributes* before = nullptr)
        : type(TYPE_FIELD), field(record), oldField(before) {}

    CCharString text;
    int type = TYPE_TEXT;
    CCharString oldText;
    CFieldAttributes* field = nullptr;
    const CFieldAttributes* oldField = nullptr;
    // Where a field was clicked, in device units.
    DevicePoint point;
};

// Channels and kinds of owner notices.
enum : int {
    NOTICE_CHANNEL_KEYS = 1,
    NOTICE_ADDED = 1,
    NOTICE_READ = 2,
    NOTICE_CHANGED = 3,
    NOTICE_REATTACHED = 4,
    NOTICE_REMOVED = 5,
    NOTICE_CLICKED = 6,
    NOTICE_CHANNEL_FORMS = 3,
};

// The key notice for objects whose paragraph left the document (CollectDependents mode 1), came in (2) or was split
// or merged (3, 4); 0 for the other modes.
inline int DependentsNoticeKind(int mode) {
    switch (mode) {
    case 1:
        return NOTICE_REMOVED;
    case 2:
        return NOTICE_ADDED;
    case 3:
    case 4:
        return NOTICE_REATTACHED;
    default:
        return 0;
    }
}

// The document content that loaded a paragraph: it receives the paragraph's notices and answers for the document.
class CParagraphOwner {
public:
    virtual ~CParagraphOwner() = default;

    virtual int OnParagraphNotice(CParagraph& paragraph, int type, int code, const COwnerNotice& notice) = 0;
    virtual int GetListLabel(CParagraph& paragraph, CCharString& text, int level, CDocObject* object) = 0;
    virtual CDocumentHost* GetDocumentHost() = 0;
    // The computation session the document's computations run in; null while there is none.
    virtual CCasSession* GetCasSession() { return nullptr; }
    virtual bool IsReadOnly() = 0;
    // The automatic equation numbers that the paragraphs before the paragraph give out, as LaTeX counts them.
    virtual int CountEquationNumbersBefore(CParagraph&) { return 0; }
    // The folder in which the pictures of buttons and links that name relative paths are looked up: the document's
    // own; empty while the document has none.
    virtual CCharString GetPictureFolder() { return CCharString(); }
    // The settings store whose options the document's objects follow; null while there is none.
    virtual CSettingsStore* GetSettings() const { return nullptr; }
    // The service that shows or holds back the messages of the document's work; null while there is none.
    virtual CMessageService* GetMessageService() const { return nullptr; }
    // The application services of the document's host (its folders, catalogues); null while there are none.
    virtual CAppServices* GetAppServices() const { return nullptr; }
    // The document's numbering events, which its displays count; null for a content without equation numbers.
    virtual std::shared_ptr<CNumberingEvents> GetNumberingEvents() const { return nullptr; }
};

// The abstract paragraph of an open document: its kind, record id, tag and stack of enclosing-environment tags, and
// the operations the editing engine asks of every paragraph kind. The bodies here are the defaults a paragraph kind
// without content (the computation carrier) keeps.
class CParagraph {
public:
    enum : int { MAX_ENVIRONMENT_TAGS = 4, NOTICE_CHANNEL_TAGS = 2 };
    // Answers of CompareTags beyond the tag equality (0 or 1).
    enum : int { TAGS_SAME_ENVIRONMENTS = 7, TAGS_SAME_NO_ENVIRONMENTS = 5 };

    explicit CParagraph(int kind = 0, int id = 0, CParagraphOwner* owner = nullptr);
    CParagraph(const CParagraph&) = delete;
    CParagraph& operator=(const CParagraph&) = delete;
    virtual ~CParagraph();

    int GetId() const { return m_id; }
    int GetKind() const { return m_kind; }
    CParagraphOwner* GetOwner() const { return m_owner; }
    const CTagHandle* GetTag() const { return m_tag.get(); }

    virtual bool IsEmpty(bool strict, const CFormatState* state);
    virtual bool ContainsMathStructure() { return false; }
    // The tag exists and is of class 4.
    virtual bool TagIsSpecial();
    // Builds the content from the body text of a record: `length` bytes at `offset` of the buffer.
    virtual void ReadBody(int mode, CByteBuffer* record, uint32_t offset, uint32_t length, CStyleTable* styles);
    // Writes the body's text into the buffer from `offset` on; `length` receives its length.
    virtual void WriteBody(bool& done, CByteBuffer& buffer, uint32_t offset, uint16_t& length);
    virtual uint16_t GetBodyLength() { return 0; }
    // Copies the tag; false for an equal tag and for a class-4 tag while environment tags exist (message 4835).
    virtual bool SetTag(const CTagHandle& tag);
    // Stores a copy of the tag on the environment stack: a class-5 tag at the bottom, any other on top.
    virtual bool PushEnvironmentTag(const CTagHandle& tag);
    // Stores the flag; a set flag takes the current time as the modification time.
    virtual void SetModified(bool modified);
    virtual void IncrementCounter() { ++m_counter; }
    virtual void DecrementCounter() { --m_counter; }
    virtual uint16_t GetCounter() { return m_counter; }
    virtual uint16_t GetGraphicsCount() { return m_counter; }
    virtual void SetCounter(uint16_t counter) { m_counter = counter; }
    virtual bool HasLeadinLevelMark(int) { return false; }
    virtual bool LeadinLevelAllows(int) { return true; }
    // The innermost environment tag, or any of them, is of class 9.
    virtual bool HasFlaggedEnvTag(bool innermostOnly);
    virtual bool StartsWithLeadin() { return false; }
    virtual bool HasLeadingSpace() { return false; }
    // Edits across a paragraph boundary; a paragraph kind without content takes part in none.
    virtual bool Split(int, CParagraph*, CCommandMessage&) { return false; }
    virtual bool Merge(int, CParagraph*, CCommandMessage&, uint16_t, int, int) { return false; }
    virtual int MergeCompatibility(CParagraph*, const CFormatState*) { return 0; }
    virtual bool EditBetweenMarks(int, int, CCommandMessage&, int& changed, CFormatState*, CEditMaterial*) {
        changed = 0;
        return false;
    }
    virtual bool EditAtMark(int, CCommandMessage&, int& changed, CFormatState*, CEditMaterial*) {
        changed = 0;
        return false;
    }
    virtual bool ReplaceRange(int, int, int, CEditMaterial*, CFormatState*, int& changed) {
        changed = 0;
        return false;
    }
    // A notice about the content (code 6: refresh the lead-in's boxes of the layout key `value`); `changed`
    // receives the flags of what changed. False when the paragraph has no content to tell.
    virtual bool NotifyContent(const void* /*key*/, int /*code*/, int& changed, const void* /*value*/) {
        changed = 0;
        return false;
    }
    // Tells the owner of an object or tag event and answers its reply (0 without an owner); for keys added or
    // read, 1 when the key is already in use.
    virtual int NotifyOwner(int type, int code, const COwnerNotice& notice);
    // The list label of an environment level, from the owner; 0 without one.
    virtual int GetListLabel(CCharString& text, int level, CDocObject* object);
    // The automatic equation numbers of the paragraphs before this one, from the owner; 0 without one.
    int CountEquationNumbersBefore();
    // The tag and run type that find-and-replace pattern paragraphs carry.
    virtual void SetRunTag(const CTagHandle* tag);
    virtual const CTagHandle* GetRunTag() { return m_runTag.get(); }
    virtual void SetRunType(int runType) { m_runType = runType; }
    virtual int GetRunType() { return m_runType; }
    virtual void Detach() { m_detached = true; }
    virtual bool IsModified() { return m_modified; }
    virtual bool IsDetached() { return m_detached; }
    // Whether anything (a range's hold, a mark, a line start) still refers into the paragraph.
    virtual bool HasPositions() { return m_holdCount > 0; }
    virtual bool IsModifiedSince(const CTimeValue& time) { return m_modificationTime >= time; }

    // Lines, drawing and caret geometry: the display never measures objects itself, it asks the paragraph for each
    // line, which starts at a line start and ends at the next (0: none). Marks keep the caret's point and box
    // (CPositionMark).

    // Lays out the line from `lineStart` at the width; `nextLineStart` receives where the next line starts and the
    // state of a line after a forced break. `startState` receives the line start's state. Whether lines follow.
    virtual bool LayoutLine(int /*lineStart*/, CFormatState& /*state*/, int32_t /*width*/, int /*nextLineStart*/,
                            CLineMetrics& /*metrics*/, uint16_t& startState, bool& pageBreak) {
        startState = 0;
        pageBreak = false;
        return false;
    }
    // The same for a line laid out before, reporting what the repaint needs.
    virtual bool RelayoutLine(int /*lineStart*/, CFormatState& /*state*/, int32_t /*width*/, int /*nextLineStart*/,
                              CLineRelayout& /*out*/) {
        return false;
    }
    // Whether every object of the line still has its box for the layout.
    virtual bool IsLineUnchanged(int /*lineStart*/, int /*nextLineStart*/, CFormatState& /*state*/) { return true; }
    // Draws the line with its baseline origin at the point; DrawLinePart only the part from `offset` on for `width`.
    virtual void DrawLine(CFormatState& /*state*/, DevicePoint /*origin*/, int /*lineStart*/, int /*nextLineStart*/) {}
    virtual void DrawLinePart(CFormatState& /*state*/, DevicePoint /*origin*/, int /*lineStart*/, int32_t /*offset*/,
                              int32_t /*width*/) {}
    // Adds the selected part of the line to the region. `mode` names the other end of the stretch drawn before (0
    // none, 1 the next line start, 2 the caret mark's point, 3 the line's right end). a and b are the selection's
    // start and end: an end before the line (a, when `aOutside` says it lies in another paragraph) stands at the
    // line's start, one after it (b, when `bOutside`) where the next line starts. Without another end the stretch
    // from a to b is added; with one, what differs between the stretches from it to a and to b, so that inverting
    // the region turns the one drawn into the other. `reversed`: the other end (without one, b) comes first in the
    // content. The number of rectangles added.
    virtual int AddSelectionRects(CFormatState& /*state*/, int /*lineStart*/, int /*nextLineStart*/,
                                  DevicePoint /*origin*/, const CBox& /*lineBox*/, int /*caret*/, int /*mode*/,
                                  int /*a*/, int /*b*/, bool /*aOutside*/, bool /*bOutside*/, bool /*reversed*/,
                                  CSelectionRegion& /*region*/) {
        return 0;
    }
    // Places the mark at the point of the line (relative to its start and baseline); the point receives the caret's.
    virtual bool HitTestLine(int /*lineStart*/, int /*nextLineStart*/, CFormatState& /*state*/, int /*mark*/,
                             const CBox& /*lineBox*/, DevicePoint& /*point*/) {
        return false;
    }
    virtual bool HitTestLineAtX(int /*lineStart*/, int /*nextLineStart*/, CFormatState& /*state*/, int /*mark*/,
                                const CBox& /*lineBox*/, int32_t& /*x*/) {
        return false;
    }
    // The two marks take the ends of the item under the point (y up from the line's baseline); the objects' answer
    // (0: none).
    virtual int16_t SelectAtPoint(int /*lineStart*/, int /*first*/, int /*second*/, CFormatState& /*state*/,
                                  DevicePoint /*point*/) {
        return 0;
    }
    // The mark takes the first object between the line starts that the formatting state asks for; `offset` grows
    // by the widths before it.
    virtual bool FindInLine(int /*lineStart*/, int /*nextLineStart*/, int /*mark*/, CFormatState& /*state*/,
                            int /*value*/, int32_t& /*offset*/, int /*flags*/) {
        return false;
    }
    // Puts the mark at the line's start or end.
    virtual void PlaceMarkAtLine(int /*lineStart*/, int /*nextLineStart*/, bool /*atEnd*/, int /*mark*/,
                                 CFormatState& /*state*/) {}
    virtual int SetMarkToLineStart(int /*mark*/, int /*lineStart*/, int /*nextLineStart*/) { return 0; }
    virtual bool IsMarkOnLine(int /*mark*/, int /*lineStart*/, int /*nextLineStart*/) { return false; }
    virtual bool IsMarkBeforeLineStart(int /*mark*/, int /*lineStart*/) { return false; }
    virtual bool IsLineStartBeforeMark(int /*lineStart*/, int /*mark*/) { return false; }
    // One caret step; `direction` receives 0 forward, 1 backward. Whether the mark moved.
    virtual bool MoveMarkForward(int /*mark*/, CFormatState* /*state*/, int& /*direction*/, bool /*skipSpaces*/) {
        return false;
    }
    virtual bool MoveMarkBackward(int /*mark*/, CFormatState* /*state*/, int& /*direction*/, bool /*skipSpaces*/) {
        return false;
    }
    virtual bool MoveMarkUp(int /*mark*/, CFormatState& /*state*/) { return false; }
    virtual bool MoveMarkDown(int /*mark*/, CFormatState& /*state*/) { return false; }
    // The caret of the mark on the line: the point is moved by the mark's point (or becomes it when that is in view
    // coordinates) and `box` receives its box, completed from the default box. The answer is 0 when the point was
    // placed, else the order of the mark against the line start (1: before it).
    virtual int GetMarkCaretGeometry(int /*mark*/, int /*lineStart*/, CFormatState& /*state*/, DevicePoint& /*point*/,
                                     const CBox& /*defaultBox*/, CBox& box) {
        box = CBox();
        return 0;
    }
    // The caret geometry kept in a mark; each answers the mark's state word (0 for a handle that names no mark).
    // `which`: bit 1 stores x, bit 2 y; its bits 0, 1 and 15 join the state.
    virtual uint16_t SetMarkPoint(int /*mark*/, DevicePoint /*point*/, uint16_t /*which*/) { return 0; }
    virtual uint16_t SetMarkBox(int /*mark*/, const CBox& /*box*/) { return 0; }
    virtual uint16_t GetMarkGeometry(int /*mark*/, DevicePoint& point, CBox& box) {
        point = DevicePoint();
        box = CBox();
        return 0;
    }
    // A point in view coordinates inside the old area moves by the offset; it keeps its state (without the box)
    // inside the new area and loses it otherwise.
    virtual uint16_t ScrollMarkPoint(int /*mark*/, DevicePoint /*oldCorner1*/, DevicePoint /*oldCorner2*/,
                                     DevicePoint /*offset*/, DevicePoint /*newCorner1*/, DevicePoint /*newCorner2*/) {
        return 0;
    }
    // The state is masked when the caret rectangle of a point in view coordinates meets the area.
    virtual uint16_t ClipMarkBox(int /*mark*/, DevicePoint /*corner1*/, DevicePoint /*corner2*/, uint16_t /*mask*/) {
        return 0;
    }
    // The object under a mark answers for itself: frames keep state per view, and frames, input fields, buttons and
    // links handle the pointer. 0 (nothing) when no object takes the call.
    virtual int ObjectMessageAtMark(LayoutKey /*view*/, int /*mark*/, CCommandMessage& /*message*/) { return 0; }
    virtual int16_t QueryObjectAtMark(int /*mark*/, int /*second*/) { return 0; }
    virtual bool HasViewStateAtMark(int /*mark*/, LayoutKey /*view*/) { return false; }
    virtual bool QueryObjectRange(int /*mark*/, int /*second*/, int /*value*/) { return false; }
    virtual void DropViewStateAtMark(int /*mark*/, LayoutKey /*view*/) {}
    // Forgets the layout and the mark placements kept for the view.
    virtual void ResetMarkStates(LayoutKey /*view*/) {}
    virtual void RefreshViewStateAtMark(int /*mark*/, LayoutKey /*view*/) {}
    // The pointer at the first mark's point (which must be in view coordinates), with the selection's two ends and
    // its anchor; `result` receives the objects' answer, which is also returned.
    virtual int PointerMessageAtMark(int /*mark*/, int /*anchor*/, int /*start*/, int /*end*/,
                                     CCommandMessage& /*message*/, int& result) {
        result = 0;
        return 0;
    }
    virtual int PointerActionAtMark(int /*mark*/, int /*anchor*/, int /*start*/, int /*end*/,
                                    CCommandMessage& /*message*/, int& result) {
        result = 0;
        return 0;
    }

    // References held by range operations, kept within 0 to 32767.
    void Hold();
    void Release();

    // The reasons for which a refresh asks whether a paragraph's lines must be laid out again: every paragraph, or
    // those that show a tag whose look changed.
    enum : int { REFRESH_ALL = 0, REFRESH_TAG_LOOK = 1 };
    // Whether the reason changed the paragraph since its first line was last laid out: always for REFRESH_ALL; for
    // REFRESH_TAG_LOOK when its tag, an enclosing environment's tag or a tag any paragraph may show (a text or math
    // tag, a default) changed its look after that layout.
    bool IsChangedFor(int reason) const;
    // The style table's look step at the layout of the paragraph's first line.
    void NoteLaidOut(uint32_t lookStep) { m_laidLookStep = lookStep; }

    // Frees the innermost environment tag; false when there is none.
    bool PopEnvironmentTag();
    uint16_t GetEnvironmentTagCount() const { return m_environmentTagCount; }
    // 0 is the outermost; null past the count.
    CTagHandle* GetEnvironmentTag(int index) const;
    // 1 when both tags are equal, else 0; 7 (equal tags and stacks), 2 + tag equality (this stack extends the
    // other's, which counts one entry less in mode 3) or 5 (equal tags, no stacks) when the stacks say more.
    int CompareTags(const CParagraph& other, int mode) const;
    CDocumentHost* GetOwnerDocument() const;
    // The session of the owner's document; null without an owner.
    CCasSession* GetCasSession() const;
    // The message service of the owner's document; null without an owner (the paragraph's messages are then shown at
    // once or dropped).
    CMessageService* GetMessageService() const;
    // The application of a paragraph that has no owner to give one (a copy made for a replay, a paragraph handed to
    // a computation); a paragraph of a document has its document's (AppServicesOf).
    void SetAppServices(CAppServices* app) { m_app = app; }
    // The owner's application, else (without an owner or an owner's application) the one given.
    CAppServices* GetAppServices() const;
    bool IsReadOnly() const;

private:
    // The value of style property 5604 of a tag; 0 for none.
    static int32_t ListLabelProperty(const CTagHandle* tag);

    int m_id;
    int m_kind;
    std::unique_ptr<CTagHandle> m_tag;
    std::array<std::unique_ptr<CTagHandle>, MAX_ENVIRONMENT_TAGS> m_environmentTags;
    CParagraphOwner* m_owner;
    CAppServices* m_app = nullptr;
    uint16_t m_environmentTagCount = 0;
    uint16_t m_counter = 0;
    int16_t m_holdCount = 0;
    bool m_detached = false;
    bool m_modified = false;
    CTimeValue m_modificationTime;
    std::unique_ptr<CTagHandle> m_runTag;
    int m_runType = 0;
    uint32_t m_laidLookStep = 0;
};

// The settings store of the paragraph's owner; null without a paragraph, an owner or a store.
CSettingsStore* SettingsOf(const CParagraph* paragraph);
// The application services of the paragraph's owner; null without a paragraph, an owner or an application.
CAppServices* AppServicesOf(const CParagraph* paragraph);
// The application's line-breaking lists; null without a paragraph, an owner, an application or lists.
const CLineBreakChars* LineBreakCharsOf(const CParagraph* paragraph);

// CParagraph::NotifyOwner of an owner that may be missing; 0 without one.
inline int InvokeOptional(CParagraph* owner, int channel, int kind, const COwnerNotice& notice) {
    return owner ? owner->NotifyOwner(channel, kind, notice) : 0;
}

// The paragraph kind stored as paragraph records: it owns a content tree (the PARA list) and keeps one position per
// laid-out line and the marks that survive edits. It is handed to copies, new runs and editing commands as the owning
// paragraph and shifts its line starts after edits.
class CTexParagraph : public CParagraph {
public:
    enum : int { TEX_PARAGRAPH_KIND = 2 };

    using CParagraph::CParagraph;

    virtual CObjectList* GetContentRoot() = 0;
    virtual CLineStartTable& GetLineStarts() = 0;
    virtual CPositionMarkTable& GetMarks() = 0;
    // After delta objects were inserted (positive) or removed (negative) at an index of a paragraph-level list, the
    // line starts through that list at or after the index move by delta; starts inside a removed stretch are deleted;
    // with `drop` a start exactly at the index that has a deeper level is deleted.
    virtual void ShiftLineStarts(CDocObject* list, int index, int delta, bool inclusive, bool drop) = 0;
    // The same for positions inside one object: starts below `from` stay, from `from` to `to` are deleted, later
    // ones move by delta; with `drop` a start with a deeper level is deleted instead of moved.
    virtual void ShiftLineStartsInText(CDocObject* object, int from, int to, int delta, bool drop) = 0;
    // Drops the line starts at the index of the object and one before it that do not lie before the line holding the
    // index (with `all`, every line start through the object).
    virtual void DropLineStartsAt(CDocObject* object, int index, bool all) = 0;

    // Line layout over the content root's line breaker (paragraph_line_layout.cpp): a fresh line spacing state
    // whose box starts as the font's line metrics, the forced breaks the line start carries, and the state of the
    // next line start from the break values the line ends with.
    bool LayoutLine(int lineStart, CFormatState& state, int32_t width, int nextLineStart, CLineMetrics& metrics,
                    uint16_t& startState, bool& pageBreak) override;
    bool RelayoutLine(int lineStart, CFormatState& state, int32_t width, int nextLineStart,
                      CLineRelayout& out) override;

private:
    // Breaks the line from the start into the next line start; whether lines follow.
    bool BreakLineAt(const CLineStart* start, CLineStart& next, CFormatState& state, int32_t width,
                     CLineSpacingState& line, CLineMetrics& metrics);
};
