#include "document/objects/format_state.h"
#include "document/objects/paragraph.h"
#include "document/objects/tag_handle.h"
#include "editing/document_messages.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/lent_pointer.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "editing/undo_span.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"

namespace {

// A tag whose style property 5613 has this bit applies to single paragraphs only.
constexpr int32_t kSingleParagraphTag = 0x20;
// The modes of code 27 that cannot be set across paragraphs.
constexpr int kMathMode = 1;
constexpr int kTextMode = 2;

// A deletion of the selection made for another edit: argument 0 names that edit, argument 5 its redraw bits.
CCommandMessage DeletionFor(const CCommandMessage& message, unsigned purpose, int redrawBits) {
    CCommandMessage deletion(CMD_DELETE_RIGHT, message.GetTarget());
    deletion.SetUnsigned(0, purpose);
    deletion.SetInt(5, redrawBits);
    return deletion;
}

// Appends a record at the end of a material chain.
void AppendMaterial(std::unique_ptr<CEditMaterial>& chain, std::unique_ptr<CEditMaterial> record) {
    std::unique_ptr<CEditMaterial>* slot = &chain;
    while (*slot)
        slot = &(*slot)->next;
    *slot = std::move(record);
}

} // namespace

bool CEditRange::HasSelectionRoad(int code) {
    switch (code) {
    case CMD_INSERT_WIDE_TEXT:
    case CMD_INSERT_OBJECT:
    case CMD_PASTE:
    case CODE_POP_ENVIRONMENT:
    case CODE_PUSH_ENVIRONMENT:
    case CODE_APPLY_TAG:
    case CMD_SPLIT:
    case CODE_SET_INPUT_MODE:
    case CMD_COPY:
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
    case CODE_RESET_MARK_STATES:
    case CODE_NORMALIZE:
        return true;
    default:
        return false;
    }
}

bool CEditRange::EditSelection(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout, int& report) {
    CFormatState* state = layout.GetFormatState();
    switch (message.GetCode()) {
    case CMD_INSERT_WIDE_TEXT:
    case CMD_PASTE:
        return ReplaceSelection(end, message, layout);
    case CMD_INSERT_OBJECT:
        return ObjectOverSelection(end, message, layout, report);
    case CODE_POP_ENVIRONMENT:
    case CODE_PUSH_ENVIRONMENT:
    case CODE_APPLY_TAG:
        return TagSelection(end, message, layout);
    case CMD_SPLIT: {
        CCommandMessage deletion = DeletionFor(message, 0, 1);
        ApplyEditThrough(end, deletion, layout);
        end = *this;
        if (!Split(message, layout, false)) {
            CEditRange to(*this);
            int extent = 0;
            to.ExtendOverEnvironment(extent, 1);
            layout.UpdateAfterEdit(end, to, REPORT_CARET_LINE, extent, this);
        }
        return true;
    }
    case CODE_SET_INPUT_MODE:
        return ModeOverSelection(end, message, report, state);
    case CMD_COPY:
        return CopySelection(end, message);
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        return FindField(end, message, state);
    case CODE_RESET_MARK_STATES: {
        const LayoutKey view = state ? state->GetView() : nullptr;
        m_paragraph->ResetMarkStates(view);
        if (end.m_paragraph != m_paragraph)
            end.m_paragraph->ResetMarkStates(view);
        return true;
    }
    case CODE_NORMALIZE: {
        if (end.m_paragraph == m_paragraph)
            return m_paragraph->EditBetweenMarks(m_mark, end.m_mark, message, report, state, nullptr);
        // Each end is normalized in its own paragraph, argument 0 saying which end it is.
        int changed = 0;
        message.SetUnsigned(0, 0);
        bool handled = m_paragraph->EditAtMark(m_mark, message, changed, state, nullptr);
        report |= changed;
        message.SetUnsigned(0, 1);
        handled = end.m_paragraph->EditAtMark(end.m_mark, message, changed, state, nullptr) || handled;
        report |= changed;
        return handled;
    }
    default:
        return false;
    }
}

