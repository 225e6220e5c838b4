/*
 * Implements a root whose radicand is List(1) and whose optional index is List(2). Layout measures
 * both and stores their offsets in the box record of the view; Draw, HitTest, GetItemRangeAt and
 * GetChildPlace read that record back, so they depend on an earlier Layout for the same view.
 * Commands and the properties request can add or remove the index through SetIndexPresent, which
 * leaves a flag that the next Layout uses to report the entire radical as changed. In markup the
 * presence of a filled index decides between the two keywords, and the reader drops an empty
 * index.
 */
#include "document/math/radical.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/object_factory.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>

namespace {

// Whether the index is one group closed right before the keyword that ends it, as the writer gives it: the group's
// braces are then the index's own and not a group within it.
bool IndexIsOneGroup(const CTextScanner& scanner) {
    if (!scanner.Token().m_consumed)
        return false;
    MarkupGroup group;
    if (!GroupAfterBlanks(scanner.GetData(), scanner.GetLength(), scanner.GetPosition(), Blanks::SPACING, '{',
                          COMMENTED_TEXT, group) ||
        !group.closed)
        return false;
    // The look-ahead works on a copy, so the caller's scanner still stands before the group when
    // the index is read. An index {3} directly followed by the closing keyword qualifies; {a}b
    // does not, because another token follows the group.
    CTextScanner ahead(scanner);
    ahead.SetPosition(group.end);
    return ahead.NextToken() == TOKEN_KEYWORD && ahead.Token().m_commandId == KEYWORD_OF;
}

} // namespace

CRadical::CRadical(uint16_t mode, bool withIndex) : CMathStructure(RADICAL, mode) {
    // The index takes the mode of the radical as it is, while the radicand's mode goes through
    // GetChildStyle.
    if (withIndex)
        List(2) = NewSubList(ROOTID, mode);
    List(1) = NewSubList(RADICAND, GetChildStyle(mode));
}

CRadical::CRadical(const CRadical& source, CTexParagraph* paragraph) : CMathStructure(source, paragraph) {}

CCachedBox* CRadical::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CRadicalBox>(key);
}

std::unique_ptr<CDocObject> CRadical::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CRadical>(*this, paragraph);
}

std::unique_ptr<CPositionPath> CRadical::MakeFirstPosition(int) {
    // The first position is in the radicand even when there is an index; MakeEdgePath, in
    // contrast, can enter the index.
    return List(1) ? WrapChildPath(1, List(1)->MakeFirstPosition(0)) : nullptr;
}

bool CRadical::InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) {
    // Objects put into the radical as a whole go to the radicand, never to the index.
    return List(1) && List(1)->InsertChild(object, index, paragraph);
}

uint16_t CRadical::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    const unsigned id = scanner.Token().m_commandId;
    if (id != KEYWORD_ROOT && id != KEYWORD_SQRT)
        return READ_LIST_END;
    if (id == KEYWORD_ROOT) {
        // The index runs up to the keyword that closes it.
        List(2) = NewSubList(ROOTID, GetMode());
        // Starting from failure means that the branch for a single group succeeds only if both the
        // group and the closing keyword after it are read.
        uint16_t code = READ_LIST_END;
        if (IndexIsOneGroup(scanner)) {
            if (ReadSubList(*List(2), owner, scanner, false) == READ_OK && scanner.NextToken() == TOKEN_KEYWORD &&
                scanner.Token().m_commandId == KEYWORD_OF) {
                // In this branch the list ends at its own brace, so the closing keyword has to be
                // consumed by hand. In the other branch ReadSubList runs up to that keyword and
                // returns it as the code.
                scanner.Token().m_consumed = 1;
                code = KEYWORD_OF;
            }
        } else {
            code = ReadSubList(*List(2), owner, scanner, true);
        }
        // An index with nothing in it is dropped, so such a root becomes the same object as a
        // plain square root.
        if (List(2)->IsEmpty())
            List(2).reset();
        if (code != KEYWORD_OF)
            return READ_LIST_END;
    }
    List(1) = NewSubList(RADICAND, GetChildStyle(GetMode()));
    return ReadSubList(*List(1), owner, scanner, false) == READ_OK ? READ_OK : READ_LIST_END;
}

