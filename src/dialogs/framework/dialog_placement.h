#pragma once

// Where a framed dialog stands, kept in the settings as 1/10000 of the screen relative to the main window, so that
// it comes back in the same place on a screen of another size.

// The distance as 1/10000 of the screen's size.
int PlacementFraction(int distance, int screenSize);
// The frame's edge from the main window's edge and the fraction, pulled back inside the screen.
int PlacementEdge(int mainEdge, int fraction, int screenSize, int frameSize);
