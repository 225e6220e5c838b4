/*
 * Keeps what a display line carries besides its content: its numbering, an optional tag, a key and
 * the space after it. The number is measured and drawn as a run of key, opening text, tag and
 * closing text. MeasureNumber must come before DrawNumber for the same view, because drawing takes
 * the number and the widths from the cached box. In LaTeX the same data is four braced groups,
 * which ReadLatex and WriteLatex handle in the same order.
 */
#include "document/math/display_line.h"

#include "document/objects/dimension.h"
#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/group_scan.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// The key shown before a number, or nothing when there is none or keys are hidden.
std::string KeyText(const CCharString& key, bool showKey) {
    return showKey && !key.IsEmpty() ? std::string(key.GetString()) : std::string();
}

// What a number shows around its tag: "(n)" alone for an automatic number, the tag (if any) between parentheses,
// or a starred tag bare.
struct NumberTexts {
    std::u16string opening;
    bool withTag = false;
    std::u16string closing;
};

// For an automatic number the whole text goes into the opening, so 12 gives "(12)" with no tag and
// an empty closing. Any numbering other than the two tag values ends up there, even if the line
// still holds a tag.
NumberTexts NumberTextsOf(uint16_t numbering, bool hasTag, int number) {
    if (numbering == CDisplayLine::NUMBER_TAG)
        return {u"(", hasTag, u")"};
    if (numbering == CDisplayLine::NUMBER_TAG_STARRED)
        return {u"", hasTag, u""};
    std::u16string text = u"(";
    for (const char c : std::to_string(number))
        text += static_cast<char16_t>(c);
    text += u')';
    return {text, false, u""};
}

CBox MeasureNumberText(CFormatState& state, const std::u16string& text) {
    COutputDevice* device = state.GetOutputDevice();
    if (text.empty() || !device)
        return {};
    int32_t overhang = 0;
    return device->MeasureRun(state.GetView(), state.GetCurrentFont(), text.data(), static_cast<int>(text.size()), -1,
                              overhang);
}

void DrawNumberText(CFormatState& state, DevicePoint at, const std::u16string& text) {
    if (COutputDevice* device = state.GetOutputDevice(); device && !text.empty())
        device->DrawRun(state.GetView(), state.GetCurrentFont(), text.data(), static_cast<int>(text.size()), at, -1);
}

} // namespace

// An empty key is never in use, so many lines can go without one. Only an answer of 1 from the
// owner counts as in use.
bool IsKeyInUse(CParagraph* owner, int operation, const CCharString& key) {
    return !key.IsEmpty() && InvokeOptional(owner, NOTICE_CHANNEL_KEYS, operation, COwnerNotice(key)) == 1;
}

bool ReadBracedGroup(CTextScanner& scanner, CCharString& group) {
    return TakeScannerGroup(scanner, Blanks::SPACING, group);
}

CDisplayLine::CDisplayLine() = default;

// The tag, note and space are owned through unique pointers, so the copy gets its own objects; the
// tag is cloned for the paragraph passed in.
CDisplayLine::CDisplayLine(const CDisplayLine& source, CTexParagraph* paragraph)
    : CBoxCacheOwner(source), m_numbering(source.m_numbering), m_flag(source.m_flag), m_key(TrimmedKey(source.m_key)),
      m_keptMarkup(source.m_keptMarkup) {
    if (source.m_tag)
        m_tag = source.m_tag->Clone(paragraph);
    if (source.m_note)
        m_note = std::make_unique<std::string>(*source.m_note);
    if (source.m_spaceAfter)
        m_spaceAfter = std::make_unique<CDimension>(*source.m_spaceAfter);
}

CDisplayLine::~CDisplayLine() = default;

// The tag has a layout of its own that is part of the number's box, so the change is passed on to
// it.
int CDisplayLine::SetBoxesValid(LayoutKey key, uint8_t valid) {
    CBoxCacheOwner::SetBoxesValid(key, valid);
    if (m_tag)
        m_tag->InvalidateLayout(key, valid, true);
    return 0;
}

void CDisplayLine::SetTag(std::unique_ptr<CDocObject> tag) {
    m_tag = std::move(tag);
}

// The old space goes first, so null or empty text leaves the line without one.
void CDisplayLine::SetSpaceAfter(const char* text) {
    m_spaceAfter.reset();
    if (text && *text)
        m_spaceAfter = std::make_unique<CDimension>(CCharString(text), 0);
}

void CDisplayLine::GetSpaceAfterText(CCharString& out, uint32_t unitWord) {
    if (!m_spaceAfter) {
        out = CCharString("0.00");
        return;
    }
    // The unit is set on the stored length itself, not on a copy.
    m_spaceAfter->SetUnit(unitWord);
    m_spaceAfter->Format(out, true);
}

