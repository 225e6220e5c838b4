#pragma once

#include "foundation/command_ids.h"

// Command ids that the application's own code names and no menu holds (those of the menus come with the menus,
// foundation/command_ids.h).

// The document's file commands, Close All and the document store.
enum : unsigned {
    ID_FILE_SEND_MAIL = 57612,
    ID_OPEN_DOCUMENT_STORE = 6486,
    ID_WINDOW_CLOSE_ALL = 6565,
};

// The application's document list and topic index.
enum : unsigned {
    ID_OPEN_FROM_LIST = 6479,
    ID_OPEN_INDEX = 6577,
};

// The File menu's recent documents: the menu holds the first, the list puts in one command for each entry.
enum : unsigned {
    ID_FILE_MRU_LAST = 57631,
};

// The Window menu's commands that the main frame takes.
enum : unsigned {
    ID_WINDOW_TILE_VERT = 57652,
};

// The buttons of the tag and fragments bars: the text tags taken away at the caret, the selection saved as a
// fragment file.
enum : unsigned {
    ID_REMOVE_TEXT_TAGS = 6608,
    ID_SAVE_FRAGMENT = 6482,
};

// The document's own commands: its style and tag appearance, typesetting, and its links (one command for each link
// type bit, 1 << (id - ID_DOCUMENT_LINK_FIRST)); the class options come with the Typeset menu.
enum : unsigned {
    ID_CHOOSE_STYLE = 6488,
    ID_DOCUMENT_LINK_FIRST = 6640,
    ID_DOCUMENT_LINK_LAST = 6663,
};

// The Edit menu's commands, which the view's context menu offers too, and Print. The context menu offers the
// properties command as its redo entry, while there is something to redo.
enum : unsigned {
    ID_EDIT_PASTE_SPECIAL = 57639,
    ID_EDIT_PROPERTIES = 6491,
    ID_EDIT_DELETE = 6492,
    ID_EDIT_WRITABLE_ENTRY = 6548,
    ID_FILE_PRINT = 57607,
};
