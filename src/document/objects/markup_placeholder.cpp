#include "document/objects/markup_placeholder.h"

#include "document/objects/delimiter_reader.h"
#include "document/objects/object_reader.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/counted_content.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <climits>

namespace {

// Whether the markup is the keyword's own name (blanks after it aside), not another command read as the keyword.
bool IsKeywordName(const CResourceCatalog* keywords, const std::string& markup, unsigned id) {
    CByteBuffer name;
    TexWriteChar(keywords, name, id);
    const uint32_t end = BlanksBefore(markup.data(), static_cast<uint32_t>(markup.size()), Blanks::SPACE);
    return markup.compare(0, end, reinterpret_cast<const char*>(name.GetData()), name.GetLength()) == 0;
}

// The keywords that carry the rows, cells and rules of a matrix, table or display after its own keyword.
bool IsTabularPartKeyword(unsigned id) {
    switch (id) {
    case KEYWORD_CELL:
    case KEYWORD_DISPLAYLINE:
    case KEYWORD_OBSOLETELINE:
    case KEYWORD_HR: // row rules
    case KEYWORD_VR: // column specs
    case KEYWORD_HLINE:
    case KEYWORD_CLINE:
    case KEYWORD_PLAINLINE:
        return true;
    default:
        return false;
    }
}

// Where the control word or control symbol that ends just before `end` starts (its name, a star and the blanks
// after it included); `end` when the text before it is no such command.
uint32_t CommandStart(const char* data, uint32_t end) {
    const uint32_t p = BlanksBefore(data, end, Blanks::SPACE);
    const uint32_t afterName = p > 0 && data[p - 1] == '*' ? p - 1 : p;
    const uint32_t backslash = ControlWordStart(data, afterName);
    if (backslash < afterName)
        return backslash;
    if (end >= 2 && data[end - 2] == '\\')
        return end - 2;
    return end;
}

// How the text ends: in a control word followed by blanks, in a bare control word, or otherwise. The scanner reads
// every control byte as a blank too, but a line end also ends a comment, which may hold what looks like a command.
enum class Ending { COMMAND_AND_BLANK, BARE_COMMAND, OTHER };

Ending EndingOf(const std::string& text) {
    const uint32_t nameEnd = BlanksBefore(text.data(), static_cast<uint32_t>(text.size()), Blanks::CONTROL_IN_LINE);
    if (ControlWordStart(text.data(), nameEnd) == nameEnd)
        return Ending::OTHER;
    return nameEnd < text.size() ? Ending::COMMAND_AND_BLANK : Ending::BARE_COMMAND;
}

// Whether the text ends inside a comment: a "%" that no backslash escapes, with no line end after it.
bool EndsInComment(const CResourceCatalog* keywords, const std::string& text) {
    const uint32_t length = static_cast<uint32_t>(text.size());
    for (uint32_t p = 0; p < length;) {
        const uint32_t next = MarkupUnitEnd(text.data(), length, p, READER_TEXT, keywords);
        if (text[p] == '%' && next == length)
            return true;
        p = next;
    }
    return false;
}

int RemainingLength(const CTextScanner& scanner, uint32_t position) {
    return static_cast<int>(std::min<uint32_t>(scanner.GetLength() - position, INT_MAX));
}

// Scans markup from `start` up to `end`, and with `openGroups` on to the end of the groups still open there: the
// position of the first brace at or after `firstCloser` that closes a group opened before `start` (a reading inside
// took it as its end, and it belongs to that group), else where the scan stopped.
uint32_t ScanToCloser(const CTextScanner& scanner, uint32_t start, uint32_t firstCloser, uint32_t end,
                      bool openGroups) {
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    int depth = 0;
    uint32_t p = start;
    while (p < length && (p < end || (openGroups && depth > 0))) {
        const char c = data[p];
        const uint32_t next = MarkupUnitEnd(data, length, p, READER_TEXT, scanner.GetKeywordCatalog());
        if (c == '\\') {
            // An escape goes whole, and counted content as its count gives.
            end = std::max(end, next);
            // A command's bracket (a line break's, or one that a command kept as written takes) goes whole, to the
            // end when it is not closed: a "]" written after the material would close it.
            uint32_t bracket = p + 2;
            while (IsAsciiLetter(ByteAt(data, length, p + 1)) && IsAsciiLetter(ByteAt(data, length, bracket)))
                ++bracket;
            bracket += ByteAt(data, length, bracket) == '*' ? 1 : 0;
            if (openGroups && ByteAt(data, length, bracket) == '[') {
                bool closed = false;
                const uint32_t bracketEnd = MarkupGroupEnd(scanner.GetData(), scanner.GetLength(), bracket,
                                                           scanner.GetKeywordCatalog(), closed);
                end = std::max(end, closed ? bracketEnd : length);
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && depth > 0) {
            --depth;
        } else if (c == '}' && p >= firstCloser) {
            return p;
        }
        p = next;
    }
    return std::min(std::max(p, end), length);
}

// Where material from `start` that was read up to `end` ends so that it is read back as one piece wherever it
// stands: a braced group ends at its closing brace as the braces pair (however far its reading went), a group that
// other material opened and did not close takes the text up to its closing brace (or to the end), and other material
// ends before a brace that closes nothing it opened.
uint32_t BalancedEnd(const CTextScanner& scanner, uint32_t start, uint32_t end) {
    if (scanner.GetData()[start] == '{') {
        bool closed = false;
        return MarkupGroupEnd(scanner.GetData(), scanner.GetLength(), start, scanner.GetKeywordCatalog(), closed);
    }
    return ScanToCloser(scanner, start, start + 1, end, true);
}

// The position after the bytes from `position` on that the scanner passes over (those the code page leaves
// undefined), and with `blanks` after blanks and control bytes as well.
uint32_t PassedOver(const CTextScanner& scanner, uint32_t position, bool blanks) {
    for (;;) {
        position =
            SkipBlanks(scanner.GetData(), scanner.GetLength(), position, blanks ? Blanks::CONTROL : Blanks::NONE);
        CTextScanner ahead(scanner);
        ahead.SetPosition(position);
        ahead.Token().m_consumed = 1;
        // The end of the text counts from where the bytes passed over end.
        ahead.NextToken();
        const uint32_t next = ahead.Token().m_start;
        if (next <= position)
            return position;
        position = next;
    }
}

// Appends the groups in braces and brackets that follow, with the keywords the reader passes over and comments
// before each (the writer drops them, and the group would then follow directly), and with `passBlanks` the blanks,
// control bytes and bytes the scanner passes over as well; the scanner passes them. A bracket that is never closed,
// or whose braces do not pair, is no argument (a brace in it would close a group around the command); a brace that
// is never closed takes the rest of the text.
void TakeGroups(CTextScanner& scanner, std::string& markup, bool passBlanks = false, int maxGroups = INT_MAX) {
    const char* data = scanner.GetData();
    uint32_t position = scanner.GetPosition();
    for (int taken = 0; taken < maxGroups; ++taken) {
        uint32_t start = position;
        for (uint32_t before = start + 1; before != start;) {
            before = start;
            if (passBlanks)
                start = PassedOver(scanner, start, true);
            start = PassedOverKeywords(scanner, start);
        }
        const int c = ByteAt(data, scanner.GetLength(), start);
        if (c != '{' && c != '[')
            break;
        bool closed = false;
        const uint32_t end =
            MarkupGroupEnd(scanner.GetData(), scanner.GetLength(), start, scanner.GetKeywordCatalog(), closed);
        if (c == '[' && (!closed || !BracesBalance(data + start + 1, static_cast<int>(end - start - 2))))
            break;
        markup.append(data + position, end - position);
        position = end;
    }
    scanner.SetPosition(position);
}

// The markup up to the first brace outside a comment; a comment goes whole, with the end of its line, and a control
// symbol whole: a brace in them is no brace.
void TakeToBrace(CTextScanner& scanner, std::string& markup) {
    const char* data = scanner.GetData();
    const uint32_t position = FindMarkup(data, scanner.GetLength(), scanner.GetPosition(), "{}", COMMENTED_TEXT);
    markup.append(data + scanner.GetPosition(), position - scanner.GetPosition());
    scanner.SetPosition(position);
    scanner.Token().m_consumed = 1;
}

// Counted content right after its keyword (the count is the one braced group there, as the button reads it), taken
// whole. False when no count group and content group follow.
bool TakeCountedContent(CTextScanner& scanner, std::string& markup) {
    const uint32_t start = scanner.GetPosition();
    const uint32_t end = CountedContentEnd(scanner.GetData(), scanner.GetLength(), start);
    if (end == 0)
        return false;
    markup.append(scanner.GetData() + start, end - start);
    scanner.SetPosition(end);
    return true;
}

// After the object's own groups: the keywords that continue its markup (each with its groups), as long as one
// follows, blanks between them included.
template <typename Continues>
void TakeContinuation(CTextScanner& scanner, std::string& markup, Continues continues) {
    for (;;) {
        CTextScanner ahead(scanner);
        ahead.Token().m_consumed = 1;
        // Blanks between the parts are passed over as math passes them.
        ahead.SetMathState(CTextScanner::MATH_INLINE);
        if (ahead.NextToken() != TOKEN_KEYWORD || !continues(ahead.Token().m_commandId))
            return;
        ahead.Token().m_consumed = 1;
        std::string groups;
        TakeGroups(ahead, groups);
        const uint32_t from = scanner.GetPosition();
        markup.append(scanner.GetData() + from, ahead.GetPosition() - from);
        scanner.SetPosition(ahead.GetPosition());
        scanner.Token().m_consumed = 1;
    }
}

// The argument after a script mark: a group, or one item. Without one the script is written empty, so that
// nothing written after it becomes its argument.
void TakeScriptArgument(CTextScanner& scanner, std::string& markup) {
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    const uint32_t from = scanner.GetPosition();
    uint32_t position = SkipBlanks(data, length, from, Blanks::CONTROL);
    if (ByteAt(data, length, position) == '{') {
        bool closed = false;
        position =
            MarkupGroupEnd(scanner.GetData(), scanner.GetLength(), position, scanner.GetKeywordCatalog(), closed);
    } else if (ScriptArgumentIsMissing(scanner)) {
        markup += "{}";
        return;
    } else {
        // Blanks before the argument are passed over, as TeX passes them.
        scanner.SetPosition(position);
        scanner.Token().m_consumed = 1;
        const bool multiItem = scanner.IsMultiItem();
        scanner.SetMultiItem(false);
        scanner.NextToken();
        scanner.SetMultiItem(multiItem);
        scanner.Token().m_consumed = 1;
        position = scanner.GetPosition();
    }
    markup.append(data + from, position - from);
    scanner.SetPosition(position);
    scanner.Token().m_consumed = 1;
}

// Scripts written right after an object that carries them, each mark once: "_{...}^{...}". `taken` is a mark the
// object has already.
void TakeAttachedScripts(CTextScanner& scanner, std::string& markup, char taken, bool passBlanks) {
    for (;;) {
        // The marks follow after the bytes the scanner passes over, and in math after blanks and control bytes.
        // Those bytes are dropped, as the reader drops them between objects: kept in the markup, they would stay or
        // go as the next reading happens to split the scripts.
        const uint32_t at = PassedOver(scanner, scanner.GetPosition(), passBlanks);
        const int next = ByteAt(scanner.GetData(), scanner.GetLength(), at);
        if ((next != '^' && next != '_') || next == taken)
            return;
        markup += static_cast<char>(next);
        scanner.SetPosition(at + 1);
        scanner.Token().m_consumed = 1;
        TakeScriptArgument(scanner, markup);
        if (taken)
            return;
        taken = static_cast<char>(next);
    }
}

} // namespace

bool ScriptArgumentIsMissing(const CTextScanner& scanner) {
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    const uint32_t position = SkipBlanks(data, length, scanner.GetPosition(), Blanks::CONTROL);
    const int next = ByteAt(data, length, position);
    // A letter or a digit starts a character token in every state of the scanner: no look-ahead is needed for it.
    if (next == '{' || (next >= '0' && next <= '9') || IsAsciiLetter(static_cast<char>(next)))
        return false;
    // Blanks before the argument are passed over, as TeX passes them.
    CTextScanner ahead(scanner);
    ahead.SetPosition(position);
    ahead.Token().m_consumed = 1;
    ahead.SetMultiItem(false);
    const uint16_t kind = ahead.NextToken();
    const bool blank = kind == TOKEN_SPACE && ahead.Token().m_spaceType == 0;
    return kind == TOKEN_END || kind == TOKEN_GROUP_CLOSE || kind == TOKEN_MATH_SHIFT || kind == TOKEN_DISPLAY_SHIFT ||
           blank;
}

std::unique_ptr<CMarkupPlaceholder> CMarkupPlaceholder::FromKeyword(int32_t kind, uint16_t mode, int subtype,
                                                                    const CTextScanner& scanner) {
    const uint32_t end = scanner.GetPosition();
    const uint32_t start = CommandStart(scanner.GetData(), end);
    std::string markup;
    if (start < end) {
        markup.assign(scanner.GetData() + start, end - start);
    } else if (scanner.Token().m_kind == TOKEN_UNKNOWN_COMMAND) {
        // A command read inside a text symbol: its name as the token keeps it.
        markup.assign(scanner.Token().m_text, std::min<size_t>(scanner.Token().m_textLength, CTextToken::MAX_TEXT));
    } else {
        CByteBuffer name;
        TexWriteChar(scanner.GetKeywordCatalog(), name, scanner.Token().m_commandId);
        markup.assign(reinterpret_cast<const char*>(name.GetData()), name.GetLength());
    }
    return std::make_unique<CMarkupPlaceholder>(kind, mode, subtype, std::move(markup));
}

std::unique_ptr<CMarkupPlaceholder> CMarkupPlaceholder::FromOpening(uint16_t mode, CTextScanner& scanner) {
    const uint32_t start = scanner.GetPosition() > 0 ? scanner.GetPosition() - 1 : 0;
    const char* text = scanner.GetData() + start;
    const int length = RemainingLength(scanner, start);
    if (*text == '$')
        FindDelimitedGroup(text, length, nullptr, "$", "$");
    else
        FindBracedGroup(text, length, nullptr);
    const uint32_t end = static_cast<uint32_t>(text - scanner.GetData());
    scanner.SetPosition(end);
    scanner.Token().m_consumed = 1;
    return std::make_unique<CMarkupPlaceholder>(TEXBUTTON, mode, 0,
                                                std::string(scanner.GetData() + start, end - start));
}

std::unique_ptr<CMarkupPlaceholder> CMarkupPlaceholder::FromUnread(uint16_t mode, uint32_t start,
                                                                   CTextScanner& scanner) {
    // Math passes over blanks and control bytes: the material starts after them, as it does when read again.
    if (mode & MODE_MATH) {
        start = SkipBlanks(scanner.GetData(), scanner.GetLength(), start, Blanks::CONTROL);
    }
    uint32_t end = scanner.GetUnreadPosition();
    // A token that waits where the material starts is part of it.
    if (end <= start)
        end = scanner.GetPosition();
    if (end <= start)
        return nullptr;
    end = BalancedEnd(scanner, start, end);
    scanner.SetPosition(end);
    scanner.Token().m_consumed = 1;
    return std::make_unique<CMarkupPlaceholder>(TEXBUTTON, mode, 0,
                                                std::string(scanner.GetData() + start, end - start));
}

std::unique_ptr<CMarkupPlaceholder> CMarkupPlaceholder::FromDisplayMath(uint16_t mode, CTextScanner& scanner) {
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    const uint32_t start = scanner.Token().m_start;
    uint32_t end = length;
    int depth = 0;
    // A "$$" in a comment ends nothing.
    const CResourceCatalog* keywords = scanner.GetKeywordCatalog();
    for (uint32_t p = SkipText(data, length, start + 2, READER_TEXT, keywords); p < length;
         p = SkipText(data, length, p + 1, READER_TEXT, keywords)) {
        if (data[p] == '$' && p + 1 < length && data[p + 1] == '$' && depth == 0) {
            // Only outside the groups it opened: the markup kept holds braces that pair.
            end = p + 2;
            break;
        } else if (data[p] == '{') {
            ++depth;
        } else if (data[p] == '}' && depth-- == 0) {
            // Display math never closed ends before the brace of the group around it.
            end = p;
            break;
        }
    }
    scanner.SetPosition(end);
    scanner.Token().m_consumed = 1;
    return std::make_unique<CMarkupPlaceholder>(TEXBUTTON, mode, 0, std::string(data + start, end - start));
}

std::unique_ptr<CDocObject> CMarkupPlaceholder::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CMarkupPlaceholder>(*this, paragraph);
}

