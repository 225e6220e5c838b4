#pragma once

// One bit per kind; an attribute's entry holds the set of kinds its values may have.
enum PLOT_VALUE_KIND : int {
    PV_CHOICE = 1,
    PV_STRING = 2,
    PV_INTEGER = 4,
    PV_WORD = 8,
    PV_REAL = 16,
    PV_COLOR = 32,
    PV_RANGE = 64,
    PV_POSITION = 128,
    PV_FLAG = 256,
    PV_LIGHT = 512,
    PV_CAMERA = 1024,
    PV_COORDSYS = 2048,
};
