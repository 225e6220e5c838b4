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
};

// What a grid's cells hold: math, where an environment inside a cell keeps its own rows and cells; or text, cut at
// every "&" and "\\" outside braces, so that a table holding an environment with rows of its own stays as written.
enum class GridCells { Math, Text };

// Cuts the body into rows at "\\" and cells at "&"; false for what the grid markup cannot hold (a row with a
// spacing or starred break, a partial rule, rows of different lengths).
bool SplitGrid(std::string_view body, GridCells cells, CGridSource& grid);

// The grid markup of a TABLE or MATRIX: the keyword, a delimiter bracket (empty for none), "{columns,rows}" and the
// vertical alignment letter, the column groups with their alignment letters and rule counts, the row rules, and the
// cells, each written by `cell`; false when a cell has no form in the objects.
bool GridMarkup(std::string_view keyword, std::string_view delimiter, char verticalAlignment,
                const std::string& columnLetters, const std::vector<int>& columnRules, const CGridSource& grid,
                const std::function<bool(std::string_view, std::string&)>& cell, std::string& out);

// The columns of a tabular, the letters l, c and r with "|" rules between them: the letters and the rule count at
// each boundary; false for anything else.
bool ParseColumnSpec(std::string_view spec, std::string& letters, std::vector<int>& rules);
