#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"

// Objects that take a selection's place: an inserted object, and a matrix that fills the one at the selection.

namespace {

// What a selection does with the content it covers when an object takes its place.
enum class Placement {
    None,    // nothing is inserted
    Replace, // the object replaces the content; the caret goes after it
    Wrap,    // the content goes into the object where the caret would enter it, and the caret after the content
};

Placement PlacementOf(const CValuePair& pair, int materialKind) {
    const int selector = pair.m_first;
    if (materialKind == 1 || materialKind == 2 || pair.m_second == 0)
        return Placement::Replace;
    if (pair.m_second != 1)
        return Placement::None;
    switch (selector) {
    case SELECT_OPERATOR:
    case SELECT_FUNCTION:
    case SELECT_SPECCHAR:
    case SELECT_SPACE:
    case SELECT_TEXBUTTON:
    case SELECT_FRAME:
        return Placement::Replace;
    case SELECT_SUBSCRIPT:
    case SELECT_SUPERSCRIPT:
    case SELECT_MATRIX:
    case SELECT_FRACTION:
    case SELECT_FENCE:
    case SELECT_RADICAL:
    case SELECT_DECOR:
    case SELECT_LABEL:
    case SELECT_DISPLAY:
    case SELECT_TABLE:
        return Placement::Wrap;
    default:
        return Placement::None;
    }
}

// The path from the holder into the cell of the target, through the runs that wrap it; null when it is not there.
std::unique_ptr<CPositionPath> PathToObject(CDocObject& holder, const CDocObject* target) {
    for (int i = 1; i <= holder.GetChildCount(); ++i) {
        CDocObject* child = holder.GetChild(i);
        if (child == target)
            return std::make_unique<CPositionPath>(&holder, i);
        if (child && child->IsList()) {
            if (std::unique_ptr<CPositionPath> deeper = PathToObject(*child, target)) {
                auto level = std::make_unique<CPositionPath>(&holder, i);
                level->SetDeeper(std::move(deeper));
                return level;
            }
        }
    }
    return nullptr;
}

CPositionPath* Deepest(CPositionPath* path) {
    while (path->GetDeeper())
        path = path->GetDeeper();
    return path;
}

} // namespace

bool CTexParagraphImpl::InsertObjectOverRange(CCommandMessage& message, const std::function<void()>& beforeEdit,
                                              std::unique_ptr<CPositionPath>& start,
                                              std::unique_ptr<CPositionPath>& end, int materialKind,
                                              CFormatState* state, CParaEditRecord& record, int& changed) {
    CValuePair pair;
    if (!message.GetPair(0, pair))
        return false;
    const Placement placement = PlacementOf(pair, materialKind);
    if (placement == Placement::None)
        return false;
    m_root->NormalizeRange(start, end, 0);
    // An end inside a structure would have the object take that structure and leave it in place as well.
    if (!start || !end || (placement == Placement::Wrap && !start->PartsInPlainText(*end)))
        return false;
    CEditContext context;
    context.paragraph = this;
    context.pending = state;
    if (placement == Placement::Wrap) {
        if (pair.m_first == SELECT_SUBSCRIPT || pair.m_first == SELECT_SUPERSCRIPT) {
            // A script may belong to an object of the selection, which then takes it.
            CCommandMessage modify(message);
            modify.SetCode(CMD_MODIFY_OBJECT);
            std::unique_ptr<CPositionPath> s = start->Clone();
            std::unique_ptr<CPositionPath> e = end->Clone();
            unsigned answer = 2;
            if (m_root->HandleRangeCommand(modify, s.get(), e.get(), m_root->GetMode(), context) != 0 &&
                modify.GetUnsigned(0, answer) && answer <= 1) {
                changed = context.changed ? 1 : 0;
                return true;
            }
        }
        if (!DepthAllows(m_root->GetNestingDepth(start.get(), end.get()) + 2))
            return false;
    }
    std::unique_ptr<CPositionPath> entry;
    bool forced = false;
    const uint16_t style = start->GetStyleAt(m_root->GetMode());
    std::unique_ptr<CDocObject> object = CreateObjectFromMessage(message, style, entry, this, state, 0, forced);
    if (object && !(style & MODE_MATH) && object->GetContentMode() == MODE_MATH) {
        // Math in text stands in a math run of its own: it is built for math, so that the content it takes is
        // converted to math, as it reads back from there.
        entry.reset();
        object = CreateObjectFromMessage(message, MakeMode(STYLE_TEXT, MODE_MATH), entry, this, state, 0, forced);
    }
    if (!object)
        return false;
    // The content the object takes the place of, for undo and for the object that wraps it.
    std::unique_ptr<CObjectList> replaced;
    if (!start->IsEqual(*end)) {
        CCommandMessage copy(CMD_SELECTION_AS_OBJECT, nullptr);
        m_root->HandleRangeCommand(copy, start.get(), end.get(), m_root->GetMode(), context);
        if (!context.copy)
            return false;
        replaced = std::move(context.copy);
    }
    std::unique_ptr<CPositionPath> inside;
    if (placement == Placement::Wrap && replaced && entry) {
        std::unique_ptr<CObjectList> content(static_cast<CObjectList*>(replaced->Clone(this).release()));
        inside = entry->Clone();
        const int answer = object->InsertListAt(entry.get(), inside.get(), 0, content, this);
        if (answer == 0 || answer == 2)
            return false;
    } else if (placement == Placement::Wrap) {
        inside = std::move(entry);
    }
    beforeEdit();
    const CDocObject* placed = object.get();
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    list->InsertChild(object, 1, this);
    const int answer = m_root->InsertListAt(start.get(), end.get(), 0, list, this);
    if (answer == 0 || answer == 2)
        return false;
    record.kind = CParaEditRecord::KIND_REPLACED;
    record.material = std::make_unique<CObjectList>(UNDOLIST, MODE_TEXT);
    if (replaced)
        record.material->AdoptContent(std::move(replaced), this);
    record.start = start->Clone();
    record.end = end->Clone();
    changed = 1;
    // The caret enters the new object where it would have entered it at a caret, behind the content it took.
    std::unique_ptr<CPositionPath> caret = inside ? PathToObject(*m_root, placed) : nullptr;
    if (caret) {
        Deepest(caret.get())->SetDeeper(std::move(inside));
        start = caret->Clone();
        end = std::move(caret);
    } else {
        start = end->Clone();
    }
    return true;
}

bool CTexParagraphImpl::FillMatrixAtRange(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                                          std::unique_ptr<CPositionPath>& end, CFormatState* state, int& changed) {
    CByteBuffer* text = nullptr;
    if (!message.GetPointer(3, text) || !text)
        return false;
    std::unique_ptr<CObjectList> list =
        ReadPasteList(reinterpret_cast<const char*>(text->GetData()), text->GetLength());
    if (!list)
        return false;
    CDocObject* run = list->GetChildCount() == 1 ? list->GetChild(1) : nullptr;
    CDocObject* matrix = run && run->GetKind() == MATH && run->GetChildCount() == 1 ? run->GetChild(1) : nullptr;
    if (!matrix || matrix->GetKind() != MATRIX)
        return false;
    // The message borrows the matrix; the list that holds it goes when the command is done.
    message.SetPointer(3, matrix);
    CEditContext context;
    context.paragraph = this;
    context.pending = state;
    const int answer = m_root->HandleCommand(message, 3, end.get(), m_root->GetMode(), context);
    message.ClearSlot(3);
    changed = context.changed ? 1 : 0;
    start = end->Clone();
    return answer != 0;
}
