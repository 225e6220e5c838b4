#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The rows of a tabular or matrix body: the cells of each row (cut at "&" outside braces) and the number of
// "\hline" rules at each row boundary (rows + 1 of them).
struct CGridSource {
    std::vector<std::vector<std::string_view>> rows;
    std::vector<int> rules;
    // The space a line break puts after its row ("[2pt]", brackets and all) at each row boundary, empty for none.
    std::vector<std::string_view> spaces;
};

// What a grid's cells hold: math, where an environment inside a cell keeps its own rows and cells; or text, cut at
// every "&" and "\\" outside braces, so that a table holding an environment with rows of its own stays as written.
enum class GridCells { Math, Text };

// Where a line break looks for the space after its row: right after it (amsmath's matrices), or also past blanks
// (LaTeX's own tabular and array).
enum class BreakSpace { Adjacent, PastBlanks };

// Cuts the body into rows at "\\" and cells at "&"; false for what the grid markup cannot hold (a starred break, a
// break's space other than a plain length, a partial rule, rows of different lengths).
bool SplitGrid(std::string_view body, GridCells cells, BreakSpace space, CGridSource& grid);

// A column of a grid as its spec writes it: the text before it that its group passes through ("@{}", ">{...}"),
// and its alignment letter or its width ("p{3cm}").
struct CColumnSource {
    std::string pre;
    std::string kind;
};

// The grid markup of a TABLE or MATRIX: the keyword, a delimiter bracket (empty for none), "{columns,rows}" and the
// vertical alignment letter, the column groups with their texts, alignment letters or widths and rule counts, the
// row rules, and the cells, each written by `cell`; false when a cell has no form in the objects.
bool GridMarkup(std::string_view keyword, std::string_view delimiter, char verticalAlignment,
                const std::vector<CColumnSource>& columns, const std::vector<int>& columnRules, const CGridSource& grid,
                const std::function<bool(std::string_view, std::string&)>& cell, std::string& out);

// The columns of a tabular or array: the letters l, c and r and the widths p, m and b, each after the "@", "!" and
// ">" texts before it, with "|" rules between them, and repeats of them ("*{3}{c}") as the columns they give: the
// columns and the rule count at each boundary; false for anything else, which the column groups cannot hold in its
// place (a text after the last column or before a rule).
bool ParseColumnSpec(std::string_view spec, std::vector<CColumnSource>& columns, std::vector<int>& rules);
