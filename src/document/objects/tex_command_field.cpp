/*
 * Keeps the last argument of a TeX command field in two forms: the text held by the base button
 * and a chain of paragraph objects parsed from it. Creating the field from a message, reading
 * LaTeX and setting new content first put the text in place through the base class and then parse
 * it. Writing and the properties message prefer the chain and fall back on the text when there is
 * none. The keyword catalogue of the latest parse is kept for the properties message.
 */
#include "document/objects/tex_command_field.h"

#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

namespace {

// The dependents answer of a field one of whose paragraphs answered.
constexpr int DEPENDENTS_IN_PARAGRAPHS = 0x8000;

} // namespace

CTexCommandField::CTexCommandField(unsigned keywordId, uint16_t mode) : CTexButton(keywordId, mode, nullptr) {}

CTexCommandField::CTexCommandField(const CCommandMessage& message, uint16_t mode, CParagraph* owner,
                                   CStyleTable* styles)
    : CTexButton(message, mode, owner) {
    // Runs in the body because it parses the content that the base constructor has to set up
    // first.
    ParseParagraphs(owner, styles);
}

CTexCommandField::CTexCommandField(const CTexCommandField& source, CTexParagraph* paragraph)
    : CTexButton(source, paragraph), m_paragraphs(CopyFieldParagraphs(source.m_paragraphs.get(), paragraph)),
      m_keywords(source.m_keywords) {}

CTexCommandField::~CTexCommandField() = default;

std::unique_ptr<CDocObject> CTexCommandField::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CTexCommandField>(*this, paragraph);
}

int CTexCommandField::CollectDependents(int mode, CParagraph* paragraph) {
    // The paragraphs' own answers stay with them: the caller learns only that one of them answered.
    bool answered = false;
    for (const CFieldParagraph* each = m_paragraphs.get(); each; each = each->GetNext())
        answered = each->CollectDependents(mode, paragraph) != 0 || answered;
    // The base runs in either case. If a paragraph answered and the base returns 1, the result is
    // 0x8001.
    return (answered ? DEPENDENTS_IN_PARAGRAPHS : 0) | CTexButton::CollectDependents(mode, paragraph);
}

void CTexCommandField::ParseParagraphs(CParagraph* owner, CStyleTable* styles, CTextScanner* outer) {
    m_keywords = outer ? outer->GetKeywordCatalog() : KeywordCatalogOf(AppServicesOf(owner));
    ReadFieldParagraphs(m_paragraphs, m_content.GetString(), m_content.GetLength(), owner, styles, outer);
}

void CTexCommandField::ClearContent() {
    m_paragraphs.reset();
    CTexButton::ClearContent();
}

void CTexCommandField::SetContent(const CCharString& text, CParagraph* owner, CStyleTable* styles) {
    ClearContent();
    m_content = text;
    ParseParagraphs(owner, styles);
}

uint16_t CTexCommandField::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    const uint16_t code = CTexButton::ReadLatex(owner, style, scanner);
    // After any other code the content is not parsed, and the chain and catalogue stay as they
    // were.
    if (code == READ_OK)
        ParseParagraphs(owner, scanner.GetStyleTable(), &scanner);
    return code;
}

int CTexCommandField::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*,
                                 const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    WriteHead(buffer, state);
    if (m_paragraphs) {
        WriteFieldParagraphs(buffer, m_paragraphs.get(), state);
        // WriteHead has already written the opening brace, so this branch closes it itself and
        // clears the state's marks.
        buffer.AppendByte('}');
        state.m_controlWordMark = 0;
        state.m_afterScripts = 0;
    } else {
        // Content that is not a sequence of paragraphs is written as it was read.
        WriteContentArgument(buffer, state, m_content);
    }
    // The count covers this field only: a buffer growing from 120 to 150 bytes gives 30.
    return static_cast<int>(buffer.GetLength() - before);
}

std::unique_ptr<CCommandMessage> CTexCommandField::BuildPropertiesMessage(const CPositionPath* start,
                                                                          const CPositionPath* end) {
    std::unique_ptr<CCommandMessage> message = CTexButton::BuildPropertiesMessage(start, end);
    if (message && m_paragraphs) {
        CByteBuffer chain;
        CTexWriterState state(m_keywords);
        WriteFieldParagraphs(chain, m_paragraphs.get(), state);
        // Slot 4 carries the paragraphs alone, without the command's head or closing brace.
        message->SetBytes(4, chain.GetData(), static_cast<int>(chain.GetLength()));
    }
    return message;
}
