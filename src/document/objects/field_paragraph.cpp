#include "document/objects/field_paragraph.h"

#include "document/objects/button_text.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <string>

namespace {

// The length of the paragraph command: a backslash and four letters.
constexpr int COMMAND_LENGTH = 5;
constexpr int HEADER_DIGITS = 3;

// Whether the text starts with the paragraph command and its "{".
bool StartsParagraph(const CResourceCatalog* keywords, const char* text, int length) {
    int charClass = 0;
    return length > COMMAND_LENGTH && text[0] == '\\' && text[COMMAND_LENGTH] == '{' &&
           KeywordTextToId(keywords, text + 1, COMMAND_LENGTH - 1, charClass) == KEYWORD_PARA;
}

// The header length that the group's first three characters give (any character but 1-9 counts as 0).
int HeaderLength(const char* text, int length) {
    if (length < HEADER_DIGITS)
        return 0;
    int n = 0;
    for (int i = 0; i < HEADER_DIGITS; ++i)
        n = n * 10 + (text[i] >= '1' && text[i] <= '9' ? text[i] - '0' : 0);
    // A length beyond the group is no header: the whole text is content. Nor is one shorter than its own digits,
    // whose last digits would be content written anew, nor one that ends inside a group of the content: the
    // content read after it would lose the group's closing brace.
    if (n > length || n < HEADER_DIGITS)
        return 0;
    return BracesBalance(text, n) ? n : 0;
}

// Builds a chain link by link at its end.
class CChainBuilder {
public:
    void Append(std::unique_ptr<CFieldParagraph> paragraph) {
        CFieldParagraph* added = paragraph.get();
        if (m_last)
            m_last->SetNext(std::move(paragraph));
        else
            m_head = std::move(paragraph);
        m_last = added;
    }
    std::unique_ptr<CFieldParagraph> Take() { return std::move(m_head); }

private:
    std::unique_ptr<CFieldParagraph> m_head;
    CFieldParagraph* m_last = nullptr;
};

} // namespace

CFieldParagraph::CFieldParagraph(const char* text, int length, CParagraph* owner, CStyleTable* styles,
                                 CTextScanner* outer)
    : m_body(std::make_unique<CObjectList>(LIST, MODE_TEXT)) {
    if (!text || length <= 0)
        return;
    const int headerLength = HeaderLength(text, length);
    m_header = CCharString(text, headerLength);
    const uint32_t bodyLength = static_cast<uint32_t>(length - headerLength);
    CAppServices* app = AppServicesOf(owner);
    CTextScanner scanner =
        outer ? CTextScanner(text + headerLength, bodyLength, *outer)
              : CTextScanner(text + headerLength, bodyLength, styles, KeywordCatalogOf(app), PictureMakerOf(app));
    m_body->ReadLatex(owner, MODE_TEXT, scanner);
    m_readWhole = scanner.GetUnreadPosition() >= scanner.GetLength();
}

CFieldParagraph::CFieldParagraph(const CFieldParagraph& source, CTexParagraph* paragraph)
    : m_header(source.m_header), m_body(std::make_unique<CObjectList>(*source.m_body, paragraph)) {}

CFieldParagraph::~CFieldParagraph() {
    // The chain is freed link by link, however long it is.
    std::unique_ptr<CFieldParagraph> next = std::move(m_next);
    while (next)
        next = std::move(next->m_next);
}

int CFieldParagraph::CollectDependents(int mode, CParagraph* paragraph) const {
    return m_body->CollectDependents(mode, paragraph);
}

int CFieldParagraph::WriteLatex(CByteBuffer& buffer, CTexWriterState& state) const {
    const uint32_t before = buffer.GetLength();
    // The command opens every paragraph, header or not, so that its closing brace always has its opening.
    TexWriteChar(state.m_keywords, buffer, KEYWORD_PARA);
    buffer.AppendByte('{');
    buffer.Append(m_header.GetString(), m_header.GetLength());
    if (m_body->GetChildCount() > 0) {
        CTexWriterState inner(state.m_keywords);
        const uint32_t start = buffer.GetLength();
        m_body->WriteLatex(buffer, inner, nullptr, nullptr);
        // Without a header, content whose first characters read as a header length is kept apart from them by an
        // empty group, so that it reads back as it was read.
        const char* text = reinterpret_cast<const char*>(buffer.GetData()) + start;
        if (m_header.IsEmpty() && HeaderLength(text, static_cast<int>(buffer.GetLength() - start)) > 0) {
            const std::string body(text, buffer.GetLength() - start);
            buffer.SetLength(start);
            buffer.Append("{}");
            buffer.Append(body.data(), static_cast<int>(body.size()));
        }
    }
    buffer.AppendByte('}');
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

bool ReadFieldParagraphs(std::unique_ptr<CFieldParagraph>& head, const char* text, int length, CParagraph* owner,
                         CStyleTable* styles, CTextScanner* outer) {
    head.reset();
    const CResourceCatalog* keywords = outer ? outer->GetKeywordCatalog() : KeywordCatalogOf(AppServicesOf(owner));
    if (!text || length <= 0 || !StartsParagraph(keywords, text, length))
        return false;
    CChainBuilder chain;
    int position = 0;
    while (position < length) {
        if (!StartsParagraph(keywords, text + position, length - position))
            return false;
        CCharString content;
        const int taken = TakeClosedGroup(text + position + COMMAND_LENGTH,
                                          static_cast<uint32_t>(length - position - COMMAND_LENGTH), keywords, content);
        if (taken < 0)
            return false;
        auto paragraph =
            std::make_unique<CFieldParagraph>(content.GetString(), content.GetLength(), owner, styles, outer);
        // A paragraph whose reading stopped early would lose the rest: the content stays text.
        if (!paragraph->IsReadWhole())
            return false;
        chain.Append(std::move(paragraph));
        position += COMMAND_LENGTH + taken;
    }
    head = chain.Take();
    return true;
}

int WriteFieldParagraphs(CByteBuffer& buffer, const CFieldParagraph* chain, CTexWriterState& state) {
    int written = 0;
    for (const CFieldParagraph* paragraph = chain; paragraph; paragraph = paragraph->GetNext())
        written += paragraph->WriteLatex(buffer, state);
    return written;
}

std::unique_ptr<CFieldParagraph> CopyFieldParagraphs(const CFieldParagraph* chain, CTexParagraph* paragraph) {
    CChainBuilder copy;
    for (const CFieldParagraph* source = chain; source; source = source->GetNext())
        copy.Append(std::make_unique<CFieldParagraph>(*source, paragraph));
    return copy.Take();
}
