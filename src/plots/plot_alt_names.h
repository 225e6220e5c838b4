#pragma once

// Three settings have a second name table beside their main one, in the engine's words: these maps turn the numbers
// of the alternative tables into choice numbers and back. A number a map does not list gives its fallback.

// Alternative axes-style name to axes style (2D and 3D alike); 1 otherwise.
int AxesStyleFromAltName(int alternative);
// Axes style to alternative axes-style name; 0 otherwise.
int AxesStyleToAltName(int style);
// Alternative point-style name to point style; 1 otherwise.
int PointStyleFromAltName(int alternative);
// Point style to alternative point-style name; 0 otherwise.
int PlotValueMap3(int style);
// Alternative surface-colour name to surface-colour preset and back: the same numbers, 1-6; 0 otherwise.
int PlotValueMap1(int number);
