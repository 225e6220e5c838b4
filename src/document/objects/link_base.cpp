#include "document/objects/link_base.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/value_pair.h"

#include <cstring>

namespace {

// Whether the text from the scanner's position opens with the picture command.
bool OpensWithPicture(const CTextScanner& scanner) {
    CCharString name;
    KeywordIdToString(CLinkBase::KEYWORD_PICTURE, name);
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    uint32_t p = scanner.GetPosition();
    while (p < length && data[p] == ' ')
        ++p;
    const uint32_t nameLength = static_cast<uint32_t>(name.GetLength());
    if (nameLength == 0 || length - p < nameLength + 1 || data[p] != '\\' ||
        std::memcmp(data + p + 1, name.GetString(), nameLength) != 0)
        return false;
    return p + 1 + nameLength == length || !IsAsciiLetterByte(data[p + 1 + nameLength]);
}

} // namespace

CLinkBase::CLinkBase(int32_t kind, uint16_t mode) : CObjectList(kind, mode) {}

CLinkBase::CLinkBase(const CLinkBase& source, CTexParagraph* paragraph)
    : CObjectList(source, paragraph), m_pictureMarkup(source.m_pictureMarkup) {
    if (source.m_tag)
        m_tag = std::make_unique<CTagHandle>(*source.m_tag);
    if (source.m_description)
        m_description = std::make_unique<CCharString>(*source.m_description);
}

CLinkBase::~CLinkBase() = default;

bool CLinkBase::IsEmpty() {
    return IsPictureLink() || CObjectList::IsEmpty();
}

std::unique_ptr<CPositionPath> CLinkBase::MakeFirstPosition(int) {
    // The caret is never put into a link this way.
    return nullptr;
}

CDocObject* CLinkBase::GetChild(int index) {
    return IsPictureLink() ? nullptr : CObjectList::GetChild(index);
}

CDocObject* CLinkBase::GetChildAt(int index) {
    return IsPictureLink() ? nullptr : CObjectList::GetChildAt(index);
}

int CLinkBase::GetChildCount() {
    return IsPictureLink() ? 1 : CObjectList::GetChildCount();
}

int CLinkBase::GetSubtype() const {
    return m_tag ? static_cast<int>(m_tag->GetId()) : 0;
}

bool CLinkBase::FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) {
    return !IsPictureLink() && CObjectList::FitToText(paragraph, replacement, runFlag);
}

std::unique_ptr<CTagHandle> CLinkBase::SetTag(std::unique_ptr<CTagHandle> tag) {
    std::unique_ptr<CTagHandle> previous = std::move(m_tag);
    m_tag = std::move(tag);
    return previous;
}

int CLinkBase::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                             CEditContext& context) {
    if (mode == 2 || (IsPictureLink() && mode == 3)) {
        if (message.GetCode() == CMD_PROPERTIES) {
            std::unique_ptr<CCommandMessage> properties = BuildPropertiesMessage(path, path);
            if (properties) {
                // A receiver takes the lists the request holds; when there is none they go with the request.
                if (DispatchEditMessage(*properties, false) == 0)
                    DeleteMessageLists(*properties);
                return 1;
            }
        }
        CValuePair selector;
        if (message.GetCode() == CMD_DECORATE && message.GetPair(0, selector) &&
            selector.m_first == static_cast<int32_t>(GetSelector()) && selector.m_second == 1 &&
            ApplyMessage(message, context.paragraph)) {
            InvalidateLayout(0, 0, false);
            context.changed = 1;
            return 1;
        }
    }
    if (IsPictureLink())
        return mode == 3 && (message.GetCode() == CMD_INSERT_OBJECT || message.GetCode() == CMD_PASTE) ? 1 : 0;
    const int answer = CObjectList::HandleCommand(message, mode, path, style, context);
    // A delete at the link's edge does nothing.
    if (answer == 0 && mode == 3 && (message.GetCode() == CMD_DELETE_RIGHT || message.GetCode() == CMD_DELETE_LEFT))
        return 1;
    return answer;
}

int CLinkBase::FindNextField(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                             std::unique_ptr<CPositionPath>& end) {
    unsigned state = 0;
    message.GetUnsigned(3, state);
    if (!start && !end) {
        unsigned mask = 0;
        message.GetUnsigned(1, mask);
        const unsigned bit = GetKind() == TEXLINK ? 1u : 4u;
        if (state & 0x8000) {
            // The link the range stands on is passed over once.
            message.SetUnsigned(3, state & ~0x8000u);
        } else if (mask & bit) {
            message.SetUnsigned(3, state | bit);
            return 1;
        }
    }
    return CObjectList::FindNextField(message, start, end);
}

uint16_t CLinkBase::ReadVisiblePart(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    if (OpensWithPicture(scanner)) {
        // The picture command and its arguments are kept as written, for the graphics layer to show.
        m_pictureMarkup.assign(scanner.GetData() + scanner.GetPosition(), scanner.GetLength() - scanner.GetPosition());
        scanner.SetPosition(scanner.GetLength());
        return READ_OK;
    }
    const uint16_t code = CObjectList::ReadLatex(owner, style, scanner);
    // What ends the list early (a "$" in math, a "&") leaves the rest of the group unread.
    const bool whole = scanner.GetUnreadPosition() >= scanner.GetLength();
    scanner.Token().m_consumed = 1;
    return (code == READ_OK || code == READ_END_OF_TEXT) && whole ? READ_OK : READ_LIST_END;
}

void CLinkBase::WriteVisiblePart(CByteBuffer& buffer, CTexWriterState& state) {
    if (IsPictureLink())
        buffer.Append(m_pictureMarkup.data(), static_cast<int>(m_pictureMarkup.size()));
    else if (CObjectList::GetChildCount() > 0) // an empty list would write a group of its own
        CObjectList::WriteLatex(buffer, state, nullptr, nullptr);
}

std::unique_ptr<CObjectList> CLinkBase::MakePlainCopy() const {
    CObjectList content(*this, nullptr);
    auto copy = std::make_unique<CObjectList>(LIST, GetMode());
    copy->AppendContentOf(content, nullptr, false);
    return copy;
}
