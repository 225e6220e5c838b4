/*
 * Holds the superscript and subscript that follow an object and takes them through reading,
 * writing, layout, drawing, hit testing and editing. Child 1 is the superscript and child 2 the
 * subscript, and either may be absent. Measure takes the preceding object's result as the nucleus,
 * has PlaceScripts store offsets and a box in the record for the current view, and hands that box
 * back through the same result. Drawing and hit testing look that record up without creating it,
 * so measuring has to come first. Editing commands may create or remove a list and report that
 * through `changed`.
 */
#include "document/math/script.h"

#include "document/math/script_arguments.h"
#include "document/math/script_placement.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_reader.h"
#include "document/objects/position_path.h"
#include "document/objects/prime_chars.h"
#include "document/objects/read_codes.h"
#include "document/objects/spec_char.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>

namespace {

// Whether the list holds exactly one object of the kind (a multi-line script writes its own markup).
bool HoldsOnly(CObjectList& list, int32_t kind) {
    // Children are numbered from 1, so this looks at the sole object, and the null check comes
    // before its kind is asked for.
    return list.GetChildCount() == 1 && list.GetChild(1) && list.GetChild(1)->GetKind() == kind;
}

void WriteScriptList(CByteBuffer& buffer, CTexWriterState& state, CObjectList& list, char marker, int32_t lineKind) {
    // A lone multi-line script is written without the marker, since its own markup takes the
    // marker's place.
    if (HoldsOnly(list, lineKind)) {
        list.WriteLatex(buffer, state, nullptr, nullptr);
        return;
    }
    buffer.AppendByte(static_cast<unsigned char>(marker));
    WriteArgument(buffer, state, &list);
}

// A typed apostrophe: an insert request of a special character or the character itself beginning with it.
bool IsApostropheRequest(const CCommandMessage& message) {
    CValuePair pair;
    if (!message.GetPair(0, pair))
        return false;
    // The second value decides how the first is read: 1 marks a selector code, and with anything
    // else the low 16 bits are compared as a character.
    if (pair.m_second != 1)
        return (pair.m_first & 0xFFFF) == APOSTROPHE;
    if (pair.m_first != SELECT_SPECCHAR || message.GetSlotType(1) != CCommandMessage::SLOT_WIDE_STRING)
        return false;
    char16_t first[2] = {};
    return message.GetWideString(1, first, 2) && first[0] == APOSTROPHE;
}

} // namespace

CScript::CScript(uint16_t mode, bool subscript) : CMathStructure(SCRIPT, mode) {
    // Just one of the two lists is made here; EnsureList adds the other when an edit asks for it.
    List(subscript ? 2 : 1) = NewSubList(subscript ? SUB : SUPER, GetChildStyle(mode));
}

CScript::CScript(const CScript& source, CTexParagraph* paragraph) : CMathStructure(source, paragraph) {}

CCachedBox* CScript::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CScriptBox>(key);
}

std::unique_ptr<CDocObject> CScript::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CScript>(*this, paragraph);
}

std::unique_ptr<CPositionPath> CScript::MakeFirstPosition(int) {
    // The superscript is entered first when there is one; without any list there is no position to
    // give.
    const int index = List(1) ? 1 : 2;
    CObjectList* list = List(index).get();
    return list ? WrapChildPath(index, list->MakeFirstPosition(0)) : nullptr;
}

bool CScript::InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) {
    // The preference is the reverse of MakeFirstPosition's: an existing subscript takes the
    // object, otherwise the superscript does, and with neither the insertion fails.
    CObjectList* list = List(2) ? List(2).get() : List(1).get();
    return list && list->InsertChild(object, index, paragraph);
}

uint16_t CScript::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    // The subscript's slot is passed before the superscript's, and swapping them would exchange
    // the two scripts. A negative answer becomes READ_LIST_END.
    return ReadScriptArguments(owner, GetChildStyle(style), List(2), List(1), scanner) < 0 ? READ_LIST_END : READ_OK;
}

