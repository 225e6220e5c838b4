#pragma once

// Command ids of the menus and tool bars that the application's own code names.
enum : unsigned {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_APP_EXIT = 57665,
};

// The document's file commands and Close All.
enum : unsigned {
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_SEND_MAIL = 57612,
    ID_WINDOW_CLOSE_ALL = 6565,
};

// The Window menu's commands that the main frame takes.
enum : unsigned {
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_WINDOW_TILE_VERT = 57652,
};

// The document's own commands: its style, class options and tag appearance, typesetting, and its links (one command
// for each link type bit, 1 << (id - ID_DOCUMENT_LINK_FIRST)).
enum : unsigned {
    ID_CHOOSE_STYLE = 6488,
    ID_TAG_APPEARANCE = 6546,
    ID_CLASS_OPTIONS = 6560,
    ID_TYPESET_PREVIEW = 6561,
    ID_TYPESET_PRINT = 6562,
    ID_TYPESET_COMPILE = 6563,
    ID_TYPESET_OPTIONS = 6564,
    ID_DOCUMENT_LINK_FIRST = 6640,
    ID_DOCUMENT_LINK_LAST = 6663,
};

// The Edit menu's commands, which the view's context menu offers too, and Print.
enum : unsigned {
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_PASTE_SPECIAL = 57639,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 6491,
    ID_EDIT_DELETE = 6492,
    ID_EDIT_SELECT_ALL = 6493,
    ID_EDIT_WRITABLE_ENTRY = 6548,
    ID_FILE_PRINT = 57607,
};
