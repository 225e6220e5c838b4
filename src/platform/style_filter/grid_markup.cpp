/*
 * Takes a LaTeX table or matrix apart and writes it as one grid command. SplitGrid cuts the body
 * into rows and cells and ParseColumnSpec reads the column letters; GridMarkup checks that the two
 * agree and joins them, passing each cell through the caller's converter. What the grid form
 * cannot hold is answered with false. The cells are views into the body, which must outlive the
 * split grid.
 */
#include "grid_markup.h"

#include "latex_source.h"

#include <string>

using namespace latex_source;

namespace {

// Takes the "\hline" rules (and blanks) at the start of a row; npos when the row starts with another rule command.
size_t TakeRules(std::string_view body, size_t at, int& count) {
    count = 0;
    for (;;) {
        at = BlanksEnd(body, at);
        if (StartsControlWord(body, at, "\\hline")) {
            ++count;
            at += 6;
        } else if (body.compare(at, 6, "\\cline") == 0) {
            // A \cline covers only some of the columns, while the grid keeps one count of full
            // rules for each row boundary.
            return npos;
        } else {
            return at;
        }
    }
}

bool IsBlankText(std::string_view text) {
    return BlanksEnd(text, 0) == text.size();
}

// The spec with each repeat ("*{3}{c|}") written out as the columns it stands for, which set as it does; false for a
// repeat without a plain count and a group, or one of more columns than a grid holds.
bool ExpandRepeats(std::string_view spec, std::string& out, int depth = 0) {
    // Bounds the output of nested repeats, whose counts multiply.
    constexpr size_t kMostBytes = 4096;
    for (size_t i = 0; i < spec.size();) {
        if (spec[i] != '*') {
            // The arguments of the other letters are passed as they stand.
            const size_t end = spec[i] == '{' ? GroupEnd(spec, i) : i + 1;
            if (end == npos)
                return false;
            out += spec.substr(i, end - i);
            i = end;
            continue;
        }
        // For "*{3}{c|}" the count is "3" and the group "c|", giving "c|c|c|". A failed step
        // yields npos, which fails the following size tests, so one check of the end covers them
        // all.
        const size_t countOpen = BlanksEnd(spec, i + 1);
        const size_t countEnd = countOpen < spec.size() && spec[countOpen] == '{' ? GroupEnd(spec, countOpen) : npos;
        const size_t open = countEnd == npos ? npos : BlanksEnd(spec, countEnd);
        const size_t end = open < spec.size() && spec[open] == '{' ? GroupEnd(spec, open) : npos;
        if (end == npos || depth > 3)
            return false;
        const std::string_view count = spec.substr(countOpen + 1, countEnd - countOpen - 2);
        // At most two digits, so the conversion to a number cannot fail or overflow.
        if (count.empty() || count.size() > 2 || count.find_first_not_of("0123456789") != npos)
            return false;
        for (int n = std::stoi(std::string(count)); n > 0; --n) {
            if (!ExpandRepeats(spec.substr(open + 1, end - open - 2), out, depth + 1) || out.size() > kMostBytes)
                return false;
        }
        i = end;
    }
    return true;
}

} // namespace

bool SplitGrid(std::string_view body, GridCells cells, BreakSpace space, CGridSource& grid) {
    grid = {};
    int rules = 0;
    size_t at = TakeRules(body, 0, rules);
    if (at == npos)
        return false;
    // Rules and spaces hold one entry for each row boundary, starting with the one above the first
    // row. Each break adds one to both, and they must stay in step.
    grid.rules.push_back(rules);
    grid.spaces.emplace_back();
    std::vector<std::string_view> row;
    size_t cellStart = at;
    // Runs once more at the very end of the body, so that the last row is closed like the others.
    for (size_t i = at; i <= body.size();) {
        const bool end = i == body.size();
        if (end || body.compare(i, 2, "\\\\") == 0) {
            row.push_back(body.substr(cellStart, i - cellStart));
            // An empty body still gives one row with one blank cell, since a blank row is dropped
            // only after another row.
            if (end && row.size() == 1 && IsBlankText(row[0]) && !grid.rows.empty())
                break; // the break after the last row
            grid.rows.push_back(std::move(row));
            row.clear();
            if (end)
                break;
            i += 2;
            if (i < body.size() && body[i] == '*')
                return false;
            grid.spaces.emplace_back();
            // With PastBlanks a "[" after blanks still belongs to the break, unless a blank line
            // stands between; otherwise it must follow the break directly.
            const size_t open = space == BreakSpace::PastBlanks && !HoldsBlankLine(body, i, BlanksEnd(body, i))
                                    ? BlanksEnd(body, i)
                                    : i;
            if (open < body.size() && body[open] == '[') {
                const size_t close = OptionEnd(body, open);
                if (close == npos || !IsPlainLength(body.substr(open + 1, close - open - 2)))
                    return false;
                grid.spaces.back() = body.substr(open, close - open);
                i = close;
            }
            i = TakeRules(body, i, rules);
            if (i == npos)
                return false;
            grid.rules.push_back(rules);
            cellStart = i;
        } else if (body[i] == '&') {
            row.push_back(body.substr(cellStart, i - cellStart));
            cellStart = ++i;
        } else if (body[i] == '{') {
            // A group is passed over whole, so "&" and "\\" inside braces do not split the cell.
            i = GroupEnd(body, i);
            if (i == npos)
                return false;
        } else if (body[i] == '\\') {
            // In math a whole inner environment is passed over, so a matrix within a cell keeps
            // its own "&" and breaks. Other cells step over just the control sequence.
            i = cells == GridCells::Math ? CommandOrEnvironmentEnd(body, i) : ControlSequenceEnd(body, i);
        } else if (body[i] == '%') {
            i = CommentEnd(body, i);
        } else {
            ++i;
        }
    }
    // The boundary after the last row: the rules that followed its break, else none.
    if (grid.rules.size() == grid.rows.size()) {
        grid.rules.push_back(0);
        grid.spaces.emplace_back();
    }
    if (grid.rows.empty() || grid.rules.size() != grid.rows.size() + 1)
        return false;
    for (const auto& cells : grid.rows) {
        if (cells.size() != grid.rows.front().size())
            return false;
    }
    return true;
}

