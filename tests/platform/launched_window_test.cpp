/*
 * Checks how the window of a started program is found: how candidates are scored, and when
 * WaitForLaunchedWindow gives up or succeeds. The waiting tests pass a process id, a number of
 * tries, a value to keep in the record and the name of an X display.
 */
#include "platform/launched_programs/launched_window.h"
#include "qt_support/virtual_display.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

TEST(LaunchedWindow, Scores) {
    EXPECT_EQ(ScoreLaunchedWindow(true, false, true), 4);
    EXPECT_EQ(ScoreLaunchedWindow(false, true, true), 2) << "a window with a parent and no child still counts";
    EXPECT_EQ(ScoreLaunchedWindow(true, false, false), 0) << "only visible windows take part";
}

TEST(LaunchedWindow, NoTriesNoWait) {
    QElapsedTimer timer;
    timer.start();
    CLaunchRecord record;
    // Starts with a stale window number to show that it is cleared even with no tries, while the
    // value 5 is recorded.
    record.m_window = 77;
    WaitForLaunchedWindow(nullptr, getpid(), 0, 5, record, ":none");
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_EQ(record.m_window, 0u);
    EXPECT_EQ(record.m_value, 5);
}

TEST(LaunchedWindow, AProgramThatEndsEndsTheWait) {
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(ended.waitForFinished());
    QElapsedTimer timer;
    timer.start();
    CLaunchRecord record;
    // After the end QProcess gives 0 as the id, so an id that is unlikely to exist is used.
    WaitForLaunchedWindow(nullptr, static_cast<pid_t>(ended.processId() ? ended.processId() : 999999), 5, 0, record,
                          ":none");
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_EQ(record.m_window, 0u);
}

TEST(LaunchedWindow, AStartedQtProgramsWindowIsFoundOnX11) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "the X server did not start";
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.Name()));
    // Forces an X11 window, which is the kind the search on this display can find.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TEST_WINDOW_PROGRAM));
    ASSERT_TRUE(program.waitForStarted());
    CLaunchRecord record;
    WaitForLaunchedWindow(nullptr, static_cast<pid_t>(program.processId()), 20, 9, record, display.Name().c_str());
    EXPECT_NE(record.m_window, 0u) << "the window was not found";
    EXPECT_EQ(record.m_value, 9);
    // Ends the program before its QProcess goes out of scope.
    program.kill();
    program.waitForFinished();
}
