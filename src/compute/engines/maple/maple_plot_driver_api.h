#pragma once

// The C interface of the drawing driver that the Maple engine hands the kernel's PlotRender: fourteen callbacks, each
// receiving first the plot entry given to PlotRender and then two words it ignores (for slot 5 the second is the
// font context). Kernel coordinates are device units from the plot's lower-left corner, y growing upwards.
#ifdef __cplusplus
extern "C" {
#endif

// Style word of markers and lines: bits 28-31 a count (the marker kind, or the line width in units), bits 25-27 the
// dash code, bits 0-23 the colour (red 16-23, green 8-15, blue 0-7). Polygon colours have the colour's layout.
enum {
    MAPLE_STYLE_COUNT_SHIFT = 28,
    MAPLE_STYLE_DASH_SHIFT = 25,
    MAPLE_STYLE_DASH_MASK = 7,
    MAPLE_STYLE_COLOR_MASK = 0xffffff
};
// Marker kinds; any other count draws a cross.
enum { MAPLE_MARKER_DIAMOND = 2, MAPLE_MARKER_SQUARE = 3, MAPLE_MARKER_CIRCLE = 4, MAPLE_MARKER_POINT = 5 };
// Text alignment flags: the text ends at x (else, unless it starts there, is centred on x); it hangs from y (else,
// unless its baseline is at y, is centred on y).
enum { MAPLE_TEXT_RIGHT = 1, MAPLE_TEXT_LEFT = 2, MAPLE_TEXT_TOP = 4, MAPLE_TEXT_BASELINE = 8 };
// Device query codes: the background colour, the plot's width and height.
enum { MAPLE_QUERY_BACKGROUND = 4, MAPLE_QUERY_WIDTH = 5, MAPLE_QUERY_HEIGHT = 6 };

typedef struct MaplePlotDriver {
    void (*marker)(void* entry, int a, int b, int x, int y, unsigned style);
    void (*line)(void* entry, int a, int b, int x1, int y1, int x2, int y2, unsigned style);
    void (*polygon)(void* entry, int a, int b, int count, const int* xs, const int* ys, unsigned color);
    void (*text)(void* entry, int a, int b, int x, int y, const char* text, int flags, int c, int d);
    void (*line2)(void* entry, int a, int b, int x1, int y1, int x2, int y2, unsigned style);
    void (*fontText)(void* entry, int a, void* fontContext, int x, int y, const char* text, int flags, int c, int font);
    void (*idle6)(void* entry, int a, int b, int c);
    void (*textExtent)(void* entry, int a, int b, int x, int y, const char* text, int flags, int c, int d, int* left,
                       int* bottom, int* right, int* top);
    // Learns the metrics of the plot's surface; the kernel calls it before it draws.
    void (*begin)(void* entry, int a, int b);
    void (*idle9)(void* entry, int a, int b, int c, int d);
    int (*ready)(void* entry, int a, int b);
    int (*deviceQuery)(void* entry, int a, int b, int code);
    // Non-zero when the user asked to stop.
    int (*interruptQuery)(void* entry, int a, int b);
    void* unused;
} MaplePlotDriver;

#ifdef __cplusplus
}
#endif
