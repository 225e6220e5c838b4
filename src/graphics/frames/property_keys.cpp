/*
 * Holds the table that ties each key name of a property block to an id and to the kind of token
 * its value must be, with two linear searches over it. One goes from name to row when text is
 * read, the other from id to row when an entry is written. They report a miss differently: by name
 * it is row 0, by id it is -1.
 */
#include "graphics/frames/property_keys.h"

#include <strings.h>

// Ids are not the row numbers everywhere: stored blocks name keys, values travel by id.
const CPropertyKey g_PropertyKeys[PROPERTY_KEY_ROWS + 1] = {
    {"dummy", 0, 0},
    {"type", 4, T_STRING},
    {"width", 1, T_DIMENSION},
    {"height", 2, T_DIMENSION},
    {"depth", 3, T_DIMENSION},
    {"function", 5, T_STRING},
    {"radius", 6, T_STRING},
    {"language", 7, T_STRING},
    {"phi", 8, T_NUMBER},
    {"theta", 9, T_NUMBER},
    {"xmin", 10, T_STRING},
    {"xmax", 11, T_STRING},
    {"ymin", 12, T_STRING},
    {"ymax", 13, T_STRING},
    {"zmin", 14, T_STRING},
    {"zmax", 15, T_STRING},
    {"xviewmin", 16, T_STRING},
    {"xviewmax", 17, T_STRING},
    {"yviewmin", 18, T_STRING},
    {"yviewmax", 19, T_STRING},
    {"zviewmin", 20, T_STRING},
    {"zviewmax", 21, T_STRING},
    {"xrange", 22, T_STRING},
    {"yrange", 23, T_STRING},
    {"zrange", 24, T_STRING},
    {"var1range", 25, T_STRING},
    {"var2range", 26, T_STRING},
    {"var3range", 27, T_STRING},
    {"viewset", 28, T_STRING},
    {"rangeset", 29, T_STRING},
    {"recompute", 30, T_BOOLEAN},
    {"mustRecompute", 31, T_BOOLEAN},
    {"xis", 32, T_STRING},
    {"yis", 33, T_STRING},
    {"zis", 34, T_STRING},
    {"var1name", 35, T_STRING},
    {"var2name", 36, T_STRING},
    {"var3name", 37, T_STRING},
    {"plottype", 38, T_NUMBER},
    {"plotticks", 39, T_NUMBER},
    {"plottickdisable", 40, T_BOOLEAN},
    {"labeloverrides", 44, T_NUMBER},
    {"num-x-gridlines", 49, T_NUMBER},
    {"num-y-gridlines", 50, T_NUMBER},
    {"num-z-gridlines", 51, T_NUMBER},
    {"num-x-ticks", 41, T_NUMBER},
    {"num-y-ticks", 42, T_NUMBER},
    {"num-z-ticks", 43, T_NUMBER},
    {"x-label", 45, T_STRING},
    {"y-label", 46, T_STRING},
    {"z-label", 47, T_STRING},
    {"numpoints", 48, T_NUMBER},
    {"numpts-xgridline", 52, T_NUMBER},
    {"numpts-ygridline", 53, T_NUMBER},
    {"boxtype", 54, T_NUMBER},
    {"approxIntBoxType", 55, T_STRING},
    {"numboxes", 56, T_NUMBER},
    {"plotstyle", 57, T_STRING},
    {"surfaceStyle", 58, T_STRING},
    {"surfaceMesh", 59, T_STRING},
    {"lighting", 60, T_NUMBER},
    {"axesstyle", 61, T_STRING},
    {"axesstyle2d", 62, T_STRING},
    {"axesstyle3d", 63, T_STRING},
    {"plotshading", 64, T_STRING},
    {"linecolor", 65, T_STRING},
    {"curveStyle", 66, T_STRING},
    {"curveColor", 67, T_STRING},
    {"surfaceColor", 68, T_STRING},
    {"linestyle", 69, T_NUMBER},
    {"lineAttributes", 70, T_STRING},
    {"linethickness", 71, T_NUMBER},
    {"pointstyle", 72, T_STRING},
    {"pointplot", 73, T_BOOLEAN},
    {"constrained", 74, T_BOOLEAN},
    {"display", 75, T_STRING},
    {"fit-to-frame", 76, T_BOOLEAN},
    {"maintain-aspect-ratio", 77, T_BOOLEAN},
    {"plot-snapshots", 78, T_BOOLEAN},
    {"plot_snapshots", 79, T_BOOLEAN},
    {"valid-file", 80, T_STRING},
    {"valid_file", 81, T_STRING},
    {"cropleft", 82, T_STRING},
    {"croptop", 83, T_STRING},
    {"cropright", 84, T_STRING},
    {"cropbottom", 85, T_STRING},
    {"rectleft", 86, T_STRING},
    {"recttop", 87, T_STRING},
    {"rectright", 88, T_STRING},
    {"rectbottom", 89, T_STRING},
    {"filename", 90, T_SQSTRING},
    {"file-properties", 92, T_STRING},
    {"tempfilename", 91, T_SQSTRING},
    {"tempfile-properties", 93, T_STRING},
    {"original-width", 94, T_DIMENSION},
    {"original-height", 95, T_DIMENSION},
    {"file-alias", 96, T_STRING},
    {"file_alias", 97, T_STRING},
    {"temp-alias", 98, T_STRING},
    {"temp_alias", 99, T_STRING},
    {"discont", 100, T_BOOLEAN},
    {"coordinateSystem", 101, T_STRING},
    {"lastEngine", 102, T_STRING},
    {nullptr, 0, 0},
};

// Ignores case, so "SURFACESTYLE" finds "surfaceStyle". An unknown name gives row 0, the same as
// "dummy", so the result can index the table unchecked, but a caller must test for 0 before
// treating the key as known. Spellings with a hyphen and with an underscore are separate rows with
// separate ids.
int LookupPropertyKeyRow(const char* name) {
    for (int row = 0; row < PROPERTY_KEY_ROWS; ++row) {
        if (strcasecmp(g_PropertyKeys[row].name, name) == 0)
            return row;
    }
    return 0;
}

// An id can't serve as an index: "width" has id 1 in row 2, and "num-x-ticks" has id 41 in row 45.
// The miss is -1 because 0 is a real row, so a caller must check the sign before indexing.
int FindPropertyKeyRowById(int32_t id) {
    for (int row = 0; row < PROPERTY_KEY_ROWS; ++row) {
        if (g_PropertyKeys[row].id == id)
            return row;
    }
    return -1;
}

// Tests ids, not rows, in two ranges that include both ends. The answer depends on how ids are
// numbered: one newly placed inside either range counts as a file entry wherever its row stands.
bool IsFileEntryKey(int32_t id) {
    return (id >= PROPERTY_FILE_NAME && id <= PROPERTY_TEMP_FILE_PROPERTIES) ||
           (id >= PROPERTY_FILE_ALIAS_OLD && id <= PROPERTY_TEMP_ALIAS);
}