uint16_t CMarkupPlaceholder::ReadLatex(CParagraph*, uint16_t, CTextScanner& scanner) {
    const int32_t kind = GetKind();
    if (kind == SCRIPT) {
        TakeScriptArguments(scanner);
        return READ_OK;
    }
    if (kind == FENCE) {
        TakeFenceBody(scanner);
        return READ_OK;
    }
    if (m_subtype > 0 && IsCountedContentKeyword(static_cast<unsigned>(m_subtype))) {
        if (TakeCountedContent(scanner, m_markup)) {
            m_countedContent = true;
            return READ_OK;
        }
        // Without its content the button goes on as any other: what follows it is kept with it. After its count
        // the markup goes on to the next brace, so that no group written later (an empty argument) can become
        // its content.
        const uint32_t count = scanner.GetPosition();
        if (ByteAt(scanner.GetData(), scanner.GetLength(), count) == '{') {
            bool closed = false;
            const uint32_t end =
                MarkupGroupEnd(scanner.GetData(), scanner.GetLength(), count, scanner.GetKeywordCatalog(), closed);
            m_markup.append(scanner.GetData() + count, end - count);
            scanner.SetPosition(end);
            TakeToBrace(scanner, m_markup);
        }
    }
    if (m_subtype == static_cast<int>(KEYWORD_NUMBEREDFIELD) || m_subtype == static_cast<int>(KEYWORD_TEXTFIELD)) {
        // These fields read the text up to the next "{" as their own, and take none with a "}" in it: the markup
        // goes on to the first brace outside a comment, so that a "{" written later (a character by its code, an
        // empty argument) cannot make it a field.
        TakeToBrace(scanner, m_markup);
    }
    if (GetKind() == TEXBUTTON && m_subtype != 0) {
        // Blanks, control bytes and the bytes the scanner passes over (those the code page leaves undefined) after
        // a button that could not be read stay with it: math passes over them, and what is written next (a group,
        // a character in braces) would be read back as the button's argument.
        const uint32_t from = scanner.GetPosition();
        const uint32_t position = PassedOver(scanner, from, true);
        if (position > from) {
            m_markup.append(scanner.GetData() + from, position - from);
            scanner.SetPosition(position);
            scanner.Token().m_consumed = 1;
        }
    }
    // A command kept as written takes its star and groups after the bytes the scanner passes over, as they would be
    // taken once those bytes are gone; those bytes stay outside when no star or group follows them.
    const uint32_t beforePassedOver = scanner.GetPosition();
    const size_t markupBeforePassedOver = m_markup.size();
    if (GetKind() == TEXBUTTON && m_subtype == 0) {
        const uint32_t position = PassedOver(scanner, beforePassedOver, false);
        m_markup.append(scanner.GetData() + beforePassedOver, position - beforePassedOver);
        scanner.SetPosition(position);
    }
    const size_t withPassedOver = m_markup.size();
    if (ByteAt(scanner.GetData(), scanner.GetLength(), scanner.GetPosition()) == '*') {
        m_markup += '*';
        scanner.SetPosition(scanner.GetPosition() + 1);
    }
    const size_t withoutGroups = m_markup.size();
    // A fraction reads its parts after blanks: one that could not be read keeps them all, so that no brace left
    // open around a part is dropped and the part read back as the fraction's. A button that could not be read keeps
    // the groups after what math passes over, a link the groups after the blanks it reads its parts after, and in
    // math every structure the groups after the blanks that math drops: they would otherwise be read back as its
    // arguments.
    // An accent over a group takes that one group.
    const bool accent = m_subtype == static_cast<int>(KEYWORD_NEG);
    TakeGroups(scanner, m_markup,
               kind == FRACTION || (kind == TEXBUTTON && m_subtype != 0) || kind == TEXLINK || kind == EXTCALL ||
                   (GetMode() & MODE_MATH) != 0,
               accent ? 1 : INT_MAX);
    if (m_markup.size() == withPassedOver)
        m_markup.resize(markupBeforePassedOver);
    if (m_markup.size() == markupBeforePassedOver)
        scanner.SetPosition(beforePassedOver);
    else if (withPassedOver > markupBeforePassedOver)
        scanner.Token().m_consumed = 1;
    if (accent && m_markup.size() == withoutGroups &&
        !IsKeywordName(scanner.GetKeywordCatalog(), m_markup, KEYWORD_NEG)) {
        // An accent without an argument is written with an empty one, so that nothing written after it becomes
        // its argument.
        m_markup += "{}";
        m_emptyArgument = true;
    }
    if (kind == OPERATOR || kind == FUNCTION) {
        // The placement of the limits and the scripts belong to the operator.
        TakeContinuation(scanner, m_markup, [](unsigned id) { return id == KEYWORD_LIMITS || id == KEYWORD_NOLIMITS; });
        TakeAttachedScripts(scanner, m_markup, 0, (GetMode() & MODE_MATH) != 0);
    } else if (m_subtype == static_cast<int>(KEYWORD_ROOT)) {
        TakeContinuation(scanner, m_markup, [](unsigned id) { return id == KEYWORD_OF; });
    } else if (kind == DISPLAY || kind == TABLE || kind == MATRIX) {
        TakeContinuation(scanner, m_markup, IsTabularPartKeyword);
    } else if (kind == TEXBUTTON && m_subtype != 0) {
        // A button that could not be read keeps the keywords the reader passes over after it: without them a group
        // that follows would be read back as the button's missing argument.
        TakeContinuation(scanner, m_markup, IsIgnoredKeyword);
    }
    return READ_OK;
}

