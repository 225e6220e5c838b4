/*
 * Carries out one editing command at a mark. EditAtMark checks the mark and hands the command to a
 * CMarkEdit that lives for that one call. Its Run first settles the starting position, then a
 * switch on the code does the step. Many steps end in PassOn, which lends the pending input mode
 * to the object tree and takes it back. The steps share a result flag, a change code, an undo
 * record and the collected marks. The order afterwards matters: an edit that undo could not keep
 * is reversed before removed objects are announced and the other marks are moved.
 */
#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/input_field.h"
#include "document/objects/leadin.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_matcher.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "document/objects/tex_button.h"
#include "editing/document_messages.h"
#include "editing/edit_material.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_break.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_span.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"

#include <algorithm>
#include <vector>

// Edits at one mark: the codes the paragraph handles itself, and the road of every other code to the objects with
// the other marks carried across the change.

namespace {

// Material is inserted only where it stands at most this many levels deep.
constexpr int MAX_INSERT_DEPTH = 41;
// Tag names as the tag queries hand them out: a 32-byte buffer.
constexpr int TAG_NAME_BUFFER = 32;

// A marker field whose argument is the name.
class CMarkerMatcher : public ObjectMatcher {
public:
    // The name is copied but the catalog is only pointed to, so the catalog has to outlive the
    // matcher.
    CMarkerMatcher(const CCharString& name, const CResourceCatalog* keywords) : m_name(name), m_keywords(keywords) {}
    // A field without an argument list is compared by its raw content. One with a list is written
    // out as LaTeX first, so the wanted name has to equal that output exactly, blanks and braces
    // included.
    bool Accept(CDocObject& object) override {
        auto* button = object.GetKind() == TEXBUTTON ? dynamic_cast<CTexButton*>(&object) : nullptr;
        if (!button || button->GetKeywordId() != KEYWORD_KEYFIELD)
            return false;
        if (!button->GetArgumentList())
            return button->GetContent() == m_name;
        CByteBuffer text;
        CTexWriterState state(m_keywords);
        button->GetArgumentList()->WriteLatex(text, state, nullptr, nullptr);
        return CCharString(reinterpret_cast<const char*>(text.GetData()), static_cast<int>(text.GetLength())) == m_name;
    }

private:
    CCharString m_name;
    const CResourceCatalog* m_keywords;
};

// The slot number advances only when a tag exists, so absent tags leave no gap. Without a run tag,
// for example, the environment's name lands in slot 0 instead of slot 1.
void AppendTagName(CCommandMessage& message, int& slot, const CTagHandle* tag) {
    if (!tag)
        return;
    char name[TAG_NAME_BUFFER] = {};
    tag->GetNameInto(name, TAG_NAME_BUFFER, false);
    message.SetString(slot++, CCharString(name));
}

// Children are numbered from 1. The list has to hold exactly one math run, and that run exactly
// one matrix; a matrix with a character beside it fails the test.
bool IsSingleMatrixPaste(CObjectList& list) {
    CDocObject* run = list.GetChildCount() == 1 ? list.GetChildAt(1) : nullptr;
    return run && run->GetKind() == MATH && run->GetChildCount() == 1 && run->GetChildAt(1) &&
           run->GetChildAt(1)->GetKind() == MATRIX;
}

// Tells the owner of the objects an edit removed that they left the document: form fields leave its table.
void AnnounceRemoved(CDocObject& object, CParagraph* paragraph) {
    // A field kept as markup is no CInputField and was never in the table.
    if (auto* field = object.GetKind() == VMR_INPUT ? dynamic_cast<CInputField*>(&object) : nullptr)
        field->CollectDependents(1, paragraph);
    // The walk goes down through the children, so a field nested inside a run or another structure
    // is found as well.
    for (int i = 1; i <= object.GetChildCount(); ++i) {
        if (CDocObject* child = object.GetChildAt(i))
            AnnounceRemoved(*child, paragraph);
    }
}

} // namespace

// The tag is moved, not copied: until TakeBackPendingInput runs, the state holds no pending tag.
// The two calls therefore belong in pairs around a command, with no early return between them.
void CTexParagraphImpl::LendPendingInput(CFormatState* state, CEditContext& context) {
    if (!state)
        return;
    context.pendingFlags = state->GetPendingMode();
    context.pendingTag = std::move(state->PendingTag());
}

void CTexParagraphImpl::TakeBackPendingInput(CFormatState* state, CEditContext& context) {
    if (!state)
        return;
    state->SetPendingMode(context.pendingFlags);
    state->PendingTag() = std::move(context.pendingTag);
}

// A null state gives false, so a caller that gets true may use the state without testing it again.
// A mode already pending also gives false, which keeps a choice made by the user from being
// overridden with math.
bool CTexParagraphImpl::StartsInMath(int index, const CFormatState* state) const {
    return state && state->GetPendingMode() == 0 && index == 0 && GetEnvironmentTagCount() == 0 && GetTag() &&
           GetTag()->TestProperty5613(TAG_STARTS_IN_MATH);
}

// The limit itself still passes: 41 is accepted, 42 shows the warning and is refused. Callers have
// to pass the depth that the material will reach, not the depth of the mark.
bool CTexParagraphImpl::DepthAllows(int depth) const {
    if (depth <= MAX_INSERT_DEPTH)
        return true;
    ShowMessage(MessageServiceOf(this), MSG_WARNING, MSG_TOO_DEEP);
    return false;
}

