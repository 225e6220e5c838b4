#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/leadin.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/read_codes.h"
#include "document/objects/spec_char.h"
#include "editing/document_messages.h"
#include "editing/edit_material.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_span.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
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

// One edit between two marks: its ordered ends and what its steps leave for the closing steps.
struct CRangeEdit {
    CPositionMark* markA = nullptr;
    CPositionMark* markB = nullptr;
    // The mark whose path comes first holds the start.
    CPositionMark* first = nullptr;
    CPositionMark* second = nullptr;
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    std::unique_ptr<CPositionPath> startBefore;
    std::unique_ptr<CPositionPath> endBefore;
    CFormatState* state = nullptr;
    CEditMaterial* material = nullptr;
    CEditContext context;
    CParaEditRecord record;
    // The other marks, the line starts and undo follow the change of the stretch between editFrom and editTo.
    CMarkFixupList fixups;
    CUndoSpan span;
    int countBefore = 0;
    int editFrom = 0;
    int editTo = 0;
    int changed = 0;
    unsigned argument = 0;
    bool hasArgument = false;
    bool formatKept = true;
    // The content changed: the marks take the new ends and the other positions follow.
    bool touched = false;
    // Queries leave the marks' states.
    bool keepStates = false;
};

std::unique_ptr<CObjectList> CTexParagraphImpl::ReadPasteList(const char* text, uint32_t length) {
    auto list = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
    CStyleTable* styles = GetTag() ? GetTag()->GetStyleTable() : nullptr;
    CTextScanner scanner = MarkupScanner(text, length, styles);
    if (GetTag() && GetTag()->TestProperty5613(TAG_KEEPS_BLANKS))
        scanner.Token().m_literal = 1;
    const uint16_t answer = list->ReadLatex(this, MODE_TEXT, scanner);
    // A reader that stops early would drop the rest of the text.
    if ((answer != READ_OK && answer != READ_END_OF_TEXT) || scanner.GetPosition() < length) {
        ShowMessage(MessageServiceOf(this), MSG_INFO, MSG_UNREADABLE_BODY);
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
    CRangeEdit edit;
    edit.markA = Mark(a);
    edit.markB = Mark(b);
    if (!m_root || !edit.markA || !edit.markB || !edit.markA->GetPath() || !edit.markB->GetPath())
        return false;
    const bool aFirst = edit.markA->GetPath()->IsBefore(*edit.markB->GetPath());
    edit.first = aFirst ? edit.markA : edit.markB;
    edit.second = aFirst ? edit.markB : edit.markA;
    ReadEnds(edit);
    edit.startBefore = Copy(edit.start.get());
    edit.endBefore = Copy(edit.end.get());
    edit.countBefore = m_root->GetChildCount();
    edit.state = state;
    edit.material = material;
    edit.context.paragraph = this;
    edit.context.pending = state;
    edit.hasArgument = message.GetUnsigned(0, edit.argument);
    const bool hadLeadingSpace = HasLeadingSpace();

    bool result = false;
    switch (message.GetCode()) {
    case CODE_FORWARD_CHANGE:
    case CMD_DECORATE:
    case CMD_PROPERTIES:
    case CMD_MODIFY_OBJECT:
    case CMD_PROPERTIES_AT_CARET:
    case CMD_ACTIVATE_AT_POINT:
    case CMD_REMAKE_PLOT:
        result = ApplyRangeCommand(edit, message);
        break;
    case CODE_RANGE_QUERY:
        result = m_root->HandleRangeCommand(message, edit.first->GetPath(), edit.second->GetPath(), m_root->GetMode(),
                                            edit.context) != 0 &&
                 edit.context.changed;
        edit.changed = edit.context.changed ? 1 : 0;
        ReadEnds(edit);
        break;
    case CODE_DELETE_TEXT_ITEM:
        TakeInNextTextItem(edit, a, b);
        [[fallthrough]];
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        result = DeleteRange(edit, message);
        break;
    case CODE_WRAP_IN_RUN:
        result = WrapRangeInRun(edit, message);
        break;
    case CMD_PASTE: {
        // A paste onto the object the marks hold is that object's (a plot frame takes it as a new item); other
        // material goes in at the first mark.
        unsigned ontoObject = 0;
        if (message.GetUnsigned(PASTE_ONTO_OBJECT_ARGUMENT, ontoObject) && ontoObject) {
            result = ApplyRangeCommand(edit, message);
            break;
        }
        return EditAtMark(a, message, changed, state, material);
    }
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        result = (m_root->FindNextField(message, edit.start, edit.end) & 0xFF) != 0;
        if (result && edit.start && edit.end)
            SetEnds(edit);
        break;
    case CMD_SELECTION_AS_OBJECT:
        result = CopyRangeForObjects(edit, message);
        break;
    case CODE_TAG_NAME:
        NameRangeTag(edit, message);
        result = true;
        break;
    case CODE_NORMALIZE:
        result = m_root->NormalizeRange(edit.start, edit.end, 0);
        if (edit.start && edit.end)
            SetEnds(edit);
        break;
    case CODE_STEP_TOWARD:
        result = StepMarkToward(edit);
        break;
    case CMD_ENGINE_TEXT:
        result = PrepareEngineText(edit, message);
        break;
    case CMD_INSERT_OBJECT:
        result = InsertObjectOverRange(
            message, [&] { BeginRangeChange(edit); }, edit.start, edit.end, material ? material->kind : 0, state,
            edit.record, edit.changed);
        edit.touched = result && edit.changed;
        break;
    case CMD_FILL_MATRIX:
        result = FillMatrixAtRange(message, edit.start, edit.end, state, edit.changed);
        edit.touched = result;
        break;
    default:
        return false;
    }
    result = FinishRangeEdit(edit, result);
    if (result && HasLeadingSpace() != hadLeadingSpace)
        edit.changed = 32;
    changed = edit.changed;
    return result;
}

void CTexParagraphImpl::ReadEnds(CRangeEdit& edit) {
    edit.start = Copy(edit.first->GetPath());
    edit.end = Copy(edit.second->GetPath());
    // A list item's lead-in belongs to the paragraph's format: an end standing before it stands behind it, so that
    // no edit between marks takes the lead-in along (undo could not give it back).
    const int first = FirstCaretIndex();
    for (CPositionPath* end : {edit.start.get(), edit.end.get()}) {
        if (end && !end->GetDeeper() && end->GetIndex() < first)
            end->SetIndex(first);
    }
}

void CTexParagraphImpl::SetEnds(CRangeEdit& edit) {
    edit.first->SetPath(edit.start->Clone());
    edit.second->SetPath(edit.end->Clone());
}

void CTexParagraphImpl::BeginRangeChange(CRangeEdit& edit) {
    edit.editFrom = edit.start->GetIndex();
    edit.editTo = edit.end->GetIndex();
    CollectMarksForEdit(edit.fixups, edit.start.get(), edit.end.get());
    if (edit.material)
        edit.span.Capture(KeywordCatalogOf(AppServicesOf(this)), *m_root, *edit.start, *edit.end, FirstCaretIndex());
}

bool CTexParagraphImpl::ApplyRangeCommand(CRangeEdit& edit, CCommandMessage& message) {
    const int code = message.GetCode();
    if (code == CMD_DECORATE && IsLeadinRequest(message)) {
        // The lead-in's dialog values go to the lead-in, wherever the selection is.
        CPositionPath at(m_root.get(), 1);
        const bool result =
            StartsWithLeadin() && m_root->HandleCommand(message, 3, &at, m_root->GetMode(), edit.context) != 0;
        edit.changed = edit.context.changed;
        return result;
    }
    m_root->NormalizeRange(edit.start, edit.end, 0);
    const int answer =
        m_root->HandleRangeCommand(message, edit.start.get(), edit.end.get(), m_root->GetMode(), edit.context);
    edit.changed = edit.context.changed ? 1 : 0;
    edit.touched = edit.changed != 0;
    return code == CMD_ACTIVATE_AT_POINT ? answer != 0 : answer != 0 && edit.changed;
}

void CTexParagraphImpl::TakeInNextTextItem(CRangeEdit& edit, int a, int b) {
    // The selection's end (b at a caret) takes in one text item more, which goes with it.
    CPositionMark* later = edit.start->IsEqual(*edit.end) ? edit.markB : edit.second;
    int direction = 0;
    MoveMarkForward(later == edit.markA ? a : b, edit.state, direction, true);
    edit.first = later == edit.markA ? edit.markB : edit.markA;
    edit.second = later;
    ReadEnds(edit);
}

bool CTexParagraphImpl::DeleteRange(CRangeEdit& edit, CCommandMessage& message) {
    // A paragraph at an end of a deletion across paragraphs keeps its format even when it loses no content: the
    // merge that follows may change it, and undo gives it back.
    if (edit.material && edit.material->flag)
        edit.formatKept = GetFormatText(edit.material->secondText);
    if (edit.start->IsEqual(*edit.end))
        return true;
    if (edit.hasArgument && edit.argument == DELETE_REPLACE_BY_TEXT)
        return ReplaceRangeByText(edit, message);
    if (edit.hasArgument && edit.argument == DELETE_WITH_SPACE) {
        CPositionPath* level = Deepest(edit.end.get());
        CDocObject* next = level->GetObject() ? level->GetObject()->GetChild(level->GetIndex() + 1) : nullptr;
        // The paragraph's end object is no blank to take along.
        const bool paragraphEnd =
            level->GetObject() == m_root.get() && level->GetIndex() + 1 >= m_root->GetChildCount();
        if (next && next->GetKind() == SPACE && !paragraphEnd)
            level->SetIndex(level->GetIndex() + 1);
    }
    m_root->NormalizeRange(edit.start, edit.end, 0);
    if (!edit.start || !edit.end)
        return false;
    BeginRangeChange(edit);
    std::unique_ptr<CObjectList> removed = RemoveBetween(*edit.start, *edit.end, edit.state, edit.changed);
    if (!removed)
        return false;
    edit.touched = true;
    // Nothing is left between the ends: both stand where the content was, inside a joined word too.
    edit.end = edit.start->Clone();
    if (!removed->IsEmpty()) {
        edit.record.kind = message.GetCode() == CMD_DELETE_RIGHT ? CParaEditRecord::KIND_REMOVED_FORWARD
                                                                 : CParaEditRecord::KIND_REMOVED;
        edit.record.material = std::move(removed);
        edit.record.start = edit.start->Clone();
    }
    return true;
}

bool CTexParagraphImpl::ReplaceRangeByText(CRangeEdit& edit, CCommandMessage& message) {
    CByteBuffer* text = nullptr;
    if (!message.GetPointer(1, text) || !text)
        return false;
    std::unique_ptr<CObjectList> list =
        ReadPasteList(reinterpret_cast<const char*>(text->GetData()), text->GetLength());
    if (!list)
        return false;
    BeginRangeChange(edit);
    PasteRecord paste;
    paste.material = std::move(list);
    const bool result = m_root->ReplaceInRange(edit.start.get(), edit.end.get(), paste, this);
    if (result && paste.start && paste.end) {
        edit.start = std::move(paste.start);
        edit.end = std::move(paste.end);
    }
    edit.changed = result ? 1 : 0;
    edit.touched = result;
    return result;
}

bool CTexParagraphImpl::WrapRangeInRun(CRangeEdit& edit, CCommandMessage& message) {
    if (m_root->IsEmpty() || edit.start->IsEqual(*edit.end) || !edit.hasArgument)
        return false;
    if (StartsWithLeadin()) {
        if (!edit.end->GetDeeper() && edit.end->GetIndex() == 1)
            return false;
        if (!edit.start->GetDeeper() && edit.start->GetIndex() == 0)
            edit.start->SetIndex(1);
    }
    std::unique_ptr<CTagHandle> tag;
    if (edit.argument == RUN_TAGGED) {
        CCharString name;
        if (!message.GetString(1, name))
            return false;
        tag = std::make_unique<CTagHandle>(name.GetString(), GetTag() ? GetTag()->GetStyleTable() : nullptr);
    } else if (edit.argument != RUN_TEXT && edit.argument != RUN_MATH && edit.argument != RUN_NO_TAGS) {
        return false;
    }
    const int32_t kind = edit.argument == RUN_TEXT      ? TEXT
                         : edit.argument == RUN_MATH    ? MATH
                         : edit.argument == RUN_NO_TAGS ? NOTAGSLIST
                                                        : TAGDRUN;
    m_root->NormalizeRange(edit.start, edit.end, 0);
    // An end inside a structure would have the run take that structure and leave it in place as well.
    if (!edit.start || !edit.end || edit.start->IsEqual(*edit.end) || !edit.start->PartsInPlainText(*edit.end))
        return false;
    // The run takes the mode of the place it stands in; math in math, or text in text, needs no run.
    const uint16_t style = edit.start->GetStyleWhereParting(*edit.end, m_root->GetMode());
    if ((kind == MATH && (style & MODE_MATH)) || (kind == TEXT && !(style & MODE_MATH)))
        return false;
    // Nor is a tagged run made straight inside a tagged run: a run entering one goes in as its content, without its
    // tag (and one of the same tag would merge back into it anyway), which leaves what stood there.
    if (kind == TAGDRUN) {
        CDocObject* around = edit.start->GetObjectWhereParting(*edit.end);
        if (around && around->GetKind() == TAGDRUN)
            return false;
    }
    BeginRangeChange(edit);
    CCommandMessage copy(CMD_SELECTION_AS_OBJECT, nullptr);
    m_root->HandleRangeCommand(copy, edit.start.get(), edit.end.get(), m_root->GetMode(), edit.context);
    if (!edit.context.copy)
        return false;
    std::unique_ptr<CObjectList> replaced = std::move(edit.context.copy);
    std::unique_ptr<CObjectList> run = CObjectList::CreateRun(kind, style, this, tag.get());
    std::unique_ptr<CDocObject> content = replaced->Clone(this);
    if (kind == MATH || kind == TEXT) {
        // Content that changes mode is converted as it goes in, as it would read back from the run's markup.
        CInsertion how;
        how.index = 1;
        how.mergeMode = CInsertion::MERGE_UNWRAP;
        how.convert = true;
        if (!run->InsertObject(content, how, this))
            return false;
    } else {
        // Other runs keep the mode of their surroundings: the replacement fits them to it.
        run->AdoptContent(std::move(content), this);
    }
    std::unique_ptr<CDocObject> wrapped = std::move(run);
    if (!m_root->ReplaceRange(edit.start.get(), edit.end.get(), wrapped, this))
        return false;
    edit.changed = 1;
    edit.touched = true;
    // Both ends stand behind the run, which fills the one cell before them.
    CPositionPath* level = Deepest(edit.end.get());
    edit.start = edit.end->Clone();
    Deepest(edit.start.get())->SetIndex(level->GetIndex() - 1);
    edit.record.kind = CParaEditRecord::KIND_REPLACED;
    edit.record.material = std::make_unique<CObjectList>(UNDOLIST, MODE_TEXT);
    edit.record.material->AdoptContent(std::move(replaced), this);
    edit.record.start = edit.start->Clone();
    edit.record.end = edit.end->Clone();
    return true;
}

bool CTexParagraphImpl::CopyRangeForObjects(CRangeEdit& edit, CCommandMessage& message) {
    std::unique_ptr<CPositionPath> s = Copy(edit.first->GetPath());
    std::unique_ptr<CPositionPath> e = Copy(edit.second->GetPath());
    m_root->NormalizeRange(s, e, 0);
    if (s && e) {
        edit.first->SetPath(std::move(s));
        edit.second->SetPath(std::move(e));
    }
    m_root->HandleRangeCommand(message, edit.first->GetPath(), edit.second->GetPath(), m_root->GetMode(), edit.context);
    edit.keepStates = true;
    ReadEnds(edit);
    // The copy goes to the sender in slot 0, which takes it over.
    if (!edit.context.copy)
        return false;
    message.SetPointer(0, edit.context.copy.release());
    return true;
}

void CTexParagraphImpl::NameRangeTag(CRangeEdit& edit, CCommandMessage& message) {
    CTagHandle* runTag = nullptr;
    const bool inRun = m_root->GetRangeContentFlags(edit.start.get(), edit.end.get(), &runTag) & CONTENT_TAGGED;
    const CTagHandle* tag = inRun && runTag ? runTag : GetEnvironmentTag(GetEnvironmentTagCount() - 1);
    if (!tag)
        tag = GetTag();
    CCharString name;
    if (tag)
        tag->GetName(name, false);
    message.SetString(0, name);
    edit.keepStates = true;
}

bool CTexParagraphImpl::StepMarkToward(CRangeEdit& edit) {
    if (edit.markA->GetPath()->IsEqual(*edit.markB->GetPath()))
        return false;
    std::unique_ptr<CPositionPath> moved = Copy(edit.markA->GetPath());
    const bool result =
        m_root->NextPosition(moved, edit.markB->GetPath(), edit.hasArgument && edit.argument != 0, this);
    if (result && moved)
        edit.markA->SetPath(std::move(moved));
    ReadEnds(edit);
    return result;
}

bool CTexParagraphImpl::PrepareEngineText(CRangeEdit& edit, CCommandMessage& message) {
    CPositionPath* later = edit.second->GetPath();
    if (TrimEngineText(*later)) {
        edit.changed = 1;
        edit.touched = true;
    }
    edit.keepStates = true;
    CByteBuffer text(4096);
    CTexWriterState writer(KeywordCatalogOf(AppServicesOf(this)));
    m_root->WriteLatex(text, writer, edit.first->GetPath(), later);
    std::unique_ptr<CObjectList> list = ReadPasteList(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
    ReadEnds(edit);
    if (!list || list->IsEmpty())
        return false;
    message.SetPointer(3, list.release());
    return true;
}

bool CTexParagraphImpl::FinishRangeEdit(CRangeEdit& edit, bool result) {
    if (result && edit.material && (!edit.formatKept || !KeepUndoRecord(edit.record, edit.span, *edit.material))) {
        // What undo could not keep is put back: the edit did not happen.
        PutBack(edit.record);
        edit.start = Copy(edit.startBefore.get());
        edit.end = Copy(edit.endBefore.get());
        result = false;
        edit.changed = 0;
        edit.record.Clear();
    }
    if (result && !edit.keepStates) {
        edit.markA->SetMarkFlags(0);
        edit.markB->SetMarkFlags(0);
    }
    if (edit.touched && edit.start && edit.end) {
        SetEnds(edit);
        ShiftLineStartsInText(m_root.get(), edit.editFrom, edit.editTo, m_root->GetChildCount() - edit.countBefore,
                              true);
        RestoreMarksAfterEdit(edit.fixups, edit.first->GetPath(), edit.second->GetPath());
    }
    if (edit.changed) {
        SetModified(true);
        if (GetTag() && GetTag()->GetProperty5604())
            NotifyOwner(NOTICE_CHANNEL_TAGS, NOTICE_CHANGED, COwnerNotice(CCharString()));
    }
    return result;
}