void CMarkupPlaceholder::TakeMarkupTo(CTextScanner& scanner, uint32_t end) {
    const uint32_t position = scanner.GetUnreadPosition();
    // A reading that ended at a brace closing a group around the structure leaves that brace to the group. Had it
    // read on past the brace, all it read stays taken: read again from the brace, the text after it would be read
    // once more for every structure around it.
    const uint32_t closer = ScanToCloser(scanner, position, position, end, false);
    if (closer + 1 == end)
        end = closer;
    if (end <= position)
        return;
    if (m_emptyArgument)
        m_markup.resize(m_markup.size() - 2);
    m_emptyArgument = false;
    m_markup.append(scanner.GetData() + position, end - position);
    scanner.SetPosition(end);
    scanner.Token().m_consumed = 1;
}

void CMarkupPlaceholder::TakeScriptArguments(CTextScanner& scanner) {
    const char* data = scanner.GetData();
    CTextToken& token = scanner.Token();
    const uint32_t afterMark = scanner.GetPosition();
    token.m_consumed = 1;
    if (token.m_kind == TOKEN_KEYWORD) {
        // A multi-line script: its keyword and its group of lines.
        m_markup.assign(data + CommandStart(data, afterMark), data + afterMark);
        TakeGroups(scanner, m_markup);
        return;
    }
    const char mark = afterMark > 0 ? data[afterMark - 1] : '^';
    m_markup.assign(1, mark);
    TakeScriptArgument(scanner, m_markup);
    TakeAttachedScripts(scanner, m_markup, mark, (GetMode() & MODE_MATH) != 0);
}

