/*
 * Reads, lays out, draws, edits and writes back two stacked lists, with or without a bar and a
 * pair of delimiters. Bar kind, size, delimiters and keyword id are set together, by SetAttributes
 * or ReadLatex: writing goes by the id, drawing by the other three. Layout stores the offsets in
 * the view's box record, and Draw, hit testing and child placement read them there, so they need
 * an earlier layout. Heights count upwards from the baseline, which makes the denominator's raise
 * normally negative. The reader's constructor leaves both lists null until ReadLatex creates them,
 * hence the null tests.
 */
#include "document/math/fraction.h"

#include "document/objects/delimiter_reader.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_reader.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

// The keyword ids form three parallel blocks of seven: the plain variants from KEYWORD_FRAC on,
// the same variants in text size 7 further, and in display size 14 further. ReadLatex subtracts
// these offsets and WriteLatex adds them, so the order within the blocks must stay the same.
constexpr unsigned SIZE_TEXT_OFFSET = 7;
constexpr unsigned SIZE_DISPLAY_OFFSET = 14;
// The thickness written for a thick bar that has none of its own.
constexpr const char* DEFAULT_THICKNESS = "1pt";
// A thickness is written from a buffer of this size.
constexpr int THICKNESS_TEXT_SIZE = 33;

} // namespace

// The attributes come first because GetChildStyle looks at m_size: lists made earlier would get
// the style of the default size.
CFraction::CFraction(uint16_t mode, int barKind, int size, unsigned left, unsigned right)
    : CMathStructure(FRACTION, mode) {
    SetAttributes(barKind, size, left, right);
    const uint16_t childStyle = GetChildStyle(mode);
    List(1) = NewSubList(NUM, childStyle);
    List(2) = NewSubList(DENOM, childStyle);
}

// The thickness is owned through a unique_ptr, so the copy gets a CDimension of its own; a source
// without one leaves it null.
CFraction::CFraction(const CFraction& source, CTexParagraph* paragraph)
    : CMathStructure(source, paragraph), m_keywordId(source.m_keywordId), m_size(source.m_size),
      m_barKind(source.m_barKind), m_delimiters(source.m_delimiters) {
    if (source.m_thickness)
        m_thickness = std::make_unique<CDimension>(*source.m_thickness);
}

// Works in two steps: the bar kind picks a plain variant, then a full pair of delimiters turns it
// into its delimited form. No bar with round parentheses gives KEYWORD_BINOM, which the second
// step leaves alone; no bar with another pair goes from KEYWORD_ATOP to KEYWORD_ATOPWITHDELIMS. A
// single delimiter counts as none.
unsigned CFraction::KeywordFor(int barKind, unsigned left, unsigned right) {
    unsigned id = barKind == BAR_THICK                                     ? KEYWORD_ABOVE
                  : barKind == BAR_NORMAL                                  ? KEYWORD_FRAC
                  : left == GLYPH_LEFT_PAREN && right == GLYPH_RIGHT_PAREN ? KEYWORD_BINOM
                                                                           : KEYWORD_ATOP;
    if (left != 0 && right != 0 && id != KEYWORD_BINOM)
        id = id == KEYWORD_FRAC   ? KEYWORD_OVERWITHDELIMS
             : id == KEYWORD_ATOP ? KEYWORD_ATOPWITHDELIMS
                                  : KEYWORD_ABOVEWITHDELIMS;
    return id;
}

// Packs the left glyph into the high 16 bits and the right one into the low 16: ids 0x28 and 0x29
// give 0x00280029. If either is 0 the whole value is 0, so a fraction has both delimiters or none.
// The lists and their layouts are left alone; Decorate drops those itself.
void CFraction::SetAttributes(int barKind, int size, unsigned left, unsigned right) {
    m_barKind = barKind;
    m_size = size;
    m_delimiters = left != 0 && right != 0 ? ((left & 0xFFFF) << 16) | (right & 0xFFFF) : 0;
    m_keywordId = KeywordFor(barKind, left, right);
}

