#pragma once

// The messages, strings and settings of saving documents, their recovery copies and the document's commands.
enum : unsigned {
    MSG_CLOSE_QUESTION = 4859,       // save the changes? (Yes, No, Cancel)
    MSG_FILE_READ_ONLY = 4877,       // the file is read-only: save over it?
    MSG_REWRITE_LATEX = 4988,        // unchanged, but its LaTeX file is not current: write it?
    MSG_CHANGED_ON_DISK = 4992,      // changed by another program: open it again?
    MSG_MISSING_ON_DISK = 4995,      // no longer exists: close it?
    MSG_FOLDER_NOT_WRITABLE = 5054,  // no file can be made in the folder
    MSG_PACKAGE_FILE_EXISTS = 5055,  // the package's unpacked file would replace another file
    STRING_WORKSPACE_DOCUMENT = 616, // the workspace key of a document, followed by its number
    STRING_SHELL_SUBFOLDER = 4273,   // the settings folder's subfolder of the user's documents
};
enum : int {
    SECTION_SAVING = 708,
    KEY_LAST_SAVE_FOLDER = 709,
    KEY_SAVE_TYPE = 711,
    SECTION_SAVE_TYPES = 714,
    SECTION_STORE = 1061,
    KEY_STORE_PROGRAM = 1064,
};
