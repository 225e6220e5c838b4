#pragma once

#include <span>

// One control of a described dialog, as the dialog's table under resources/dialogs gives it: its id (the widget's
// object name; 0 for none), its kind, its text's string id (0: none), its grid cell within its group (0: the dialog's
// grid), and the setting it is bound to (section and key 0: none). A spin button's group is the field it belongs to.
struct CDialogControl {
    enum Kind { LABEL, CHECK, RADIO, EDIT, TEXT, SPIN, SPIN_BUTTON, COMBO, LIST, GROUP, BUTTON };
    int id;
    Kind kind;
    unsigned text;
    int group;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    int section;
    int key;
};

// A described dialog: its template id (the dialog's object name; 0 for none), its title's string id (0: the dialog
// sets it), the buttons that close it, and its controls in their order of focus.
struct CDialogDescription {
    int templateId;
    unsigned title;
    enum Buttons { NO_BUTTONS, OK_CANCEL, OK };
    Buttons buttons;
    std::span<const CDialogControl> controls;
};
