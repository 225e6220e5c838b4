// LaTeX's text boxes (\fbox, \parbox, \makebox, \colorbox, TeX's \hbox and \vbox ...), and the text that afterpage
// sets after the page, whose text holds what running text read inline keeps raw: a display, an environment, a
// paragraph's end. Their heads stay raw fields, as the frames of tables do around cells, and their text is read as the
// body's, its math as objects.

#include "latex_body_reader.h"
#include "latex_source.h"

#include <array>
#include <optional>
#include <utility>

using namespace latex_source;

namespace {

// The arguments before the text of a box, one letter each: "o" an optional one in brackets, "m" a braced one.
std::optional<std::string_view> BoxArgumentsOf(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 17> boxes = {{
        {"fbox", ""},
        {"mbox", ""},
        {"framebox", "oo"},
        {"makebox", "oo"},
        {"parbox", "ooom"},
        {"raisebox", "moo"},
        {"colorbox", "om"},
        {"fcolorbox", "omm"},
        {"shadowbox", ""},
        {"doublebox", ""},
        {"ovalbox", ""},
        {"Ovalbox", ""},
        {"hbox", ""},
        {"vbox", ""},
        {"vtop", ""},
        // A slide of beamer, or LaTeX's framed box of a picture: text either way.
        {"frame", "o"},
        {"afterpage", ""},
    }};
    for (const auto& [box, arguments] : boxes) {
        if (box == name)
            return arguments;
    }
    return std::nullopt;
}

// Whether the text holds math and what the inline reading of an argument keeps raw with it.
bool HoldsMathBeyondInline(std::string_view text) {
    const bool beyond = text.find("\\[") != npos || text.find("\\(") != npos || text.find("\\begin") != npos ||
                        text.find("$$") != npos || HasEmptyLine(text);
    return beyond && (text.find('$') != npos || text.find("\\[") != npos || text.find("\\(") != npos ||
                      text.find("\\begin") != npos);
}

} // namespace

size_t CLatexBodyReader::TextBoxContent(const CLatexToken& command) const {
    const std::optional<std::string_view> arguments = BoxArgumentsOf(command.name);
    if (!arguments || m_names.IsDocumentWord(command.name))
        return npos;
    CLatexStream stream(m_source, command.end, m_bodyEnd);
    // TeX passes over blanks before an argument, but an empty line is a paragraph's end, which no argument is.
    const auto skipBlanks = [this, &stream] {
        const size_t from = stream.Position();
        stream.SkipBlanks();
        if (HoldsBlankLine(m_source, from, stream.Position()))
            stream.Seek(from);
    };
    for (const char argument : *arguments) {
        std::string_view unused;
        skipBlanks();
        if (argument == 'm' ? !stream.Group(unused) : (stream.Peek() == '[' && !stream.Option(unused)))
            return npos;
    }
    skipBlanks();
    const size_t open = stream.Position();
    std::string_view text;
    if (!stream.Group(text) || !HoldsMathBeyondInline(text))
        return npos;
    return open + 1;
}