bool ParseColumnSpec(std::string_view written, std::vector<CColumnSource>& columns, std::vector<int>& rules) {
    columns.clear();
    // One count for each column edge: "|l||c|" gives the columns l and c and the rules 1, 2, 1.
    rules.assign(1, 0);
    std::string spec;
    if (!ExpandRepeats(written, spec))
        return false;
    std::string pre;
    for (size_t i = 0; i < spec.size();) {
        const char c = spec[i];
        const bool argument = c == '@' || c == '!' || c == '>' || c == 'p' || c == 'm' || c == 'b';
        size_t end = i + 1;
        if (argument) {
            end = BlanksEnd(spec, end);
            end = end < spec.size() && spec[end] == '{' ? GroupEnd(spec, end) : npos;
            if (end == npos)
                return false;
        }
        if (c == '|') {
            // Material such as "@{}" is kept with the column after it, so its place before a rule
            // could not be recorded.
            if (!pre.empty())
                return false;
            ++rules.back();
        } else if (c == 'l' || c == 'c' || c == 'r' || c == 'p' || c == 'm' || c == 'b') {
            columns.push_back({pre, std::string(spec.substr(i, end - i))});
            pre.clear();
            rules.push_back(0);
        } else if (argument) {
            pre += spec.substr(i, end - i);
        } else if (!IsBlank(c)) {
            return false;
        }
        i = end;
    }
    // Material left over, as in "c@{}", has no following column to carry it, so the spec is
    // refused.
    return !columns.empty() && pre.empty();
}

bool GridMarkup(std::string_view keyword, std::string_view delimiter, char verticalAlignment,
                const std::vector<CColumnSource>& columnSources, const std::vector<int>& columnRules,
                const CGridSource& grid, const std::function<bool(std::string_view, std::string&)>& cell,
                std::string& out) {
    const size_t columns = columnSources.size();
    // Looking at the first row is enough for a grid from SplitGrid, which accepts only rows of
    // equal length.
    if (grid.rows.empty() || grid.rows.front().size() != columns || columnRules.size() != columns + 1)
        return false;
    for (const int count : columnRules) {
        if (count > 9)
            return false;
    }
    // Built apart from the output, which stays untouched if a cell fails to convert.
    std::string written = "\\" + std::string(keyword);
    if (!delimiter.empty())
        written += "[" + std::string(delimiter) + "]";
    written += "{" + std::to_string(columns) + "," + std::to_string(grid.rows.size()) + "}{" + verticalAlignment + "}";
    written += "\\VR";
    // One turn more than there are columns, for the right edge. Each group has five commas: a
    // plain c after one rule gives "{1,,c,,,}", and the right edge with one rule "{1,,,,,}".
    for (size_t i = 0; i <= columns; ++i) {
        written += "{" + (columnRules[i] ? std::to_string(columnRules[i]) : std::string()) + ",";
        if (i < columns) {
            const CColumnSource& column = columnSources[i];
            // A bare letter fills the field after the material; a kind with an argument, such as
            // "p{3cm}", leaves that field empty and fills the next.
            written += column.pre + "," + (column.kind.size() == 1 ? column.kind + "," : "," + column.kind);
        } else {
            written += ",,";
        }
        written += ",,}";
    }
    written += "\\HR{";
    // Rules of 1, 0, 1 without spaces give "\hline ,,\hline " between the braces: the commas part
    // the boundaries, and an empty one still counts.
    for (size_t i = 0; i < grid.rules.size(); ++i) {
        written += grid.spaces[i];
        for (int k = 0; k < grid.rules[i]; ++k)
            written += "\\hline ";
        if (i + 1 < grid.rules.size())
            written += ",";
    }
    written += "}";
    for (const auto& row : grid.rows) {
        for (const std::string_view source : row) {
            std::string content;
            if (!cell(source, content))
                return false;
            written += "\\CELL{" + content + "}";
        }
    }
    out += written;
    return true;
}
