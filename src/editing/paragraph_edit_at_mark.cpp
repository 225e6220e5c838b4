#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/input_field.h"
#include "document/objects/leadin.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_matcher.h"
#include "document/objects/read_codes.h"
#include "document/objects/tex_button.h"
#include "editing/edit_material.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/tex_writer_state.h"

#include <algorithm>

// Edits at one mark: the codes the paragraph handles itself, and the road of every other code to the objects with
// the other marks carried across the change.

namespace {

constexpr int DIRECTION_BACKWARD = 1;
constexpr int DIRECTION_FORWARD = 2;
constexpr int MAX_NESTING = 41;
// Tag names as the tag queries hand them out: a 32-byte buffer.
constexpr int TAG_NAME_BUFFER = 32;

// A marker field whose argument is the name.
class CMarkerMatcher : public ObjectMatcher {
public:
    explicit CMarkerMatcher(const CCharString& name) : m_name(name) {}
    bool Accept(CDocObject& object) override {
        auto* button = object.GetKind() == TEXBUTTON ? dynamic_cast<CTexButton*>(&object) : nullptr;
        if (!button || button->GetKeywordId() != KEYWORD_KEYFIELD)
            return false;
        if (!button->GetArgumentList())
            return button->GetContent() == m_name;
        CByteBuffer text;
        CTexWriterState state;
        button->GetArgumentList()->WriteLatex(text, state, nullptr, nullptr);
        return CCharString(reinterpret_cast<const char*>(text.GetData()), static_cast<int>(text.GetLength())) == m_name;
    }

private:
    CCharString m_name;
};

void AppendTagName(CCommandMessage& message, int& slot, const CTagHandle* tag) {
    if (!tag)
        return;
    char name[TAG_NAME_BUFFER] = {};
    tag->GetNameInto(name, TAG_NAME_BUFFER, false);
    message.SetString(slot++, CCharString(name));
}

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
    for (int i = 1; i <= object.GetChildCount(); ++i) {
        if (CDocObject* child = object.GetChildAt(i))
            AnnounceRemoved(*child, paragraph);
    }
}

} // namespace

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

bool CTexParagraphImpl::StartsInMath(int index, const CFormatState* state) const {
    return state && state->GetPendingMode() == 0 && index == 0 && GetEnvironmentTagCount() == 0 && GetTag() &&
           GetTag()->TestProperty5613(TAG_STARTS_IN_MATH);
}

bool CTexParagraphImpl::DepthAllows(int depth) {
    if (depth <= MAX_NESTING)
        return true;
    ShowMessage(MSG_WARNING, MSG_TOO_DEEP);
    return false;
}

int CTexParagraphImpl::PassOn(CCommandMessage& message, CPositionPath& at, CFormatState* state, CEditContext& context) {
    LendPendingInput(state, context);
    const int answer = m_root->HandleCommand(message, 3, &at, m_root->GetMode(), context);
    TakeBackPendingInput(state, context);
    if ((answer & EDIT_NEW_PATH) && context.outPath && context.outPath->GetObject() == m_root.get())
        at.Assign(std::move(context.outPath));
    context.outPath.reset();
    context.replacement.reset();
    return answer;
}

