#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/leadin.h"
#include "document/objects/read_codes.h"
#include "document/objects/spec_char.h"
#include "editing/edit_material.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/value_pair.h"

namespace {

constexpr char16_t EQUALS_SIGN = u'=';

std::unique_ptr<CPositionPath> Copy(const CPositionPath* path) {
    return path ? path->Clone() : nullptr;
}

CPositionPath* Deepest(CPositionPath* path) {
    while (path && path->GetDeeper())
        path = path->GetDeeper();
    return path;
}

// The child just before the path's deepest position; null at a list's start.
CDocObject* ObjectBefore(CPositionPath* path) {
    CPositionPath* level = Deepest(path);
    return level && level->GetObject() && level->GetIndex() > 0 ? level->GetObject()->GetChild(level->GetIndex())
                                                                : nullptr;
}

// The properties request of a list item's lead-in.
bool IsLeadinRequest(const CCommandMessage& message) {
    CValuePair pair;
    return message.GetPair(0, pair) && pair.m_first == CLeadin::SELECTOR && pair.m_second == 1;
}

bool IsEqualsSign(const CDocObject* object) {
    const auto* character = object && object->GetKind() == SPECCHAR ? dynamic_cast<const CSpecChar*>(object) : nullptr;
    return character && character->GetChar() == EQUALS_SIGN;
}

} // namespace

std::unique_ptr<CObjectList> CTexParagraphImpl::ReadPasteList(const char* text, uint32_t length) {
    auto list = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
    CStyleTable* styles = GetTag() ? GetTag()->GetStyleTable() : nullptr;
    CTextScanner scanner(text, length, styles);
    if (GetTag() && GetTag()->TestProperty5613(TAG_KEEPS_BLANKS))
        scanner.Token().m_literal = 1;
    const uint16_t answer = list->ReadLatex(this, MODE_TEXT, scanner);
    // A reader that stops early would drop the rest of the text.
    if ((answer != READ_OK && answer != READ_END_OF_TEXT) || scanner.GetPosition() < length) {
        ShowMessage(MSG_INFO, MSG_UNREADABLE_BODY);
        return nullptr;
    }
    return list;
}

std::unique_ptr<CObjectList> CTexParagraphImpl::RemoveBetween(CPositionPath& start, CPositionPath& end,
                                                              CFormatState* state, int& changed) {
    CEditContext context;
    context.paragraph = this;
    context.pending = state;
    CCommandMessage copy(CMD_SELECTION_AS_OBJECT, nullptr);
    m_root->HandleRangeCommand(copy, &start, &end, m_root->GetMode(), context);
    std::unique_ptr<CDocObject> nothing;
    if (!context.copy || !m_root->ReplaceRange(&start, &end, nothing, this))
        return nullptr;
    changed = 1;
    // The pieces on both sides join, as they would when the paragraph is read again, so that the position where
    // the content stood names the same place in the paragraph as it is and as it reads back.
    CPositionPath* level = Deepest(&start);
    CDocObject* list = level->GetObject();
    const int index = level->GetIndex();
    CDocObject* left = list && index >= 1 ? list->GetChild(index) : nullptr;
    CDocObject* right = left && index < list->GetChildCount() ? list->GetChild(index + 1) : nullptr;
    std::unique_ptr<CPositionPath> join;
    if (right && left->MergeWith(*right, this, 0, &join) == 1) {
        list->DeleteChild(index + 1, false, nullptr);
        list->InvalidateLayout(nullptr, 0, false);
        if (join)
            level->SetDeeper(std::move(join));
    }
    auto removed = std::make_unique<CObjectList>(UNDOLIST, MODE_TEXT);
    removed->AdoptContent(std::move(context.copy), this);
    return removed;
}

bool CTexParagraphImpl::TrimEngineText(CPositionPath& path) {
    while (CDocObject* before = ObjectBefore(&path)) {
        if (before->GetKind() != SPACE)
            break;
        Deepest(&path)->SetIndex(Deepest(&path)->GetIndex() - 1);
    }
    CDocObject* before = ObjectBefore(&path);
    if (!IsEqualsSign(before))
        return false;
    CPositionPath* level = Deepest(&path);
    CDocObject* list = level->GetObject();
    const int index = level->GetIndex();
    level->SetIndex(index - 1);
    if (index == list->GetChildCount() && list->DeleteChild(index, false, nullptr)) {
        list->InvalidateLayout(nullptr, 0, false);
        return true;
    }
    return false;
}

