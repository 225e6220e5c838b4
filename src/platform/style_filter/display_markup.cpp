// Display environments as DISPLAY objects.

#include "latex_source.h"
#include "math_markup.h"

#include <algorithm>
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
    // Lines of several cells: the marks between cells are those after each cell's own `tabs`.
    bool cells = false;
    // The column count is the environment's argument ("\\begin{alignat*}{2}").
    bool counted = false;
};

// Each environment has a display type of its own (numbered t, unnumbered t + 6) so that it is written back as the
// same environment. "\\[", "$$" and "displaymath" (which "\\[" begins) are the unnumbered equation that "equation*"
// also is: the objects' further types align their lines at a relation and are written as an align of one column once
// edited. The unnumbered alignat is one of them, its count of column pairs the display's columns; the numbered one
// has no type. An alignat of one column pair sets its lines as the align of one column does, whose type it takes.
const CDisplayKind kDisplays[] = {
    {"equation", 0, 0, true},       {"equation*", 6, 0, true},  {"eqnarray", 1, 2},   {"eqnarray*", 7, 2},
    {"align", 2, 1, false, true},   {"align*", 8, 1, false, true}, {"flalign", 3, 1, false, true},
    {"flalign*", 9, 1, false, true}, {"alignat*", 12, 1, false, true, true}, {"alignat", 2, 1, false, true, true},
    {"gather", 4, 0},               {"gather*", 10, 0},         {"multline", 5, 0},   {"multline*", 11, 0},
    {"\\[", 6, 0, true},            {"$$", 6, 0, true},           {"displaymath", 6, 0, true}};