// Hands the command to the object tree from the root and returns its raw answer, where nonzero
// means taken. The position passed in may be replaced on return, so paths compared with it later
// need to be cloned beforehand.
int CTexParagraphImpl::PassOn(CCommandMessage& message, CPositionPath& at, CFormatState* state, CEditContext& context) {
    LendPendingInput(state, context);
    const int answer = m_root->HandleCommand(message, 3, &at, m_root->GetMode(), context);
    TakeBackPendingInput(state, context);
    // A new path is accepted only if it starts at this paragraph's root; a path into some other
    // list would not be a valid position for the mark.
    if ((answer & EDIT_NEW_PATH) && context.outPath && context.outPath->GetObject() == m_root.get())
        at.Assign(std::move(context.outPath));
    // The context is reused when one edit passes on twice, as ModifyObject can. Clearing both
    // results keeps the first call's leftovers out of the second.
    context.outPath.reset();
    context.replacement.reset();
    return answer;
}

// One edit at a mark: what its steps share, from the checks on entry to the fix-ups of the other marks.
class CMarkEdit {
public:
    CMarkEdit(CTexParagraphImpl& paragraph, CPositionMark& mark, int handle, CCommandMessage& message, int& changed,
              CFormatState* state, CEditMaterial* material);
    bool Run();

private:
    // An empty math paragraph, or one whose start the mark is at, takes math input there.
    void StartMathInput();
    void CarryOut();
    // The code to the objects at `at`, the other marks collected over the stretch from `from` to `to`.
    bool PassOn(CPositionPath& at, const CPositionPath* from, const CPositionPath* to);
    void DeleteCharacter();
    void DeleteTextItem();
    void InsertObject();
    void ModifyObject();
    void Paste();
    void ApplyTag();
    void ChangeEnvironment();
    void HandContentToEngine();
    void FollowLink();
    void TellTagNames();
    void Normalize();
    void FillMatrix();
    void LeaveMath();
    void SplitStructure();
    // The mark owns its path, and replacing it leaves the old pointer stale. Changing the mark's
    // path through this method keeps m_path in step.
    void SetPath(std::unique_ptr<CPositionPath> path);
    // Before a removal between the two positions: what undo needs should the plain record not give the body back.
    void CaptureForUndo(const CPositionPath& from, const CPositionPath& to);
    // What undo could not keep is put back: the edit did not happen.
    void TakeBackUnrecorded();
    // The removed objects leave the document, the other marks follow the change and the owner hears of it.
    void Settle();
    // A pending input mode is used once.
    void UsePendingOnce();

    CTexParagraphImpl& m_paragraph;
    CPositionMark& m_mark;
    const int m_handle;
    CCommandMessage& m_message;
    // Refers to the caller's variable. It is 0 for no change and 1 for a change inside the
    // content; the steps that change the tag, the environments or the lead-in set 32 after laying
    // out the whole paragraph again.
    int& m_changed;
    CFormatState* const m_state;
    CEditMaterial* const m_material;
    // Borrowed from the mark. It has to be fetched again after anything that may give the mark
    // another path, as DeleteTextItem does after moving the mark.
    CPositionPath* m_path;
    // Starts as the message's code, but Paste and FillMatrix rewrite both to CMD_PASTE, so later
    // steps see a paste whatever command came in.
    int m_code;
    unsigned m_pendingOnEntry = 0;
    bool m_hadLeadingSpace = false;
    // The position to return to when an edit is refused or reversed. It is cloned after the step
    // behind the lead-in, so going back does not put the mark before the lead-in again.
    std::unique_ptr<CPositionPath> m_before;
    CEditContext m_context;
    CMarkFixupList m_fixups;
    // Filled by the removals and by ApplyTag. It serves twice: as the material for undo, and as
    // the source for PutBack when undo cannot keep it.
    CParaEditRecord m_record;
    CUndoSpan m_span;
    // Becomes false when a deletion was asked to keep the format text and could not get it.
    // TakeBackUnrecorded then reverses the deletion.
    bool m_formatKept = true;
    bool m_result = false;
    // Cleared by commands that set or merely query the input mode or that modify an object, so
    // that they do not use up the pending mode.
    bool m_usesPendingOnce = true;
};

CMarkEdit::CMarkEdit(CTexParagraphImpl& paragraph, CPositionMark& mark, int handle, CCommandMessage& message,
                     int& changed, CFormatState* state, CEditMaterial* material)
    : m_paragraph(paragraph), m_mark(mark), m_handle(handle), m_message(message), m_changed(changed), m_state(state),
      m_material(material), m_path(mark.GetPath()), m_code(message.GetCode()) {
    m_context.paragraph = &paragraph;
    m_context.pending = state;
}

bool CMarkEdit::Run() {
    // A mark standing before a list item's lead-in (a new mark stands at the very start) edits behind it: the lead-in
    // is the paragraph's format, which no edit at a mark takes or pushes aside.
    if (!m_path->GetDeeper() && m_path->GetIndex() < m_paragraph.FirstCaretIndex())
        m_path->SetIndex(m_paragraph.FirstCaretIndex());
    // Comes before the pending mode is noted, so a math mode started here counts as present on
    // entry and is used up by the first change like one the user chose.
    StartMathInput();
    m_pendingOnEntry = m_state ? m_state->GetPendingMode() : 0;
    m_hadLeadingSpace = m_paragraph.HasLeadingSpace();
    m_before = m_path->Clone();
    CarryOut();
    // Has to precede Settle: objects put back into the paragraph must not be announced as removed,
    // and the other marks must not be moved for an edit that no longer stands.
    TakeBackUnrecorded();
    Settle();
    UsePendingOnce();
    return m_result;
}

// An empty paragraph counts as being at its start whatever index the path holds, which is why 0 is
// passed on instead of the path's own index.
void CMarkEdit::StartMathInput() {
    if (m_state && m_state->GetPendingMode() == 0 && (m_paragraph.m_root->IsEmpty() || m_path->GetIndex() == 0) &&
        m_paragraph.StartsInMath(0, m_state))
        m_state->SetPendingMode(PENDING_MATH);
}