int CScript::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                        const CPositionPath* end) {
    // A range inside one list writes just that part of its content, without a '_' or '^' in front.
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChild(start->GetIndex());
        const int written = child ? child->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper()) : 0;
        EndStructureMarkup(state, start, end);
        return written;
    }
    const uint32_t before = buffer.GetLength();
    if (state.m_afterScripts) {
        // The scripts must not attach to the object before, which has its own.
        buffer.Append("{}");
        state.m_afterScripts = 0;
    }
    // TeX takes the two scripts in either order; here the subscript is written first.
    if (List(2))
        WriteScriptList(buffer, state, *List(2), '_', ML_SUB);
    if (List(1))
        WriteScriptList(buffer, state, *List(1), '^', ML_SUPER);
    EndStructureMarkup(state, start, end);
    return static_cast<int>(buffer.GetLength() - before);
}

void CScript::Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                      CLineSpacingState* lineState, CTexParagraph* paragraph) {
    auto* record = static_cast<CScriptBox*>(GetOrCreateBox(state.GetView()));
    if (!record)
        return;
    // Without a result the scripts are placed against a default nucleus, and the box handed back
    // at the end is dropped.
    CMeasureResult none;
    CMeasureResult& nucleus = result ? *result : none;
    // The stored placement is reused while the record is valid and the style and the nucleus's
    // height, depth and italic correction equal those it was made with.
    const bool valid = record->GetValid() && style == GetLayoutMode() &&
                       nucleus.box.height == record->m_nucleusHeight && nucleus.box.depth == record->m_nucleusDepth &&
                       nucleus.italicCorrection == record->m_nucleusItalic;
    if (valid) {
        // Before the first change on the line a reused script adds its width to widthBefore. After
        // one it adds to widthAfter, but only once that is non-zero.
        if (lineState && lineState->changed) {
            if (lineState->widthAfter != 0)
                lineState->widthAfter += record->GetBox()->width;
            else
                lineState->widthBefore -= record->m_nucleusItalic;
        } else if (lineState) {
            lineState->widthBefore += record->GetBox()->width;
        }
    } else {
        SetLayoutMode(style);
        PlaceScripts(argument, &state, style, nucleus, paragraph);
        InvalidateLayout(state.GetView(), 1, false);
        if (lineState) {
            // The italic correction is taken back from widthBefore only at the line's first
            // change, and only if some width has been summed.
            if (!lineState->changed && lineState->widthBefore > 0)
                lineState->widthBefore -= record->m_nucleusItalic;
            lineState->changed = true;
            // Width summed after an earlier change is discarded, so the sum starts again behind
            // this script.
            lineState->widthAfter = 0;
        }
    }
    // This overwrites the nucleus's measurements with the script's own box, so it has to follow
    // the validity test and PlaceScripts, which both read them.
    nucleus.Set(*record->GetBox(), 0, ATOM_ORD, false);
}

void CScript::Layout(CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState*) {
    // Without a result there is no nucleus to place the scripts against, so nothing is laid out.
    if (result)
        PlaceScripts(0, &state, style, *result, nullptr);
}

