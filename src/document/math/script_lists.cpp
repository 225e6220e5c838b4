/*
 * Keeps the optional superscript and subscript lists of an owner object, and copies, writes,
 * merges and edits them for it. A null pointer means there is no such script, which is different
 * from a list that exists but is empty. Child index 1 or 2 picks the list, and a caret path has
 * two levels: the owner with that index, then the list with a position in it. The editing calls
 * make a missing list where they need one, and report through the edit context and the returned
 * flags.
 */
#include "document/math/script_lists.h"

#include "document/math/structure_editing.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "document/objects/prime_chars.h"
#include "document/objects/spec_char.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"
#include "foundation/tex_writer_state.h"

#include <algorithm>

namespace {

// A missing list stays missing in the copy, so cloning never turns an absent script into an empty
// one.
std::unique_ptr<CObjectList> CloneList(const std::unique_ptr<CObjectList>& list, CTexParagraph* paragraph) {
    return list ? std::make_unique<CObjectList>(*list, paragraph) : nullptr;
}

// Writes one script list after its mark; a list that holds just a multi-line script of the kind writes that alone.
void WriteScript(CByteBuffer& buffer, CTexWriterState& state, CObjectList* list, const char* opening,
                 int32_t multiLineKind) {
    if (!list)
        return;
    // Children count from 1, so GetChild(1) is the sole object. A second object beside the
    // multi-line script makes the count 2 and leads to the braced form below.
    CDocObject* only = list->GetChildCount() == 1 ? list->GetChild(1) : nullptr;
    if (only && only->GetKind() == multiLineKind) {
        only->WriteLatex(buffer, state, nullptr, nullptr);
        return;
    }
    buffer.Append(opening);
    // An empty list still gets its mark and braces, so a subscript without content is written as
    // "_{}".
    if (!list->IsEmpty())
        list->WriteLatex(buffer, state, nullptr, nullptr);
    buffer.AppendByte('}');
    state.m_controlWordMark = 0;
}

} // namespace

CScriptLists::CScriptLists(const CScriptLists& source, CTexParagraph* paragraph)
    : m_super(CloneList(source.m_super, paragraph)), m_sub(CloneList(source.m_sub, paragraph)) {}

CObjectList* CScriptLists::Get(int index) const {
    return index == INDEX_SUPER ? m_super.get() : index == INDEX_SUB ? m_sub.get() : nullptr;
}

bool CScriptLists::IsEmpty() const {
    return (!m_super || m_super->IsEmpty()) && (!m_sub || m_sub->IsEmpty());
}

int CScriptLists::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    // A range inside a list that is missing falls through to the measure of both lists.
    if (RangeInOneChild(start, end)) {
        if (CObjectList* list = Get(start->GetIndex()))
            return list->GetNestingDepth(start->GetDeeper(), end->GetDeeper()) + 1;
    }
    const int super = m_super ? m_super->GetNestingDepth(nullptr, nullptr) : 0;
    const int sub = m_sub ? m_sub->GetNestingDepth(nullptr, nullptr) : 0;
    return 1 + std::max(super, sub);
}

void CScriptLists::WriteScripts(CByteBuffer& buffer, CTexWriterState& state) {
    WriteScript(buffer, state, m_sub.get(), "_{", ML_SUB);
    WriteScript(buffer, state, m_super.get(), "^{", ML_SUPER);
}

bool CScriptLists::TakeScriptsOf(CDocObject& owner, CDocObject& script, CTexParagraph* paragraph,
                                 std::unique_ptr<CPositionPath>* joinPath) {
    if (script.GetKind() != SCRIPT || script.IsEmpty())
        return false;
    bool moved = false;
    for (int index : {INDEX_SUPER, INDEX_SUB}) {
        CObjectList* theirs = index == INDEX_SUPER ? script.GetSuperscriptList() : script.GetSubscriptList();
        if (!theirs)
            continue;
        // A reference to the slot itself, so a list made below is stored in this object at once.
        std::unique_ptr<CObjectList>& mine = Slot(index);
        if (!mine)
            mine = std::make_unique<CObjectList>(theirs->GetKind(), theirs->GetMode());
        // Counted before the append, since afterwards the seam could not be found: with 3 objects
        // here the join is position 3, between the old last object and the first one taken over.
        const int joinIndex = mine->GetChildCount();
        mine->AppendContentOf(*theirs, paragraph, false);
        mine->InvalidateLayout(nullptr, 0, false);
        // Only the first list handled sets the path. SUPER comes first in the loop, so when both
        // lists receive content the path points into SUPER.
        if (joinPath && !*joinPath) {
            *joinPath = std::make_unique<CPositionPath>(&owner, index);
            (*joinPath)->SetDeeper(std::make_unique<CPositionPath>(mine.get(), joinIndex));
        }
        moved = true;
    }
    return moved;
}

std::unique_ptr<CPositionPath> CScriptLists::PathInto(CDocObject& owner, int index, int side) const {
    CObjectList* list = Get(index);
    return list ? PathIntoChild(owner, index, *list, side) : nullptr;
}

