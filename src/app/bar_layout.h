#pragma once

#include <QRect>
#include <QSize>

// Where the bars go and how their layout is kept.

// The profile sections of the saved layout: the main window's state under the first, the number of bars under the
// second; deleting the third deletes both.
inline constexpr char kBarStateSection[] = "Toolbars\\TB";
inline constexpr char kBarSummarySection[] = "Toolbars\\TB-Summary";
inline constexpr char kBarsSection[] = "Toolbars";
inline constexpr char kBarStateEntry[] = "State";
inline constexpr char kBarCountEntry[] = "Bars";

// The rectangle of a floating bar's frame on a screen of the size: one lying off the screen (less than 20 pixels of
// it on the screen) is moved back, keeping its size, to the edge it went past; an empty rectangle at the origin and
// one parked at (-10000, -10000) stay where they are.
QRect BarRectOnScreen(const QRect& frame, const QSize& screen);
