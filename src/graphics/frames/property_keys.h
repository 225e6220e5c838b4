#pragma once

#include <cstdint>

// The token kinds of property blocks; a key's value type is the kind (1 to 5) that must carry its value.
enum PropertyToken : int {
    T_UNKNOWN = 0,
    T_STRING = 1,
    T_SQSTRING = 2,
    T_DIMENSION = 3,
    T_NUMBER = 4,
    T_BOOLEAN = 5,
    T_EOP = 6,
    T_SEMICOLON = 7,
    T_RBRACE = 8,
    T_LBRACE = 9,
    T_NAME = 10,
    T_ASSIGN = 11
};

// The ids of the keys that code names; the others travel by the table alone.
enum PropertyKeyId : int32_t {
    PROPERTY_DUMMY = 0,
    PROPERTY_WIDTH = 1,
    PROPERTY_TYPE = 4,
    PROPERTY_LANGUAGE = 7,
    PROPERTY_PLOT_TYPE = 38,
    PROPERTY_DISPLAY = 75,
    PROPERTY_KEEP_ASPECT = 77,
    PROPERTY_PLOT_SNAPSHOTS = 78,
    PROPERTY_PLOT_SNAPSHOTS_OLD = 79,
    PROPERTY_VALID_FILE = 80,
    PROPERTY_VALID_FILE_OLD = 81,
    PROPERTY_FILE_NAME = 90,
    PROPERTY_TEMP_FILE_NAME = 91,
    PROPERTY_FILE_PROPERTIES = 92,
    PROPERTY_TEMP_FILE_PROPERTIES = 93,
    PROPERTY_FILE_ALIAS_OLD = 96,
    PROPERTY_FILE_ALIAS = 97,
    PROPERTY_TEMP_ALIAS_OLD = 98,
    PROPERTY_TEMP_ALIAS = 99
};

// Whether the key names a frame's file or its temporary copy (a file name, an alias or their states).
bool IsFileEntryKey(int32_t id);

// The language of the blocks this program writes; a block whose language begins with it is ours.
inline constexpr char PROPERTY_LANGUAGE_OURS[] = "Lumetra";

struct CPropertyKey {
    const char* name;
    int32_t id;
    int32_t type; // a token kind 1 to 5, or 0 for none
};

// Rows of every known key, ended by a row whose name is null. Row 0 (`dummy`) stands for every unknown key.
enum : int { PROPERTY_KEY_ROWS = 103 };
extern const CPropertyKey g_PropertyKeys[PROPERTY_KEY_ROWS + 1];

// The first row whose name equals the word ignoring case; 0 when none does.
int LookupPropertyKeyRow(const char* name);
// The first row with the id; -1 when none has it.
int FindPropertyKeyRowById(int32_t id);