void CMarkEdit::CarryOut() {
    switch (m_code) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        DeleteCharacter();
        break;
    case CODE_DELETE_TEXT_ITEM:
        DeleteTextItem();
        break;
    case CMD_INSERT_OBJECT:
        InsertObject();
        break;
    case CMD_DECORATE:
    case CMD_PROPERTIES:
    case CMD_MODIFY_OBJECT:
        ModifyObject();
        break;
    case CMD_PASTE:
    case CODE_INSERT_LIST:
        Paste();
        break;
    case CODE_POP_ENVIRONMENT:
    case CODE_PUSH_ENVIRONMENT:
        ChangeEnvironment();
        break;
    case CODE_APPLY_TAG:
        ApplyTag();
        break;
    case CODE_SET_INPUT_MODE:
        // Choosing the mode that is already pending leaves it equal to the mode on entry, and
        // UsePendingOnce would clear it straight away without this.
        m_usesPendingOnce = false;
        m_result = m_paragraph.SetInputMode(m_message, *m_path, m_state);
        break;
    case CODE_CONTENT_FOR_ENGINE:
        HandContentToEngine();
        break;
    case CMD_FOLLOW_LINK:
        FollowLink();
        break;
    case CODE_TAG_NAME:
        TellTagNames();
        break;
    case CODE_NORMALIZE:
        Normalize();
        break;
    case CMD_FILL_MATRIX:
        FillMatrix();
        break;
    case CODE_LEAVE_MATH:
        LeaveMath();
        break;
    case CMD_SPLIT:
        SplitStructure();
        break;
    default:
        m_result = PassOn(*m_path, m_path, m_path);
        break;
    }
}

// The marks are collected before the command runs, while the positions still describe the old
// content. The result tells whether an object took the command, which is not the same as a change:
// m_changed can be 0 although this returns true.
bool CMarkEdit::PassOn(CPositionPath& at, const CPositionPath* from, const CPositionPath* to) {
    m_paragraph.CollectMarksForEdit(m_fixups, from, to);
    const int answer = m_paragraph.PassOn(m_message, at, m_state, m_context);
    m_changed = m_context.changed ? 1 : 0;
    if (answer)
        CTexParagraphImpl::ForgetCaretGeometry(m_mark, m_code);
    return answer != 0;
}

void CMarkEdit::SetPath(std::unique_ptr<CPositionPath> path) {
    m_mark.SetPath(std::move(path));
    m_path = m_mark.GetPath();
}

void CMarkEdit::DeleteCharacter() {
    // A deletion ends the pending input choice, and it is dropped here so that the objects are not
    // lent it for this command.
    if (m_state) {
        m_state->SetPendingMode(0);
        m_state->PendingTag().reset();
    }
    // A backspace right after a list item's lead-in is the range's: it removes the level or joins paragraphs.
    if (m_code == CMD_DELETE_LEFT && !m_path->GetDeeper() && m_path->GetIndex() == 1 && m_paragraph.StartsWithLeadin())
        return;
    // A clone takes the caret step, so the mark stays put while the stretch to be deleted becomes
    // known. Marks and undo both need that stretch before the objects go.
    std::unique_ptr<CPositionPath> stepped = m_path->Clone();
    const bool forward = m_code == CMD_DELETE_RIGHT;
    m_paragraph.m_root->MoveCaret(*stepped, forward ? DIRECTION_FORWARD : DIRECTION_BACKWARD, 0, &m_paragraph);
    // Both calls want the earlier position first. For a delete to the right the mark is the start;
    // for a backspace the stepped position is.
    m_paragraph.CollectMarksForEdit(m_fixups, forward ? m_path : stepped.get(), forward ? stepped.get() : m_path);
    CaptureForUndo(forward ? *m_path : *stepped, forward ? *stepped : *m_path);
    stepped.reset();
    // The command moves what it deletes into this list through the context. An empty list
    // afterwards means that nothing was handed over, and no removal is recorded.
    auto removed = std::make_unique<CObjectList>(UNDOLIST, MODE_TEXT);
    m_context.removed = removed.get();
    const int answer = m_paragraph.PassOn(m_message, *m_path, m_state, m_context);
    m_changed = m_context.changed ? 1 : 0;
    m_result = answer != 0;
    if (m_result)
        CTexParagraphImpl::ForgetCaretGeometry(m_mark, m_code);
    if (!removed->IsEmpty()) {
        // The kind keeps the direction of the deletion. The start is cloned from the path after
        // the command, because PassOn may have replaced it.
        m_record.kind = forward ? CParaEditRecord::KIND_REMOVED_FORWARD : CParaEditRecord::KIND_REMOVED;
        m_record.material = std::move(removed);
        m_record.start = m_path->Clone();
    }
    if (m_material && m_material->flag)
        m_formatKept = m_paragraph.GetFormatText(m_material->secondText);
}

// Removes the text from the mark to where one forward step of the mark ends. Math is left alone:
// the method gives up if the mark starts in math or if the step arrives there.
void CMarkEdit::DeleteTextItem() {
    if (m_path->GetContentFlags(nullptr) & CONTENT_MATH)
        return;
    int direction = 0;
    // This moves the mark itself, not a clone, so m_path is read anew below and each way out has
    // to set the mark back to where it began.
    m_paragraph.MoveMarkForward(m_handle, m_state, direction, true);
    m_path = m_mark.GetPath();
    if (m_path->GetContentFlags(nullptr) & CONTENT_MATH) {
        SetPath(m_before->Clone());
        m_mark.SetMarkFlags(0);
        return;
    }
    std::unique_ptr<CPositionPath> start = m_before->Clone();
    std::unique_ptr<CPositionPath> end = m_path->Clone();
    m_paragraph.CollectMarksForEdit(m_fixups, start.get(), end.get());
    CaptureForUndo(*start, *end);
    std::unique_ptr<CObjectList> removed = m_paragraph.RemoveBetween(*start, *end, m_state, m_changed);
    SetPath(std::move(start));
    // Nothing came out, so whatever RemoveBetween reported as a change is overruled and the
    // command counts as not done.
    if (!removed || removed->IsEmpty()) {
        m_changed = 0;
        return;
    }
    m_result = true;
    m_changed = 1;
    m_record.kind = CParaEditRecord::KIND_REMOVED;
    m_record.material = std::move(removed);
    m_record.start = m_path->Clone();
}

