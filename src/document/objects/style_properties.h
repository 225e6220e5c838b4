#pragma once

#include <cstdint>

// Tag and table properties of the style table. Each number is also the id of the string resource whose text is the
// property's key name in style files.
enum StyleProperty : int {
    PROP_FIRST = 5550,
    PROP_MATH_STYLE = 5550,
    PROP_STYLE_OPTION = 5555, // one bit from the catalogue of string 4074
    PROP_DEFAULT_TAG = 5556,  // pool offset of the default paragraph tag's name
    PROP_SPECIAL_TAG = 5557,  // tag handles of the two special kinds of content
    PROP_SECOND_SPECIAL_TAG = 5558,
    PROP_LAST_TABLE_ONLY = 5558,
    PROP_FACE = 5559, // 5559-5563 face names
    PROP_FACE_FAMILY2 = 5560,
    PROP_FACE_LABEL = 5561,
    PROP_FACE_FAMILY4 = 5562,
    PROP_FACE_FAMILY5 = 5563,
    PROP_LAST_FACE = 5563,
    PROP_PICTURE = 5564,      // the picture a TeX command field of the tag shows
    PROP_PICTURE_SIZE = 5565, // its width, height and depth, separated by commas
    PROP_LAST_STRING = 5565,
    PROP_TEXT_COLOUR = 5566, // 5566-5579 colours
    PROP_COLOUR_KIND3 = 5567,
    PROP_COLOUR_FAMILY4 = 5568,
    PROP_COLOUR_FAMILY2 = 5569,
    PROP_FILL_COLOUR = 5572, // the fill behind an environment's labels
    PROP_PAGE_COLOUR = 5575,
    PROP_COLOUR_KIND6 = 5577,
    PROP_COLOUR_KIND5 = 5578,
    PROP_FORMULA_BACKGROUND = 5579,
    PROP_LAST_COLOUR = 5579,
    PROP_FIRST_NUMBER = 5580,
    PROP_FONT_SIZE = 5581,
    PROP_WEIGHT = 5582,
    PROP_STYLE = 5583,
    PROP_INDENT = 5587, // 5587-5590 and 5593 shape an environment's labels, with the right indent
    PROP_MINIMUM_WIDTH = 5588,
    PROP_ALIGNMENT = 5589,
    PROP_RUN_IN = 5590,
    PROP_LEFT_INDENT = 5591, // the indents add up over the tags in force
    PROP_RIGHT_INDENT = 5592,
    PROP_GAP = 5593,           // also the indent of a paragraph's first line
    PROP_FOLLOW_INDENT = 5594, // 5594-5598 the spacing and alignment of a paragraph's lines
    PROP_SPACE_BEFORE = 5595,
    PROP_SPACE_AFTER = 5596,
    PROP_LINE_SPACE = 5597,
    PROP_LINE_ALIGNMENT = 5598,
    PROP_SCRIPT_PERCENT = 5599, // 5599-5602 for the size kinds 3-6
    PROP_DISPLAY_SPACE = 5603,
    PROP_LIST_LABEL = 5604,
    PROP_SIZE_FAMILY4 = 5605,
    PROP_WEIGHT_FAMILY4 = 5606,
    PROP_STYLE_FAMILY4 = 5607,
    PROP_SIZE_INPUT_FIELD = 5608,
    PROP_WEIGHT_FAMILY5 = 5609,
    PROP_STYLE_FAMILY5 = 5610,
    PROP_HIDDEN = 5611,
    PROP_LAST_NUMBER = 5611,
    PROP_TAG_FLAGS = 5612, // bit sets from the catalogues of strings 4070 and 4071
    PROP_CLASS_FLAGS = 5613,
    // The styles of list numbers and bullets by nesting depth, a byte each (catalogues of strings 4072 and 4073).
    PROP_NUMBERS = 5614,
    PROP_BULLETS = 5615,
    PROP_LAST_STACKED = 5615,
    PROP_FIRST_REAL = 5616,
    PROP_MATRIX_MARGIN_FACTORS = 5616, // four reals each: cell margins, then outer margins, vertical and horizontal
    PROP_TABLE_MARGIN_FACTORS = 5620,
    // Factors of the space around objects such as frames: above and below, and beside.
    PROP_OBJECT_SCALE_HEIGHT = 5628,
    PROP_OBJECT_SCALE_WIDTH = 5629,
    PROP_LAST_REAL = 5629,
    PROP_NAME = 5630,
    PROP_KIND = 5631, // the tag class, 1 to 9
    PROP_LIST_NAME = 5632,
    PROP_THIRD_NAME = 5633,  // an environment's label text
    PROP_FOURTH_NAME = 5634, // the tag that follows this one, as tag handles resolve it
    PROP_TABLE_STRING = 5638,
};

// The classes of property numbers that the readers and writers tell apart.
inline bool IsTableOnlyProperty(int id) {
    return id >= PROP_FIRST && id <= PROP_LAST_TABLE_ONLY;
}
inline bool IsStringProperty(int id) {
    return id >= PROP_FACE && id <= PROP_LAST_STRING;
}
inline bool IsColourProperty(int id) {
    return id >= PROP_TEXT_COLOUR && id <= PROP_LAST_COLOUR;
}
inline bool IsStackedProperty(int id) {
    return id >= PROP_TEXT_COLOUR && id <= PROP_LAST_STACKED;
}
inline bool IsRealProperty(int id) {
    return id >= PROP_FIRST_REAL && id <= PROP_LAST_REAL;
}
inline bool IsNameProperty(int id) {
    return id >= PROP_NAME && id <= PROP_FOURTH_NAME && id != PROP_KIND;
}

// Resource strings of the style table.
enum : unsigned {
    STR_TEXT_TAGS_HEADER = 4047,
    STR_ENVIRONMENT_TAGS_HEADER = 4048,
    STR_NO_COLOUR = 4051,
    STR_KIND_NAMES = 4069,
    STR_TAG_FLAG_NAMES = 4070,
    STR_CLASS_FLAG_NAMES = 4071,
    STR_NUMBERING_NAMES = 4072,
    STR_NUMBERING2_NAMES = 4073,
    STR_STYLE_OPTION_NAMES = 4074,
    STR_DEFAULT_STYLE_FILE = 4102,
    STR_DEFAULT_TAG = 4201,
    STR_SPECIAL_TAG = 4202,
    STR_SECOND_SPECIAL_TAG = 4203,
    STR_FKEYS_SECTION = 862,
};

// The colour that stands for none.
constexpr int32_t NO_COLOUR = static_cast<int32_t>(0x80000000u);