void CMarkupPlaceholder::TakeFenceBody(CTextScanner& scanner) {
    // The body up to the closing delimiter keyword that matches, nested fences counted, and the delimiter after it.
    // A fence never closed ends with the text, or before the brace that closes the group it stands in: that brace
    // belongs to the group.
    CTextScanner ahead(scanner);
    int depth = 1;
    int braces = 0;
    bool closedByGroup = false;
    uint32_t end = 0;
    while (depth > 0) {
        ahead.Token().m_consumed = 1;
        const uint16_t kind = ahead.NextToken();
        if (kind == TOKEN_END)
            break;
        if (kind == TOKEN_GROUP_OPEN) {
            ++braces;
        } else if (kind == TOKEN_GROUP_CLOSE) {
            if (braces == 0) {
                end = ahead.Token().m_start;
                closedByGroup = true;
                break;
            }
            --braces;
        } else if (kind == TOKEN_KEYWORD && ahead.Token().m_commandId == KEYWORD_LEFT) {
            ++depth;
        } else if (kind == TOKEN_KEYWORD && ahead.Token().m_commandId == KEYWORD_RIGHT) {
            --depth;
        }
    }
    if (!closedByGroup)
        end = ahead.GetPosition();
    if (depth == 0) {
        // The keywords the reader passes over after the closing keyword go with it: without them the character
        // after them would be read back as its delimiter.
        end = PassedOverKeywords(ahead, end);
        ahead.SetPosition(end);
        ahead.Token().m_consumed = 1;
        if (ReadDelimiterGlyph(ahead) != 0) {
            // With the blank that is written after a delimiter.
            end = ahead.GetPosition();
            end = SkipBlanks(scanner.GetData(), scanner.GetLength(), end, Blanks::SPACE);
        }
    }
    const uint32_t from = scanner.GetPosition();
    m_markup.append(scanner.GetData() + from, end - from);
    scanner.SetPosition(end);
    scanner.Token().m_consumed = 1;
}