void CMarkEdit::InsertObject() {
    CValuePair pair;
    m_message.GetPair(0, pair);
    // A display selected with value 1 drops the pending mode before insertion, so the mode is not
    // lent to the objects along with it.
    if (pair.m_first == SELECT_DISPLAY && pair.m_second == 1 && m_state)
        m_state->SetPendingMode(0);
    // A space with a nonzero width in argument 1 is not a plain one and goes on to the insertion
    // below. A swallowed space reports success with no change, and UsePendingOnce leaves the mode
    // pending after such an insertion.
    unsigned width = 0;
    unsigned endsMath = 0;
    if (m_state && (m_state->GetPendingMode() & PENDING_MATH) && pair.m_first == SELECT_SPACE && pair.m_second == 1 &&
        (!m_message.GetUnsigned(1, width) || width == 0)) {
        // A plain space typed in math input is not inserted; with argument 2 it ends the math input.
        if (m_message.GetUnsigned(2, endsMath) && endsMath)
            m_state->SetPendingMode(m_state->GetPendingMode() & ~unsigned(PENDING_MATH));
        m_result = true;
        return;
    }
    const int depth = m_path->GetDepth();
    // A second value of 0 adds one level, others add three. At depth 39 the first kind reaches 40
    // and is allowed, while the second reaches 42 and is refused.
    if (!m_paragraph.DepthAllows(pair.m_second == 0 ? depth + 1 : depth + 2 + 1))
        return;
    m_result = PassOn(*m_path, m_path, m_path);
}

void CMarkEdit::ModifyObject() {
    CValuePair pair;
    if (m_code == CMD_DECORATE && m_message.GetPair(0, pair) && pair.m_first == CLeadin::SELECTOR &&
        pair.m_second == 1 && m_paragraph.StartsWithLeadin()) {
        // A decoration meant for the lead-in goes to a temporary path at child 1, so the mark
        // keeps its place in the text.
        CPositionPath leadin(m_paragraph.m_root.get(), 1);
        m_result = PassOn(leadin, &leadin, &leadin);
        return;
    }
    // The command concerns the visible object left of the caret.
    std::unique_ptr<CPositionPath> at = m_path->Clone();
    if (m_state) {
        // Objects with no width in the state's view are stepped over, since the user cannot mean
        // what is not seen. The loop also ends when the caret cannot go further back.
        for (CDocObject* object = at->GetObjectAt(); object && object->GetCachedWidth(m_state->GetView()) <= 0;
             object = at->GetObjectAt()) {
            if (!m_paragraph.m_root->MoveCaret(*at, DIRECTION_BACKWARD, 0, &m_paragraph))
                break;
        }
    }
    // A decoration affects the object before the position, so the stretch for the other marks has
    // to begin one caret step earlier.
    std::unique_ptr<CPositionPath> from = at->Clone();
    if (m_code == CMD_DECORATE)
        m_paragraph.m_root->MoveCaret(*from, DIRECTION_BACKWARD, 0, &m_paragraph);
    if (m_code == CMD_MODIFY_OBJECT)
        m_usesPendingOnce = false;
    m_result = PassOn(*at, from.get(), m_path);
    // PassOn may have given this clone a new path, and after a changing decoration the mark takes
    // it over.
    if (m_code == CMD_DECORATE && m_changed) {
        SetPath(std::move(at));
        return;
    }
    // An answer that the object left of the caret does not take is for the one right of it: a frame worked with the
    // mouse leaves the caret on the side of the frame where it was clicked.
    if (m_code == CMD_DECORATE && !m_result) {
        // The retry works on its own clone and starts one step to the right. The mark's path is
        // not replaced by it, whatever the objects answer.
        std::unique_ptr<CPositionPath> right = m_path->Clone();
        if (m_paragraph.m_root->MoveCaret(*right, DIRECTION_FORWARD, 0, &m_paragraph))
            m_result = PassOn(*right, m_path, right.get());
    }
}

// Brings two sources to one form: a list of objects in argument 3, or LaTeX in a buffer. Both end
// as a list owned here, which PasteAtMark checks, wraps and inserts.
void CMarkEdit::Paste() {
    std::unique_ptr<CObjectList> list;
    if (m_code == CODE_INSERT_LIST) {
        CObjectList* given = nullptr;
        if (!m_message.GetPointer(3, given) || !given)
            return;
        // What gets pasted is a copy, because lead-ins are left out of it. The caller's list is
        // deleted here unless argument 4 is nonzero; the slot is then set to null so that the
        // freed list is not used again.
        list = m_paragraph.CopyWithoutLeadins(*given);
        unsigned keep = 0;
        if (!m_message.GetUnsigned(4, keep) || keep == 0) {
            delete given;
            m_message.SetPointer(3, nullptr);
        }
        m_message.SetCode(m_code = CMD_PASTE);
    } else {
        CByteBuffer* buffer = nullptr;
        unsigned offset = 0;
        m_message.GetUnsigned(1, offset);
        // An offset equal to the length is accepted and leaves an empty text to read; a larger one
        // would make the subtraction below wrap around.
        if (!m_message.GetPointer(0, buffer) || !buffer || offset > buffer->GetLength())
            return;
        // LaTeX of several paragraphs is read up to its first paragraph break; argument 9 tells the caller where in
        // the buffer the rest, which continues in a new paragraph, begins. Text that keeps its blanks is read whole.
        const char* text = reinterpret_cast<const char*>(buffer->GetData()) + offset;
        const uint32_t rest = buffer->GetLength() - offset;
        uint32_t resume = rest;
        const CTagHandle* tag = m_paragraph.GetTag();
        const uint32_t first = tag && tag->TestProperty5613(CTexParagraphImpl::TAG_KEEPS_BLANKS)
                                   ? rest
                                   : FindParagraphBreak(text, rest, resume);
        list = m_paragraph.ReadPasteList(text, first);
        if (!list)
            return;
        // The resume position counts from the offset, while the caller needs it from the start of
        // the buffer. With offset 40 in 100 bytes, a resume of 25 gives 65. Text read whole keeps
        // the initial resume of 60 and gives 100, the end of the buffer.
        m_message.SetUnsigned(9, offset + resume);
        if (m_path->GetIndex() == 0 && m_paragraph.m_root->GetChildCount() > 1 && m_paragraph.StartsWithLeadin()) {
            m_path->DropDeeper();
            m_path->SetIndex(1);
        }
    }
    m_result = m_paragraph.PasteAtMark(std::move(list), m_message, *m_path, m_state, m_context, m_fixups, m_changed);
}