// Answers from the keyword, while Draw and HitTest look at m_delimiters. Layout relies on this
// answer for the delimiter widths, so the two must keep agreeing. KEYWORD_BINOM is tested apart
// because its parentheses are implied by the keyword and it lies outside the range of the
// delimited ones.
bool CFraction::IsDelimited() const {
    return m_keywordId == KEYWORD_BINOM ||
           (m_keywordId >= KEYWORD_OVERWITHDELIMS && m_keywordId <= KEYWORD_ABOVEWITHDELIMS);
}

CCachedBox* CFraction::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CFractionBox>(key);
}

// Both lists get the same style. Forcing a size replaces the style but keeps its lowest bit, which
// tells the normal form from the cramped one: a cramped surrounding style still gives a cramped
// display or text style.
uint16_t CFraction::GetChildStyle(uint16_t style) {
    int s = GetMathStyle(style);
    if (s == STYLE_NONE)
        s = STYLE_TEXT;
    if (m_size == SIZE_DISPLAY)
        s = (s & 1) ? STYLE_DISPLAY : STYLE_DISPLAY_CRAMPED;
    else if (m_size == SIZE_TEXT)
        s = (s & 1) ? STYLE_TEXT : STYLE_TEXT_CRAMPED;
    // A style that is not math carries no usable content bits, so plain math stands in for them.
    const int content = (style & MODE_MATH) ? (style & MODE_CONTENT_MASK) : MODE_MATH;
    return MakeMode(s, content);
}

std::unique_ptr<CDocObject> CFraction::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CFraction>(*this, paragraph);
}

// Flag 1 enters at the denominator, other values at the numerator. The answer is null while that
// list does not exist.
std::unique_ptr<CPositionPath> CFraction::MakeFirstPosition(int flag) {
    const int index = flag == 1 ? 2 : 1;
    CObjectList* list = index == 2 ? List(2).get() : List(1).get();
    return list ? WrapChildPath(index, list->MakeFirstPosition(0)) : nullptr;
}

// A fraction takes an object only while it is empty, and then into the numerator. On a refusal
// here the object has not been touched, so the caller still owns it.
bool CFraction::InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) {
    return IsEmpty() && List(1) && List(1)->InsertChild(object, index, paragraph);
}

// Reads the optional thickness in square brackets. The first closing bracket ends it, so brackets
// do not nest. With the opening bracket at offset 5 and "2pt" inside, the text starts at 6, the
// closing bracket is at 9, the length is 3 and reading goes on at 10.
void CFraction::ReadThicknessBracket(CTextScanner& scanner) {
    const char* data = scanner.GetData();
    const uint32_t open = NextMarkupByte(scanner);
    if (!scanner.Token().m_consumed || open >= scanner.GetLength() || data[open] != '[')
        return;
    const uint32_t from = open + 1;
    const void* close = std::memchr(data + from, ']', scanner.GetLength() - from);
    // A bracket that is never closed is no thickness: it stays for the numerator.
    if (!close)
        return;
    const int length = static_cast<int>(static_cast<const char*>(close) - (data + from));
    int position = 0;
    m_thickness = std::make_unique<CDimension>(data + from, position, length);
    scanner.SetPosition(from + static_cast<uint32_t>(length) + 1);
}

// The scanner is moved past the group only on success. The group's end lies one past its closing
// brace, so "{}" opening at 5 ends at 7, which is open + 2 and counts as no thickness.
bool CFraction::ReadThicknessGroup(CTextScanner& scanner) {
    // The group must come next: a thickness found further on would take the text before it along.
    const char* data = scanner.GetData();
    MarkupGroup found;
    // An empty group gives no thickness, as one never closed.
    if (!scanner.Token().m_consumed ||
        !GroupAfterBlanks(data, scanner.GetLength(), scanner.GetPosition(), Blanks::SPACING, '{', COMMENTED_TEXT,
                          found) ||
        !found.closed || found.end == found.open + 2)
        return false;
    m_thickness = std::make_unique<CDimension>(found.Content(data), 0);
    scanner.SetPosition(found.end);
    return true;
}