int CMarkupPlaceholder::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*,
                                   const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    const bool afterKeptCommand = state.EndsWithKeptCommand(before);
    // A control word at the end is ended by one blank, as every writer ends it: no letter written next can join its
    // name, and no blank beyond the one that ends it stands for a space.
    const Ending ending = m_countedContent ? Ending::OTHER : EndingOf(m_markup);
    size_t length = m_markup.size();
    if (ending != Ending::OTHER) {
        length = BlanksBefore(m_markup.data(), static_cast<uint32_t>(length), Blanks::CONTROL_IN_LINE);
    }
    buffer.Append(m_markup.data(), static_cast<int>(length));
    if (ending != Ending::OTHER)
        buffer.AppendByte(' ');
    // A comment that the markup ends in would run on over what is written next: its line ends here.
    if (EndsInComment(state.m_keywords, m_markup))
        buffer.AppendByte('\n');
    state.m_afterScripts = 0;
    state.m_controlWordMark = ending == Ending::OTHER ? 0 : 1;
    // A command kept with its groups takes those written next as well, and a group written next is one of them; so
    // does any structure kept as written, which takes the groups after it as its parts (a fence takes nothing after
    // its closing delimiter).
    // A line break kept with its bracket takes them as a command does (a bare one reads back as a line break).
    const bool lineBreak = m_markup.rfind("\\\\", 0) == 0 && m_markup != "\\\\" && m_markup != "\\\\*";
    const bool command = m_markup.size() > 1 && m_markup[0] == '\\' && (IsAsciiLetter(m_markup[1]) || lineBreak);
    const bool group = !m_markup.empty() && (m_markup[0] == '{' || m_markup[0] == '[');
    if ((command && GetKind() != FENCE) || (afterKeptCommand && group))
        state.m_keptCommandEnd = buffer.GetLength();
    return static_cast<int>(buffer.GetLength() - before);
}
