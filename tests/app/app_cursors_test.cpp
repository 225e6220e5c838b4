/*
 * Checks how the wait cursor and the engine's busy cursor nest, read back from Qt's override
 * cursor. That stack belongs to the whole application, so both tests end by checking that it is
 * empty.
 */
#include "app/app_cursors.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// The shape the program shows now; the arrow stands for no cursor of the program's own.
Qt::CursorShape Shown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace

TEST(AppCursors, EachLevelShowsItsCursorOnceAndGivesItBackAtItsOutermostEnd) {
    CAppCursors cursors;
    cursors.SetWaitCursor(true);
    cursors.SetWaitCursor(true);
    cursors.SetWaitCursor(false);
    EXPECT_EQ(Shown(), Qt::WaitCursor) << "on, on, off keeps the hourglass";
    cursors.SetWaitCursor(false);
    EXPECT_EQ(Shown(), Qt::ArrowCursor) << "the next off gives the cursor back";
    // If this extra off took the level to -1, the next on would merely bring it back to 0 and show
    // no hourglass.
    cursors.SetWaitCursor(false);
    EXPECT_EQ(Shown(), Qt::ArrowCursor);
    EXPECT_EQ(cursors.GetWaitLevel(), 0) << "an extra off does not go below 0";
    cursors.SetWaitCursor(true);
    EXPECT_EQ(Shown(), Qt::WaitCursor) << "and the next on shows it again";
    cursors.SetWaitCursor(false);
    // Shown() answers the arrow for a pushed arrow cursor as well, so the null pointer is needed
    // to prove the stack empty.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "nothing is left on Qt's cursor stack";
}

TEST(AppCursors, LevelsEndingInAnotherOrderLeaveNoHourglass) {
    CAppCursors cursors;
    cursors.SetWaitCursor(true);
    EXPECT_EQ(cursors.SetEngineBusyCursor(true), 1);
    cursors.SetWaitCursor(false);
    EXPECT_EQ(Shown(), Qt::WaitCursor) << "the engine still works";
    EXPECT_EQ(cursors.SetEngineBusyCursor(false), 0);
    EXPECT_EQ(Shown(), Qt::ArrowCursor);
    EXPECT_EQ(cursors.SetEngineBusyCursor(false), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