// Delimiters come before the thickness and the thickness before the two lists, the order in which
// WriteLatex puts them out. The bar kind, size, keyword and delimiters are stored only once the
// delimiters and the thickness have been read. If the numerator then fails, the denominator list
// is not created, so later methods can meet one list without the other.
uint16_t CFraction::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    // The keyword the reader has just taken names the variant; the size keywords fold onto the plain ones.
    unsigned id = scanner.Token().m_commandId;
    if (id < KEYWORD_FRAC || id > KEYWORD_DISPLAYABOVEWITHDELIMS)
        return READ_LIST_END;
    int size = SIZE_STYLE;
    // The display block is tested first, since its ids would pass the text test as well.
    // KEYWORD_FRAC + 16 becomes display size with the variant KEYWORD_FRAC + 2; KEYWORD_FRAC + 9
    // becomes text size with the same variant.
    if (id >= KEYWORD_FRAC + SIZE_DISPLAY_OFFSET) {
        id -= SIZE_DISPLAY_OFFSET;
        size = SIZE_DISPLAY;
    } else if (id >= KEYWORD_FRAC + SIZE_TEXT_OFFSET) {
        id -= SIZE_TEXT_OFFSET;
        size = SIZE_TEXT;
    }
    int barKind = BAR_NORMAL;
    if (id == KEYWORD_BINOM || id == KEYWORD_ATOP || id == KEYWORD_ATOPWITHDELIMS)
        barKind = BAR_NONE;
    else if (id == KEYWORD_ABOVE || id == KEYWORD_ABOVEWITHDELIMS)
        barKind = BAR_THICK;
    unsigned left = 0;
    unsigned right = 0;
    if (id == KEYWORD_FRAC)
        ReadThicknessBracket(scanner);
    // Works on the folded id, in which the delimited variants are the last of the plain block.
    if (id >= KEYWORD_OVERWITHDELIMS) {
        // Both delimiters or none: the markup then stays as it was written.
        left = ReadDelimiterGlyph(scanner);
        right = left != 0 ? ReadDelimiterGlyph(scanner) : 0;
        if (right == 0)
            return READ_LIST_END;
    }
    if ((id == KEYWORD_ABOVE || id == KEYWORD_ABOVEWITHDELIMS) && !ReadThicknessGroup(scanner))
        return READ_LIST_END;
    // The markup of a binomial names no delimiters, so the parentheses are filled in here for
    // layout and drawing.
    if (id == KEYWORD_BINOM) {
        left = GLYPH_LEFT_PAREN;
        right = GLYPH_RIGHT_PAREN;
    }
    m_barKind = barKind;
    m_size = size;
    m_keywordId = id;
    m_delimiters = left != 0 && right != 0 ? (left << 16) | right : 0;
    // Needs m_size as stored just above, since the forced size decides the style of both lists.
    const uint16_t childStyle = GetChildStyle(GetMode());
    List(1) = NewSubList(NUM, childStyle);
    if (ReadSubList(*List(1), owner, scanner, false) != READ_OK)
        return READ_LIST_END;
    List(2) = NewSubList(DENOM, childStyle);
    return ReadSubList(*List(2), owner, scanner, false) == READ_OK ? READ_OK : READ_LIST_END;
}

// Returns the number of bytes added. A range that lies within one list is written as that list's
// content alone, without keyword, delimiters or thickness; otherwise the whole fraction is
// written, whatever part of it the range covers.
int CFraction::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                          const CPositionPath* end) {
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChild(start->GetIndex());
        const int written = child ? child->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper()) : 0;
        EndStructureMarkup(state, start, end);
        return written;
    }
    const uint32_t before = buffer.GetLength();
    // Undoes the folding of ReadLatex: a display binomial is stored as KEYWORD_BINOM with
    // SIZE_DISPLAY and written as KEYWORD_BINOM + 14.
    unsigned id = m_keywordId + (m_size == SIZE_DISPLAY ? SIZE_DISPLAY_OFFSET
                                 : m_size == SIZE_TEXT  ? SIZE_TEXT_OFFSET
                                                        : 0);
    if (id == 0)
        id = KEYWORD_FRAC;
    TexWriteChar(state.m_keywords, buffer, id);
    // Tests the stored keyword, not the id just written: with a size offset added, even a plain
    // fraction's id would lie beyond the delimited variants and pass.
    if (m_keywordId >= KEYWORD_OVERWITHDELIMS) {
        TexWriteDelimiter(state.m_keywords, buffer, GetLeftDelimiter());
        TexWriteDelimiter(state.m_keywords, buffer, GetRightDelimiter());
    }
    if (m_keywordId == KEYWORD_ABOVE || m_keywordId == KEYWORD_ABOVEWITHDELIMS) {
        char text[THICKNESS_TEXT_SIZE] = {};
        if (m_thickness)
            m_thickness->FormatToBuffer(text, THICKNESS_TEXT_SIZE, false);
        buffer.AppendByte('{');
        buffer.Append(m_thickness ? text : DEFAULT_THICKNESS);
        buffer.AppendByte('}');
    }
    WriteArgument(buffer, state, List(1).get());
    WriteArgument(buffer, state, List(2).get());
    state.m_afterScripts = 0;
    EndStructureMarkup(state, start, end);
    return static_cast<int>(buffer.GetLength() - before);
}

