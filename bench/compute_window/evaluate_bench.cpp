// Compute > Evaluate in the program's real window on an X server, with the Maple engine over Giac beside the
// program: a document holding $(x+1)^2$, the formula selected with the keyboard and evaluated through the menu's
// command, again and again (each answer taken back with Undo). Prints the time from the command to the frame that
// shows the answer (median and 95th percentile), after one evaluation that starts the engine.

#include "../formula_command/formula_command_bench.h"

int main(int argc, char** argv) {
    // "Square " before the formula, and the steps over it: (, x, +, 1, ), into the superscript and past its 2; the
    // answer joins the formula.
    const FormulaCommandBench bench{"evaluate_bench",
                                    "evaluate",
                                    "\\documentclass{article}\n\\begin{document}\nSquare $(x+1)^{2}$ here.\n"
                                    "\\end{document}\n",
                                    "square.tex",
                                    7,
                                    7,
                                    7018,
                                    "(x+1)^{2}=\\allowbreak",
                                    200};
    return RunFormulaCommandBench(argc, argv, bench);
}