int CRadical::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                         const CPositionPath* end) {
    // A range within one list writes only the selected part of that list, without keyword or
    // braces. A list that does not exist writes nothing and gives 0.
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChild(start->GetIndex());
        const int written = child ? child->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper()) : 0;
        EndStructureMarkup(state, start, end);
        return written;
    }
    const uint32_t before = buffer.GetLength();
    // An index that is present but empty is written as a plain square root, so it does not survive
    // writing and reading back.
    if (List(2) && !List(2)->IsEmpty()) {
        TexWriteChar(state.m_keywords, buffer, KEYWORD_ROOT);
        WriteArgument(buffer, state, List(2).get());
        TexWriteChar(state.m_keywords, buffer, KEYWORD_OF);
    } else {
        TexWriteChar(state.m_keywords, buffer, KEYWORD_SQRT);
    }
    WriteArgument(buffer, state, List(1).get());
    state.m_afterScripts = 0;
    EndStructureMarkup(state, start, end);
    return static_cast<int>(buffer.GetLength() - before);
}

void CRadical::Layout(CFormatState& state, uint16_t style, CMeasureResult*, CLineSpacingState* lineState) {
    auto* record = static_cast<CRadicalBox*>(GetOrCreateBox(state.GetView()));
    if (!record || !List(1))
        return;
    const uint16_t s = GetChildStyle(style);
    SelectMathFont(this, state, style, true);
    const int32_t gap = GetMathFontParam(state, FONT_PARAM_RADICAL_GAP);
    const int32_t extraDepth = GetMathFontParam(state, FONT_PARAM_RADICAND_EXTRA_DEPTH);
    const int32_t rule = GetMathFontParam(state, FONT_PARAM_RULE_THICKNESS);
    const int32_t xHeight = GetMathFontParam(state, FONT_PARAM_X_HEIGHT);
    const int32_t rightMargin = GetMathFontParam(state, FONT_PARAM_RADICAL_RIGHT_MARGIN);

    CLineSpacingState lines;
    const bool outerChanged = lineState && lineState->changed;
    const int32_t outerBefore = lineState ? lineState->widthBefore : 0;
    const CBox index = List(2) ? MeasureChild(*List(2), state, s, &lines) : CBox();
    // A change in the index counts only if the line had not already changed before this object. It
    // is noted before the reset, which leaves lines free to describe the radicand alone.
    bool changedFlag = !outerChanged && lines.changed;
    lines.Reset();
    const CBox radicand = MeasureChild(*List(1), state, s, &lines);

    // Measuring the two lists can leave another font selected, so the radical's own is selected
    // again before its sign is measured.
    SelectMathFont(this, state, style, true);
    const bool display = GetMathStyle(s) < STYLE_TEXT;
    // The space between radicand and bar is larger in display style. With a rule of 4 and an
    // x-height of 40 it is 8 + 10 = 18 there, and 8 + 2 = 10 in the other styles.
    const int32_t clearance = 2 * rule + (display ? xHeight : 2 * rule) / 4;
    int32_t signTop = radicand.height + clearance;
    CBox request{signTop, radicand.depth + extraDepth, radicand.width};
    const CBox sign = MeasureBuiltGlyph(state, GLYPH_RADICAL, request);
    const int32_t signWidth = sign.width;
    const int32_t excess = (sign.height + sign.depth) - (signTop + request.depth);
    // The halves are whole numbers: an excess of 7 raises signTop by 3 and the depth by 3, and the
    // odd unit is dropped.
    if (excess > 0) {
        // A taller sign than needed: the extra is split above and below.
        signTop += excess / 2;
        request.depth += excess / 2;
    }
    const int32_t twoThirds = (2 * signWidth) / 3;
    int32_t kern = gap;
    // A wide index pushes the sign to the right until the index ends two thirds of the way into
    // it. With a gap of 2, a sign width of 30 and an index width of 32, the index starts at 6 and
    // the sign at 6 - 20 + 32 = 18, so the index ends at 38, which is 20 into the sign.
    if (index.width > twoThirds) {
        record->m_indexX = 3 * gap;
        kern = 3 * gap - twoThirds + index.width;
    } else {
        // A narrower index leaves the sign at the gap. Below a third of the sign's width it is
        // centred on the sign: width 8 starts at 2 + 15 - 4 = 13. Otherwise it ends at the
        // two-thirds point: width 14 starts at 2 + 20 - 14 = 8.
        record->m_indexX =
            gap + (index.width < signWidth / 3 ? signWidth / 2 - index.width / 2 : twoThirds - index.width);
    }
    CBox* box = record->GetBox();
    // The box still holds the result of the previous layout, so this comparison and the one for
    // the height must come before SetBox.
    if (request.depth != box->depth)
        changedFlag = true;
    // The bottom of the index lies two thirds of the sign's full height below the top of the bar.
    // With signTop 30, a rule of 1 and a sign 42 high, that is 32 - 28 = 4 above the baseline; the
    // index's depth is added to get its own baseline.
    record->m_indexRaise = index.depth + signTop + 2 * rule - (2 * (sign.height + sign.depth)) / 3;
    // A tall index can rise above the bar, and the box then has to reach up to it.
    const int32_t height = std::max(record->m_indexRaise + index.height, signTop + 2 * rule);
    if (height != box->height)
        changedFlag = true;
    record->m_signTop = signTop;
    record->m_signWidth = signWidth;
    // Counted from the left: the kern, the sign and one gap. With the numbers of the wide index
    // above this is 18 + 30 + 2 = 50.
    record->m_radicandX = signWidth + kern + gap;
    record->m_radicandRaise = 0;
    record->SetBox({height, request.depth, record->m_radicandX + rightMargin + gap + radicand.width},
                   record->GetValid());

    if (lineState) {
        // A change can be limited to part of the radical only if its height, depth and index
        // stayed as they were and the radicand itself reports a limited change.
        if (!changedFlag && !m_indexRemoved && (lines.widthBefore != 0 || lines.widthAfter != 0)) {
            if (outerChanged) {
                lineState->widthBefore = outerBefore;
            } else if (lines.changed) {
                // The radicand's figures become the radical's by adding what lies on either side
                // of it: 30 + 4 + 18 = 52 in front with the numbers above, and the right margin
                // with a gap behind.
                lineState->widthBefore = signWidth + 2 * gap + kern + lines.widthBefore;
                lineState->changed = true;
                lineState->widthAfter = lines.widthAfter + rightMargin + gap;
            } else {
                lineState->widthBefore = outerBefore;
                lineState->widthAfter = 0;
            }
        } else {
            // In every other case the radical counts as changed over its full width: the start
            // goes back to where the object began, and nothing behind is kept.
            lineState->changed = true;
            lineState->widthBefore = outerBefore;
            lineState->widthAfter = 0;
        }
    }
    // The removal affects one layout only, and the flag is cleared even when no line state was
    // passed.
    m_indexRemoved = false;
    SelectMathFont(this, state, style, false);
}

