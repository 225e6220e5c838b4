#pragma once

#include "latex_source.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

// One token of LaTeX source as the shared lexer cuts it: its bytes, and for a command its name without the backslash.
struct CLatexToken {
    enum class Kind { End, Blanks, Comment, Command, GroupOpen, GroupClose, MathShift, AlignTab, Script, Character };
    Kind kind = Kind::End;
    size_t begin = 0;
    size_t end = 0;
    std::string_view name;
};

// The tokens of the source from a position up to an end that no token reaches past. The readers of the filter walk
// the source with it, and a construct's handler reads its arguments through it: each step takes what stands at the
// position, moves past it and answers whether it was there; one that is not leaves the stream where it was.
class CLatexStream {
public:
    CLatexStream(std::string_view source, size_t at, size_t end) : m_source(source), m_at(at), m_end(end) {}

    std::string_view Source() const { return m_source; }
    size_t Position() const { return m_at; }
    size_t End() const { return m_end; }
    bool AtEnd() const { return m_at >= m_end; }
    void Seek(size_t at) { m_at = at < m_end ? at : m_end; }
    char Peek() const { return m_at < m_end ? m_source[m_at] : '\0'; }

    CLatexToken TokenAt(size_t at) const;
    CLatexToken Next() {
        const CLatexToken token = TokenAt(m_at);
        m_at = token.end;
        return token;
    }
    void SkipBlanks() { m_at = std::min(latex_source::BlanksEnd(m_source, m_at), m_end); }

    // A "*".
    bool Star();
    // The braced group at the position (no blanks passed): its content between the braces.
    bool Group(std::string_view& content);
    // The bracketed option at the position, braces in it nesting: its content.
    bool Option(std::string_view& content);
    // A braced group holding a plain name: no comment, group or command in it.
    bool Name(std::string_view& name);
    // The control word `word` (with its backslash), not the start of a longer one.
    bool Word(std::string_view word);
    // A command's star and its braced and bracketed arguments as far as they close.
    void Arguments();
    // Where the content `inner` (a view into the source) begins.
    size_t IndexOf(std::string_view inner) const { return static_cast<size_t>(inner.data() - m_source.data()); }

private:
    bool Take(size_t next);

    std::string_view m_source;
    size_t m_at;
    size_t m_end;
};