void CScript::PlaceScripts(int argument, CFormatState* state, uint16_t style, const CMeasureResult& nucleus,
                           CTexParagraph* paragraph) {
    if (!state)
        return;
    // The record is only looked up here; Measure creates it beforehand through GetOrCreateBox.
    auto* record = static_cast<CScriptBox*>(FindBox(state->GetView()));
    if (!record)
        return;
    const uint16_t s = GetChildStyle(style);
    // These three values are what Measure compares on its next call to decide whether the
    // placement still holds.
    record->m_nucleusItalic = nucleus.italicCorrection;
    record->m_nucleusHeight = nucleus.box.height;
    record->m_nucleusDepth = nucleus.box.depth;
    // The box starts with the nucleus's height and depth but no width.
    CBox box{nucleus.box.height, nucleus.box.depth, 0};
    // After a binary operator or a relation the scripts leave the space that the operator's spacing would have.
    const int32_t extra = nucleus.prevClass == ATOM_BIN   ? GetMathFontParam(*state, FONT_PARAM_MEDIUM_SPACE)
                          : nucleus.prevClass == ATOM_REL ? GetMathFontParam(*state, FONT_PARAM_THICK_SPACE)
                                                          : 0;
    // The lists' cached boxes must be current before the placement reads them.
    if (List(2))
        List(2)->Measure(argument, *state, s, nullptr, nullptr, paragraph);
    if (List(1))
        List(1)->Measure(argument, *state, s, nullptr, nullptr, paragraph);
    const bool character = nucleus.lastIsCharacter;
    // The lists are placed in the style they are measured in: a script's own style, text style for a word that
    // names none (a word without a style is not display style).
    // A list that is absent keeps the offsets the record held.
    DevicePoint sub{record->m_subX, record->m_subRaise};
    DevicePoint sup{record->m_supX, record->m_supRaise};
    if (List(2) && List(1)) {
        // A pair is placed from zero offsets, not from those of an earlier layout.
        sub = {};
        sup = {};
        PlaceScriptPair(false, box, *List(2), *List(1), *state, s, record->m_nucleusItalic, sub, sup, character);
        box.width += extra;
    } else if (List(2)) {
        PlaceLowerPart(sub, false, box, *List(2), *state, s, record->m_nucleusItalic, character);
        // The width is kept from going negative in this branch: a width of -30 with an extra of 10
        // gives 0, not -20.
        box.width = std::max(0, box.width + extra);
    } else if (List(1)) {
        PlaceUpperPart(sup, false, box, *List(1), *state, s, character);
        box.width += extra;
    }
    // The offsets are stored relative to the script's own position, which is how Draw, HitTest and
    // GetChildPlace use them.
    record->m_subX = sub.x;
    record->m_subRaise = sub.y;
    record->m_supX = sup.x;
    record->m_supRaise = sup.y;
    record->SetBox(box, 1);
}

void CScript::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    auto* record = static_cast<CScriptBox*>(FindBox(state.GetView()));
    if (!record)
        return;
    if (List(2))
        DrawChild(*List(2), state, position, record->m_subX, record->m_subRaise);
    if (List(1))
        DrawChild(*List(1), state, position, record->m_supX, record->m_supRaise);
    // The position moves on only after both lists are drawn, because both are placed from the same
    // origin. Without a record it does not move at all.
    position.x += record->GetBox()->width;
}

std::unique_ptr<CPositionPath> CScript::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                                int flag, int32_t& rightX, CBox* box) {
    auto* record = static_cast<CScriptBox*>(FindBox(state.GetView()));
    // With `flag` set, or with no record or no list to search, the base class answers for the
    // object as a whole.
    if (flag || !record || (!List(2) && !List(1)))
        return CDocObject::HitTest(x, hint, state, value, flag, rightX, box);
    // The math font has to be selected before its axis height can be asked for.
    SelectMathFont(this, state, GetLayoutMode(), true);
    const int32_t axis = GetMathFontParam(state, FONT_PARAM_AXIS_HEIGHT);
    // With both lists present the math axis divides them: for an axis of 250, a value of 300 goes
    // to the superscript and 250 itself to the subscript. A lone list gets the hit at any height.
    const bool upper = List(1) && (value > axis || !List(2));
    const int32_t childX = upper ? record->m_supX : record->m_subX;
    const int32_t raise = upper ? record->m_supRaise : record->m_subRaise;
    // A point left of the chosen list gives no position, and x and rightX are left unchanged.
    if (x - childX < 0)
        return nullptr;
    // x becomes relative to the list while rightX grows by the same offset; the raise is taken off
    // the height in the call below.
    x -= childX;
    rightX += childX;
    CObjectList& list = upper ? *List(1) : *List(2);
    return WrapChildPath(upper ? 1 : 2, list.HitTest(x, nullptr, state, value - raise, 0, rightX, box));
}