// The parts of `source` between the separators outside groups, environments and comments: the line breaks "\\\\"
// (`breaks`) or the alignment marks "&" of which every `every`-th one separates. An "\\intertext" or
// "\\shortintertext" after a line's content breaks the line before it, as amsmath does, and opens the next. `at`
// receives where each separator ends; false at an unclosed group.
bool CutAtSeparators(std::string_view source, bool breaks, int every, std::vector<std::string_view>& parts,
                     std::vector<size_t>& at) {
    size_t from = 0;
    int marks = 0;
    for (size_t i = 0; i <= source.size();) {
        const bool mark = i < source.size() && !breaks && source[i] == '&' && ++marks % every == 0;
        const bool interjection =
            breaks &&
            (StartsControlWord(source, i, "\\intertext") || StartsControlWord(source, i, "\\shortintertext")) &&
            BlanksEnd(source, from) < i;
        if (i == source.size() || mark || interjection || (breaks && source.substr(i, 2) == "\\\\")) {
            parts.push_back(source.substr(from, i - from));
            if (i == source.size())
                return true;
            i += mark ? 1 : interjection ? 0 : 2;
            at.push_back(i);
            from = i;
        } else if (source[i] == '{') {
            i = GroupEnd(source, i);
            if (i == npos)
                return false;
        } else if (source[i] == '\\') {
            // The rows of a matrix in the line are the matrix's.
            i = CommandOrEnvironmentEnd(source, i);
        } else if (source[i] == '%') {
            i = CommentEnd(source, i);
        } else {
            ++i;
        }
    }
    return true;
}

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
    int type = kind->type;
    const bool numbered = type <= 5;
    // An alignat's argument, its number of column pairs (a digit, braced or not): the display's columns.
    int columns = 1;
    if (kind->counted) {
        const size_t open = content.find_first_not_of(" \t\r\n");
        const size_t close = open == npos ? npos : content[open] == '{' ? GroupEnd(content, open) : open + 1;
        const std::string_view count =
            close == npos ? std::string_view() : content[open] == '{' ? content.substr(open + 1, close - open - 2)
                                                                     : content.substr(open, 1);
        if (count.size() != 1 || count[0] < '1' || count[0] > '9' || (numbered && count[0] != '1'))
            return refuse("\\begin{" + std::string(environment) + "}");
        columns = count[0] - '0';
        if (columns == 1)
            type = numbered ? 2 : 8;
        content.remove_prefix(close);
    }
    // The lines, cut at "\\\\" outside braces, and the space a break puts after its line ("\\\\[2pt]"), which the
    // line holds as its length in brackets.
    std::vector<std::string_view> lines;
    std::vector<size_t> breaks;
    if (!CutAtSeparators(content, true, 1, lines, breaks))
        return refuse("{");
    std::vector<std::string_view> spaces(lines.size());
    // LaTeX's own eqnarray looks past blanks for the bracket of its line break, and LaTeX's star test for the star
    // (the objects' lines hold none).
    const bool pastBlanks = environment == "eqnarray" || environment == "eqnarray*";
    for (size_t n = 0; n < breaks.size(); ++n) {
        const size_t next = BlanksEnd(content, breaks[n]);
        if (next < content.size() && content[next] == '*')
            return refuse("\\\\*");
        // Else only right after the break: amsmath's alignments take a bracket after a blank for math.
        const size_t i = pastBlanks ? next : breaks[n];
        if (i < content.size() && content[i] == '[') {
            const size_t close = OptionEnd(content, i);
            const size_t lineEnd = breaks[n] + lines[n + 1].size();
            if (close == npos || close > lineEnd || !IsPlainLength(content.substr(i + 1, close - i - 2)))
                return refuse("\\\\[");
            spaces[n] = content.substr(i, close - i);
            lines[n + 1].remove_prefix(close - breaks[n]);
        }
    }
    // The cells of each line; an alignment of several column pairs has as many columns as its longest line.
    std::vector<std::vector<std::string_view>> cells(lines.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        std::vector<size_t> unused;
        if (!kind->cells)
            cells[n].push_back(lines[n]);
        else if (!CutAtSeparators(lines[n], false, kind->tabs + 1, cells[n], unused))
            return refuse("{");
        if (kind->counted && cells[n].size() > static_cast<size_t>(columns))
            return refuse("&");
        if (!kind->counted)
            columns = std::max(columns, static_cast<int>(cells[n].size()));
    }
    // The objects write a flalign of one column as an align.
    if (type % 6 == 3 && columns == 1)
        return refuse("\\begin{" + std::string(environment) + "}");
    const std::string emptyCell = "\\CELL{" + std::string(static_cast<size_t>(kind->tabs), '&') + "}";
    std::vector<std::string> rows(lines.size());
    // Every line takes its commands: an unnumbered display's lines may carry a tag.
    std::vector<CLineNumbering> numberings(lines.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        for (size_t c = 0; c < cells[n].size(); ++c) {
            std::string cell;
            // A line break follows a line but the last; what follows the display the last of a display of one line,
            // and the template of an alignment's cell the others.
            CMathContext cellContext = context;
            if (c + 1 < cells[n].size() || !kind->single)
                cellContext.after = CMathContext::Follower::Unknown;
            if (c + 1 == cells[n].size() && n + 1 < lines.size())
                cellContext.after = CMathContext::Follower::Command;
            if (!MathLineMarkup(cells[n][c], cellContext, kind->tabs, numberings[n], cell))
                return false;
            // An empty cell holds the alignment marks of its type, as the objects write it: an alignment's row
            // typesets the same with them.
            rows[n] += cell.empty() ? emptyCell : "\\CELL{" + cell + "}";
        }
        for (size_t c = cells[n].size(); c < static_cast<size_t>(columns); ++c)
            rows[n] += emptyCell;
    }
    // The objects' unnumbered lines hold no tag: an unnumbered display with a tagged line is the numbered one whose
    // other lines have no number, which amsmath sets alike. A key needs a number or a tag on its line.
    const bool tagged = std::any_of(numberings.begin(), numberings.end(),
                                    [](const CLineNumbering& line) { return line.numbering >= 2; });
    if (!numbered && tagged) {
        if (environment == "$$" || (kind->counted && columns > 1))
            return refuse("\\tag");
        type = kind->single ? 0 : type - 6;
        for (CLineNumbering& line : numberings) {
            if (line.numbering < 2 && line.label)
                return refuse("\\label");
            if (line.numbering < 2)
                line.numbering = 0;
        }
    } else if (!numbered && std::any_of(numberings.begin(), numberings.end(),
                                        [](const CLineNumbering& line) { return line.label; })) {
        return refuse("\\label");
    }
    std::string written = "\\DISPLAY{" + std::to_string(type) + "}{" + std::to_string(columns) + "}{}{}{";
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string space = "{" + std::string(spaces[n]) + "}";
        written += "\\DISPLAYLINE{" + rows[n] + "}";
        if (!numbered && !tagged) {
            written += "{1}{}{}" + space;
            continue;
        }
        const CLineNumbering& numbering = numberings[n];
        written += "{" + std::to_string(numbering.numbering) + "}{" + numbering.tag + "}{" + numbering.key + "}" + space;
    }
    out = written + "}";
    return true;
}
