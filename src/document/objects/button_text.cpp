/*
 * Reads and writes command arguments held as text, and takes strings and lists out of request
 * messages. A CArgumentCursor starts at the scanner's position and takes groups one after another
 * on a position of its own, which reaches the scanner only at Commit. ArgumentTextMarkup and
 * ReadArgumentText share one set of escaped bytes, so a change to that set alters both directions
 * together.
 */
#include "document/objects/button_text.h"

#include "document/objects/object_list.h"
#include "foundation/command_message.h"
#include "foundation/group_scan.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <climits>
#include <cstring>

CArgumentCursor::CArgumentCursor(CTextScanner& scanner) : m_scanner(scanner), m_position(scanner.GetPosition()) {}

uint32_t CArgumentCursor::Remaining() const {
    return m_scanner.GetLength() - m_position;
}

CCharString CArgumentCursor::TakeUntilBrace() {
    const char* data = m_scanner.GetData();
    const uint32_t start = m_position;
    // The brace itself stays unread, so TakeBraceGroup or TakeCountedGroup can follow directly.
    m_position = FindMarkup(data, m_scanner.GetLength(), m_position, "{", RAW_TEXT);
    return CCharString(data + start, static_cast<int>(m_position - start));
}

bool CArgumentCursor::TakeBracketGroup(CCharString& group) {
    // Searching for both openers lets a brace end the search: in "{a}[b]" it stops at "{" and the
    // call fails. The search runs on a local position, so a failure leaves the cursor where it
    // was.
    uint32_t p = FindMarkup(m_scanner.GetData(), m_scanner.GetLength(), m_position, "{[", RAW_TEXT);
    if (!TakeClosedGroupAfter(m_scanner.GetData(), m_scanner.GetLength(), p, Blanks::NONE, '[',
                              m_scanner.GetKeywordCatalog(), group))
        return false;
    m_position = p;
    return true;
}

bool CArgumentCursor::TakeBraceGroup(CCharString& group) {
    return TakeClosedGroupAfter(m_scanner.GetData(), m_scanner.GetLength(), m_position, Blanks::NONE, '{',
                                m_scanner.GetKeywordCatalog(), group);
}

bool CArgumentCursor::TakeCountedGroup(uint32_t length, CCharString& content) {
    const char* data = m_scanner.GetData();
    const uint32_t p = m_position;
    // The length is compared with what is left instead of being added to p, since that sum could
    // wrap. For "{abc}" at p 0, length 3 finds "}" at byte 4 and moves the cursor to 5; length 4
    // is refused.
    if (p >= m_scanner.GetLength() || data[p] != '{' || length >= m_scanner.GetLength() - p - 1 ||
        data[p + 1 + length] != '}')
        return false;
    content = CCharString(data + p + 1, static_cast<int>(length));
    m_position = p + length + 2;
    return true;
}

void CArgumentCursor::Commit() {
    m_scanner.SetPosition(m_position);
    m_scanner.Token().m_consumed = 1;
}

int TakeClosedGroup(const char* text, uint32_t length, const CResourceCatalog* keywords, CCharString& group) {
    uint32_t end = 0;
    // An empty text is ruled out before its first byte is read, and the length is capped at
    // INT_MAX so that the end fits the int result.
    if (length == 0 || (text[0] != '{' && text[0] != '[') ||
        !TakeClosedGroupAfter(text, std::min<uint32_t>(length, INT_MAX), end, Blanks::NONE, text[0], keywords, group)) {
        group.Empty();
        return -1;
    }
    return static_cast<int>(end);
}

std::string_view ViewOf(const CCharString& text) {
    return {text.GetString(), static_cast<size_t>(text.GetLength())};
}

namespace {

// The bytes that a backslash before them escapes in an argument's text.
bool IsArgumentEscape(char c) {
    return c == '\\' || c == '{' || c == '}' || c == '%';
}

} // namespace