int CScript::GetItemRangeAt(DevicePoint point, const CPositionPath*, CFormatState& state, uint16_t style,
                            std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) {
    const LayoutKey key = state.GetView();
    auto* record = static_cast<CScriptBox*>(FindBox(key));
    if (!record)
        return -1;
    // The subscript is tried first, for points right of its start and below its top: a raise of
    // -20 with a height of 50 accepts y below 30. If it finds no item, the superscript still gets
    // its turn.
    if (List(2) && point.x > record->m_subX && point.y < record->m_subRaise + List(2)->GetCachedBox(key).height) {
        const int answer = ItemRangeInChild(2, point, state, style, outStart, outEnd);
        if (answer > 0)
            return answer;
    }
    // The superscript takes points above its bottom edge: a raise of 40 with a depth of 10 accepts
    // y above 30.
    if (List(1) && point.x > record->m_supX && point.y > record->m_supRaise - List(1)->GetCachedBox(key).depth)
        return ItemRangeInChild(1, point, state, style, outStart, outEnd);
    return -1;
}

bool CScript::FillMessageValues(CCommandMessage& message) {
    // Values that are already in the message are not overwritten.
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    // With both scripts present neither selector fits, so slot 0 stays empty although the answer
    // is still true.
    if (List(2) && !List(1))
        message.SetUnsigned(0, SELECT_SUBSCRIPT);
    else if (List(1) && !List(2))
        message.SetUnsigned(0, SELECT_SUPERSCRIPT);
    return true;
}

CObjectList& CScript::EnsureList(int index, bool& changed) {
    std::unique_ptr<CObjectList>& list = List(index);
    // `changed` is set when a list is made and otherwise left alone, so a change noted earlier by
    // the caller survives.
    if (!list) {
        list = NewSubList(index == 1 ? SUPER : SUB, GetChildStyle(GetMode()));
        changed = true;
    }
    return *list;
}

int CScript::InsertIntoScript(CCommandMessage& message, int mode, CEditContext& context, bool& changed) {
    if (mode != 1 && mode != 2)
        return 0;
    if (IsApostropheRequest(message)) {
        // An apostrophe is taken only in mode 2 and while no text is pending; otherwise 0 leaves
        // the request unhandled.
        if (mode != 2 || (context.pendingFlags & PENDING_TEXT))
            return 0;
        // A prime goes at the end of the superscript.
        CObjectList& super = EnsureList(1, changed);
        std::unique_ptr<CDocObject> prime =
            std::make_unique<CSpecChar>(PRIME, ATOM_ORD, super.GetChildStyle(super.GetMode()));
        // Child positions count from 1, so the count plus 1 appends the prime.
        super.InsertChild(prime, super.GetChildCount() + 1, context.paragraph);
        super.InvalidateLayout(nullptr, 0, false);
        changed = true;
        return EDIT_HANDLED;
    }
    CValuePair pair;
    if (!message.GetPair(0, pair) || pair.m_second != 1 ||
        (pair.m_first != SELECT_SUBSCRIPT && pair.m_first != SELECT_SUPERSCRIPT))
        return 0;
    const int index = pair.m_first == SELECT_SUBSCRIPT ? 2 : 1;
    // Must be read before EnsureList, after which the list exists in either case.
    const bool existed = List(index) != nullptr;
    CObjectList& list = EnsureList(index, changed);
    context.outPath = std::make_unique<CPositionPath>(this, index);
    // The caret goes to the end of a list that was already there in mode 2, and to position 0 in
    // mode 1 or in a new list.
    context.outPath->SetDeeper(std::make_unique<CPositionPath>(&list, mode == 2 && existed ? list.GetChildCount() : 0));
    return EDIT_HANDLED | EDIT_NEW_PATH;
}