void CRadical::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    // FindBox looks the record up without creating one, so a radical that was never laid out for
    // this view draws nothing and does not advance the position.
    auto* record = static_cast<CRadicalBox*>(FindBox(state.GetView()));
    if (!record || !List(1))
        return;
    if (List(2))
        DrawChild(*List(2), state, position, record->m_indexX, record->m_indexRaise);
    DrawChild(*List(1), state, position, record->m_radicandX, record->m_radicandRaise);
    // Drawing the lists can change the selected font, and both the gap and the sign depend on the
    // radical's own.
    SelectMathFont(this, state, GetLayoutMode(), true);
    const int32_t gap = GetMathFontParam(state, FONT_PARAM_RADICAL_GAP);
    const int32_t depth = record->GetBox()->depth;
    // The sign is placed by its middle. With a depth of 10 and signTop 30, half is 20 and the
    // middle lies 10 above the baseline, so the sign reaches from -10 to 30.
    const int32_t half = (depth + record->m_signTop) / 2;
    // This is where the sign ends and the bar begins, one gap before the radicand. The bar also
    // extends one gap behind the radicand, hence its width of the radicand plus two gaps.
    const int32_t signX = position.x + record->m_radicandX - gap;
    // The bar before the sign: drawn after the sign's built glyph, it did not show on the screen.
    if (COutputDevice* device = state.GetOutputDevice())
        device->DrawRule(state.GetView(), state.GetCurrentFont(), {signX, position.y + record->m_signTop}, 0,
                         List(1)->GetCachedWidth(state.GetView()) + 2 * gap, 0, false);
    DrawBuiltGlyph(state, GLYPH_RADICAL, {signX - record->m_signWidth, position.y + half - depth}, half,
                   record->m_signWidth);
    // The position moves on by the full width of the box, so the next object starts behind the
    // right margin.
    position.x += record->GetBox()->width;
}

