#pragma once

#include "plots/plot_attribute_ids.h"

// How a plot's property block writes an item's value of the attribute under the row's keys.
enum class PlotBlockForm {
    NONE,              // not written
    POINT_STYLE,       // the engine's symbol name of the point style
    NUMBER,            // the first integer of an integer or a choice
    COUNT,             // the first integer of an integer
    LEADING,           // written by the item's writer ahead of its other keys
    CHOICE_NAME,       // a choice's name in the attribute's name table, else the value's text
    TEXT,              // the value's text
    COORDINATE_SYSTEM, // the coordinate system's text
    RANGES,            // each range that is not empty under the key of its variable, "low,high"
    COUNTS,            // each integer that is not 0 under the key of its axis
    COLOR,             // the colour's name or text
};

// How the MuPAD writer writes a value of the attribute, for the scene or for an object.
enum class MupadForm {
    NONE,              // not on this side: the scene's unsupported, an object's the scene's
    OBJECT,            // the scene leaves it to the objects
    NOTHING,           // an empty option
    STRING,            // an escaped string, or a choice's word
    CHOICE,            // a choice's word, or a plain word; nothing else
    CHOICE_OR_WORD,    // a choice's word, or a string's plain word
    FLAGS,             // the word of TRUE when any flag is set
    FIRST_FLAG,        // the word of the first flag
    INTEGER,           // the first integer
    SIX_TIMES,         // six times the first integer: widths in the engine's units
    COLOR,             // a colour
    DISCONT,           // the behaviour's word; nothing for 0
    VIEW,              // the ranges as a viewing box, or the word of choice 0
    AUTOMATIC,         // the word of choice 0
    TICKS,             // one count per axis, each at least 1
    STRING_LIST,       // one escaped string per dimension
    REALS,             // one real per axis
    SCALINGS,          // one choice's word per axis
    CAMERA,            // a choice's word or the camera's point
    COORDINATE_SYSTEM, // the coordinate system's text
    GRID,              // the item's grid counts
    SURFACE_GRID,      // the item's grid counts, one more for a curvilinear item
    BRACKETED_CHOICE,  // a choice's word in brackets
    CHOICE_OR_COLOR,   // a choice's word or a colour
    SURFACE_STYLE,     // the surface style with the item's mesh
};

// One row per plot attribute, generated from src/plots/plot_attributes.txt: its name, the kinds and number of values
// it takes (descriptive: nothing checks a value against them), its choice list (items separated by '|'), how a
// plot's block stores an item's value, and how the MuPAD writer names and writes it.
struct PlotAttributeDescriptor {
    const char* name;
    int id;
    int kinds;
    int minimumCount;
    int maximumCount; // -1: no limit
    const char* choices;
    const char* blockKeys; // '|'-separated, one per axis or variable
    PlotBlockForm blockForm;
    unsigned nameTable;      // the resource name table of its choices; 0 for none
    const char* mupadOption; // empty: not written
    const char* mupadChoices;
    MupadForm mupadScene;
    MupadForm mupadObject;
};

// 53 entries, not in the order of their ids; the last two both carry PA_UNKNOWN_ATTRIBUTE, and every search stops at
// the first of them.
extern const PlotAttributeDescriptor g_PlotAttributeTable[];
// The entries before the first with PA_UNKNOWN_ATTRIBUTE (51).
extern const int g_PlotAttributeCount;

int CountPlotAttributes();
// The entry of an id, or null; PA_UNKNOWN_ATTRIBUTE finds its own entry.
const PlotAttributeDescriptor* FindPlotAttribute(int id);
// The entry whose name equals the name without regard to case, or null.
const PlotAttributeDescriptor* FindPlotAttributeByName(const char* name);
// The id of a name, PA_UNKNOWN_ATTRIBUTE when the table lacks it.
int PlotAttributeIdFromName(const char* name);
// Steps the id by one, never beyond PA_LAST_ATTRIBUTE; answers the new id.
int NextPlotAttributeId(int& id);