bool CTexParagraphImpl::EditBetweenMarks(int a, int b, CCommandMessage& message, int& changed, CFormatState* state,
                                         CEditMaterial* material) {
    changed = 0;
    CPositionMark* markA = Mark(a);
    CPositionMark* markB = Mark(b);
    if (!m_root || !markA || !markB || !markA->GetPath() || !markB->GetPath())
        return false;
    // The mark whose path comes first holds the start.
    const bool aFirst = markA->GetPath()->IsBefore(*markB->GetPath());
    CPositionMark* first = aFirst ? markA : markB;
    CPositionMark* second = aFirst ? markB : markA;
    const bool hadLeadingSpace = HasLeadingSpace();
    CParaEditRecord record;
    bool formatKept = true;
    CMarkFixupList fixups;
    std::unique_ptr<CPositionPath> start = Copy(first->GetPath());
    std::unique_ptr<CPositionPath> end = Copy(second->GetPath());
    const std::unique_ptr<CPositionPath> startBefore = Copy(first->GetPath());
    const std::unique_ptr<CPositionPath> endBefore = Copy(second->GetPath());
    const int countBefore = m_root->GetChildCount();
    int editFrom = 0;
    int editTo = 0;
    // The other marks and the line starts follow the edit of the stretch between the two ends as they are now.
    auto collect = [&] {
        editFrom = start->GetIndex();
        editTo = end->GetIndex();
        CollectMarksForEdit(fixups, start.get(), end.get());
    };
    CEditContext context;
    context.paragraph = this;
    context.pending = state;
    bool result = false;
    bool touched = false;
    bool keepStates = false;
    const int code = message.GetCode();
    unsigned argument = 0;
    const bool hasArgument = message.GetUnsigned(0, argument);

    switch (code) {
    case CODE_FORWARD_CHANGE:
    case CMD_DECORATE:
    case CMD_PROPERTIES:
    case CMD_MODIFY_OBJECT:
    case CMD_PROPERTIES_AT_CARET:
    case CMD_ACTIVATE_AT_POINT: {
        if (code == CMD_DECORATE && IsLeadinRequest(message)) {
            // The lead-in's dialog values go to the lead-in, wherever the selection is.
            CPositionPath at(m_root.get(), 1);
            result = StartsWithLeadin() && m_root->HandleCommand(message, 3, &at, m_root->GetMode(), context) != 0;
            changed = context.changed;
            break;
        }
        m_root->NormalizeRange(start, end, 0);
        const int answer = m_root->HandleRangeCommand(message, start.get(), end.get(), m_root->GetMode(), context);
        changed = context.changed ? 1 : 0;
        result = code == CMD_ACTIVATE_AT_POINT ? answer != 0 : answer != 0 && changed;
        touched = changed != 0;
        break;
    }
    case CODE_RANGE_QUERY:
        result =
            m_root->HandleRangeCommand(message, first->GetPath(), second->GetPath(), m_root->GetMode(), context) != 0 &&
            context.changed;
        changed = context.changed ? 1 : 0;
        start = Copy(first->GetPath());
        end = Copy(second->GetPath());
        break;
    case CODE_DELETE_TEXT_ITEM: {
        // The selection's end (b at a caret) takes in one text item more, which goes with it.
        CPositionMark* later = start->IsEqual(*end) ? markB : second;
        int direction = 0;
        MoveMarkForward(later == markA ? a : b, state, direction, true);
        first = later == markA ? markB : markA;
        second = later;
        start = Copy(first->GetPath());
        end = Copy(second->GetPath());
        [[fallthrough]];
    }
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT: {
        if (start->IsEqual(*end)) {
            result = true;
            break;
        }
        if (hasArgument && argument == DELETE_REPLACE_BY_TEXT) {
            CByteBuffer* text = nullptr;
            if (!message.GetPointer(1, text) || !text)
                break;
            std::unique_ptr<CObjectList> list =
                ReadPasteList(reinterpret_cast<const char*>(text->GetData()), text->GetLength());
            if (!list)
                break;
            collect();
            result = m_root->InsertListAt(start.get(), end.get(), 0, list, this) != 0;
            changed = result ? 1 : 0;
            touched = result;
            break;
        }
        if (hasArgument && argument == DELETE_WITH_SPACE) {
            CPositionPath* level = Deepest(end.get());
            CDocObject* next = level->GetObject() ? level->GetObject()->GetChild(level->GetIndex() + 1) : nullptr;
            if (next && next->GetKind() == SPACE)
                level->SetIndex(level->GetIndex() + 1);
        }
        m_root->NormalizeRange(start, end, 0);
        if (!start || !end)
            break;
        collect();
        std::unique_ptr<CObjectList> removed = RemoveBetween(*start, *end, state, changed);
        result = removed != nullptr;
        touched = result;
        // Nothing is left between the ends: both stand where the content was, inside a joined word too.
        if (removed)
            end = start->Clone();
        if (removed && !removed->IsEmpty()) {
            record.kind =
                code == CMD_DELETE_RIGHT ? CParaEditRecord::KIND_REMOVED_FORWARD : CParaEditRecord::KIND_REMOVED;
            record.material = std::move(removed);
            record.start = start->Clone();
        }
        if (material && material->flag)
            formatKept = GetFormatText(material->secondText);
        break;
    }
    case CODE_WRAP_IN_RUN: {
        if (m_root->IsEmpty() || start->IsEqual(*end) || !hasArgument)
            break;
        if (StartsWithLeadin()) {
            if (!end->GetDeeper() && end->GetIndex() == 1)
                break;
            if (!start->GetDeeper() && start->GetIndex() == 0)
                start->SetIndex(1);
        }
        std::unique_ptr<CTagHandle> tag;
        if (argument == WRAP_TAGGED) {
            CCharString name;
            if (!message.GetString(1, name))
                break;
            tag = std::make_unique<CTagHandle>(name.GetString(), GetTag() ? GetTag()->GetStyleTable() : nullptr);
        } else if (argument != WRAP_TEXT && argument != WRAP_MATH && argument != WRAP_NO_TAGS) {
            break;
        }
        const int32_t kind = argument == WRAP_TEXT      ? TEXT
                             : argument == WRAP_MATH    ? MATH
                             : argument == WRAP_NO_TAGS ? NOTAGSLIST
                                                        : TAGDRUN;
        m_root->NormalizeRange(start, end, 0);
        if (!start || !end || start->IsEqual(*end))
            break;
        collect();
        CCommandMessage copy(CMD_SELECTION_AS_OBJECT, nullptr);
        m_root->HandleRangeCommand(copy, start.get(), end.get(), m_root->GetMode(), context);
        if (!context.copy)
            break;
        std::unique_ptr<CObjectList> replaced = std::move(context.copy);
        std::unique_ptr<CDocObject> run =
            CObjectList::CreateRun(kind, kind == MATH ? MODE_MATH : MODE_TEXT, this, tag.get());
        run->AdoptContent(replaced->Clone(this), this);
        if (!m_root->ReplaceRange(start.get(), end.get(), run, this))
            break;
        result = true;
        changed = 1;
        touched = true;
        // Both ends stand behind the run, which fills the one cell before them.
        CPositionPath* level = Deepest(end.get());
        start = end->Clone();
        Deepest(start.get())->SetIndex(level->GetIndex() - 1);
        record.kind = CParaEditRecord::KIND_REPLACED;
        record.material = std::make_unique<CObjectList>(UNDOLIST, MODE_TEXT);
        record.material->AdoptContent(std::move(replaced), this);
        record.start = start->Clone();
        record.end = end->Clone();
        break;
    }
    case CMD_PASTE:
        // The caller removed the selection first.
        return EditAtMark(a, message, changed, state, material);
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        result = (m_root->FindNextField(message, start, end) & 0xFF) != 0;
        if (result && start && end) {
            first->SetPath(start->Clone());
            second->SetPath(end->Clone());
        }
        break;
    case CMD_SELECTION_AS_OBJECT: {
        std::unique_ptr<CPositionPath> s = Copy(first->GetPath());
        std::unique_ptr<CPositionPath> e = Copy(second->GetPath());
        m_root->NormalizeRange(s, e, 0);
        if (s && e) {
            first->SetPath(std::move(s));
            second->SetPath(std::move(e));
        }
        result =
            m_root->HandleRangeCommand(message, first->GetPath(), second->GetPath(), m_root->GetMode(), context) != 0;
        keepStates = true;
        start = Copy(first->GetPath());
        end = Copy(second->GetPath());
        break;
    }
    case CODE_TAG_NAME: {
        CTagHandle* runTag = nullptr;
        const bool inRun = m_root->GetRangeContentFlags(start.get(), end.get(), &runTag) & CONTENT_TAGGED;
        const CTagHandle* tag = inRun && runTag ? runTag : GetEnvironmentTag(GetEnvironmentTagCount() - 1);
        if (!tag)
            tag = GetTag();
        CCharString name;
        if (tag)
            tag->GetName(name, false);
        message.SetString(0, name);
        result = true;
        keepStates = true;
        break;
    }
    case CODE_NORMALIZE:
        result = m_root->NormalizeRange(start, end, 0);
        if (start && end) {
            first->SetPath(start->Clone());
            second->SetPath(end->Clone());
        }
        break;
    case CODE_STEP_TOWARD: {
        if (markA->GetPath()->IsEqual(*markB->GetPath()))
            break;
        std::unique_ptr<CPositionPath> moved = Copy(markA->GetPath());
        result = m_root->NextPosition(moved, markB->GetPath(), hasArgument && argument != 0, this);
        if (result && moved)
            markA->SetPath(std::move(moved));
        start = Copy(first->GetPath());
        end = Copy(second->GetPath());
        break;
    }
    case CMD_ENGINE_TEXT: {
        CPositionPath* later = second->GetPath();
        if (TrimEngineText(*later)) {
            changed = 1;
            touched = true;
        }
        keepStates = true;
        CByteBuffer text(4096);
        CTexWriterState writer;
        m_root->WriteLatex(text, writer, first->GetPath(), later);
        std::unique_ptr<CObjectList> list =
            ReadPasteList(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
        if (list && !list->IsEmpty()) {
            message.SetPointer(3, list.release());
            result = true;
        }
        start = Copy(first->GetPath());
        end = Copy(later);
        break;
    }
    case CMD_INSERT_OBJECT:
        result = InsertObjectOverRange(message, collect, start, end, material ? material->kind : 0, state, record,
                                       changed);
        touched = result && changed;
        break;
    case CMD_FILL_MATRIX:
        result = FillMatrixAtRange(message, start, end, state, changed);
        touched = result;
        break;
    default:
        return false;
    }

    if (result && material && (!formatKept || (record.HasContent() && !WriteEditRecord(record, *material)))) {
        // What undo could not keep is put back: the edit did not happen.
        PutBack(record);
        start = Copy(startBefore.get());
        end = Copy(endBefore.get());
        result = false;
        changed = 0;
        record.Clear();
    }
    if (result && !keepStates) {
        markA->SetMarkFlags(0);
        markB->SetMarkFlags(0);
    }
    if (touched && start && end) {
        first->SetPath(start->Clone());
        second->SetPath(end->Clone());
        ShiftLineStartsInText(m_root.get(), editFrom, editTo, m_root->GetChildCount() - countBefore, true);
        RestoreMarksAfterEdit(fixups, first->GetPath(), second->GetPath());
    }
    if (changed) {
        SetModified(true);
        if (GetTag() && GetTag()->GetProperty5604())
            NotifyOwner(NOTICE_CHANNEL_TAGS, NOTICE_CHANGED, COwnerNotice(CCharString()));
    }
    if (result && HasLeadingSpace() != hadLeadingSpace)
        changed = 32;
    return result;
}