bool CTexParagraphImpl::EditAtMark(int handle, CCommandMessage& message, int& changed, CFormatState* state,
                                   CEditMaterial* material) {
    changed = 0;
    CPositionMark* mark = Mark(handle);
    if (!m_root || !mark || !mark->GetPath())
        return false;
    CPositionPath* path = mark->GetPath();
    if (state && state->GetPendingMode() == 0 && (m_root->IsEmpty() || path->GetIndex() == 0) && StartsInMath(0, state))
        state->SetPendingMode(PENDING_MATH);
    const unsigned pendingOnEntry = state ? state->GetPendingMode() : 0;
    const bool hadLeadingSpace = HasLeadingSpace();
    const std::unique_ptr<CPositionPath> before = path->Clone();

    CEditContext context;
    context.paragraph = this;
    context.pending = state;
    CMarkFixupList fixups;
    CParaEditRecord record;
    bool formatKept = true;
    bool result = false;
    bool usesPendingOnce = true;
    int code = message.GetCode();

    // The road to the objects at a position, with the other marks carried across the change of the stretch.
    auto passOn = [&](CPositionPath& at, const CPositionPath* from, const CPositionPath* to) {
        CollectMarksForEdit(fixups, from, to);
        const int answer = PassOn(message, at, state, context);
        changed = context.changed ? 1 : 0;
        if (answer)
            ForgetCaretGeometry(*mark, code);
        return answer != 0;
    };

    switch (code) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT: {
        if (state) {
            state->SetPendingMode(0);
            state->PendingTag().reset();
        }
        // A backspace right after a list item's lead-in is the range's: it removes the level or joins paragraphs.
        if (code == CMD_DELETE_LEFT && !path->GetDeeper() && path->GetIndex() == 1 && StartsWithLeadin())
            break;
        std::unique_ptr<CPositionPath> stepped = path->Clone();
        const bool forward = code == CMD_DELETE_RIGHT;
        m_root->MoveCaret(*stepped, forward ? DIRECTION_FORWARD : DIRECTION_BACKWARD, 0, this);
        CollectMarksForEdit(fixups, forward ? path : stepped.get(), forward ? stepped.get() : path);
        stepped.reset();
        auto removed = std::make_unique<CObjectList>(UNDOLIST, MODE_TEXT);
        context.removed = removed.get();
        const int answer = PassOn(message, *path, state, context);
        changed = context.changed ? 1 : 0;
        result = answer != 0;
        if (result)
            ForgetCaretGeometry(*mark, code);
        if (!removed->IsEmpty()) {
            record.kind = forward ? CParaEditRecord::KIND_REMOVED_FORWARD : CParaEditRecord::KIND_REMOVED;
            record.material = std::move(removed);
            record.start = path->Clone();
        }
        if (material && material->flag)
            formatKept = GetFormatText(material->secondText);
        break;
    }
    case CODE_DELETE_TEXT_ITEM: {
        if (path->GetContentFlags(nullptr) & CONTENT_MATH)
            break;
        int direction = 0;
        MoveMarkForward(handle, state, direction, true);
        path = mark->GetPath();
        if (path->GetContentFlags(nullptr) & CONTENT_MATH) {
            mark->SetPath(before->Clone());
            path = mark->GetPath();
            mark->SetMarkFlags(0);
            break;
        }
        std::unique_ptr<CPositionPath> start = before->Clone();
        std::unique_ptr<CPositionPath> end = path->Clone();
        CollectMarksForEdit(fixups, start.get(), end.get());
        std::unique_ptr<CObjectList> removed = RemoveBetween(*start, *end, state, changed);
        mark->SetPath(std::move(start));
        path = mark->GetPath();
        if (!removed || removed->IsEmpty()) {
            changed = 0;
            break;
        }
        result = true;
        changed = 1;
        record.kind = CParaEditRecord::KIND_REMOVED;
        record.material = std::move(removed);
        record.start = path->Clone();
        break;
    }
    case CMD_INSERT_OBJECT: {
        CValuePair pair;
        message.GetPair(0, pair);
        if (pair.m_first == SELECT_DISPLAY && pair.m_second == 1 && state)
            state->SetPendingMode(0);
        unsigned width = 0;
        unsigned endsMath = 0;
        if (state && (state->GetPendingMode() & PENDING_MATH) && pair.m_first == SELECT_SPACE && pair.m_second == 1 &&
            (!message.GetUnsigned(1, width) || width == 0)) {
            // A plain space typed in math input is not inserted; with argument 2 it ends the math input.
            if (message.GetUnsigned(2, endsMath) && endsMath)
                state->SetPendingMode(state->GetPendingMode() & ~unsigned(PENDING_MATH));
            result = true;
            break;
        }
        const int depth = path->GetDepth();
        if (!DepthAllows(pair.m_second == 0 ? depth + 1 : depth + 2 + 1))
            break;
        result = passOn(*path, path, path);
        break;
    }
    case CMD_DECORATE:
    case CMD_PROPERTIES:
    case CMD_MODIFY_OBJECT: {
        CValuePair pair;
        if (code == CMD_DECORATE && message.GetPair(0, pair) && pair.m_first == CLeadin::SELECTOR &&
            pair.m_second == 1 && StartsWithLeadin()) {
            CPositionPath leadin(m_root.get(), 1);
            result = passOn(leadin, &leadin, &leadin);
            break;
        }
        // The command concerns the visible object left of the caret.
        std::unique_ptr<CPositionPath> at = path->Clone();
        if (state) {
            for (CDocObject* object = at->GetObjectAt(); object && object->GetCachedWidth(state->GetView()) <= 0;
                 object = at->GetObjectAt()) {
                if (!m_root->MoveCaret(*at, DIRECTION_BACKWARD, 0, this))
                    break;
            }
        }
        std::unique_ptr<CPositionPath> from = at->Clone();
        if (code == CMD_DECORATE)
            m_root->MoveCaret(*from, DIRECTION_BACKWARD, 0, this);
        if (code == CMD_MODIFY_OBJECT)
            usesPendingOnce = false;
        result = passOn(*at, from.get(), path);
        if (code == CMD_DECORATE && changed) {
            mark->SetPath(std::move(at));
            path = mark->GetPath();
        }
        break;
    }
    case CMD_PASTE:
    case CODE_INSERT_LIST: {
        std::unique_ptr<CObjectList> list;
        if (code == CODE_INSERT_LIST) {
            CObjectList* given = nullptr;
            if (!message.GetPointer(3, given) || !given)
                break;
            list = CopyWithoutLeadins(*given);
            unsigned keep = 0;
            if (!message.GetUnsigned(4, keep) || keep == 0) {
                delete given;
                message.SetPointer(3, nullptr);
            }
            message.SetCode(code = CMD_PASTE);
        } else {
            CByteBuffer* buffer = nullptr;
            unsigned offset = 0;
            message.GetUnsigned(1, offset);
            if (!message.GetPointer(0, buffer) || !buffer || offset > buffer->GetLength())
                break;
            list =
                ReadPasteList(reinterpret_cast<const char*>(buffer->GetData()) + offset, buffer->GetLength() - offset);
            if (!list)
                break;
            message.SetUnsigned(9, buffer->GetLength());
            if (path->GetIndex() == 0 && m_root->GetChildCount() > 1 && StartsWithLeadin()) {
                path->DropDeeper();
                path->SetIndex(1);
            }
        }
        result = PasteAtMark(std::move(list), message, *path, state, context, fixups, changed);
        break;
    }
    case CODE_POP_ENVIRONMENT:
        result = PopEnvironmentLevel();
        changed = result ? 32 : 0;
        break;
    case CODE_PUSH_ENVIRONMENT:
        result = PushEnvironmentLevel(message, changed);
        break;
    case CODE_APPLY_TAG: {
        CCharString name;
        if (!message.GetString(0, name))
            break;
        std::unique_ptr<CTagHandle> old = GetTag() ? std::make_unique<CTagHandle>(*GetTag()) : nullptr;
        if (!SetTag(CTagHandle(name.GetString(), GetTag() ? GetTag()->GetStyleTable() : nullptr)))
            break;
        result = true;
        changed = 32;
        RelayoutWhole(0);
        record.kind = CParaEditRecord::KIND_TAG;
        record.tag = std::move(old);
        break;
    }
    case CODE_SET_INPUT_MODE:
        usesPendingOnce = false;
        result = SetInputMode(message, *path, state);
        break;
    case CODE_CONTENT_FOR_ENGINE:
        if (!m_root->IsEmpty()) {
            auto content = std::make_unique<CObjectList>(LIST, MODE_TEXT);
            content->AdoptContent(m_root->Clone(this), this);
            content->DeleteChild(content->GetChildCount(), false, nullptr);
            message.SetPointer(3, content.release());
        }
        break;
    case CMD_FOLLOW_LINK: {
        CCharString name;
        if (!message.GetString(0, name))
            break;
        CMarkerMatcher matcher(name);
        if (std::unique_ptr<CPositionPath> found = m_root->FindNext(path, matcher, true, false)) {
            mark->SetPath(std::move(found));
            path = mark->GetPath();
            mark->SetMarkFlags(0);
            result = true;
        }
        break;
    }
    case CODE_TAG_NAME: {
        usesPendingOnce = false;
        CTagHandle* runTag = nullptr;
        const bool inRun = path->GetContentFlags(&runTag) & CONTENT_TAGGED;
        int slot = 0;
        AppendTagName(message, slot, inRun ? runTag : nullptr);
        AppendTagName(message, slot, GetEnvironmentTag(GetEnvironmentTagCount() - 1));
        AppendTagName(message, slot, GetTag());
        break;
    }
    case CODE_NORMALIZE: {
        unsigned forward = 0;
        message.GetUnsigned(0, forward);
        while (!m_root->IsPlainTextPath(path) &&
               m_root->MoveCaret(*path, forward ? DIRECTION_FORWARD : DIRECTION_BACKWARD, 0, this)) {
        }
        mark->SetMarkFlags(0);
        result = true;
        break;
    }
    case CMD_FILL_MATRIX: {
        CByteBuffer* buffer = nullptr;
        if (!message.GetPointer(5, buffer) || !buffer) {
            result = passOn(*path, path, path);
            break;
        }
        std::unique_ptr<CObjectList> list =
            ReadPasteList(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
        if (!list || !IsSingleMatrixPaste(*list))
            break;
        message.SetCode(code = CMD_PASTE);
        CollectMarksForEdit(fixups, path, path);
        result = PasteMaterial(std::move(list), message, *path, state, context, changed);
        break;
    }
    case CODE_LEAVE_MATH:
        while (GetMathStyle(path->GetStyleAt(m_root->GetMode())) != 0 &&
               m_root->MoveCaret(*path, DIRECTION_FORWARD, 0, this)) {
        }
        break;
    case CMD_SPLIT: {
        // In the text flow the range splits the paragraph; here only a structure splits itself.
        const bool inTextFlow = IsMarkInTextFlow(handle);
        result = passOn(*path, path, path) && !inTextFlow;
        break;
    }
    default:
        result = passOn(*path, path, path);
        break;
    }

    if (result && material && (!formatKept || (record.HasContent() && !WriteEditRecord(record, *material)))) {
        // What undo could not keep is put back: the edit did not happen.
        PutBack(record);
        mark->SetPath(before->Clone());
        path = mark->GetPath();
        result = false;
        changed = 0;
        record.Clear();
    }
    if (result && record.material &&
        (record.kind == CParaEditRecord::KIND_REMOVED || record.kind == CParaEditRecord::KIND_REMOVED_FORWARD))
        AnnounceRemoved(*record.material, this);
    if (result)
        RestoreMarksAfterEdit(fixups, path, path);
    if (result && changed) {
        mark->SetMarkFlags(0);
        SetModified(true);
        if (GetTag() && GetTag()->GetProperty5604())
            NotifyOwner(NOTICE_CHANNEL_TAGS, NOTICE_CHANGED, COwnerNotice(CCharString()));
        if (HasLeadingSpace() != hadLeadingSpace)
            changed = 32;
    } else if (StartsInMath(path->GetIndex(), state)) {
        state->SetPendingMode(PENDING_MATH);
    }
    // A pending input mode is used once.
    if (state && usesPendingOnce && pendingOnEntry && state->GetPendingMode() == pendingOnEntry &&
        (changed || code != CMD_INSERT_OBJECT)) {
        state->SetPendingMode(0);
        state->PendingTag().reset();
    }
    return result;
}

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
    const int depth = std::max(0, list->GetNestingDepth(nullptr, nullptr) - 3) + at.GetDepth();
    if (!DepthAllows(depth))
        return false;
    if (message.GetSlotType(2) != CCommandMessage::SLOT_EMPTY) {
        CTagHandle* positionTag = nullptr;
        unsigned kind = state ? state->GetPendingMode() : 0;
        const int flags = at.GetContentFlags(&positionTag);
        std::unique_ptr<CTagHandle> tag = state ? std::move(state->PendingTag()) : nullptr;
        if (!kind) {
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
    if (end && end->GetPath() != &at) {
        end->SetPath(at.Clone());
        end->SetMarkFlags(0);
    }
    return done;
}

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

std::unique_ptr<CObjectList> CTexParagraphImpl::WrapPasted(std::unique_ptr<CObjectList> list, unsigned kind,
                                                           const CTagHandle* tag, uint16_t style) {
    auto wrapInto = [&](int32_t runKind, uint16_t mode, const CTagHandle* runTag) {
        std::unique_ptr<CObjectList> run = CObjectList::CreateRun(runKind, mode, this, runTag);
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
        if (s & PENDING_TAG) {
            state->PendingTag().reset();
            status =
                at.GetContentFlags(nullptr) == CONTENT_TAGGED ? ((s - PENDING_TAG) | PENDING_MARK) : s - PENDING_TAG;
        } else if (at.GetContentFlags(nullptr) == 0) {
            status = s;
        }
        break;
    case PENDING_MATH:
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
    if (message.GetSlotType(3) == CCommandMessage::SLOT_UNSIGNED)
        return SetOuterNumbering(message, tag, changed);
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
            message.SetUnsigned(3, equal ? 1 : 0);
        }
        const bool numbered = !(equal && tag.GetTagClass() == 5);
        message.SetUnsigned(1, numbered ? 1 : 0);
        result = LeadingLeadin()->OnEnvironmentChanged(this, numbered);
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

bool CTexParagraphImpl::WriteEditRecord(const CParaEditRecord& record, CEditMaterial& material) {
    CCharString text;
    if (!record.ToText(text))
        return false;
    material.text = text;
    return true;
}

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

uint16_t CTexParagraphImpl::CopyRangeText(int a, int b, bool& done, CByteBuffer& buffer, uint32_t offset) {
    done = true;
    const CPositionMark* first = Mark(a);
    const CPositionMark* second = Mark(b);
    if (!m_root || !first || !second || !first->GetPath() || !second->GetPath())
        return 0;
    const bool inOrder = !second->GetPath()->IsBefore(*first->GetPath());
    const CPositionPath* start = inOrder ? first->GetPath() : second->GetPath();
    const CPositionPath* end = inOrder ? second->GetPath() : first->GetPath();
    buffer.SetLength(offset);
    CTexWriterState state;
    const int written = m_root->WriteLatex(buffer, state, start, end);
    const uint32_t length = buffer.GetLength() - offset;
    return written < 0 ? UINT16_MAX : static_cast<uint16_t>(std::min<uint32_t>(length, UINT16_MAX));
}
