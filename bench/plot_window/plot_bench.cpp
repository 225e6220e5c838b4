// Compute > Plot 2D > Rectangular in the program's real window on an X server, with the Maple engine over Giac beside
// the program: a document holding $x^{2}$, the formula selected with the keyboard and plotted through the menu's
// command, again and again (each plot frame taken out again with Undo). Prints the time from the command to the
// frame that shows the plot (median and 95th percentile), after one plot that starts the engine.

#include "../formula_command/formula_command_bench.h"

int main(int argc, char** argv) {
    // "The square " before the formula, and the steps over it: x, into the superscript and past its 2; the plot
    // frame's block in the saved document.
    const FormulaCommandBench bench{"plot_bench",
                                    "plot",
                                    "\\documentclass{article}\n\\begin{document}\nThe square $x^{2}$ here.\n"
                                    "\\end{document}\n",
                                    "square.tex",
                                    11,
                                    3,
                                    7078,
                                    "type \"MAPLEPLOT\";",
                                    50};
    return RunFormulaCommandBench(argc, argv, bench);
}
