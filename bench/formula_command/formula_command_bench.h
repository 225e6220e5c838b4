#pragma once

// A menu command timed in the program's real window on an X server, with the engine of the settings' default over
// Giac beside the program: a document holding one formula, the formula selected with the keyboard and the command run
// through the menu's route, again and again (each result taken out again with Undo). Prints the time from the command
// to the frame that shows its result (median and 95th percentile), after one run that starts the engine and whose
// result is checked in the saved document.
struct FormulaCommandBench {
    const char* name;     // the program's name in its messages, and its temporary folder's
    const char* label;    // what the printed line times
    const char* document; // the LaTeX of docs/<file>
    const char* file;
    int charactersBefore; // the keys from the document's start to the formula
    int formulaSteps;     // the shift+Right steps over the formula
    unsigned command;
    const char* savedMark; // what the saved document holds after the first run
    int runs;
};

int RunFormulaCommandBench(int argc, char** argv, const FormulaCommandBench& bench);
