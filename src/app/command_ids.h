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