// Measures both lists, centres the narrower over or under the wider, sets their heights and then
// builds the delimiters around the result. Nothing is measured while a list is missing.
void CFraction::Layout(CFormatState& state, uint16_t style, CMeasureResult*, CLineSpacingState* lineState) {
    auto* record = static_cast<CFractionBox*>(GetOrCreateBox(state.GetView()));
    if (!record || !List(1) || !List(2))
        return;
    const uint16_t f = GetChildStyle(style);
    SelectMathFont(this, state, f, true);
    const bool display = IsDisplayMode(f);
    const int32_t axis = GetMathFontParam(state, FONT_PARAM_AXIS_HEIGHT);
    const int32_t margin = GetMathFontParam(state, FONT_PARAM_FRACTION_MARGIN);
    const int32_t numGap =
        GetMathFontParam(state, display ? FONT_PARAM_NUMERATOR_GAP_DISPLAY : FONT_PARAM_NUMERATOR_GAP);
    const int32_t denomGap =
        GetMathFontParam(state, display ? FONT_PARAM_DENOMINATOR_GAP_DISPLAY : FONT_PARAM_DENOMINATOR_GAP);
    const int32_t numShift =
        GetMathFontParam(state, display ? FONT_PARAM_NUMERATOR_SHIFT_DISPLAY : FONT_PARAM_NUMERATOR_SHIFT);
    const int32_t denomShift =
        GetMathFontParam(state, display ? FONT_PARAM_DENOMINATOR_SHIFT_DISPLAY : FONT_PARAM_DENOMINATOR_SHIFT);

    // The lists are measured with a line state of their own instead of the caller's, so what they
    // note there stays inside the fraction.
    CLineSpacingState lines;
    const CBox num = MeasureChild(*List(1), state, f, &lines);
    const CBox denom = MeasureChild(*List(2), state, f, &lines);
    // One margin lies outside the bar at either end and one more between the bar's end and the
    // wider part. With margin 2 and widths 10 and 20, the numerator starts at 9, the denominator
    // at 4, the bar is 24 long and the box 28 wide.
    const int32_t inner = std::max(num.width, denom.width);
    record->m_numX = 2 * margin + (inner - num.width) / 2;
    record->m_denomX = 2 * margin + (inner - denom.width) / 2;
    record->m_barLength = inner + 2 * margin;
    // As TeX sets them: the parts stand at their shifts from the baseline, pushed further only when the least
    // clearance from the axis asks for more. Without the shifts a short denominator would touch the bar.
    record->m_numRaise = std::max(numShift, axis + numGap + num.depth);
    // With axis 5, gaps of 3, shifts of 10 and 8, a numerator depth of 4 and a denominator height
    // of 9, the numerator is raised to max(10, 12) = 12, and the denominator goes to min(-8, -7) =
    // -8. The numerator's lower edge is then at 8, exactly its gap above the axis.
    record->m_denomRaise = std::min(-denomShift, axis - denomGap - denom.height);
    CBox box{record->m_numRaise + num.height, denom.depth - record->m_denomRaise, inner + 4 * margin};
    record->m_leftDelimWidth = record->m_leftDelimCentre = 0;
    record->m_rightDelimWidth = record->m_rightDelimCentre = record->m_rightDelimX = 0;
    if (IsDelimited()) {
        // Measuring the lists may have left another font selected, and the delimiters belong to
        // the fraction's own style.
        SelectMathFont(this, state, f, true);
        // Delimiters are symmetric about the axis, so the larger extent on either side of it
        // counts for both. With height 18, depth 12 and axis 5, the sides are 13 and 17, and the
        // glyphs are asked for 17 up and 17 down.
        const int32_t half = std::max(box.height - axis, box.depth + axis);
        const CBox request{half, half, box.width};
        const CBox left = MeasureBuiltGlyph(state, GetLeftDelimiter(), request);
        const CBox right = MeasureBuiltGlyph(state, GetRightDelimiter(), request);
        // The offsets so far count from the left edge of the bare fraction, so both lists move
        // right by the left delimiter. The bar is not moved here; Draw adds that width itself.
        record->m_numX += left.width;
        record->m_denomX += left.width;
        record->m_rightDelimX = left.width + box.width;
        record->m_leftDelimWidth = left.width;
        record->m_leftDelimCentre = (left.height + left.depth) / 2;
        record->m_rightDelimWidth = right.width;
        record->m_rightDelimCentre = (right.height + right.depth) / 2;
        box = request;
        box.JoinHorizontal(left + right);
        // Up to here the box is measured from the axis; this brings it back to the baseline. A
        // height and depth of 17 with the axis at 5 become 22 and 12.
        box.height += axis;
        box.depth -= axis;
    }
    record->SetBox(box, record->GetValid());
    // Goes back to the surrounding style, so that what follows in the line is not measured with
    // the fraction's font.
    SelectMathFont(this, state, style, false);
    NoteNewLayout(lineState);
}

