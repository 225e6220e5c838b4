// Display environments as DISPLAY objects.

#include "latex_source.h"
#include "math_markup.h"

#include <string>
#include <vector>

using namespace latex_source;

namespace {

struct CDisplayKind {
    const char* environment;
    int type;
    int tabs;
    // A display of one line, not an alignment.
    bool single = false;
};

// Each environment has a display type of its own (numbered t, unnumbered t + 6) so that it is written back as the
// same environment. "\[", "$$" and "displaymath" (which "\[" begins) are the unnumbered equation that "equation*"
// also is: the objects' further types align their lines at a relation and are written as an align of one column once
// edited.
const CDisplayKind kDisplays[] = {
    {"equation", 0, 0, true}, {"equation*", 6, 0, true}, {"eqnarray", 1, 2},   {"eqnarray*", 7, 2},
    {"align", 2, 1},          {"align*", 8, 1},          {"flalign", 3, 1},    {"flalign*", 9, 1},
    {"gather", 4, 0},         {"gather*", 10, 0},        {"multline", 5, 0},   {"multline*", 11, 0},
    {"\\[", 6, 0, true},      {"$$", 6, 0, true},        {"displaymath", 6, 0, true}};

} // namespace

bool DisplayMarkup(std::string_view environment, std::string_view content, const CMathContext& context,
                   std::string& out) {
    const CDisplayKind* kind = nullptr;
    for (const CDisplayKind& candidate : kDisplays) {
        if (environment == candidate.environment)
            kind = &candidate;
    }
    const auto refuse = [&context](std::string_view reason) {
        if (context.refusal && context.refusal->empty())
            *context.refusal = reason;
        return false;
    };
    if (!kind)
        return refuse("\\begin{" + std::string(environment) + "}");
    if (HasEmptyLine(content))
        return refuse("(an empty line)");
    const bool numbered = kind->type <= 5;
    // The lines, cut at "\\\\" outside braces, and the space a break puts after its line ("\\\\[2pt]"), which the
    // line holds as its length in brackets.
    std::vector<std::string_view> lines;
    std::vector<std::string_view> spaces;
    size_t from = 0;
    for (size_t i = 0; i <= content.size();) {
        if (i == content.size() || content.substr(i, 2) == "\\\\") {
            lines.push_back(content.substr(from, i - from));
            spaces.emplace_back();
            if (i == content.size())
                break;
            i += 2;
            if (i < content.size() && content[i] == '*')
                return refuse("\\\\*");
            // Only right after the break: amsmath's alignments take a bracket after a blank for math.
            if (i < content.size() && content[i] == '[') {
                const size_t close = OptionEnd(content, i);
                if (close == npos || !IsPlainLength(content.substr(i + 1, close - i - 2)))
                    return refuse("\\\\[");
                spaces.back() = content.substr(i, close - i);
                i = close;
            }
            from = i;
        } else if (content[i] == '{') {
            const size_t close = GroupEnd(content, i);
            if (close == npos)
                return refuse("{");
            i = close;
        } else if (content[i] == '\\') {
            // The rows of a matrix in the line are the matrix's.
            i = CommandOrEnvironmentEnd(content, i);
        } else if (content[i] == '%') {
            i = CommentEnd(content, i);
        } else {
            ++i;
        }
    }
    std::string written = "\\DISPLAY{" + std::to_string(kind->type) + "}{1}{}{}{";
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        CLineNumbering numbering;
        numbering.numbered = numbered;
        std::string cell;
        // A line break follows a line but the last; what follows the display the last of a display of one line, and
        // the template of an alignment's cell the last of the others.
        CMathContext lineContext = context;
        if (line.data() != lines.back().data())
            lineContext.after = CMathContext::Follower::Command;
        else if (!kind->single)
            lineContext.after = CMathContext::Follower::Unknown;
        // An empty line would come back with the alignment marks of its type.
        if (!MathLineMarkup(line, lineContext, kind->tabs, numbering, cell))
            return false;
        if (cell.empty() && kind->tabs > 0)
            return refuse("(an empty line of an alignment)");
        written += "\\DISPLAYLINE{\\CELL{" + cell + "}}";
        const std::string space = "{" + std::string(spaces[n]) + "}";
        if (!numbered) {
            written += "{1}{}{}" + space;
            continue;
        }
        written += "{" + std::to_string(numbering.numbering) + "}{" + numbering.tag + "}{" + numbering.key + "}" + space;
    }
    out = written + "}";
    return true;
}