// Joins the parts from left to right and records the widths of key and opening, so that DrawNumber
// can step over them. With a key of 0, an opening of 4, a tag of 20 and a closing of 4, the box is
// 28 wide. The caller must have selected the font.
CBox CDisplayLine::MeasureNumber(CFormatState& state, bool showKey, int number) {
    COutputDevice* device = state.GetOutputDevice();
    auto* record = static_cast<CDisplayLineBox*>(GetOrCreateBox(state.GetView()));
    if (!device || !record)
        return {};
    const LayoutKey view = state.GetView();
    const FontHandle font = state.GetCurrentFont();
    CBox box;
    const std::string key = KeyText(m_key, showKey);
    if (!key.empty())
        device->MeasureObject(box, view, font, key.c_str(), static_cast<int>(key.size()), nullptr, 3, 0);
    record->m_number = number;
    record->m_keyWidth = box.width;
    const NumberTexts texts = NumberTextsOf(m_numbering, m_tag != nullptr, number);
    const CBox opening = MeasureNumberText(state, texts.opening);
    record->m_openingWidth = opening.width;
    box.JoinHorizontal(opening);
    if (texts.withTag) {
        CMeasureResult result;
        result.prevClass = 4;
        result.nextClass = 5;
        CLineSpacingState lineState;
        m_tag->Measure(0, state, MODE_TEXT, &result, &lineState, nullptr);
        box.JoinHorizontal(m_tag->GetCachedBox(view));
    }
    box.JoinHorizontal(MeasureNumberText(state, texts.closing));
    record->SetBox(box, 1);
    return box;
}

// Shows the number stored at measuring, so showKey and the current font must be the same as then:
// the key's width is stepped over even if the key is not drawn.
void CDisplayLine::DrawNumber(CFormatState& state, DevicePoint at, bool showKey) {
    COutputDevice* device = state.GetOutputDevice();
    auto* record = static_cast<CDisplayLineBox*>(FindBox(state.GetView()));
    if (!device || !record)
        return;
    const LayoutKey view = state.GetView();
    const std::string key = KeyText(m_key, showKey);
    if (!key.empty()) {
        const CBox keyBox{record->GetBox()->height, record->GetBox()->depth, record->m_keyWidth};
        device->DrawNarrowText(view, state.GetCurrentFont(), at, key.c_str(), static_cast<int>(key.size()), keyBox, 3);
    }
    at.x += record->m_keyWidth;
    const NumberTexts texts = NumberTextsOf(m_numbering, m_tag != nullptr, record->m_number);
    DrawNumberText(state, at, texts.opening);
    at.x += record->m_openingWidth;
    if (texts.withTag) {
        int32_t skip = 0;
        int32_t remaining = m_tag->GetCachedWidth(view);
        const int32_t width = remaining;
        // Draw takes the position and the remaining width by reference, so it gets a copy of the
        // position, and the step to the closing text uses the width saved before the call.
        DevicePoint tagAt = at;
        m_tag->Draw(state, tagAt, nullptr, skip, remaining);
        at.x += width;
    }
    DrawNumberText(state, at, texts.closing);
}

// All four groups are read before any member changes, so a missing group leaves the line as it
// was. An empty first group means 1, and larger or negative values are clamped: 12 becomes 9 and
// -3 becomes 0.
uint16_t CDisplayLine::ReadLatex(CParagraph* owner, CTextScanner& scanner) {
    CCharString groups[4];
    for (CCharString& group : groups) {
        if (!ReadBracedGroup(scanner, group))
            return READ_LIST_END;
    }
    // One digit is written back: larger values could not be.
    m_numbering = static_cast<uint16_t>(groups[0].IsEmpty() ? 1 : std::clamp(std::atoi(groups[0].GetString()), 0, 9));
    m_tag.reset();
    if (!groups[1].IsEmpty()) {
        auto tag = std::make_unique<CObjectList>(LIST, MODE_TEXT);
        CTextScanner tagScanner(groups[1].GetString(), static_cast<uint32_t>(groups[1].GetLength()),
                                scanner.GetStyleTable(), scanner.GetKeywordCatalog(), scanner.GetPictureMaker());
        tag->ReadLatex(owner, MODE_TEXT, tagScanner);
        m_tag = std::move(tag);
    }
    m_key = TrimmedKey(groups[2]);
    // A key that the owner already knows is dropped, and the line is read without one. It is
    // trimmed first, so blanks around it cannot hide a match.
    if (IsKeyInUse(owner, NOTICE_READ, m_key))
        m_key = CCharString();
    m_spaceAfter.reset();
    // The group holds the length in brackets: the text after the opening one.
    if (groups[3].GetLength() > 1)
        m_spaceAfter = std::make_unique<CDimension>(groups[3], 1);
    return READ_OK;
}

// Writes the four groups that ReadLatex expects, even when they are empty: numbering 1 with key eq
// and no space gives {1}{}{eq}{}. A tag is written only for the tag numberings, and an unnumbered
// display loses its tags and keys.
void CDisplayLine::WriteLatex(const CResourceCatalog* keywords, CByteBuffer& buffer, bool numbered,
                              bool lastLine) const {
    if (numbered) {
        buffer.AppendByte('{');
        buffer.AppendByte(static_cast<uint8_t>('0' + m_numbering));
        if (m_numbering >= NUMBER_TAG) {
            buffer.Append("}{");
            if (m_tag) {
                CTexWriterState state(keywords);
                m_tag->WriteLatex(buffer, state, nullptr, nullptr);
            }
            buffer.Append("}{");
        } else {
            buffer.Append("}{}{");
        }
        buffer.Append(m_key.GetString());
        buffer.Append("}{");
    } else {
        buffer.Append("{1}{}{}{");
    }
    // The last line has nothing below it to be spaced from, so its space is left out, as is a
    // space of zero.
    if (!lastLine && m_spaceAfter && m_spaceAfter->GetValue() != 0) {
        char text[64];
        m_spaceAfter->FormatToBuffer(text, sizeof text, false);
        buffer.AppendByte('[');
        buffer.Append(text);
        buffer.AppendByte(']');
    }
    buffer.AppendByte('}');
}

CCharString TrimmedKey(const CCharString& text) {
    CCharString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed;
}
