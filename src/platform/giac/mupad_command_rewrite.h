#pragma once

#include <string>

// A command of the MuPAD dialect made readable to Giac in its MuPAD mode, which rejects names with "::" inside, lacks
// testtype, reads log(b,x) as a sequence, answers TRUE for bool of any equation and refuses the limit directions
// Left and Right. Such names become the program's own library functions (linalg::det is linalg_det, Dom::Matrix is
// Dom_Matrix), bool is evalb, the directions are -1 and 1, fread is read, and "delete x" unassigns x. Text in
// double quotes is kept as it is.
std::string RewriteMupadCommand(const std::string& command);