std::unique_ptr<CPositionPath> CScriptLists::MakeEdgePath(CDocObject& owner, int side) const {
    // Without a SUPER list the index falls to SUB, and PathInto answers null when that is missing
    // too.
    return PathInto(owner, m_super ? INDEX_SUPER : INDEX_SUB, side);
}

bool CScriptLists::NextPosition(CDocObject& owner, std::unique_ptr<CPositionPath>& path, const CPositionPath* limit,
                                bool forward, CTexParagraph* paragraph) {
    int index = 0;
    if (path && path->GetDeeper()) {
        index = path->GetIndex();
        if (CObjectList* list = Get(index)) {
            // The limit counts only when it lies inside the list the caret is in; a limit in the
            // other list is not passed down.
            const bool limitHere = limit && limit->GetIndex() == index && limit->GetDeeper();
            std::unique_ptr<CPositionPath> inner = path->TakeDeeper();
            const bool moved = list->NextPosition(inner, limitHere ? limit->GetDeeper() : nullptr, forward, paragraph);
            if (inner)
                path->SetDeeper(std::move(inner));
            // With the limit in this list a failed step ends the walk, as going on to the other
            // list would pass the limit.
            if (moved || limitHere)
                return moved;
        }
    }
    // Forwards SUPER (1) then SUB (2); backwards SUB then SUPER.
    const int order[2] = {forward ? INDEX_SUPER : INDEX_SUB, forward ? INDEX_SUB : INDEX_SUPER};
    // The first entry of `order` still to try. Forwards from SUPER gives 1, so SUB is next;
    // forwards from SUB gives 2, so the loop is skipped and false tells the caller that the lists
    // are used up. A path with no deeper part keeps index 0 and starts with the first list.
    const int from = index == 0 ? 0 : index == order[0] ? 1 : 2;
    for (int k = from; k < 2; ++k) {
        // Entered at the near edge for the direction, the start (1) forwards and the end (2)
        // backwards; a missing list gives null and is passed over.
        std::unique_ptr<CPositionPath> entered = PathInto(owner, order[k], forward ? 1 : 2);
        if (!entered)
            continue;
        path = std::move(entered);
        return true;
    }
    return false;
}

int CScriptLists::EnterList(CDocObject& owner, int index, uint16_t mode, CEditContext& context) {
    std::unique_ptr<CObjectList>& slot = Slot(index);
    // Noted before the list is made, because both the changed mark and the caret position depend
    // on it: an old list of 4 objects gives position 4, a new one 0.
    const bool existed = slot != nullptr;
    if (!existed) {
        slot = std::make_unique<CObjectList>(index == INDEX_SUB ? SUB : SUPER, mode);
        context.changed = 1;
    }
    context.outPath = std::make_unique<CPositionPath>(&owner, index);
    context.outPath->SetDeeper(std::make_unique<CPositionPath>(slot.get(), existed ? slot->GetChildCount() : 0));
    return EDIT_HANDLED | EDIT_NEW_PATH;
}

int CScriptLists::AppendPrime(uint16_t mode, CEditContext& context) {
    if (!m_super)
        m_super = std::make_unique<CObjectList>(SUPER, mode);
    std::unique_ptr<CDocObject> prime = std::make_unique<CSpecChar>(PRIME, 0, m_super->GetChildStyle(mode));
    // The prime goes behind the last object, at child count + 1, and the layout is invalidated
    // only once the insert has succeeded.
    if (!m_super->InsertChild(prime, m_super->GetChildCount() + 1, context.paragraph))
        return 0;
    m_super->InvalidateLayout(nullptr, 0, false);
    context.changed = 1;
    return EDIT_HANDLED;
}

int CScriptLists::DeleteEmptyListAt(CPositionPath& path, CEditContext& context) {
    CObjectList* list = Get(path.GetIndex());
    if (!list)
        return 0;
    // A list with content is left alone, yet the command counts as handled.
    if (!list->IsEmpty())
        return EDIT_HANDLED;
    // The path's deeper part pointed into the list just deleted, so it is dropped and index 0 puts
    // the caret before the owner.
    Slot(path.GetIndex()).reset();
    path.DropDeeper();
    path.SetIndex(0);
    context.changed = 1;
    return EDIT_HANDLED | EDIT_CARET_AT;
}

int CScriptLists::MoveToOtherList(CPositionPath& path, uint16_t mode, CEditContext& context) {
    // Swaps 1 and 2. An index of 0 or 3 would give 3 or 0, which the test below turns away before
    // Slot could take it for SUPER.
    const int other = 3 - path.GetIndex();
    if (other != INDEX_SUPER && other != INDEX_SUB)
        return 0;
    std::unique_ptr<CObjectList>& slot = Slot(other);
    if (!slot) {
        slot = std::make_unique<CObjectList>(other == INDEX_SUB ? SUB : SUPER, mode);
        context.changed = 1;
    }
    path.SetIndex(other);
    path.SetDeeper(std::make_unique<CPositionPath>(slot.get(), 0));
    return EDIT_HANDLED;
}

bool IsPrimeRequest(const CCommandMessage& message) {
    char16_t text[2] = {};
    // The text is read only after the selector matches, and a failed read answers false.
    return HasObjectSelector(message, SELECT_SPECCHAR) && message.GetWideString(1, text, 2) && text[0] == APOSTROPHE;
}