std::string ArgumentTextMarkup(const CCharString& text) {
    const std::string_view bytes = ViewOf(text);
    std::string markup;
    markup.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A backslash is doubled only where the reader would take it as an escape, or at the end,
        // where it could escape the closing brace. So "a\b" stays as it is, "50%" becomes "50\%"
        // and "a\" becomes "a\\".
        if (c != '\\' ? IsArgumentEscape(c) : i + 1 == bytes.size() || IsArgumentEscape(bytes[i + 1]))
            markup.push_back('\\');
        markup.push_back(c);
    }
    return markup;
}

bool ReadArgumentText(const CCharString& group, CCharString& text) {
    const std::string_view markup = ViewOf(group);
    std::string bytes;
    for (size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == '\\' && i + 1 < markup.size() && IsArgumentEscape(markup[i + 1]))
            ++i;
        bytes.push_back(markup[i]);
    }
    CCharString read(bytes.data(), static_cast<int>(bytes.size()));
    // Writing the result again checks the form: "50%" reads as "50%" but would be written "50\%",
    // so it is refused and `text` keeps its old value.
    if (ArgumentTextMarkup(read) != markup)
        return false;
    text = read;
    return true;
}

bool FindCommandArgument(const CCharString& text, const char* name, CCharString& argument) {
    const int nameLength = static_cast<int>(std::strlen(name));
    for (int at = text.Find(name); at >= 0; at = text.Find(name, at + 1)) {
        int p = at + nameLength;
        // A longer name is another command.
        if (p < text.GetLength() && IsAsciiLetter(text[p]))
            continue;
        p = static_cast<int>(SkipBlanks(text.GetString(), static_cast<uint32_t>(text.GetLength()),
                                        static_cast<uint32_t>(p), Blanks::SPACE));
        if (p < text.GetLength() && text[p] == '{') {
            const char* group = text.GetString() + p;
            FindBracedGroup(group, text.GetLength() - p, &argument);
        } else {
            // The word ends at a blank, "}" or "%", or else runs to the end of the text: "x}"
            // gives "x". An empty argument still counts as found.
            const int end = text.FindOneOf(" \t\r\n}%", p);
            argument = text.Mid(p, (end < 0 ? text.GetLength() : end) - p);
        }
        argument.TrimLeft();
        argument.TrimRight();
        return true;
    }
    return false;
}

CCharString MessageString(const CCommandMessage& message, int n) {
    CCharString text;
    message.GetString(n, text);
    return text;
}

std::unique_ptr<CObjectList> MessageListCopy(const CCommandMessage& message, int n) {
    CDocObject* object = nullptr;
    if (message.GetSlotType(n) != CCommandMessage::SLOT_POINTER || !message.GetPointer(n, object) || !object)
        return nullptr;
    const auto* list = dynamic_cast<const CObjectList*>(object);
    if (!list)
        return nullptr;
    // Whatever list the sender built, the field holds a plain list of its content.
    CObjectList content(*list, nullptr);
    auto copy = std::make_unique<CObjectList>(LIST, list->GetMode());
    copy->AppendContentOf(content, nullptr, false);
    return copy;
}

void DeleteMessageLists(CCommandMessage& message) {
    for (int n = 0; n < CCommandMessage::SLOT_COUNT; ++n) {
        CDocObject* object = nullptr;
        if (message.GetSlotType(n) == CCommandMessage::SLOT_POINTER && message.GetPointer(n, object)) {
            // An object in a pointer slot is deleted whether or not it is a list. Clearing the
            // slot keeps a second call from deleting it again.
            delete object;
            message.ClearSlot(n);
        }
    }
}

// The scanner is const and does not move; the caller carries `position` from one argument to the
// next.
bool TakeBracedArgument(const CTextScanner& scanner, uint32_t& position, CCharString& text) {
    return TakeClosedGroupAfter(scanner.GetData(), scanner.GetLength(), position, Blanks::SPACING, '{',
                                scanner.GetKeywordCatalog(), text);
}