// Draws from the stored record without laying out. Without a record nothing is drawn and the
// position does not advance; otherwise it moves right by the full box width, delimiters and
// margins included.
void CFraction::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    auto* record = static_cast<CFractionBox*>(FindBox(state.GetView()));
    if (!record || !List(1) || !List(2))
        return;
    const uint16_t f = GetChildStyle(GetLayoutMode());
    SelectMathFont(this, state, f, true);
    DrawChild(*List(1), state, position, record->m_numX, record->m_numRaise);
    DrawChild(*List(2), state, position, record->m_denomX, record->m_denomRaise);
    // Drawing the lists may have changed the font, and both the font parameters and the delimiters
    // below need the fraction's own.
    SelectMathFont(this, state, f, true);
    const int32_t axis = GetMathFontParam(state, FONT_PARAM_AXIS_HEIGHT);
    const int32_t margin = GetMathFontParam(state, FONT_PARAM_FRACTION_MARGIN);
    int32_t barX = position.x + margin;
    if (m_delimiters != 0) {
        DrawBuiltGlyph(state, GetLeftDelimiter(), {position.x, position.y + axis}, record->m_leftDelimCentre,
                       record->m_leftDelimWidth);
        DrawBuiltGlyph(state, GetRightDelimiter(), {position.x + record->m_rightDelimX, position.y + axis},
                       record->m_rightDelimCentre, record->m_rightDelimWidth);
        barX += record->m_leftDelimWidth;
    }
    if (m_barKind != BAR_NONE) {
        if (COutputDevice* device = state.GetOutputDevice())
            device->DrawRule(state.GetView(), state.GetCurrentFont(), {barX, position.y + axis}, 0, record->m_barLength,
                             0, m_barKind == BAR_THICK);
    }
    SelectMathFont(this, state, GetLayoutMode(), false);
    position.x += record->GetBox()->width;
}

