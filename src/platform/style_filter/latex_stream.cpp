/*
 * Cuts the source into tokens by the category of each one's first byte, and reads command
 * arguments by asking the latex_source scanners where a construct closes. Those scanners see the
 * whole source, so Take checks their answer against the stream's end before the position moves.
 * Contents and names handed back are views into the source and last only as long as its text.
 */
#include "latex_stream.h"

#include <algorithm>

using namespace latex_source;

CLatexToken CLatexStream::TokenAt(size_t at) const {
    CLatexToken token{CLatexToken::Kind::End, at, at, {}};
    if (at >= m_end)
        return token;
    // One byte is the default length, so "$$" comes out as two MathShift tokens.
    size_t next = at + 1;
    switch (tex_lexer::CategoryOf(m_source[at])) {
    case tex_lexer::Category::Blank:
        token.kind = CLatexToken::Kind::Blanks;
        next = BlanksEnd(m_source, at);
        break;
    case tex_lexer::Category::Comment:
        token.kind = CLatexToken::Kind::Comment;
        next = CommentEnd(m_source, at);
        break;
    case tex_lexer::Category::Escape:
        token.kind = CLatexToken::Kind::Command;
        next = ControlSequenceEnd(m_source, at);
        break;
    case tex_lexer::Category::GroupOpen:
        token.kind = CLatexToken::Kind::GroupOpen;
        break;
    case tex_lexer::Category::GroupClose:
        token.kind = CLatexToken::Kind::GroupClose;
        break;
    case tex_lexer::Category::MathShift:
        token.kind = CLatexToken::Kind::MathShift;
        break;
    case tex_lexer::Category::AlignTab:
        token.kind = CLatexToken::Kind::AlignTab;
        break;
    case tex_lexer::Category::Superscript:
    case tex_lexer::Category::Subscript:
        token.kind = CLatexToken::Kind::Script;
        break;
    default:
        token.kind = CLatexToken::Kind::Character;
        break;
    }
    // Blanks, a comment or a command may run past the stream's end and are cut there: "\alpha"
    // with three bytes left gives the name "al", a lone last backslash an empty one.
    token.end = std::min(next, m_end);
    if (token.kind == CLatexToken::Kind::Command)
        token.name = m_source.substr(at + 1, token.end - at - 1);
    return token;
}

bool CLatexStream::Take(size_t next) {
    if (next == npos || next > m_end)
        return false;
    m_at = next;
    return true;
}

bool CLatexStream::Star() {
    return Peek() == '*' && Take(m_at + 1);
}

bool CLatexStream::Group(std::string_view& content) {
    const size_t open = m_at;
    if (Peek() != '{' || !Take(GroupEnd(m_source, open)))
        return false;
    // The position is already past the brace: for "{ab}" at 4 it is 8, so two bytes from 5.
    content = m_source.substr(open + 1, m_at - open - 2);
    return true;
}

bool CLatexStream::Option(std::string_view& content) {
    const size_t open = m_at;
    if (Peek() != '[' || !Take(OptionEnd(m_source, open)))
        return false;
    content = m_source.substr(open + 1, m_at - open - 2);
    return true;
}

bool CLatexStream::Name(std::string_view& name) {
    if (Peek() != '{')
        return false;
    // The first "}" is enough, since a nested "{" before it refuses the name; "{}" gives an empty
    // one.
    const size_t close = m_source.find('}', m_at);
    // A comment, a group or a command in the braces makes them something other than a name.
    if (close == npos || close >= m_end || m_source.substr(m_at + 1, close - m_at - 1).find_first_of("%{\\") != npos)
        return false;
    name = m_source.substr(m_at + 1, close - m_at - 1);
    m_at = close + 1;
    return true;
}

bool CLatexStream::Word(std::string_view word) {
    return m_at < m_end && StartsControlWord(m_source, m_at, word) && Take(m_at + word.size());
}

void CLatexStream::Arguments() {
    Star();
    std::string_view unused;
    // Each success moves at least two bytes, so the loop ends; a blank between arguments stops it.
    while (Group(unused) || Option(unused)) {
    }
}
