/*
 * Gives a math structure its own subscript and superscript lists and handles their measuring,
 * drawing, caret movement, markup and editing. Measuring comes first: PlaceLists stores the lists'
 * origins in the box record of the layout key, and drawing, caret offsets and vertical moves read
 * them back instead of computing them again. A command goes first to the list that holds the caret
 * and reaches the object's own handler only when that list answers 0. Derived classes supply
 * Layout and HandleOwnCommand and can call the protected helpers from them.
 */
#include "document/math/scripted_object.h"

#include "document/math/script_arguments.h"
#include "document/math/script_placement.h"
#include "document/math/structure_box.h"
#include "document/math/structure_editing.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"

CScriptedObject::CScriptedObject(const CScriptedObject& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_lists(source.m_lists, paragraph), m_prevClass(source.m_prevClass),
      m_nextClass(source.m_nextClass) {}

CCachedBox* CScriptedObject::GetOrCreateBox(LayoutKey key) {
    // The record has to be a CStructureBox, because FindStructureBox casts to that class and
    // ListOrigin reads its indexed values.
    return GetOrCreateBoxOf<CStructureBox>(key);
}

int CScriptedObject::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t,
                                   CEditContext& context) {
    // ForwardToChildAt has already invalidated this object's layout if the list changed something,
    // so returning early loses nothing.
    if (const int answer = ForwardToChildAt(*this, message, mode, path, context))
        return answer;
    const int answer = HandleOwnCommand(message, mode, path, context);
    // Tested whatever the answer is, so a change noted along with an answer of 0 still drops the
    // cached layout.
    if (context.changed)
        InvalidateLayout(nullptr, 0, false);
    return answer;
}

bool CScriptedObject::AbsorbScripts(CDocObject& script, CTexParagraph* paragraph) {
    return TakesScripts() && m_lists.TakeScriptsOf(*this, script, paragraph, nullptr);
}

int CScriptedObject::MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                               std::unique_ptr<CPositionPath>* joinPath) {
    // TakeScriptsOf stands last because it takes content from the other object; the class and the
    // flag must have had their chance to refuse before that.
    if (!TakesScripts() || flag != JOIN_ANY || !m_lists.TakeScriptsOf(*this, other, paragraph, joinPath))
        return 0;
    InvalidateLayout(nullptr, 0, false);
    return 1;
}

int CScriptedObject::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    return m_lists.GetNestingDepth(start, end);
}

DevicePoint CScriptedObject::ListOrigin(LayoutKey key, int index) const {
    const CStructureBox* record = FindStructureBox(*this, key);
    // Without a record for the key the origin is zero, so a caller that has not measured gets the
    // nucleus's origin. Any index other than INDEX_SUB reads the superscript's values.
    if (!record)
        return DevicePoint();
    return index == CScriptLists::INDEX_SUB ? DevicePoint{record->Get(VALUE_SUB_X), record->Get(VALUE_SUB_RAISE)}
                                            : DevicePoint{record->Get(VALUE_SUP_X), record->Get(VALUE_SUP_RAISE)};
}

DevicePoint CScriptedObject::GetPositionOffset(CFormatState& state, const CPositionPath* from,
                                               const CPositionPath* to) {
    const LayoutKey key = state.GetView();
    return StructurePositionOffset(*this, state, from, to, [this, key](int index) { return ListOrigin(key, index); });
}

FixRect CScriptedObject::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position,
                                        int32_t endX, CFormatState& state) {
    const LayoutKey key = state.GetView();
    // The start path is dereferenced without a test of its own, so this relies on RangeInOneChild
    // being false for a null start.
    CDocObject* list = RangeInOneChild(start, end) ? GetChildAt(start->GetIndex()) : nullptr;
    if (!list)
        return WholeRangeRect(start, position.x, state);
    // Inside one list the range stays within that list's box, even where the list leaves the height open.
    const int32_t baseline = position.y + ListOrigin(key, start->GetIndex()).y;
    const CBox box = list->GetCachedBox(key);
    FixRect rect = list->GetRangeCaretX(start->GetDeeper(), end->GetDeeper(), {position.x, baseline}, endX, state);
    // With y growing upwards, the top is the baseline plus the height. A list raised 12 at
    // position y 100, with height 7 and depth 2, has its baseline at 112 and is clipped to between
    // 119 and 110. The horizontal limits are left open so that only the height is cut.
    rect.ClipTo({INT32_MIN, baseline + box.height, INT32_MAX, baseline - box.depth});
    return rect;
}

void CScriptedObject::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result,
                              CLineSpacingState* lineState, CTexParagraph* paragraph) {
    // Copied before the callback overwrites the members. MeasureStructure compares them with the
    // present neighbours, so a changed neighbour forces a new layout even when the style is the
    // same.
    const int32_t laidOutFor[2] = {m_prevClass, m_nextClass};
    MeasureStructure(*this, state, style, result, lineState, GetAtomClass(0), laidOutFor,
                     [&](int32_t prevClass, int32_t nextClass) {
                         // Mode and classes are set before Layout, which works from them. They are
                         // also what the next Measure compares to decide whether the record may be
                         // reused.
                         SetMode(style);
                         m_prevClass = prevClass;
                         m_nextClass = nextClass;
                         return Layout(state, paragraph);
                     });
}

