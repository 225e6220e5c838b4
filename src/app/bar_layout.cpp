/*
 * Pulls a bar's frame back onto a screen whose top-left corner is taken as (0, 0), testing and
 * moving each axis by itself.
 */
#include "app/bar_layout.h"

namespace {

constexpr int kOnScreenMargin = 20;
constexpr int kParked = -10000;

} // namespace

QRect BarRectOnScreen(const QRect& frame, const QSize& screen) {
    const int left = frame.x(), top = frame.y();
    // One past the last pixel, unlike QRect::right().
    const int right = left + frame.width(), bottom = top + frame.height();
    const bool offScreen = screen.width() < left + kOnScreenMargin || screen.height() < top + kOnScreenMargin ||
                           right - kOnScreenMargin < 0 || bottom - kOnScreenMargin < 0;
    const bool allZero = left == 0 && top == 0 && right == 0 && bottom == 0;
    if (!offScreen || allZero || (left == kParked && top == kParked))
        return frame;
    QRect moved = frame;
    // With a screen 1920 wide, a frame 200 wide at x 1910 moves to x 1720, its last pixel on
    // column 1919.
    if (left + kOnScreenMargin > screen.width())
        moved.moveRight(screen.width() - 1);
    else if (right < kOnScreenMargin)
        moved.moveLeft(0);
    if (top + kOnScreenMargin > screen.height())
        moved.moveBottom(screen.height() - 1);
    else if (bottom < kOnScreenMargin)
        moved.moveTop(0);
    return moved;
}
