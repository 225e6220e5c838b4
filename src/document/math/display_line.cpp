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

namespace {

// The text beside a number: the key in parentheses, or a blank when there is none or keys are hidden.
std::string KeyText(const CCharString& key, bool showKey) {
    return showKey && !key.IsEmpty() ? std::string(" (") + key.GetString() + ") " : " ";
}

} // namespace

bool IsKeyInUse(CParagraph* owner, int operation, const CCharString& key) {
    return !key.IsEmpty() && InvokeOptional(owner, NOTICE_CHANNEL_KEYS, operation, COwnerNotice(key)) == 1;
}

bool ReadBracedGroup(CTextScanner& scanner, CCharString& group) {
    return TakeScannerGroup(scanner, Blanks::SPACING, group);
}

CDisplayLine::CDisplayLine() = default;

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

int CDisplayLine::SetBoxesValid(LayoutKey key, uint8_t valid) {
    CBoxCacheOwner::SetBoxesValid(key, valid);
    if (m_tag)
        m_tag->InvalidateLayout(key, valid, true);
    return 0;
}

void CDisplayLine::SetTag(std::unique_ptr<CDocObject> tag) {
    m_tag = std::move(tag);
}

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
    m_spaceAfter->SetUnit(unitWord);
    m_spaceAfter->Format(out, true);
}

CBox CDisplayLine::MeasureNumber(CFormatState& state, bool showKey) {
    const std::string key = KeyText(m_key, showKey);
    CBox box;
    COutputDevice* device = state.GetOutputDevice();
    if (!device)
        return box;
    if (m_numbering >= NUMBER_TAG && m_tag) {
        CMeasureResult result;
        result.prevClass = 4;
        result.nextClass = 5;
        CLineSpacingState lineState;
        m_tag->Measure(0, state, MODE_TEXT, &result, &lineState, nullptr);
        const CBox tag = m_tag->GetCachedBox(state.GetView());
        device->MeasureObject(box, state.GetView(), state.GetCurrentFont(), key.c_str(), static_cast<int>(key.size()),
                              &tag, 4, 0);
    } else {
        const std::string text = " #" + key;
        device->MeasureObject(box, state.GetView(), state.GetCurrentFont(), text.c_str(), static_cast<int>(text.size()),
                              nullptr, 3, 0);
    }
    if (CCachedBox* record = GetOrCreateBox(state.GetView()))
        record->SetBox(box, 1);
    return box;
}

void CDisplayLine::DrawNumber(CFormatState& state, DevicePoint at, bool showKey) {
    COutputDevice* device = state.GetOutputDevice();
    CCachedBox* record = FindBox(state.GetView());
    if (!device || !record)
        return;
    const CBox box = *record->GetBox();
    const std::string key = KeyText(m_key, showKey);
    if (m_numbering >= NUMBER_TAG && m_tag) {
        device->DrawNarrowText(state.GetView(), state.GetCurrentFont(), at, key.c_str(), static_cast<int>(key.size()),
                               box, 2);
        const int32_t p28 = device->GetFontParam(state.GetView(), state.GetCurrentFont(), 28);
        DevicePoint tagAt{at.x + (key.size() > 1 ? p28 : 2 * p28), at.y};
        int32_t skip = 0;
        int32_t remaining = m_tag->GetCachedWidth(state.GetView());
        m_tag->Draw(state, tagAt, nullptr, skip, remaining);
    } else {
        const std::string text = " #" + key;
        device->DrawNarrowText(state.GetView(), state.GetCurrentFont(), at, text.c_str(), static_cast<int>(text.size()),
                               box, 3);
    }
}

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
                                scanner.GetStyleTable());
        tag->ReadLatex(owner, MODE_TEXT, tagScanner);
        m_tag = std::move(tag);
    }
    m_key = TrimmedKey(groups[2]);
    if (IsKeyInUse(owner, NOTICE_READ, m_key))
        m_key = CCharString();
    m_spaceAfter.reset();
    // The group holds the length in brackets: the text after the opening one.
    if (groups[3].GetLength() > 1)
        m_spaceAfter = std::make_unique<CDimension>(groups[3], 1);
    return READ_OK;
}

void CDisplayLine::WriteLatex(CByteBuffer& buffer, bool numbered, bool lastLine) const {
    if (numbered) {
        buffer.AppendByte('{');
        buffer.AppendByte(static_cast<uint8_t>('0' + m_numbering));
        if (m_numbering >= NUMBER_TAG) {
            buffer.Append("}{");
            if (m_tag) {
                CTexWriterState state;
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