// Finds the list under a point, with value as the height above the baseline. A null answer means
// that the point belongs to neither list but to an edge: on the left x comes out negative, on the
// right rightX is advanced by the full width. A set flag or a missing record or list hands the
// question to CDocObject.
std::unique_ptr<CPositionPath> CFraction::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                                  int flag, int32_t& rightX, CBox* box) {
    auto* record = static_cast<CFractionBox*>(FindBox(state.GetView()));
    if (flag || !record || !List(1) || !List(2))
        return CDocObject::HitTest(x, hint, state, value, flag, rightX, box);
    const int32_t width = record->GetBox()->width;
    if (m_delimiters != 0) {
        // The middle of a delimiter divides outside from inside. With a left delimiter 10 wide, x
        // = 3 becomes -7 and stays outside, while x = 6 goes on to the lists.
        if (x < record->m_leftDelimWidth / 2) {
            x -= record->m_leftDelimWidth;
            return nullptr;
        }
        if (x > record->m_rightDelimX + record->m_rightDelimWidth / 2) {
            rightX += width;
            return nullptr;
        }
    }
    SelectMathFont(this, state, GetChildStyle(GetLayoutMode()), true);
    const int32_t margin = GetMathFontParam(state, FONT_PARAM_FRACTION_MARGIN);
    const int32_t axis = GetMathFontParam(state, FONT_PARAM_AXIS_HEIGHT);
    SelectMathFont(this, state, GetLayoutMode(), false);
    if (x < margin) {
        x -= margin;
        return nullptr;
    }
    if (x > width - margin) {
        rightX += width;
        return nullptr;
    }
    // The axis, where the bar is drawn, divides the lists: a point exactly on it goes to the
    // denominator.
    const bool upper = value > axis;
    CObjectList& list = upper ? *List(1) : *List(2);
    const int32_t childX = upper ? record->m_numX : record->m_denomX;
    const int32_t raise = upper ? record->m_numRaise : record->m_denomRaise;
    // From here the coordinates are the list's own: x counts from its left edge, and the height
    // passed on counts from its baseline.
    x -= childX;
    rightX += childX;
    return WrapChildPath(upper ? 1 : 2, list.HitTest(x, nullptr, state, value - raise, 0, rightX, box));
}

// Compares the point with the inner edges of the lists. With the numerator raised to 12 and 4
// deep, points above 8 belong to it; with the denominator at -8 and 9 high, points below 1 belong
// to that. Heights from 1 to 8 give -1.
int CFraction::GetItemRangeAt(DevicePoint point, const CPositionPath*, CFormatState& state, uint16_t style,
                              std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) {
    const LayoutKey key = state.GetView();
    auto* record = static_cast<CFractionBox*>(FindBox(key));
    if (!record || !List(1) || !List(2))
        return -1;
    if (point.y > record->m_numRaise - List(1)->GetCachedBox(key).depth)
        return ItemRangeInChild(1, point, state, style, outStart, outEnd);
    if (point.y < record->m_denomRaise + List(2)->GetCachedBox(key).height)
        return ItemRangeInChild(2, point, state, style, outStart, outEnd);
    return -1;
}

// The variants without delimiters get a message code of their own and leave slots 3 and 4 unset.
// Slots 1 and 2 hold bar kind and size, as in FillMessageValues and Decorate.
std::unique_ptr<CCommandMessage> CFraction::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    const bool variant = m_keywordId == KEYWORD_FRAC || m_keywordId == KEYWORD_ATOP || m_keywordId == KEYWORD_ABOVE;
    auto message =
        std::make_unique<CCommandMessage>(variant ? CMD_FRACTION_VARIANT_PROPERTIES : CMD_FRACTION_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    message->SetUnsigned(1, static_cast<unsigned>(m_barKind));
    message->SetUnsigned(2, static_cast<unsigned>(m_size));
    if (!variant && m_delimiters != 0) {
        message->SetUnsigned(3, GetLeftDelimiter());
        message->SetUnsigned(4, GetRightDelimiter());
    }
    return message;
}

// Fills the message only if its first two slots are still empty, so values already put there are
// not overwritten.
bool CFraction::FillMessageValues(CCommandMessage& message) {
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_FRACTION);
    message.SetUnsigned(1, static_cast<unsigned>(m_barKind));
    message.SetUnsigned(2, static_cast<unsigned>(m_size));
    if (IsDelimited()) {
        message.SetUnsigned(3, GetLeftDelimiter());
        message.SetUnsigned(4, GetRightDelimiter());
    }
    return true;
}