void CMarkEdit::ApplyTag() {
    CCharString name;
    if (!m_message.GetString(0, name))
        return;
    const CTagHandle* tag = m_paragraph.GetTag();
    // The old tag is copied before SetTag, since the pointer refers to the paragraph's own tag.
    // The copy goes into the record and lets PutBack restore it.
    std::unique_ptr<CTagHandle> old = tag ? std::make_unique<CTagHandle>(*tag) : nullptr;
    if (!m_paragraph.SetTag(CTagHandle(name.GetString(), tag ? tag->GetStyleTable() : nullptr)))
        return;
    m_result = true;
    m_changed = 32;
    m_paragraph.RelayoutWhole(0);
    m_record.kind = CParaEditRecord::KIND_TAG;
    m_record.tag = std::move(old);
}

void CMarkEdit::ChangeEnvironment() {
    // The environments and a list item's lead-in are the paragraph's format: undo sets the format as it was.
    CCharString format;
    const bool kept = m_material && m_paragraph.GetFormatText(format);
    if (m_code == CODE_POP_ENVIRONMENT) {
        m_result = m_paragraph.PopEnvironmentLevel();
        m_changed = m_result ? 32 : 0;
    } else {
        m_result = m_paragraph.PushEnvironmentLevel(m_message, m_changed);
    }
    // The text was taken before the change but is handed over only after a success, so a refused
    // change leaves the undo material untouched.
    if (m_result && kept)
        m_material->secondText = format;
}

// Gives the caller a copy of the content without its last child in argument 3, and ownership goes
// with it. The result stays false and an empty paragraph leaves the argument alone, so the caller
// has to look at the argument.
void CMarkEdit::HandContentToEngine() {
    CObjectList& root = *m_paragraph.m_root;
    if (root.IsEmpty())
        return;
    auto content = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    content->AdoptContent(root.Clone(&m_paragraph), &m_paragraph);
    content->DeleteChild(content->GetChildCount(), false, nullptr);
    m_message.SetPointer(3, content.release());
}

// The search sets out from the mark's position. If no marker with that name is found, the mark
// stays where it is and the command counts as not done.
void CMarkEdit::FollowLink() {
    CCharString name;
    if (!m_message.GetString(0, name))
        return;
    CMarkerMatcher matcher(name, KeywordCatalogOf(AppServicesOf(&m_paragraph)));
    if (std::unique_ptr<CPositionPath> found = m_paragraph.m_root->FindNext(m_path, matcher, true, false)) {
        SetPath(std::move(found));
        m_mark.SetMarkFlags(0);
        m_result = true;
    }
}

// Fills the slots from the inside out: the tag of the run at the mark, the innermost environment,
// then the paragraph's own tag. The names travel in the message and the result stays false.
void CMarkEdit::TellTagNames() {
    m_usesPendingOnce = false;
    CTagHandle* runTag = nullptr;
    const bool inRun = m_path->GetContentFlags(&runTag) & CONTENT_TAGGED;
    int slot = 0;
    AppendTagName(m_message, slot, inRun ? runTag : nullptr);
    AppendTagName(m_message, slot, m_paragraph.GetEnvironmentTag(m_paragraph.GetEnvironmentTagCount() - 1));
    AppendTagName(m_message, slot, m_paragraph.GetTag());
}

// Moves the mark until it stands in plain text. A missing or zero argument 0 means backwards.
// Success is reported even when the caret ran out of room first.
void CMarkEdit::Normalize() {
    unsigned forward = 0;
    m_message.GetUnsigned(0, forward);
    while (!m_paragraph.m_root->IsPlainTextPath(m_path) &&
           m_paragraph.m_root->MoveCaret(*m_path, forward ? DIRECTION_FORWARD : DIRECTION_BACKWARD, 0, &m_paragraph)) {
    }
    m_mark.SetMarkFlags(0);
    m_result = true;
}

