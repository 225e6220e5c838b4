#pragma once

#include <string>
#include <string_view>

// Whether a function typed as math (the LaTeX of a pane: "f(x,y)", "$\alpha\left( t\right) $",
// "\func{name}(x)") may be defined as the engine function written in engine text ("g(x,y)"): the name must be a
// valid one and both must take the same arguments (blanks aside).
struct DefinitionCheck {
    // 0 when it passes, else the message to show: the arguments differ, a parenthesis is not closed, or the name
    // (then in `name`, at most 127 characters) is not valid.
    unsigned message = 0;
    std::string name;
};

enum : unsigned { MSG_ID_ARGUMENTS_DIFFER = 5090, MSG_ID_NOT_CLOSED = 5106, MSG_ID_BAD_NAME = 5107 };

DefinitionCheck CheckDefinition(std::string_view paneLatex, std::string_view engineText);
