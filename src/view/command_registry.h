#pragma once

#include "app/command_route.h"
#include "view/menu_commands.h"

#include <cstdint>
#include <span>

struct CMenuCommandSet;

// How the view decides a command's state from the facts it gathers (command_state_table.cpp).
enum class CommandRule : uint8_t {
    NONE,           // the view decides nothing: the stop that runs the command, or the road's default, does
    ALWAYS,         // enabled
    WRITABLE,       // editing is possible here
    SELECTION,      // something is selected
    RELATION,       // the selection stands in a relation the application reports
    PLAIN_DOCUMENT, // a writable document without document flags
    NO_FLAG_40,     // a writable document without document flag 0x40
    COMPUTE,        // computing is possible and editing too
    PRINTABLE,      // the document may be printed and copied
    UNDO,
    REDO,
    CUT,
    COPY,
    PASTE,
    DELETE,
    DISPLAY_FLAG,     // checked while the display flag of the command (ID_VIEW_INVISIBLE_OBJECTS + n: bit n) is clear
    ZOOM,             // checked at the command's percentage
    OTHER_ZOOM,       // checked at any other percentage; enabled with an editor
    PREVIOUS_HEADING, // a heading lies before the caret
    NEXT_HEADING,     // a heading lies after the caret
    STYLE_COMMAND,    // a writable document of an ordinary style mode, not in a dialog
    DOCUMENT_COMMAND, // a writable document, not in a dialog
    SUBDOCUMENT,      // a saved master document without a working file
    BIBLIOGRAPHY,     // a document whose bibliography BibTeX makes
    NOT_IN_DIALOG,    // a view that no dialog hosts
    FIND,             // the program has its find dialog
};

// How the arguments of a command's automation member become its action's parameter.
enum class ArgumentForm : uint8_t {
    PLAIN,        // no argument, no parameter
    TEXT,         // one argument as the text parameter, executed whether or not the action takes it
    CHECKED_TEXT, // the same, executed only when taken, answering whether it was
    LIST,         // the arguments as a list of texts, executed whether or not the action takes it
    CHECKED_LIST, // the same, executed only when taken, answering whether it was
    PLOT,         // no argument; the command's operation goes to the plot action as its kind
};

// A command as automation calls it: a method of the View objects, by name and dispatch id, that runs the command's
// editor action on the view's document. The argument rules, one letter per list entry in order: f a flag and t
// a text (both VARIANTs), m a VARIANT text that stands for "M" when it holds none, s a string, c a character
// (string), n a short number, and - an empty entry that takes no argument.
struct CCommandAutomation {
    int dispid = 0;
    const char* name = nullptr;
    ArgumentForm form = ArgumentForm::PLAIN;
    const char* rules = "";
};

// One command of the program: its number (named with it in the resources: CommandName), the rule of its state, the
// stop of the command road that runs it, and, for the view's own commands, the menu whose handler object does the
// work, the member that does it and the member that tells whether it can be done in a view (its dialog installed).
// A command whose work is not built yet names why its entry is greyed. A command that an editor action does names
// the action, which the key map binds and automation runs; a command that automation calls has its member's name
// (none for the others).
struct CCommandRow {
    using Work = void (CMenuCommands::*)(unsigned command);
    using Availability = bool (CMenuCommands::*)(unsigned command) const;

    unsigned id;
    CommandRule rule;
    CCommandRoute::Stop runner;
    CommandMenu menu = CommandMenu::FILE;
    Work handler = nullptr;
    Availability available = nullptr;
    const char* greyed = nullptr;
    // The code of the editor action (editing/action_codes.h); 0 for a command that no action does.
    int action = 0;
    CCommandAutomation automation = {};
    // A compute command's operation for the engine: slot 4 of the message the compute menu sends, and the kind that
    // automation gives a plot action. 0 for the others.
    unsigned operation = 0;
};

// Every command of the menus and every other command the view takes, by number.
std::span<const CCommandRow> CommandRows();
// The row of the command; null for a command the registry does not hold.
const CCommandRow* FindCommandRow(unsigned id);
// Whether the view's handler object of the row's menu can do the command's work in its view (a row without an
// availability can).
bool IsCommandAvailable(const CCommandRow& row, const CMenuCommandSet& menus);
// Does the command's work through the handler object of the row's menu.
void RunCommandRow(const CCommandRow& row, CMenuCommandSet& menus);
// The command's name, which automation calls it by; null for a number that names no command.
const char* CommandName(unsigned id);