std::unique_ptr<CPositionPath> CRadical::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                                 int flag, int32_t& rightX, CBox* box) {
    auto* record = static_cast<CRadicalBox*>(FindBox(state.GetView()));
    // Without a record from Layout there are no offsets to test against, so the general hit test
    // of the base class answers.
    if (flag || !record || !List(1))
        return CDocObject::HitTest(x, hint, state, value, flag, rightX, box);
    SelectMathFont(this, state, GetLayoutMode(), true);
    const int32_t gap = GetMathFontParam(state, FONT_PARAM_RADICAL_GAP);
    const int32_t reference = GetMathFontParam(state, FONT_PARAM_REFERENCE_WIDTH);
    const int32_t indexWidth = List(2) ? List(2)->GetCachedWidth(state.GetView()) : 0;
    // A wide index widens the margin in which a click lands before the radical.
    const int32_t margin = List(2) && reference / 2 < indexWidth ? 3 * gap : gap;
    // A click in the margin leaves x negative: with a margin of 6, a click at 4 gives -2 and no
    // path.
    if (x < margin) {
        x -= margin;
        return nullptr;
    }
    if (x >= record->m_radicandX) {
        // x is turned into the radicand's own coordinate while rightX grows by the same offset,
        // and the height is lowered by the raise. The index below is treated the same way with its
        // own offsets.
        x -= record->m_radicandX;
        rightX += record->m_radicandX;
        return WrapChildPath(1, List(1)->HitTest(x, nullptr, state, value - record->m_radicandRaise, 0, rightX, box));
    }
    // A click on the sign of a radical without an index finds no list. x stays at 0 or above here,
    // unlike for a click in the margin.
    if (!List(2)) {
        x -= margin;
        return nullptr;
    }
    x -= record->m_indexX;
    rightX += record->m_indexX;
    return WrapChildPath(2, List(2)->HitTest(x, nullptr, state, value - record->m_indexRaise, 0, rightX, box));
}

std::unique_ptr<CCommandMessage> CRadical::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_RADICAL_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    // Slot 1 carries whether there is an index; Decorate reads the same slot to learn whether
    // there should be one.
    message->SetUnsigned(1, List(2) ? 1 : 0);
    return message;
}

bool CRadical::FillMessageValues(CCommandMessage& message) {
    // Values are filled in only if both slots are still empty; otherwise the message stays
    // untouched and the answer is false.
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_RADICAL);
    message.SetUnsigned(1, List(2) ? 1 : 0);
    return true;
}

// Changed is only ever set to true, so the caller must start it at false. The result is the list
// the caret should go to: the index when it is wanted, otherwise the radicand, which must exist.
CObjectList& CRadical::SetIndexPresent(bool present, bool& changed) {
    if (present && !List(2)) {
        List(2) = NewSubList(ROOTID, GetMode());
        changed = true;
    } else if (!present && List(2)) {
        List(2).reset();
        m_indexRemoved = true;
        changed = true;
    }
    return present ? *List(2) : *List(1);
}

int CRadical::Decorate(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context, bool& changed) {
    unsigned withIndex = 0;
    if (!message.GetUnsigned(1, withIndex))
        return 0;
    CObjectList& target = SetIndexPresent(withIndex != 0, changed);
    // If the index was already as requested, the command counts as handled and the caret stays
    // where it is.
    if (!changed)
        return EDIT_HANDLED;
    const int index = withIndex != 0 ? 2 : 1;
    // A caret inside is moved by rewriting its path. From outside there is no path into the
    // radical yet, so a new one is handed over in the context, and EDIT_NEW_PATH announces it.
    if (mode == 3) {
        PlaceCaretIn(*path, index, target, false);
        return EDIT_HANDLED;
    }
    context.outPath = std::make_unique<CPositionPath>(this, index);
    context.outPath->SetDeeper(std::make_unique<CPositionPath>(&target, 0));
    return EDIT_HANDLED | EDIT_NEW_PATH;
}

