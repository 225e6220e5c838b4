/*
 * Carries one cell of a table grid between its markup, its settings and its layout. ReadLatex
 * turns the keyword, the optional bracket and the brace group into a rectangle, flags and content;
 * WriteLatex goes the other way and leaves the bracket out when the column already says the same.
 * m_flags records which values belong to the cell itself. A cell with a width type shows a label
 * with that width in place of its content, so Measure and Draw branch on HasWidth. Measure has to
 * run for a view before FitContentBox, GetLeftRuleExtra and Draw can use that view's boxes.
 */
#include "document/math/grid_cell.h"

#include "document/math/markup_text.h"
#include "document/objects/dimension.h"
#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/object_reader.h"
#include "document/objects/output_device.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

// Adds as int and clamps, because a bare cast would wrap: column 65000 with a span of 1000 gives
// 65535 instead of 464, which would put the right edge before the left one.
uint16_t SaturatedSum(int a, int b) {
    return static_cast<uint16_t>(std::min(a + b, static_cast<int>(UINT16_MAX)));
}

} // namespace

// ALIGN_NONE and ALIGN_OTHER give 'c' as well, so the real letter of an ALIGN_OTHER cell exists
// only in m_alignmentLetter.
char AlignmentLetter(int alignment) {
    return alignment == ALIGN_LEFT ? 'l' : alignment == ALIGN_RIGHT ? 'r' : 'c';
}

int AlignmentOfLetter(char letter) {
    switch (letter) {
    case 'c':
        return ALIGN_CENTER;
    case 'l':
        return ALIGN_LEFT;
    case 'r':
        return ALIGN_RIGHT;
    default:
        return ALIGN_OTHER;
    }
}

int WidthTypeOfLetter(char letter) {
    return letter == 'm' ? WIDTH_M : letter == 'b' ? WIDTH_B : WIDTH_P;
}

// WIDTH_NONE also yields 'p', so a caller has to check for a width first, as FormatWidth does.
char WidthTypeLetter(int widthType) {
    return widthType == WIDTH_B ? 'b' : widthType == WIDTH_M ? 'm' : 'p';
}

CGridCell::CGridCell(int alignment, std::unique_ptr<CDocObject> content)
    : m_alignment(alignment), m_content(std::move(content)) {
    // With ALIGN_NONE the letter stays 0, and WriteBracket falls back to the column's letter.
    if (alignment != ALIGN_NONE)
        m_alignmentLetter = alignment == ALIGN_LEFT ? 'l' : alignment == ALIGN_RIGHT ? 'r' : 'c';
}

CGridCell::~CGridCell() = default;

// Type and content go through the constructor, the rest through CopySettingsInto; a new member has
// to be added to one of these paths or clones lose it.
std::unique_ptr<CGridCell> CGridCell::Clone(CTexParagraph* paragraph) const {
    auto clone = std::make_unique<CGridCell>(m_alignment, m_content ? m_content->Clone(paragraph) : nullptr);
    CopySettingsInto(*clone);
    return clone;
}

// Expects a newly made clone: an absent width is not copied, so one already in the target would
// remain. m_readSpans is not copied either, and the clone reports spans of 1 until it reads markup
// itself.
void CGridCell::CopySettingsInto(CGridCell& clone) const {
    clone.m_rect = m_rect;
    // Replaces the letter the constructor derived from the type, which for ALIGN_OTHER would be
    // 'c' rather than the cell's own.
    clone.m_alignmentLetter = m_alignmentLetter;
    clone.m_leftRules = m_leftRules;
    clone.m_rightRules = m_rightRules;
    clone.m_specText = m_specText;
    if (m_width)
        clone.m_width = std::make_unique<CDimension>(*m_width);
    clone.m_widthType = m_widthType;
    clone.m_flags = m_flags;
}

void CGridCell::SetLeftRules(int n, bool explicitly) {
    m_leftRules = static_cast<uint16_t>(n);
    SetFlag(FLAG_LEFT_RULES, explicitly);
}

// WriteBracket writes this count when the flag is set and the boundary's count otherwise, so the
// flag decides which of the two reaches the markup.
void CGridCell::SetRightRules(int n, bool explicitly) {
    m_rightRules = static_cast<uint16_t>(n);
    SetFlag(FLAG_RIGHT_RULES, explicitly);
}

bool CGridCell::IsEmpty() const {
    return !m_content || m_content->IsEmpty();
}

bool CGridCell::Overlaps(const CCellRect& rect) const {
    const bool columns = (m_rect.left >= rect.left && m_rect.left < rect.right) ||
                         (m_rect.right > rect.left && m_rect.right <= rect.right);
    const bool rows = (m_rect.top >= rect.top && m_rect.top < rect.bottom) ||
                      (m_rect.bottom > rect.top && m_rect.bottom <= rect.bottom);
    return columns && rows;
}

