#pragma once

#include <string>

namespace giac {
class gen;
class context;
} // namespace giac

// Giac's answer printed in the forms of MuPAD answers that the program reads: a matrix in array form,
// array(1..2, 1..2, (1, 1) = a, (1, 2) = b, ...), wherever it stands; a limit left unevaluated with its direction as
// ", Left" or ", Right"; a series' remainder as O(x^3); the answer of solve as a set, {} when there is no solution.
std::string MupadAnswer(const giac::gen& answer, bool solved, giac::context* context);
