#pragma once

#include <string>

// Giac's printed answers, rewritten into the forms the program's Maple answer reader takes: a matrix as its
// constructor applied to its rows, matrix([[1,2],[3,4]]) where Giac prints matrix[[1,2],[3,4]]; the solutions of
// solve as a set in braces, or NoSol when there is none.
std::string MapleMatrixForm(const std::string& printed);
// The printed solutions of solve (a sequence, a list, or one value) as the Maple answer.
std::string MapleSolutionSet(const std::string& printed);