bool CEditRange::ReplaceSelection(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout) {
    const int code = message.GetCode();
    m_cursor->DiscardUndoStep();
    int redrawBits = 1;
    if (code == CMD_PASTE)
        GetMessageValue(message, 5, redrawBits);
    CCommandMessage deletion = DeletionFor(message, static_cast<unsigned>(code), redrawBits);
    // As for a paste at a caret, the step keeps the format of the paragraph the selection starts in, unless the
    // deletion kept it already.
    CCharString format;
    m_paragraph->GetFormatText(format);
    // Typed characters may carry the caret over content that stood there, pasted ones may join it: what stood there
    // can be put back from the span as it was. In one paragraph the span holds the selection and gives it back too;
    // across paragraphs it is taken at the join the deletion made, and undo gives back the deletion's material after
    // it.
    CUndoSpan span;
    const bool across = end.m_paragraph != m_paragraph;
    if (!across)
        m_paragraph->CaptureUndoSpan(m_mark, end.m_mark, span);
    ApplyEditThrough(end, deletion, layout);
    if (across)
        m_paragraph->CaptureUndoSpan(m_mark, m_mark, span);
    const CCharString replaced =
        WrittenLatex(KeywordCatalogOf(AppServicesOf(m_paragraph)), *m_paragraph->GetContentRoot());
    // The insertion's own undo step would replace the deletion's, which is rewritten below instead.
    m_cursor->HoldUndoStep(true);
    // Where the insertion starts: argument 6 of a paste, argument 3 of typed text.
    CEditRange inserted(*this);
    const int startSlot = code == CMD_PASTE ? 6 : 3;
    CEditRange* given = nullptr;
    if (code == CMD_PASTE && message.GetPointer(6, given) && given)
        *given = *this;
    message.SetPointer(startSlot, &inserted);
    ApplyEdit(message, layout);
    if (given) {
        *given = inserted;
        message.SetPointer(6, given);
    } else {
        message.ClearSlot(startSlot);
    }
    bool givesBack = true;
    if (auto* record = dynamic_cast<CUndoRecord*>(m_cursor->GetUndoRecord())) {
        if (CEditMaterial* material = record->GetMaterial(); material && material->secondText.IsEmpty())
            material->secondText = format;
        // Across paragraphs undo splits them again where the deletion joined them, which is not always where the
        // new content starts (from inside a structure, the structure stays before the join): the join is kept.
        if (record->GetMaterial() && record->GetMaterial()->next)
            record->SetOtherStretch(record->GetFirstPosition(), CCharString());
        record->SetKind(code == CMD_PASTE ? CUndoRecord::UNDO_PASTE : CUndoRecord::UNDO_REPLACE_TEXT);
        record->SetExtentCount(2);
        record->SetPositions(inserted.GetPositionText(), GetPositionText());
        givesBack = InsertionStepGivesBack(inserted, replaced, span, *record);
    }
    // A held step cannot be discarded.
    m_cursor->HoldUndoStep(false);
    if (!givesBack)
        m_cursor->DiscardUndoStep();
    end = *this;
    return true;
}

bool CEditRange::InsertionStepGivesBack(CEditRange& inserted, const CCharString& before, const CUndoSpan& span,
                                        CUndoRecord& record) {
    if (inserted.m_paragraph != m_paragraph || m_paragraph->DeletionGivesBack(inserted.m_mark, m_mark, before))
        return true;
    // Deleting the stretch would take content that stood there: the step puts back the span instead. Across
    // paragraphs the span gives back the paragraph the join made, and the join is split again after it.
    CEditMaterial* material = record.GetMaterial();
    if (!span.IsCaptured() || !material)
        return false;
    CEditMaterial spanRecord;
    if (!m_paragraph->KeepSpanRecord(span, spanRecord) || spanRecord.text.IsEmpty())
        return false;
    if (material->next) {
        record.SetJoinSpan(spanRecord.text);
        return true;
    }
    material->text = spanRecord.text;
    record.SetKind(CUndoRecord::UNDO_REPLACE_OBJECT);
    record.SetExtentCount(1);
    record.SetPositions(inserted.GetPositionText(), CCharString());
    return true;
}

