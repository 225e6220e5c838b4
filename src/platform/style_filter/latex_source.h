#pragma once

#include "foundation/tex_lexer.h"

#include <cstddef>
#include <string_view>

// Lexical steps over LaTeX source: each answers the index just past what it found, or npos when the source ends
// before it is complete (an unbalanced group, a missing end). Escaped characters and comments are stepped over as
// TeX does.
namespace latex_source {

inline constexpr size_t npos = std::string_view::npos;

// The character level is the shared TeX lexer's.
using tex_lexer::BlanksEnd;
using tex_lexer::ControlSequenceEnd;
using tex_lexer::IsBlank;
using tex_lexer::IsDigit;
using tex_lexer::IsLetter;

// From a "%": past the end of its line (the newline included).
size_t CommentEnd(std::string_view source, size_t at);
// Past the blanks and comments from `at`, which TeX passes over as it looks for an argument after a command laid out
// over lines.
size_t BlanksAndCommentsEnd(std::string_view source, size_t at);
// Whether `at` stands in a comment: a "%" that no backslash escapes opens one before it on its line.
bool InComment(std::string_view source, size_t at);
// From a "{": past the matching "}".
size_t GroupEnd(std::string_view source, size_t at);
// From a "[": past the matching "]" outside braces.
size_t OptionEnd(std::string_view source, size_t at);
// From a "$" or "$$": past the closing one at the same group level, before any blank line.
size_t MathShiftEnd(std::string_view source, size_t at);
// Whether the control word `word` (with its backslash) stands at `at`, and not the start of a longer one.
bool StartsControlWord(std::string_view source, size_t at, std::string_view word);
// From `at`: past the first occurrence of `closing` outside comments (for "\)" and "\]").
size_t FindClosing(std::string_view source, size_t at, std::string_view closing);
// From a "\verb" at `at` whose name ends at `nameEnd`, within text that ends at `end`: where its delimiter stands
// (past a "*"), or npos when what follows makes no verbatim text (a letter, a blank, the end) or when "|\verb|" stands
// between two of its delimiters, the way short verbatim writes the word itself.
size_t VerbDelimiter(std::string_view source, size_t at, size_t nameEnd, size_t end);
// What an environment holds: LaTeX, whose comments can hide its end, or verbatim text, where "%" is a character.
enum class EnvironmentText { Latex, Verbatim };
// From just after "\begin{name}": past the "\end{name}" that closes it, nested environments of the same name counted.
size_t EnvironmentEnd(std::string_view source, size_t at, std::string_view name, EnvironmentText text);
// From a backslash: past its control sequence, or past the whole environment that a "\begin{name}" there opens and
// the source closes, so that the rows and cells of an environment inside a row or cell stay its own.
size_t CommandOrEnvironmentEnd(std::string_view source, size_t at);
// Whether the blanks from `at` to `end` make an empty line, which ends a paragraph: they hold two line ends, or one
// where they begin a line (after a comment or a control symbol that took the line end before them).
bool HoldsBlankLine(std::string_view source, size_t at, size_t end);
// Whether the text holds a line of blanks alone between two line ends.
bool HasEmptyLine(std::string_view text);

// Whether a length is one that the objects keep as written (of "\\hspace", of a display's line break): a number,
// signed or not, and a unit.
bool IsPlainLength(std::string_view length);

} // namespace latex_source
