/*
 * Implements a link that holds five strings beside its visible content and, when activated, sends
 * them to the owner document as a request to run an external call. The strings arrive from markup
 * through ReadLatex or from a dialog message through ApplyMessage, and leave through WriteLatex,
 * BuildPropertiesMessage and Run. Reader and writer must agree on the group order: caption,
 * visible part, second, command, fourth, fifth.
 */
#include "document/objects/ext_call.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/keyword_ids.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <string>

// The message is applied while the object is being built, so the virtual call reaches this class's
// own ApplyMessage.
CExtCall::CExtCall(CTexParagraph* paragraph, uint16_t mode, const CCommandMessage& message) : CLinkBase(EXTCALL, mode) {
    ApplyMessage(message, paragraph);
}

CExtCall::CExtCall(const CExtCall& source, CTexParagraph* paragraph) : CLinkBase(source, paragraph) {
    for (int n = 0; n < STRING_COUNT; ++n)
        m_strings[n] = source.m_strings[n];
}

CExtCall::~CExtCall() = default;

std::unique_ptr<CDocObject> CExtCall::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CExtCall>(*this, paragraph);
}

// A description set on the link wins; without one the caption stands in, and the answer is true
// even if that caption is empty.
bool CExtCall::GetDescriptionText(CCharString& text) {
    text = GetDescription() ? *GetDescription() : m_strings[STRING_CAPTION];
    return true;
}

int CExtCall::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                            CEditContext& context) {
    // The command counts as handled even when the click lies outside and nothing runs, so the base
    // class does not see it.
    if (mode != 0 && message.GetCode() == CMD_ACTIVATE_AT_POINT) {
        if (!IsClickOutside(message, context.pending, path))
            Run(context.paragraph);
        return 1;
    }
    return CLinkBase::HandleCommand(message, mode, path, style, context);
}

void CExtCall::Run(CParagraph* paragraph) {
    // The request outlives nothing of this object: it carries copies.
    CCommandMessage request(CMD_RUN_EXTERNAL_CALL, paragraph ? paragraph->GetOwnerDocument() : nullptr);
    // Slots here are the string indexes 0 to 4, unlike the properties and insert messages, which
    // start at slot 1 and keep slot 2 for the content.
    for (int n = 0; n < STRING_COUNT; ++n)
        request.SetString(n, m_strings[n]);
    DispatchEditMessage(AppServicesOf(paragraph), request, true);
}

// Groups are taken through a local position that reaches the scanner at the end, so an early
// READ_LIST_END leaves the scanner's position uncommitted here. Strings read before such a refusal
// stay set in this object.
uint16_t CExtCall::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    uint32_t position = scanner.GetPosition();
    CCharString group;
    // A visible part that ends early, or a string not written as the call writes it, would not be written as it was
    // read: the call keeps its markup.
    if (TakeBracedArgument(scanner, position, group)) {
        if (!ReadArgumentText(group, m_strings[STRING_CAPTION]))
            return READ_LIST_END;
        if (TakeBracedArgument(scanner, position, group)) {
            // The visible part is read by a scanner limited to its own group, so its content
            // cannot run on into the strings that follow.
            CTextScanner visible(group.GetString(), static_cast<uint32_t>(group.GetLength()), scanner);
            if (ReadVisiblePart(owner, style, visible) != READ_OK)
                return READ_LIST_END;
            const int strings[] = {STRING_SECOND, STRING_COMMAND, STRING_FOURTH, STRING_FIFTH};
            for (int n : strings) {
                // Missing trailing groups are accepted: the strings not reached keep the values
                // they had.
                if (!TakeBracedArgument(scanner, position, group))
                    break;
                if (!ReadArgumentText(group, m_strings[n]))
                    return READ_LIST_END;
            }
        }
    }
    scanner.SetPosition(position);
    scanner.Token().m_consumed = 1;
    return READ_OK;
}

int CExtCall::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                         const CPositionPath* end) {
    // A partial range of a text link is written as plain content without the call around it; a
    // picture link is written whole.
    if (start && end && !IsPictureLink())
        return CObjectList::WriteLatex(buffer, state, start, end);
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_EXTCALL);
    // Every string is escaped as an argument: a "%" in any of them would start a comment and take the rest of the
    // line with it.
    const auto appendString = [&](int n) {
        const std::string markup = ArgumentTextMarkup(m_strings[n]);
        buffer.Append(markup.data(), static_cast<int>(markup.size()));
    };
    buffer.Append("{");
    appendString(STRING_CAPTION);
    buffer.Append("}{");
    WriteVisiblePart(buffer, state);
    for (int n : {STRING_SECOND, STRING_COMMAND, STRING_FOURTH, STRING_FIFTH}) {
        buffer.Append("}{");
        appendString(n);
    }
    buffer.Append("}");
    // The output now ends in a brace and not in a control word, so the mark is cleared.
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

std::unique_ptr<CCommandMessage> CExtCall::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    // The strings go as copies: the dialog may outlive a change of the call.
    auto message = std::make_unique<CCommandMessage>(CMD_EXTCALL_PROPERTIES, nullptr);
    message->SetString(1, m_strings[STRING_CAPTION]);
    // The release gives up ownership of the copied content, so this object no longer frees it once
    // it is in slot 2.
    message->SetPointer(2, MakePlainCopy().release());
    message->SetString(3, m_strings[STRING_SECOND]);
    message->SetString(4, m_strings[STRING_COMMAND]);
    return message;
}

// A slot that is absent leaves its member as it was, so a message may change one string alone. The
// fourth and fifth strings have no slot here and survive an edit.
bool CExtCall::ApplyMessage(const CCommandMessage& message, CTexParagraph* paragraph) {
    CCharString text;
    if (message.GetString(1, text))
        m_strings[STRING_CAPTION] = text;
    CObjectList* list = nullptr;
    // The list is cloned for the target paragraph, so the message's own list is left to whoever
    // owns it.
    if (message.GetPointer(2, list) && list)
        AdoptContent(list->Clone(paragraph), paragraph);
    TakeMessagePicture(message, paragraph);
    if (message.GetString(3, text))
        m_strings[STRING_SECOND] = text;
    if (message.GetString(4, text))
        m_strings[STRING_COMMAND] = text;
    return true;
}