// A view that has not been measured has no record and gives 0.
int32_t CGridCell::GetLeftRuleExtra(LayoutKey key) const {
    const auto* record = dynamic_cast<const CGridCellBox*>(FindBox(key));
    return record ? record->m_leftRuleExtra : 0;
}

DevicePoint CGridCell::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    return m_content ? m_content->GetPositionOffset(state, from, to) : DevicePoint{};
}

std::unique_ptr<CPositionPath> CGridCell::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                                  int flag, int32_t& rightX, CBox* box) {
    return m_content ? m_content->HitTest(x, hint, state, value, flag, rightX, box) : nullptr;
}

// ALIGN_NONE keeps the old letter, but WriteBracket ignores it while the type is ALIGN_NONE.
void CGridCell::SetAlignment(int alignment, bool explicitly) {
    m_alignment = alignment;
    SetFlag(FLAG_ALIGNMENT, explicitly);
    // A letter of another kind stays: setting the type again must not turn it into 'r'.
    if (alignment != ALIGN_NONE && !(alignment == ALIGN_OTHER && m_alignmentLetter != 0))
        m_alignmentLetter = alignment == ALIGN_CENTER ? 'c' : alignment == ALIGN_LEFT ? 'l' : 'r';
}

void CGridCell::SetContent(std::unique_ptr<CDocObject> content) {
    m_content = std::move(content);
}

// Keeps the span flags in step with the rectangle, since WriteLatex looks at both when it decides
// on the bracket.
void CGridCell::SetRect(const CCellRect& rect) {
    m_rect = rect;
    SetFlag(FLAG_COLUMN_SPAN, rect.ColumnSpan() != 1);
    SetFlag(FLAG_ROW_SPAN, rect.RowSpan() != 1);
}

// For "b{1.5cm}" the type comes from 'b' and the dimension is parsed from index 2, past the letter
// and the brace; a one-letter text starts at its end, not beyond it. Setting a width drops the
// alignment to ALIGN_NONE. Removing it turns ALIGN_NONE into ALIGN_CENTER and leaves other
// alignments alone.
void CGridCell::SetWidth(const char* specText, bool explicitly) {
    if (specText && *specText) {
        m_widthType = WidthTypeOfLetter(specText[0]);
        const int length = static_cast<int>(std::strlen(specText));
        int position = std::min(2, length);
        m_width = std::make_unique<CDimension>(specText, position, length);
        m_alignment = ALIGN_NONE;
    } else {
        m_widthType = WIDTH_NONE;
        m_width.reset();
        if (m_alignment == ALIGN_NONE)
            m_alignment = ALIGN_CENTER;
    }
    // The content holds its own flag for this, so it has to be told once m_widthType has its new
    // value.
    if (m_content)
        m_content->SetCellFlag(HasWidth());
    SetFlag(FLAG_WIDTH, explicitly);
}

// Returns the length of the dimension text without letter and braces, even when the whole does not
// fit and the buffer is left empty. For "2cm" it returns 3 and needs seven bytes: the letter, two
// braces, three characters and the terminator.
int CGridCell::FormatWidth(char* buffer, int size) const {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    if (!m_width)
        return 0;
    char text[DIMENSION_TEXT + 1];
    const int length = m_width->FormatToBuffer(text, std::min<int>(sizeof text, std::max(size - 2, 1)), false);
    if (length + 4 > size)
        return length;
    buffer[0] = WidthTypeLetter(m_widthType);
    buffer[1] = '{';
    std::memcpy(buffer + 2, text, static_cast<size_t>(length));
    buffer[2 + length] = '}';
    buffer[3 + length] = 0;
    return length;
}

std::string CGridCell::FormatWidth() const {
    // Holds DIMENSION_TEXT characters plus the letter, the braces and the terminator.
    char buffer[DIMENSION_TEXT + 5];
    FormatWidth(buffer, sizeof buffer);
    return buffer;
}

int32_t CGridCell::GetWidthValue(CFormatState& state) const {
    return m_width ? m_width->GetDeviceLength(&state) : 0;
}

std::string CGridCell::WidthLabel(int limit) const {
    char text[DIMENSION_TEXT + 1] = "";
    if (m_width)
        m_width->FormatToBuffer(text, std::min<int>(sizeof text, limit + 1), false);
    return std::string(" ") + text + " ";
}

// Reading and writing the cell's markup.