bool CEditRange::ObjectOverSelection(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout, int& report) {
    if (end.m_paragraph != m_paragraph)
        return DeleteAcrossParagraphs(end, message, layout, report);
    CEditMaterial material;
    const bool handled =
        m_paragraph->EditBetweenMarks(m_mark, end.m_mark, message, report, layout.GetFormatState(), &material);
    if (handled && !material.IsEmpty()) {
        auto record =
            std::make_unique<CUndoRecord>(CUndoRecord::UNDO_REPLACE_OBJECT, material.Clone(), GetPositionText());
        record->SetExtentCount(2);
        m_cursor->BeginUndoStep(std::move(record), nullptr, nullptr);
    }
    end = *this;
    return handled;
}

bool CEditRange::TagSelection(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout) {
    const int code = message.GetCode();
    CFormatState* state = layout.GetFormatState();
    m_cursor->DiscardUndoStep();
    const bool across = end.m_paragraph != m_paragraph;
    if (code != CODE_POP_ENVIRONMENT) {
        CCharString name;
        if (!message.GetString(0, name))
            return false;
        CStyleTable* styles =
            state ? state->GetStyleTable() : (m_paragraph->GetTag() ? m_paragraph->GetTag()->GetStyleTable() : nullptr);
        if (across && CTagHandle(name.GetString(), styles).TestProperty5613(kSingleParagraphTag)) {
            QueueMessage(MessageServiceOf(m_paragraph), MSG_INFO, MSG_TAG_SINGLE_PARAGRAPH);
            return false;
        }
    }
    // Entering a list right after a numbered item: as at a caret, the paragraphs compare that list's tag with the
    // one entered (argument 3), and the change carries on into the list's next paragraph behind the selection.
    const std::unique_ptr<CTagHandle> previousList = code == CODE_PUSH_ENVIRONMENT ? PreviousListItemTag() : nullptr;
    const CLentPointer lent(message, 3, previousList.get());
    // The first paragraph at the start mark, each following one at its start, the last at the end mark. Undo
    // replays the chain a record per paragraph, so a paragraph the tag left as it was keeps an empty record.
    std::unique_ptr<CEditMaterial> chain;
    int report = 0;
    bool handled = false;
    CParaCursor walker(*m_cursor);
    CTexParagraphImpl* paragraph = m_paragraph;
    for (;;) {
        const bool isLast = paragraph == end.m_paragraph;
        const int mark = paragraph == m_paragraph ? m_mark : isLast ? end.m_mark : paragraph->NewMark();
        auto material = std::make_unique<CEditMaterial>();
        int changed = 0;
        handled = paragraph->EditAtMark(mark, message, changed, state, material.get()) || handled;
        report |= changed;
        if (mark != m_mark && mark != end.m_mark)
            paragraph->ReleaseMark(mark);
        AppendMaterial(chain, std::move(material));
        if (isLast || !walker.MoveNext() || !(paragraph = LoadParagraph(walker)))
            break;
    }
    if (!across)
        report |= REPORT_CARET_LINE;
    // The undo stretch and the redraw end in the list's next paragraph when the change was carried there; a change
    // the selection's paragraphs refused is carried nowhere, as at a caret.
    CEditRange undoEnd(end);
    if (previousList && handled) {
        auto material = std::make_unique<CEditMaterial>();
        if (undoEnd.CarryIntoNextListItem(message, state, true, material.get())) {
            report |= REPORT_PARAGRAPH_FORMAT;
            AppendMaterial(chain, std::move(material));
        }
    }
    if (chain && !chain->IsEmpty()) {
        auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_PARAGRAPH_TAG, std::move(chain),
                                                    GetPositionText(), undoEnd.GetPositionText());
        record->SetExtentCount(2);
        m_cursor->BeginUndoStep(std::move(record), nullptr, nullptr);
    }
    if (report) {
        if (state)
            state->Invalidate(true);
        CEditRange from(*this);
        from.SetToEdge(true);
        CEditRange to(undoEnd);
        if (!(report & REPORT_SHOW))
            to.SetToEdge(false);
        int extent = 0;
        if (code != CODE_APPLY_TAG)
            to.ExtendOverEnvironment(extent, code == CODE_PUSH_ENVIRONMENT ? 3 : 4);
        const CEditRange rebuild(to);
        layout.UpdateAfterEdit(from, to, report, extent, report & REPORT_SHOW ? &rebuild : nullptr);
        if (!(report & REPORT_SHOW))
            layout.EnsureVisible(end);
        m_cursor->SetModified();
    }
    return handled;
}