int CScript::HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                              bool& changed) {
    int answer = 0;
    const int index = mode == 3 && path ? path->GetIndex() : 0;
    // Turns 1 into 2 and 2 into 1. Outside mode 3 the index is 0 and this gives 3, which names no
    // list, so the cases test the mode and index before using it.
    const int other = 3 - index;
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT: {
        if (mode != 3 || (index != 1 && index != 2))
            break;
        std::unique_ptr<CObjectList>& list = List(index);
        // A list with content reports the command as handled and changes nothing here. An empty
        // list without a partner leaves the answer at 0.
        if (list && !list->IsEmpty()) {
            answer = EDIT_HANDLED;
        } else if (List(other)) {
            // The empty list goes; the caret moves to the start of the other one.
            list.reset();
            // The path led into the list just removed, so it has to be redirected to the remaining
            // one.
            PlaceCaretIn(*path, other, *List(other), false);
            changed = true;
            answer =
                message.GetCode() == CMD_DELETE_RIGHT ? EDIT_HANDLED | EDIT_CARET_AT : EDIT_HANDLED | EDIT_CARET_BEFORE;
        }
        break;
    }
    case CMD_INSERT_OBJECT:
        answer = InsertIntoScript(message, mode, context, changed);
        break;
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
        // Up leads out of the subscript and down out of the superscript; the opposite moves, or a
        // missing target list, leave the answer at 0.
        if (mode == 3 && index == (message.GetCode() == CMD_MOVE_UP ? 2 : 1) && List(other)) {
            MoveCaretAcross(*path, other, context);
            answer = EDIT_HANDLED;
        }
        break;
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        if (mode == 3 && (index == 1 || index == 2)) {
            // With two fields, next and previous lead to the same place. The other list is created
            // if it is missing, so this command can change the document.
            PlaceCaretIn(*path, other, EnsureList(other, changed), false);
            answer = EDIT_HANDLED;
        }
        break;
    default:
        break;
    }
    return answer;
}

DevicePoint CScript::GetChildPlace(LayoutKey key, int index) {
    auto* record = static_cast<CScriptBox*>(FindBox(key));
    if (!record)
        return DevicePoint();
    return index == 2 ? DevicePoint{record->m_subX, record->m_subRaise}
                      : DevicePoint{record->m_supX, record->m_supRaise};
}

std::unique_ptr<CPositionPath> CScript::MakeEdgePath(int side) {
    // The list is chosen as in MakeFirstPosition whatever the side; `side` only picks the edge
    // within it.
    const int index = List(1) ? 1 : 2;
    CObjectList* list = List(index).get();
    return list ? WrapChildPath(index, list->MakeEdgePath(side)) : nullptr;
}

int CScript::TakeScriptsOf(CScript& other, CTexParagraph* paragraph) {
    int received = 0;
    // The answer is the index of the last list that received something, so 2 when both did and 0
    // when nothing was taken.
    for (int index : {1, 2}) {
        std::unique_ptr<CObjectList>& theirs = other.List(index);
        if (!theirs)
            continue;
        std::unique_ptr<CObjectList>& mine = List(index);
        if (!mine) {
            // A missing list is taken over whole, even an empty one, and leaves the other script
            // without it.
            mine = std::move(theirs);
            received = index;
        } else if (theirs->GetChildCount() > 0) {
            // Where both scripts have the list, the other's content is appended behind this one's;
            // an empty list adds nothing and does not count as received.
            mine->AppendContentOf(*theirs, paragraph, false);
            received = index;
        }
    }
    if (received)
        InvalidateLayout(nullptr, 0, false);
    return received;
}

bool CScript::AbsorbScripts(CDocObject& script, CTexParagraph* paragraph) {
    auto* other = script.GetKind() == SCRIPT ? dynamic_cast<CScript*>(&script) : nullptr;
    // A script cannot absorb itself, and an empty one is refused before any list is touched.
    return other && other != this && !other->IsEmpty() && TakeScriptsOf(*other, paragraph) != 0;
}

int CScript::MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                       std::unique_ptr<CPositionPath>* joinPath) {
    auto* script = other.GetKind() == SCRIPT ? dynamic_cast<CScript*>(&other) : nullptr;
    if (flag != JOIN_ANY || !script || script == this || script->IsEmpty())
        return 0;
    const int received = TakeScriptsOf(*script, paragraph);
    if (received == 0)
        return 0;
    if (joinPath) {
        // A non-zero index means that this list exists now. The join position is its end after the
        // merge, in the subscript when both lists received content.
        CObjectList& list = *List(received);
        *joinPath = std::make_unique<CPositionPath>(this, received);
        (*joinPath)->SetDeeper(std::make_unique<CPositionPath>(&list, list.GetChildCount()));
    }
    return 1;
}