int CScriptedObject::ReadScripts(CParagraph* owner, CTextScanner& scanner) {
    // Both slots are emptied first, so a script absent from the new markup cannot leave the
    // earlier list in place.
    m_lists.Slot(CScriptLists::INDEX_SUB).reset();
    m_lists.Slot(CScriptLists::INDEX_SUPER).reset();
    return ReadScriptArguments(owner, GetMode(), m_lists.Slot(CScriptLists::INDEX_SUB),
                               m_lists.Slot(CScriptLists::INDEX_SUPER), scanner);
}

void CScriptedObject::WriteScripts(CByteBuffer& buffer, CTexWriterState& state, int placement) {
    // The keyword precedes the scripts because TeX expects it directly after the operator. Any
    // other placement writes none and leaves the choice to TeX's default.
    if (placement == LIMITS_ABOVE_BELOW)
        TexWriteChar(state.m_keywords, buffer, KEYWORD_LIMITS);
    else if (placement == LIMITS_AT_SIDE)
        TexWriteChar(state.m_keywords, buffer, KEYWORD_NOLIMITS);
    m_lists.WriteScripts(buffer, state);
}

void CScriptedObject::PlaceLists(bool asLimit, CBox& nucleus, CFormatState& state, uint16_t mode,
                                 int32_t italicCorrection, CStructureBox& record, int32_t before) {
    CObjectList* sub = m_lists.GetSub();
    CObjectList* super = m_lists.GetSuper();
    DevicePoint subOffset;
    DevicePoint supOffset;
    // The last argument says that the nucleus is not a single character; in TeX's rules the script
    // shifts then start from the height and depth of the nucleus box.
    if (sub && super)
        PlaceScriptPair(asLimit, nucleus, *sub, *super, state, mode, italicCorrection, subOffset, supOffset, false);
    else if (sub)
        PlaceLowerPart(subOffset, asLimit, nucleus, *sub, state, mode, italicCorrection, false);
    else if (super)
        PlaceUpperPart(supOffset, asLimit, nucleus, *super, state, mode, false);
    // All four values are stored even when a list is absent, so the record keeps none from an
    // earlier layout. Only x takes the space before: an offset of 40 with 3 before it is stored as
    // 43.
    record.Set(VALUE_SUB_X, subOffset.x + before);
    record.Set(VALUE_SUB_RAISE, subOffset.y);
    record.Set(VALUE_SUP_X, supOffset.x + before);
    record.Set(VALUE_SUP_RAISE, supOffset.y);
}

// The record must belong to the state's view, since DrawPart takes each list's cached width for
// that view.
void CScriptedObject::DrawLists(CFormatState& state, const DevicePoint& origin, const CStructureBox& record) {
    if (CObjectList* sub = m_lists.GetSub())
        DrawPart(*sub, state, origin, record.Get(VALUE_SUB_X), record.Get(VALUE_SUB_RAISE));
    if (CObjectList* super = m_lists.GetSuper())
        DrawPart(*super, state, origin, record.Get(VALUE_SUP_X), record.Get(VALUE_SUP_RAISE));
}

int CScriptedObject::HandleScriptCommand(CCommandMessage& message, int mode, CPositionPath* path,
                                         CEditContext& context) {
    const uint16_t listMode = GetMode();
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        return mode == 3 && path ? m_lists.DeleteEmptyListAt(*path, context) : 0;
    case CMD_INSERT_OBJECT:
        // Inside a list the request is claimed only while PENDING_MARK is set. New lists and
        // primes are dealt with below, in mode 2 alone.
        if (mode == 3)
            return (context.pendingFlags & PENDING_MARK) ? EDIT_HANDLED : 0;
        if (mode != 2)
            return 0;
        if (HasObjectSelector(message, SELECT_SUBSCRIPT))
            return m_lists.EnterList(*this, CScriptLists::INDEX_SUB, listMode, context);
        if (HasObjectSelector(message, SELECT_SUPERSCRIPT))
            return m_lists.EnterList(*this, CScriptLists::INDEX_SUPER, listMode, context);
        if (IsPrimeRequest(message) && !(context.pendingFlags & PENDING_TEXT))
            return m_lists.AppendPrime(listMode, context);
        return 0;
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        return mode == 3 && path ? m_lists.MoveToOtherList(*path, listMode, context) : 0;
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN: {
        // Up from SUB into SUPER, down from SUPER into SUB.
        const int from = message.GetCode() == CMD_MOVE_UP ? CScriptLists::INDEX_SUB : CScriptLists::INDEX_SUPER;
        // The lists have the indexes 1 and 2, so subtracting from 3 gives the other one.
        const int to = 3 - from;
        const CStructureBox* record = FindStructureBox(*this, context.pending ? context.pending->GetView() : nullptr);
        if (mode != 3 || !path || path->GetIndex() != from || !m_lists.Get(to) || !record)
            return 0;
        // The shift turns a place in one list into the same place in the other. With SUB at 40 and
        // SUPER at 46, a caret 10 into SUB gets a shift of -6 and lands 4 into SUPER, at 50 both
        // times.
        const int32_t shift = record->Get(from == CScriptLists::INDEX_SUB ? VALUE_SUB_X : VALUE_SUP_X) -
                              record->Get(to == CScriptLists::INDEX_SUB ? VALUE_SUB_X : VALUE_SUP_X);
        return MoveToSamePlace(*this, *path, to, shift, context.pending) ? EDIT_HANDLED : 0;
    }
    default:
        return 0;
    }
}