uint16_t CGridCell::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner, int column, int row) {
    // A token that does not match is left unconsumed for the caller, here and at the content brace
    // below.
    if (scanner.NextToken() != TOKEN_KEYWORD || scanner.Token().m_commandId != KEYWORD_CELL)
        return READ_LIST_END;
    scanner.Token().m_consumed = 1;
    m_readSpans[0] = m_readSpans[1] = 1;
    // If this is not a '[', it stays unconsumed and the next call to NextToken is expected to give
    // it again, to be tested as the opening brace.
    const uint16_t kind = scanner.NextToken();
    if (kind == TOKEN_CHAR && scanner.Token().m_units[0] == '[') {
        scanner.Token().m_consumed = 1;
        ReadBracket(scanner);
    } else {
        m_alignment = ALIGN_NONE;
    }
    // Right and bottom are exclusive: column 2 with a span of 3 covers 2 to 5. A span of 0 gives
    // an empty range.
    m_rect = {static_cast<uint16_t>(column), static_cast<uint16_t>(row), SaturatedSum(column, m_readSpans[0]),
              SaturatedSum(row, m_readSpans[1])};
    const uint16_t next = scanner.NextToken();
    CTextToken& token = scanner.Token();
    // A space token with m_spaceType 9 counts as a whole empty group: nothing more is read and the
    // content stays as it is.
    const bool emptyGroup = next == TOKEN_SPACE && token.m_spaceType == 9;
    if (next != TOKEN_GROUP_OPEN && !emptyGroup)
        return READ_LIST_END;
    token.m_consumed = 1;
    if (emptyGroup)
        return READ_OK;
    // The content list must be in place beforehand; it is filled here, not created.
    if (!m_content)
        return READ_LIST_END;
    CMultiItemScope multiItem(scanner, true);
    return m_content->ReadLatex(owner, style, scanner) == READ_GROUP_END ? READ_OK : READ_LIST_END;
}

// Reads nine fields straight from the scanner's data, in the order WriteBracket writes them:
// column span, row span, left rules, right rules, two empty ones, alignment letter, spec text,
// width. From "2,1,,1,,,c,,p{2cm}]" the cell gets two columns, one row, no left rules, one right
// rule, centre alignment, no spec text and a 'p' width of 2cm.
void CGridCell::ReadBracket(CTextScanner& scanner) {
    CFieldListCursor text(scanner.GetData(), scanner.GetPosition(), scanner.GetLength());
    // These flags are set even for empty fields, so an empty rules field means that the cell has
    // no rules, not that it takes over those of its column.
    m_flags |= FLAG_ALIGNMENT | FLAG_RIGHT_RULES | FLAG_LEFT_RULES;
    m_readSpans[0] = text.ReadFieldNumber();
    m_readSpans[1] = text.ReadFieldNumber();
    SetFlag(FLAG_COLUMN_SPAN, m_readSpans[0] > 1);
    SetFlag(FLAG_ROW_SPAN, m_readSpans[1] > 1);
    m_leftRules = text.ReadFieldNumber();
    m_rightRules = text.ReadFieldNumber();
    // Fields 5 and 6 are always written empty.
    text.SkipField();
    text.SkipField();
    const std::string alignment = text.ReadField(false);
    if (alignment.empty()) {
        m_alignment = ALIGN_CENTER;
        m_alignmentLetter = 'c';
    } else {
        // The letter is kept beside the type, so one that maps to ALIGN_OTHER is written back
        // unchanged.
        m_alignment = AlignmentOfLetter(alignment[0]);
        m_alignmentLetter = alignment[0];
    }
    m_specText = text.ReadField(true);
    if (!m_specText.empty())
        m_flags |= FLAG_SPEC_TEXT;
    const std::string width = text.ReadField(true);
    if (!width.empty()) {
        m_widthType = WidthTypeOfLetter(width[0]);
        m_flags |= FLAG_WIDTH;
        const int length = static_cast<int>(width.size());
        int position = std::min(2, length);
        m_width = std::make_unique<CDimension>(width.c_str(), position, length);
    }
    // The cursor moved on its own, so the scanner has to be set past the ']', surplus fields
    // included; otherwise it would read the bracket's text again as tokens.
    scanner.SetPosition(text.AfterBracket());
    scanner.Token().m_consumed = 1;
}

int CGridCell::WriteLatex(int columnAlignment, int boundaryRules, CByteBuffer& buffer, CTexWriterState& state) {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_CELL);
    // A single cell needs no bracket if it has no flags, or just an alignment equal to the
    // column's. One without flags that holds right rules still gets a bracket when the boundary
    // has none.
    const bool plain = m_flags == 0 && (boundaryRules != 0 || m_rightRules == 0);
    const bool columnAligned = m_flags == FLAG_ALIGNMENT && m_alignment == columnAlignment;
    if (!IsSingle() || !(plain || columnAligned))
        WriteBracket(columnAlignment, boundaryRules, buffer);
    buffer.AppendByte('{');
    // The braces are written for an empty cell too, because ReadLatex requires a group.
    if (!IsEmpty())
        m_content->WriteLatex(buffer, state, nullptr, nullptr);
    buffer.AppendByte('}');
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