// Takes the bar kind from slot 1 and the size from slot 2 and answers 0 if either is missing.
// Slots 3 and 4 are optional, and a message without both asks for a fraction without delimiters.
// Both lists must exist, which HandleOwnCommand checks before calling. Values equal to the present
// ones are answered as handled, with changed left alone.
int CFraction::Decorate(CCommandMessage& message, bool& changed) {
    unsigned barKind = 0;
    unsigned size = 0;
    if (!message.GetUnsigned(1, barKind) || !message.GetUnsigned(2, size))
        return 0;
    unsigned left = 0;
    unsigned right = 0;
    message.GetUnsigned(3, left);
    message.GetUnsigned(4, right);
    const uint32_t delimiters = left != 0 && right != 0 ? ((left & 0xFFFF) << 16) | (right & 0xFFFF) : 0;
    if (static_cast<int>(size) == m_size && static_cast<int>(barKind) == m_barKind && delimiters == m_delimiters)
        return EDIT_HANDLED;
    // The size decides the style of the lists, so their layouts no longer hold. A new bar or new
    // delimiters leave the lists' style as it was.
    if (static_cast<int>(size) != m_size) {
        List(1)->InvalidateLayout(nullptr, 0, true);
        List(2)->InvalidateLayout(nullptr, 0, true);
    }
    SetAttributes(static_cast<int>(barKind), static_cast<int>(size), left, right);
    m_thickness.reset();
    changed = true;
    return EDIT_HANDLED;
}

// Modes 1 and 2 are the caret at the left and the right edge of the fraction; in mode 3 it is
// inside, and the path's index names the list. An answer of 0 means that the command was not taken
// here.
int CFraction::HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                                bool& changed) {
    if (!List(1) || !List(2))
        return 0;
    int answer = 0;
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT: {
        // Deleting towards the fraction from outside dissolves it if only the numerator has
        // content. The caret keeps its side: 0 when it came from the left, behind the last item
        // when it came from the right.
        const bool atEdge =
            (message.GetCode() == CMD_DELETE_RIGHT && mode == 1) || (message.GetCode() == CMD_DELETE_LEFT && mode == 2);
        if (atEdge && !List(1)->IsEmpty() && List(2)->IsEmpty()) {
            // The numerator takes the fraction's place.
            const int caret = mode == 1 ? 0 : List(1)->GetChildCount();
            std::unique_ptr<CObjectList> num = std::move(List(1));
            // The moved-out list is replaced by an empty one at once, so the fraction is not left
            // with a null numerator while ReplaceByContent works.
            List(1) = NewSubList(NUM, GetChildStyle(GetMode()));
            InvalidateLayout(nullptr, 0, false);
            return ReplaceByContent(std::move(num), caret, context);
        }
        // A delete inside a fraction with content is answered as handled without a change; an
        // empty fraction answers 0 and leaves it to the caller.
        if (mode == 3)
            answer = IsEmpty() ? 0 : EDIT_HANDLED;
        break;
    }
    case CMD_DECORATE:
        if (mode >= 1 && mode <= 3 && HasObjectSelector(message, SELECT_FRACTION))
            answer = Decorate(message, changed);
        break;
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
        // Up is taken only from the denominator and down only from the numerator; 3 minus the
        // index gives the other list. From the outer side the command stays unanswered, so the
        // caret can leave the fraction.
        if (mode == 3 && path && path->GetIndex() == (message.GetCode() == CMD_MOVE_UP ? 2 : 1)) {
            MoveCaretAcross(*path, 3 - path->GetIndex(), context);
            answer = EDIT_HANDLED;
        }
        break;
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        if (mode == 3 && path && (path->GetIndex() == 1 || path->GetIndex() == 2)) {
            // With two fields, next and previous both lead to the other one, so the caret goes
            // round inside the fraction.
            PlaceCaretIn(*path, 3 - path->GetIndex(), path->GetIndex() == 1 ? *List(2) : *List(1), false);
            answer = EDIT_HANDLED;
        }
        break;
    case CMD_PROPERTIES:
        answer = mode >= 1 && mode <= 3 ? DispatchProperties(AppServicesOf(context.paragraph)) : 0;
        break;
    default:
        break;
    }
    return answer;
}

// Any index other than 2 gives the numerator's place, and a view without a layout gives the
// default point.
DevicePoint CFraction::GetChildPlace(LayoutKey key, int index) {
    auto* record = static_cast<CFractionBox*>(FindBox(key));
    if (!record)
        return DevicePoint();
    return index == 2 ? DevicePoint{record->m_denomX, record->m_denomRaise}
                      : DevicePoint{record->m_numX, record->m_numRaise};
}

// Both edges lead into the numerator; the side chooses the end within it.
std::unique_ptr<CPositionPath> CFraction::MakeEdgePath(int side) {
    return List(1) ? WrapChildPath(1, List(1)->MakeEdgePath(side)) : nullptr;
}