void CMarkEdit::FillMatrix() {
    CByteBuffer* buffer = nullptr;
    // Without a buffer the command belongs to the matrix at the mark. With one, the LaTeX has to
    // read as a single matrix and is then pasted directly, without the depth check and the
    // wrapping in PasteAtMark.
    if (!m_message.GetPointer(5, buffer) || !buffer) {
        m_result = PassOn(*m_path, m_path, m_path);
        return;
    }
    std::unique_ptr<CObjectList> list =
        m_paragraph.ReadPasteList(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
    if (!list || !IsSingleMatrixPaste(*list))
        return;
    m_message.SetCode(m_code = CMD_PASTE);
    m_paragraph.CollectMarksForEdit(m_fixups, m_path, m_path);
    m_result = m_paragraph.PasteMaterial(std::move(list), m_message, *m_path, m_state, m_context, m_changed);
}

// Walks forward while the style at the position is a math style, and stops at the first text
// position or where the caret cannot move. The mark moves although the result stays false.
void CMarkEdit::LeaveMath() {
    CObjectList& root = *m_paragraph.m_root;
    while (GetMathStyle(m_path->GetStyleAt(root.GetMode())) != 0 &&
           root.MoveCaret(*m_path, DIRECTION_FORWARD, 0, &m_paragraph)) {
    }
}

void CMarkEdit::SplitStructure() {
    // In the text flow the range splits the paragraph; here only a structure splits itself.
    const bool inTextFlow = m_paragraph.IsMarkInTextFlow(m_handle);
    m_result = PassOn(*m_path, m_path, m_path) && !inTextFlow;
}

void CMarkEdit::CaptureForUndo(const CPositionPath& from, const CPositionPath& to) {
    if (m_material)
        m_span.Capture(KeywordCatalogOf(AppServicesOf(&m_paragraph)), *m_paragraph.m_root, from, to,
                       m_paragraph.FirstCaretIndex());
}

// Without undo material there is nothing to keep and the edit stands. Otherwise a failed format
// text or a failed record leads to PutBack, the old position and a result of failure with no
// change.
void CMarkEdit::TakeBackUnrecorded() {
    if (!m_result || !m_material || (m_formatKept && m_paragraph.KeepUndoRecord(m_record, m_span, *m_material)))
        return;
    m_paragraph.PutBack(m_record);
    SetPath(m_before->Clone());
    m_result = false;
    m_changed = 0;
    m_record.Clear();
}

void CMarkEdit::Settle() {
    // Only removals that still stand are announced. A paste or a tag change has no removed
    // material and goes straight on to the marks.
    if (m_result && m_record.material &&
        (m_record.kind == CParaEditRecord::KIND_REMOVED || m_record.kind == CParaEditRecord::KIND_REMOVED_FORWARD))
        AnnounceRemoved(*m_record.material, &m_paragraph);
    if (m_result)
        m_paragraph.RestoreMarksAfterEdit(m_fixups, m_path, m_path);
    if (m_result && m_changed) {
        m_mark.SetMarkFlags(0);
        m_paragraph.SetModified(true);
        if (m_paragraph.GetTag() && m_paragraph.GetTag()->GetProperty5604())
            m_paragraph.NotifyOwner(CTexParagraphImpl::NOTICE_CHANNEL_TAGS, NOTICE_CHANGED,
                                    COwnerNotice(CCharString()));
        // Gaining or losing the leading space affects more than the edited spot, so a plain change
        // of 1 is raised to 32.
        if (m_paragraph.HasLeadingSpace() != m_hadLeadingSpace)
            m_changed = 32;
    } else if (m_paragraph.StartsInMath(m_path->GetIndex(), m_state)) {
        m_state->SetPendingMode(PENDING_MATH);
    }
}

// Clears the mode only if it is still the one from entry, so a mode that the command switched to
// survives. An insertion without a change keeps it too, waiting for the next one.
void CMarkEdit::UsePendingOnce() {
    if (m_state && m_usesPendingOnce && m_pendingOnEntry && m_state->GetPendingMode() == m_pendingOnEntry &&
        (m_changed || m_code != CMD_INSERT_OBJECT)) {
        m_state->SetPendingMode(0);
        m_state->PendingTag().reset();
    }
}

// The change code is zeroed before the checks, so a refused call also leaves it defined. CMarkEdit
// relies on these checks and uses the root, the mark and its path without testing them.
bool CTexParagraphImpl::EditAtMark(int handle, CCommandMessage& message, int& changed, CFormatState* state,
                                   CEditMaterial* material) {
    changed = 0;
    CPositionMark* mark = Mark(handle);
    if (!m_root || !mark || !mark->GetPath())
        return false;
    return CMarkEdit(*this, *mark, handle, message, changed, state, material).Run();
}

// A delete to the right leaves the caret where it is, so only the validity of its box is dropped.
// The codes that can move the caret clear every flag, and other codes keep them.
void CTexParagraphImpl::ForgetCaretGeometry(CPositionMark& mark, int code) {
    switch (code) {
    case CMD_DELETE_RIGHT:
        mark.SetMarkFlags(mark.GetFlags() & ~CPositionMark::MARK_BOX_VALID);
        break;
    case CMD_DELETE_LEFT:
    case CMD_INSERT_OBJECT:
    case CMD_PASTE:
    case CMD_SPLIT:
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        mark.SetMarkFlags(0);
        break;
    default:
        break;
    }
}

bool CTexParagraphImpl::PasteAtMark(std::unique_ptr<CObjectList> list, CCommandMessage& message, CPositionPath& at,
                                    CFormatState* state, CEditContext& context, CMarkFixupList& fixups, int& changed) {
    // Three levels of the list's nesting are not counted, with 0 as the floor. Nesting 5 at a mark
    // of depth 10 gives 12; nesting 2 gives 10, not 9.
    const int depth = std::max(0, list->GetNestingDepth(nullptr, nullptr) - 3) + at.GetDepth();
    if (!DepthAllows(depth))
        return false;
    // Argument 2 of whatever type asks for the material to take on the formatting at the mark. The
    // pending mode comes first, and the formatting of the position is used when none is pending.
    if (message.GetSlotType(2) != CCommandMessage::SLOT_EMPTY) {
        CTagHandle* positionTag = nullptr;
        unsigned kind = state ? state->GetPendingMode() : 0;
        const int flags = at.GetContentFlags(&positionTag);
        std::unique_ptr<CTagHandle> tag = state ? std::move(state->PendingTag()) : nullptr;
        if (!kind) {
            // WrapPasted tests this value against the pending-mode flags, so the content flags
            // have to use the same bits for tag, math and text.
            kind = static_cast<unsigned>(flags);
            if (positionTag)
                tag = std::make_unique<CTagHandle>(*positionTag);
        }
        list = WrapPasted(std::move(list), kind, tag.get(), at.GetStyleAt(m_root->GetMode()));
    }
    CollectMarksForEdit(fixups, &at, &at);
    unsigned other = 0;
    const bool named = message.GetUnsigned(6, other) && other;
    const bool done = PasteMaterial(std::move(list), message, at, state, context, changed);
    // The mark named by argument 6 ends up at the end of the pasted material.
    CPositionMark* end = named && done ? Mark(static_cast<int>(other)) : nullptr;
    // The other mark may be the one being edited; its path is then already at the end and must not
    // be replaced while it is in use here.
    if (end && end->GetPath() != &at) {
        end->SetPath(at.Clone());
        end->SetMarkFlags(0);
    }
    return done;
}

// The objects take pasted material from the context's list, the same field through which deletions
// hand theirs out. That list is local, so the pointer is cleared before returning.
bool CTexParagraphImpl::PasteMaterial(std::unique_ptr<CObjectList> list, CCommandMessage& message, CPositionPath& at,
                                      CFormatState* state, CEditContext& context, int& changed) {
    CObjectList slot(UNDOLIST, MODE_TEXT);
    std::unique_ptr<CDocObject> pasted = std::move(list);
    slot.InsertChild(pasted, 1, this);
    context.removed = &slot;
    const int answer = PassOn(message, at, state, context);
    context.removed = nullptr;
    changed = context.changed ? 1 : 0;
    return answer != 0;
}

// One wrapping at most is applied: a tag comes before math, and math before text. A text run is
// made only where the surrounding style is math, since elsewhere the material is text already.
std::unique_ptr<CObjectList> CTexParagraphImpl::WrapPasted(std::unique_ptr<CObjectList> list, unsigned kind,
                                                           const CTagHandle* tag, uint16_t style) {
    auto wrapInto = [&](int32_t runKind, uint16_t mode, const CTagHandle* runTag) {
        std::unique_ptr<CObjectList> run = CObjectList::CreateRun(runKind, mode, this, runTag);
        // The run takes over the content of the old list, and a fresh paste list with the run as
        // its single child replaces it.
        run->AdoptContent(std::move(list), this);
        list = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
        std::unique_ptr<CDocObject> child = std::move(run);
        list->InsertChild(child, 1, this);
    };
    if ((kind & PENDING_TAG) && tag)
        wrapInto(TAGDRUN, MODE_TEXT, tag);
    else if (kind & PENDING_MATH)
        wrapInto(MATH, MODE_MATH, nullptr);
    else if ((kind & PENDING_TEXT) && (style & MODE_MATH))
        wrapInto(TEXT, MODE_TEXT, nullptr);
    return list;
}

// Lead-ins are dropped at the top level only; deeper objects are cloned as they are. Empty slots
// and failed clones are skipped, and the copy stays numbered without gaps because each clone goes
// in after the last child.
std::unique_ptr<CObjectList> CTexParagraphImpl::CopyWithoutLeadins(CObjectList& given) {
    auto copy = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
    for (int i = 1; i <= given.GetChildCount(); ++i) {
        CDocObject* child = given.GetChildAt(i);
        if (!child || child->GetKind() == LEADIN)
            continue;
        if (std::unique_ptr<CDocObject> clone = child->Clone(this))
            copy->InsertChild(clone, copy->GetChildCount() + 1, this);
    }
    return copy;
}

// Works out the new pending mode from the old one and a single flag. A value that matches no case,
// such as 0 or a combination, is simply added to the old mode, so 0 leaves it unchanged and still
// returns true.
bool CTexParagraphImpl::SetInputMode(CCommandMessage& message, const CPositionPath& at, CFormatState* state) {
    unsigned value = 0;
    if (!message.GetUnsigned(0, value) || !state)
        return false;
    const unsigned s = state->GetPendingMode();
    unsigned status = s | value;
    switch (value) {
    case PENDING_TAG: {
        CCharString name;
        state->PendingTag() =
            message.GetString(1, name)
                ? std::make_unique<CTagHandle>(name.GetString(), GetTag() ? GetTag()->GetStyleTable() : nullptr)
                : nullptr;
        status = (s & ~unsigned(PENDING_MARK)) | PENDING_TAG;
        break;
    }
    case PENDING_MARK:
        // With a tag pending, the mark request first cancels that tag. The mark flag itself is set
        // only if the position is in a tagged run and nothing else; without a pending tag, a
        // position with no content flags leaves the mode as it was.
        if (s & PENDING_TAG) {
            state->PendingTag().reset();
            status =
                at.GetContentFlags(nullptr) == CONTENT_TAGGED ? ((s - PENDING_TAG) | PENDING_MARK) : s - PENDING_TAG;
        } else if (at.GetContentFlags(nullptr) == 0) {
            status = s;
        }
        break;
    case PENDING_MATH:
        // Math and text exclude each other, so asking for one takes the other out. The subtraction
        // equals clearing the bit, because the test has shown it to be set.
        if (s & PENDING_TEXT)
            status = (s - PENDING_TEXT) | PENDING_MATH;
        break;
    case PENDING_TEXT:
        if (s & PENDING_MATH)
            status = (s - PENDING_MATH) | PENDING_TEXT;
        break;
    default:
        break;
    }
    state->SetPendingMode(status);
    return true;
}

bool CTexParagraphImpl::PopEnvironmentLevel() {
    if (!PopEnvironmentTag())
        return false;
    int delta = 0;
    // The count is read after the pop. When the last level is gone, the lead-in goes too and the
    // marks move back by one, since it was child 1. While levels remain, the lead-in stays and is
    // told of the change.
    if (StartsWithLeadin() && GetEnvironmentTagCount() == 0) {
        m_root->DeleteChild(1, false, nullptr);
        ShiftMarkIndexes(-1);
        delta = -1;
    } else if (StartsWithLeadin()) {
        static_cast<CLeadin*>(m_root->GetChildAt(1))->OnEnvironmentChanged(this, true);
    }
    RelayoutWhole(delta);
    return true;
}

bool CTexParagraphImpl::PushEnvironmentLevel(CCommandMessage& message, int& changed) {
    CCharString name;
    if (!message.GetString(0, name))
        return false;
    const CTagHandle tag(name.GetString(), GetTag() ? GetTag()->GetStyleTable() : nullptr);
    // Argument 3 has two meanings by type: an unsigned value switches the numbering of the
    // outermost level, a pointer names the enclosing tag for a push.
    if (message.GetSlotType(3) == CCommandMessage::SLOT_UNSIGNED)
        return SetOuterNumbering(message, tag, changed);
    // A level that starts a new stack replaces the others: a lead-in that refuses it gets them all back.
    std::vector<CTagHandle> environments;
    for (int i = 0; i < GetEnvironmentTagCount(); ++i)
        environments.push_back(*GetEnvironmentTag(i));
    if (!PushEnvironmentTag(tag))
        return false;
    bool result = true;
    if (!StartsWithLeadin()) {
        InsertLeadin(nullptr, true, &message);
        ShiftMarkIndexes(1);
    } else {
        // A list of the same numbered kind directly inside another continues its numbering unmarked.
        CTagHandle* enclosing = nullptr;
        bool equal = false;
        if (message.GetPointer(3, enclosing)) {
            equal = enclosing && *enclosing == tag;
            // The pointer in argument 3 is replaced by 0 or 1, and argument 1 gets the numbering,
            // so the message carries plain values once the lead-in is told.
            message.SetUnsigned(3, equal ? 1 : 0);
        }
        const bool numbered = !(equal && tag.GetTagClass() == 5);
        message.SetUnsigned(1, numbered ? 1 : 0);
        result = LeadingLeadin()->OnEnvironmentChanged(this, numbered);
        if (!result) {
            // The stack is emptied before the saved tags return. They were saved from index 0, the
            // outermost, so pushing them in that order rebuilds the same nesting.
            while (PopEnvironmentTag()) {
            }
            for (const CTagHandle& environment : environments)
                PushEnvironmentTag(environment);
        }
    }
    if (result) {
        RelayoutWhole(1);
        changed = 32;
    }
    return result;
}

bool CTexParagraphImpl::SetOuterNumbering(CCommandMessage& message, const CTagHandle& tag, int& changed) {
    unsigned value = 0;
    const CTagHandle* outermost = GetEnvironmentTag(0);
    // Only the outermost level can be switched, so another tag is refused with false. A lead-in
    // already in the wanted state gives true with no change, which spares the layout.
    if (!outermost || !message.GetUnsigned(3, value) || !(*outermost == tag))
        return false;
    const bool numbered = value != 0;
    bool shifted = false;
    if (CLeadin* leadIn = LeadingLeadin()) {
        if (!leadIn->SetShown(numbered))
            return true;
    } else if (numbered) {
        InsertLeadin(nullptr, true, &message);
        ShiftMarkIndexes(1);
        shifted = true;
    } else {
        return true;
    }
    RelayoutWhole(shifted ? 1 : 0);
    changed = 32;
    return true;
}

// Only the top-level index moves, as deeper parts of a path do not depend on the root's numbering.
// With -1, index 3 becomes 2 and index 0 stays 0.
void CTexParagraphImpl::ShiftMarkIndexes(int delta) {
    for (int h = m_marks.NextHandle(0); h; h = m_marks.NextHandle(h)) {
        if (CPositionPath* path = Mark(h)->GetPath())
            path->SetIndex(std::max(0, path->GetIndex() + delta));
    }
}

void CTexParagraphImpl::RelayoutWhole(int delta) {
    m_root->InvalidateLayout(nullptr, 0, true);
    ShiftLineStartsInText(m_root.get(), 0, m_root->GetChildCount(), delta, true);
}

// Reverses a removal or a tag change from its record; a record with neither is left alone. Without
// an end, the start serves for both, so the material goes in at one point and replaces nothing.
void CTexParagraphImpl::PutBack(CParaEditRecord& record) {
    if (record.tag) {
        SetTag(*record.tag);
        return;
    }
    if (!record.material || !record.start)
        return;
    std::unique_ptr<CPositionPath> end = record.end ? std::move(record.end) : record.start->Clone();
    m_root->InsertListAt(record.start.get(), end.get(), 0, record.material, this);
    RelayoutWhole(0);
}

// Writes the text between two marks as LaTeX behind the given offset and keeps the bytes before
// it. The done flag is true even when a mark is missing, in which case the answer is 0 and the
// buffer is untouched.
uint16_t CTexParagraphImpl::CopyRangeText(int a, int b, bool& done, CByteBuffer& buffer, uint32_t offset) {
    done = true;
    const CPositionMark* first = Mark(a);
    const CPositionMark* second = Mark(b);
    if (!m_root || !first || !second || !first->GetPath() || !second->GetPath())
        return 0;
    // The marks may come in either order and are sorted here; marks at the same position count as
    // in order and give an empty stretch.
    const bool inOrder = !second->GetPath()->IsBefore(*first->GetPath());
    const CPositionPath* start = inOrder ? first->GetPath() : second->GetPath();
    const CPositionPath* end = inOrder ? second->GetPath() : first->GetPath();
    buffer.SetLength(offset);
    CTexWriterState state(KeywordCatalogOf(AppServicesOf(this)));
    const int written = m_root->WriteLatex(buffer, state, start, end);
    const uint32_t length = buffer.GetLength() - offset;
    // The answer has 16 bits, so longer text is capped: 70000 bytes give 65535, which is also the
    // value for a failed write. The exact amount is the buffer's length less the offset.
    return written < 0 ? UINT16_MAX : static_cast<uint16_t>(std::min<uint32_t>(length, UINT16_MAX));
}