void CGridCell::WriteBracket(int columnAlignment, int boundaryRules, CByteBuffer& buffer) const {
    // Zero becomes an empty field, which ReadFieldNumber reads back as 0. A centred cell over two
    // columns with one right rule of its own and a 2cm 'p' width gives "[2,1,,1,,,c,,p{2cm}]".
    auto count = [](int n) { return n == 0 ? std::string() : std::to_string(n); };
    const int rightRules = (m_flags & FLAG_RIGHT_RULES) ? m_rightRules : boundaryRules;
    // A cell with ALIGN_NONE, as after SetWidth, writes the column's letter even if an older
    // letter is still stored.
    const char letter =
        m_alignment != ALIGN_NONE && m_alignmentLetter != 0 ? m_alignmentLetter : AlignmentLetter(columnAlignment);
    std::string bracket = "[" + std::to_string(m_rect.ColumnSpan()) + "," + std::to_string(m_rect.RowSpan()) + "," +
                          count(m_leftRules) + "," + count(rightRules) + ",,," + letter + "," + m_specText + "," +
                          (HasWidth() ? FormatWidth() : std::string()) + "]";
    buffer.Append(bracket.c_str());
}

// The cell's part of the tabular layout.

void CGridCell::Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                        CLineSpacingState* lineState, CTexParagraph* paragraph) {
    const LayoutKey key = state.GetView();
    auto* record = dynamic_cast<CGridCellBox*>(GetOrCreateBox(key));
    COutputDevice* device = state.GetOutputDevice();
    if (m_content) {
        if (HasWidth()) {
            if (!m_content->HasMark())
                m_content->SetCellFlag(true);
            if (m_width && device) {
                // The content itself is not measured here: the label's box becomes its minimum
                // box, and FitContentBox and Draw read the size back through the content's cached
                // box.
                const std::string label = WidthLabel(29);
                state.SelectTagFont();
                CBox box;
                device->MeasureNarrowText(box, key, state.GetCurrentFont(), label.data(),
                                          static_cast<int>(label.size()));
                m_content->SetMinimumBox(key, box);
                // Asked before InvalidateLayout below, since afterwards the answer would describe
                // the invalidated layout.
                if (lineState)
                    lineState->changed = m_content->IsBoxValid(key, false);
                m_content->InvalidateLayout(key, 1, false);
            }
        } else {
            m_content->SetCellFlag(false);
            m_content->Measure(argument, state, style, result, lineState, paragraph);
        }
    }
    if (!record || !device)
        return;
    const int32_t separation = device->GetFontParam13Twice(key, state.GetCurrentFont());
    // A single rule adds nothing. With a separation of 4, three rules add (3 - 1) * 4 = 8 on the
    // left and 3 * 4 = 12 on the right.
    record->m_leftRuleExtra = m_leftRules >= 2 ? (m_leftRules - 1) * separation : 0;
    record->m_rightRuleExtra = m_rightRules >= 2 ? m_rightRules * separation : 0;
}

void CGridCell::FitContentBox(CBox& out, const CBox& box, LayoutKey key) {
    if (!m_content) {
        out = box;
        return;
    }
    // The minimum is set before the cached box is read so that the result can reflect it. A cell
    // with a width keeps the box its label got in Measure.
    if (!m_content->IsEmpty() && !HasWidth())
        m_content->SetMinimumBox(key, box);
    const CBox content = m_content->GetCachedBox(key);
    const auto* record = dynamic_cast<const CGridCellBox*>(FindBox(key));
    // Height and depth are the larger of the two boxes, while the width is the content's plus the
    // extras: 40 with extras of 8 and 12 gives 60.
    out.height = std::max(box.height, content.height);
    out.depth = std::max(box.depth, content.depth);
    out.width = content.width + (record ? record->m_leftRuleExtra + record->m_rightRuleExtra : 0);
}

void CGridCell::Draw(CFormatState& state, DevicePoint position) {
    if (!m_content)
        return;
    const LayoutKey key = state.GetView();
    if (HasWidth()) {
        COutputDevice* device = state.GetOutputDevice();
        if (!device)
            return;
        const std::string label = WidthLabel(30);
        state.SelectTagFont();
        const CBox box = m_content->GetCachedBox(key);
        device->DrawNarrowText(key, state.GetCurrentFont(), position, label.data(), static_cast<int>(label.size()), box,
                               3);
        return;
    }
    int32_t skip = 0;
    int32_t remaining = m_content->GetCachedWidth(key);
    // The position is this method's own copy, so an advance made by the content does not reach the
    // caller.
    m_content->Draw(state, position, nullptr, skip, remaining);
}