bool CEditRange::ModeOverSelection(CEditRange& end, CCommandMessage& message, int& report, CFormatState* state) {
    if (end.m_paragraph == m_paragraph) {
        CEditMaterial material;
        if (!m_paragraph->EditBetweenMarks(m_mark, end.m_mark, message, report, state, &material))
            return false;
        if (!material.IsEmpty()) {
            auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_ITEM_TAG, material.Clone(), GetPositionText(),
                                                        end.GetPositionText());
            record->SetExtentCount(2);
            m_cursor->BeginUndoStep(std::move(record), nullptr, nullptr);
        }
        return true;
    }
    int mode = 0;
    GetMessageValue(message, 0, mode);
    if (mode == kMathMode || mode == kTextMode) {
        CCharString name;
        LoadResString(ResourcesOf(AppServicesOf(m_paragraph)), name,
                      mode == kMathMode ? STRING_MATH_MODE : STRING_TEXT_MODE);
        ShowMessage(MessageServiceOf(m_paragraph), MSG_INFO, MSG_MODE_ACROSS_PARAGRAPHS, name.GetString());
        return false;
    }
    // The first paragraph from the start mark, those between whole, the last up to the end mark. Every paragraph
    // keeps its record, empty or not: undo replays the chain a record per paragraph, and a first paragraph that
    // took no tag (all of it math) must not leave the others' tags without undo.
    std::unique_ptr<CEditMaterial> chain;
    bool handled = false;
    CParaCursor walker(*m_cursor);
    CTexParagraphImpl* paragraph = m_paragraph;
    for (;;) {
        const bool isFirst = paragraph == m_paragraph;
        const bool isLast = paragraph == end.m_paragraph;
        const int from = isFirst ? paragraph->GetMark(m_mark) : paragraph->NewMark();
        const int to = isLast ? paragraph->GetMark(end.m_mark) : paragraph->NewMark();
        if (!isFirst)
            paragraph->SetMarkToEdge(from, true);
        if (!isLast)
            paragraph->SetMarkToEdge(to, false);
        auto material = std::make_unique<CEditMaterial>();
        int changed = 0;
        handled = paragraph->EditBetweenMarks(from, to, message, changed, state, material.get()) || handled;
        report |= changed;
        paragraph->ReleaseMark(from);
        paragraph->ReleaseMark(to);
        AppendMaterial(chain, std::move(material));
        if (isLast || !walker.MoveNext() || !(paragraph = LoadParagraph(walker)))
            break;
    }
    if (!report)
        report = 1;
    if (!chain->IsEmpty()) {
        auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_ITEM_TAG, std::move(chain), GetPositionText(),
                                                    end.GetPositionText());
        record->SetExtentCount(2);
        m_cursor->BeginUndoStep(std::move(record), nullptr, nullptr);
    }
    return handled;
}

bool CEditRange::FindField(CEditRange& end, CCommandMessage& message, CFormatState* state) {
    if (message.GetSlotType(1) == CCommandMessage::SLOT_EMPTY)
        return false;
    const bool forward = message.GetCode() == CMD_NEXT_FIELD;
    // Without a field anywhere the selection stays as it was.
    const CEditRange selectionStart(*this);
    const CEditRange selectionEnd(end);
    auto notFound = [&] {
        *this = selectionStart;
        end = selectionEnd;
        return false;
    };
    // The search starts behind a selection going forward, before it going back.
    if (end.m_paragraph != m_paragraph) {
        if (forward)
            *this = end;
        else
            end = *this;
    }
    const CEditRange origin(*this);
    if (forward)
        end.SetToEdge(false);
    else
        SetToEdge(true);
    bool backInFirst = false;
    for (;;) {
        int changed = 0;
        if (m_paragraph->EditBetweenMarks(m_mark, end.m_mark, message, changed, state, nullptr))
            return true;
        if (backInFirst)
            return notFound();
        if (!StepParagraph(forward) && !MoveToDocumentEdge(forward))
            return notFound();
        end = *this;
        if (m_paragraph == origin.m_paragraph) {
            // Wrapped round: the rest of the paragraph the search began in.
            backInFirst = true;
            if (forward) {
                end = origin;
            } else {
                *this = origin;
                end.SetToEdge(false);
            }
        } else if (forward) {
            end.SetToEdge(false);
        } else {
            SetToEdge(true);
        }
    }
}
