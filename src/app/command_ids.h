#pragma once

// Command ids of the menus and tool bars that the application's own code names.
enum : unsigned {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_APP_EXIT = 57665,
};
