#include "document/objects/ext_call.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_box.h"
#include "foundation/resource_strings.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <string>

namespace {

// The command is written with every "%" as "\%", so that TeX does not take the rest of the line for a comment.
void AppendEscapedPercents(CByteBuffer& buffer, const CCharString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '%')
            buffer.AppendByte('\\');
        buffer.AppendByte(static_cast<unsigned char>(text[i]));
    }
}

// Every "\%" read back as "%", byte by byte: a command may hold any byte.
CCharString UnescapePercents(const CCharString& text) {
    std::string command;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\\' && i + 1 < text.GetLength() && text[i + 1] == '%')
            ++i;
        command.push_back(text[i]);
    }
    return CCharString(command.data(), static_cast<int>(command.size()));
}

} // namespace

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

bool CExtCall::GetDescriptionText(CCharString& text) {
    text = GetDescription() ? *GetDescription() : m_strings[STRING_CAPTION];
    return true;
}

int CExtCall::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                            CEditContext& context) {
    if (mode != 0 && message.GetCode() == CMD_ACTIVATE_AT_POINT) {
        if (!IsClickOutside(message, context.pending, path))
            Run(context.paragraph);
        return 1;
    }
    return CLinkBase::HandleCommand(message, mode, path, style, context);
}

bool CExtCall::Run(CParagraph* paragraph) {
    // A document can come from anyone: nothing runs before the user has seen the command and agreed.
    const CCharString question = FormatResString(MSG_CONFIRM_EXTERNAL_CALL, m_strings[STRING_COMMAND].GetString());
    if (MessageBoxByType(nullptr, MSG_YESNO_WARN_DEFNO, question) != ANSWER_YES)
        return false;
    // The request outlives nothing of this object: it carries copies, and the command as separate arguments for a
    // program to be started directly, never through a shell.
    CCommandMessage request(CMD_RUN_EXTERNAL_CALL, paragraph ? paragraph->GetOwnerDocument() : nullptr);
    for (int n = 0; n < STRING_COUNT; ++n)
        request.SetString(n, m_strings[n]);
    std::string arguments;
    for (const CCharString& argument : SplitCommandArguments(m_strings[STRING_COMMAND])) {
        arguments.append(argument.GetString(), static_cast<size_t>(argument.GetLength()));
        arguments.push_back('\0');
    }
    request.SetBytes(SLOT_ARGUMENTS, arguments.data(), static_cast<int>(arguments.size()));
    DispatchEditMessage(request, true);
    return true;
}

uint16_t CExtCall::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    uint32_t position = scanner.GetPosition();
    CCharString group;
    if (TakeBracedArgument(scanner, position, group)) {
        m_strings[STRING_CAPTION] = group;
        if (TakeBracedArgument(scanner, position, group)) {
            CTextScanner visible(group.GetString(), static_cast<uint32_t>(group.GetLength()), scanner);
            // A visible part that ends early would not be written as it was read: the call keeps its markup.
            if (ReadVisiblePart(owner, style, visible) != READ_OK)
                return READ_LIST_END;
            const int strings[] = {STRING_SECOND, STRING_COMMAND, STRING_FOURTH, STRING_FIFTH};
            for (int n : strings) {
                if (!TakeBracedArgument(scanner, position, group))
                    break;
                // The command is written with its percent signs escaped: one that starts a comment is kept as
                // markup.
                if (n == STRING_COMMAND && HoldsComment(group.GetString(), group.GetLength()))
                    return READ_LIST_END;
                m_strings[n] = n == STRING_COMMAND ? UnescapePercents(group) : group;
            }
        }
    }
    scanner.SetPosition(position);
    scanner.Token().m_consumed = 1;
    return READ_OK;
}

int CExtCall::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                         const CPositionPath* end) {
    if (start && end && !IsPictureLink())
        return CObjectList::WriteLatex(buffer, state, start, end);
    const uint32_t before = buffer.GetLength();
    TexWriteChar(buffer, KEYWORD_EXTCALL);
    buffer.Append("{");
    buffer.Append(m_strings[STRING_CAPTION].GetString(), m_strings[STRING_CAPTION].GetLength());
    buffer.Append("}{");
    WriteVisiblePart(buffer, state);
    buffer.Append("}{");
    buffer.Append(m_strings[STRING_SECOND].GetString(), m_strings[STRING_SECOND].GetLength());
    buffer.Append("}{");
    AppendEscapedPercents(buffer, m_strings[STRING_COMMAND]);
    buffer.Append("}{");
    buffer.Append(m_strings[STRING_FOURTH].GetString(), m_strings[STRING_FOURTH].GetLength());
    buffer.Append("}{");
    buffer.Append(m_strings[STRING_FIFTH].GetString(), m_strings[STRING_FIFTH].GetLength());
    buffer.Append("}");
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

std::unique_ptr<CCommandMessage> CExtCall::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    // The strings go as copies: the dialog may outlive a change of the call.
    auto message = std::make_unique<CCommandMessage>(CMD_EXTCALL_PROPERTIES, nullptr);
    message->SetString(1, m_strings[STRING_CAPTION]);
    message->SetPointer(2, MakePlainCopy().release());
    message->SetString(3, m_strings[STRING_SECOND]);
    message->SetString(4, m_strings[STRING_COMMAND]);
    return message;
}

bool CExtCall::ApplyMessage(const CCommandMessage& message, CTexParagraph* paragraph) {
    CCharString text;
    if (message.GetString(1, text))
        m_strings[STRING_CAPTION] = text;
    CObjectList* list = nullptr;
    if (message.GetPointer(2, list) && list)
        AdoptContent(list->Clone(paragraph), paragraph);
    if (message.GetString(3, text))
        m_strings[STRING_SECOND] = text;
    if (message.GetString(4, text))
        m_strings[STRING_COMMAND] = text;
    return true;
}

std::vector<CCharString> SplitCommandArguments(const CCharString& command) {
    std::vector<CCharString> arguments;
    std::string argument;
    bool inArgument = false;
    bool quoted = false;
    for (int i = 0; i < command.GetLength(); ++i) {
        const char c = command[i];
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inArgument)
                arguments.emplace_back(argument.data(), static_cast<int>(argument.size()));
            argument.clear();
            inArgument = false;
        } else {
            argument.push_back(c);
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.emplace_back(argument.data(), static_cast<int>(argument.size()));
    return arguments;
}
