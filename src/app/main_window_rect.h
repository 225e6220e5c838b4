#pragma once

#include <QRect>
#include <QSize>
#include <optional>

// The main window's edges as the settings keep them between runs.
struct CSavedWindowRect {
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
};

// Where the main window opens on a screen of the size: the saved rectangle, centred on an axis where its edge lies
// off the screen; 10 pixels inside the screen when nothing usable was saved.
QRect RestoredWindowRect(QSize screen, const std::optional<CSavedWindowRect>& saved);

// The saved rectangle of the settings; none when an edge is missing or the rectangle is empty.
std::optional<CSavedWindowRect> ReadSavedWindowRect();
// Keeps the window's rectangle when it is left in its normal state, and whether it is left maximized.
void SaveWindowRect(const QRect& rect, bool normal, bool maximized);
