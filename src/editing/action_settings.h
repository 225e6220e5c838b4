#pragma once

// Settings that editor actions and the key translator read when they run.
enum : int {
    SECTION_INPUT = 756,
    KEY_MATH_KEY_CHOICE = 757,     // Ctrl+M: 1 toggles math and text, 2 sets math, else nothing
    KEY_TEXT_KEY_CHOICE = 758,     // Ctrl+T: 1 toggles, 3 sets text, else nothing
    KEY_INSERT_KEY_CHOICE = 759,   // Insert: 1 toggles, 2 pastes, 3 moves to the next field, else nothing
    KEY_SMART_SPACE_WIDTH = 766,   // the width choice (0-2) a smart space carries in math; 0 carries none
    KEY_SMART_SPACE_TOGGLES = 767, // 1: a second smart space toggles math and text
    SECTION_MATH = 850,
    KEY_MATH_EDITING = 851, // non-zero: a new display is of type 0, else 6
    SECTION_FRACTION = 880,
    KEY_FRACTION_BAR = 881,
    KEY_FRACTION_SIZE = 882,
    SECTION_RADICAL = 885,
    KEY_RADICAL_KIND = 886,
    SECTION_PROGRAMS = 626,
    KEY_FRAGMENT_FOLDER = 627,
    SECTION_COMPUTATION = 797, // the options of every computation
    SECTION_ENGINE = 815,      // the options of the Maple engine
    SECTION_LIMITS = 682,
    KEY_MAX_MATRIX_ROWS = 687,
    KEY_MAX_MATRIX_COLUMNS = 688,
};

// The integer setting read at the ordinary level; false while there is no settings store or it has no value.
bool ReadIntSetting(int section, int key, int& value);
// The integer setting, or the fallback when it cannot be read.
int IntSettingOr(int section, int key, int fallback);
// The largest row and column counts of a matrix that actions make.
int MaxMatrixRows();
int MaxMatrixColumns();