int CRadical::HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                               bool& changed) {
    if (!List(1))
        return 0;
    // Outside mode 3 the index is 0, which leaves atPath null and so keeps the cases for a caret
    // inside from applying.
    const int index = mode == 3 && path ? path->GetIndex() : 0;
    CObjectList* atPath = index == 1 ? List(1).get() : index == 2 ? List(2).get() : nullptr;
    // Requests that name the radical itself: at its end, or from an empty list inside it.
    const bool onRadical = mode == 2 || (mode == 3 && atPath && atPath->IsEmpty());
    int answer = 0;
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        if (mode == 1 || mode == 2) {
            // An empty radicand has nothing to put in the radical's place, so the answer stays 0.
            if (List(1)->IsEmpty())
                break;
            // The radicand takes the radical's place; the index goes.
            const int caret = mode == 1 ? 0 : List(1)->GetChildCount();
            std::unique_ptr<CObjectList> radicand = std::move(List(1));
            // A new, empty radicand replaces the one moved out, because nearly every method here
            // gives up when List(1) is null.
            List(1) = NewSubList(RADICAND, GetChildStyle(GetMode()));
            List(2).reset();
            InvalidateLayout(nullptr, 0, false);
            return ReplaceByContent(std::move(radicand), caret, context);
        }
        if (!atPath)
            break;
        // In a list with content the deletion is answered as handled without any change, so it
        // stops at the border of that list.
        if (!atPath->IsEmpty()) {
            answer = EDIT_HANDLED;
        } else if (index == 2) {
            // Deleting in an empty index removes the index and takes the caret to the radicand. An
            // empty radicand is not removed this way; its answer stays 0.
            SetIndexPresent(false, changed);
            PlaceCaretIn(*path, 1, *List(1), false);
            answer = message.GetCode() == CMD_DELETE_LEFT ? EDIT_HANDLED | EDIT_CARET_BEFORE : EDIT_HANDLED;
        }
        break;
    case CMD_DECORATE:
        if (onRadical && HasObjectSelector(message, SELECT_RADICAL))
            answer = Decorate(message, mode, path, context, changed);
        break;
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
        // Up works only from the radicand and down only from the index, and both need an index.
        // Other moves are left unanswered.
        if (mode == 3 && List(2) && index == (message.GetCode() == CMD_MOVE_UP ? 1 : 2)) {
            const bool up = message.GetCode() == CMD_MOVE_UP;
            PlaceCaretIn(*path, up ? 2 : 1, up ? *List(2) : *List(1), up);
            answer = EDIT_HANDLED;
        }
        break;
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        if (mode == 3 && atPath) {
            // With just two fields, next and previous do the same. From the radicand they create
            // the index if it is missing, which counts as a change; 3 - index turns 1 into 2 and 2
            // into 1.
            CObjectList& target = index == 2 ? *List(1) : SetIndexPresent(true, changed);
            PlaceCaretIn(*path, 3 - index, target, false);
            answer = EDIT_HANDLED;
        }
        break;
    case CMD_PROPERTIES:
        answer = onRadical ? DispatchProperties(AppServicesOf(context.paragraph)) : 0;
        break;
    default:
        break;
    }
    return answer;
}

int CRadical::GetItemRangeAt(DevicePoint point, const CPositionPath*, CFormatState& state, uint16_t style,
                             std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) {
    const LayoutKey key = state.GetView();
    auto* record = static_cast<CRadicalBox*>(FindBox(key));
    if (!record || !List(1))
        return -1;
    // The radicand is tested first, with no lower limit: a point to the right of its start and not
    // above its top belongs to it.
    if (point.x > record->m_radicandX && point.y - record->m_radicandRaise <= List(1)->GetCachedBox(key).height)
        return ItemRangeInChild(1, point, state, style, outStart, outEnd);
    if (List(2)) {
        const CBox index = List(2)->GetCachedBox(key);
        // The index is bounded above, below and on the right. A point before its left edge still
        // counts as being in it.
        if (point.x < record->m_indexX + index.width && point.y >= record->m_indexRaise - index.depth &&
            point.y <= record->m_indexRaise + index.height)
            return ItemRangeInChild(2, point, state, style, outStart, outEnd);
    }
    return -1;
}

DevicePoint CRadical::GetChildPlace(LayoutKey key, int index) {
    auto* record = static_cast<CRadicalBox*>(FindBox(key));
    if (!record)
        return DevicePoint();
    // Any number other than 2 gives the place of the radicand.
    return index == 2 ? DevicePoint{record->m_indexX, record->m_indexRaise}
                      : DevicePoint{record->m_radicandX, record->m_radicandRaise};
}

std::unique_ptr<CPositionPath> CRadical::MakeEdgePath(int side) {
    // The index comes first from side 1, so entering there leads into it when it exists; from the
    // other side the radicand is entered.
    if (side == 1 && List(2))
        return WrapChildPath(2, List(2)->MakeEdgePath(side));
    return List(1) ? WrapChildPath(1, List(1)->MakeEdgePath(side)) : nullptr;
}

bool CRadical::StepIntoSibling(CPositionPath& path, int direction, int flags) {
    if (flags != 0 || !List(2) || !List(1))
        return false;
    // Step kind 1 leaves the radicand for the index at its end, kind 2 the index for the radicand at its start.
    const int index = path.GetIndex();
    if (index == 2 && direction == 2) {
        path.SetIndex(1);
        // The caret enters the radicand at its side 1 and, in the reverse step below, the index at
        // its side 2, so that moving on and back passes the same border.
        path.SetDeeper(List(1)->MakeEdgePath(1));
        return true;
    }
    if (index == 1 && direction == 1) {
        path.SetIndex(2);
        path.SetDeeper(List(2)->MakeEdgePath(2));
        return true;
    }
    // Other steps leave the path unchanged.
    return false;
}
