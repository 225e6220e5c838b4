#pragma once

// The C interface of the Maple engine's kernel library: the ten entry points the engine finds by name, and the
// callback table it hands to every evaluation. Every callback receives first the user data given to MapleEvaluate.
#ifdef __cplusplus
extern "C" {
#endif

typedef struct MapleKernelCallbacks {
    // Tags 2 and 3: answer text; tag 5: text the kernel printed.
    void (*text)(void* user, int tag, const char* text);
    void (*error)(void* user, int code, const char* text);
    void (*status)(void* user, int a, int b, int c, int d);
    void (*newPlot)(void* user, void* plot);
    void* reserved[4];
    // Non-zero asks the kernel to stop the computation at hand.
    int (*interruptQuery)(void* user);
} MapleKernelCallbacks;

// The attribute of PlotSetAttribute and PlotGetAttribute that is the plot command a plot was made by, which says how
// it is drawn: set with the text (a const char*), got into a const char* valid until the next set or the disposal.
// A command that differs only in how the plot is drawn (its orientation) takes the plot made by the one before.
enum { MAPLE_PLOT_COMMAND = 1 };

// The size of the error buffer MapleInitialize writes into.
enum { MAPLE_KERNEL_ERROR_SIZE = 256 };

// A kernel handle of at least 1, or below 1 with the reason in the buffer.
typedef int (*MapleInitializeFn)(int argc, char** argv, char* error);
// Zero when the kernel answered (through the callbacks); non-zero when the kernel failed and is gone.
typedef int (*MapleEvaluateFn)(int kernel, const char* command, const MapleKernelCallbacks* callbacks, void* user);
typedef void (*MapleQuitFn)(int kernel);
typedef int (*PlotSetAttributeFn)(void* plot, int attribute, const void* value);
typedef int (*PlotGetAttributeFn)(void* plot, int attribute, void* value);
typedef int (*PlotGetDimensionsFn)(void* plot, int* dimensions);
typedef int (*PlotDisposeFn)(void* plot);
typedef int (*PlotGetAxisRangesFn)(void* plot, double* ranges);
// Null, or the reason the plot was not drawn.
typedef const char* (*PlotRenderFn)(void* plot, void* driver, void* entry);
typedef int (*PlotGetFontFn)(void* context, int font, char* family, int familySize, char* style, int styleSize,
                             int* flags);
// Not one of the ten, and looked for only: lets the kernel's read command load this file, which the program checked.
typedef void (*MaplePermitReadFn)(int kernel, const char* path);

#ifdef __cplusplus
}
#endif
