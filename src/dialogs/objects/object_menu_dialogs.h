#pragma once

class CDialogRegistry;

// Registers the object dialogs: spaces, rules, breaks, fractions, radicals, matrix alignment, math names, fences,
// decorations, big operators, accents, labels, the sizes of new matrices and tables, rows and columns,
// the content of a table cell, and the unit name chooser.
bool RegisterObjectMenuDialogs(CDialogRegistry& dialogs);
