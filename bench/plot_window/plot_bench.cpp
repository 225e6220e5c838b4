// Compute > Plot 2D > Rectangular in the program's real window on an X server, with the Maple engine over Giac beside
// the program: a document holding $\sin x$, the whole formula selected with the keyboard and plotted through the
// menu's command, again and again (each plot frame taken out again with Undo). Prints the time from the command to the
// frame that shows the plot (median and 95th percentile), after one plot that starts the engine.

#include "../formula_command/formula_command_bench.h"

int main(int argc, char** argv) {
    // "Sine " before the formula, and the steps over it: the function's name and its argument; the plot frame's block
    // in the saved document.
    const FormulaCommandBench bench{"plot_bench",
                                    "plot",
                                    "\\documentclass{article}\n\\begin{document}\nSine $\\sin x$ here.\n"
                                    "\\end{document}\n",
                                    "sine.tex",
                                    5,
                                    2,
                                    7078,
                                    "function \\TEXUX{$\\sin x$};",
                                    50};
    return RunFormulaCommandBench(argc, argv, bench);
}
