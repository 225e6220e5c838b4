#include "platform/launched_programs/launched_window.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// An X server of the test's own, on the display it chose.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_server.setProgram(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
        m_server.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("640x480x24")});
        m_server.setChildProcessModifier([fd = fds[0]] { close(fd); });
        m_server.start();
        close(fds[1]);
        char digits[16] = {};
        ssize_t read = 0, got = 0;
        while (read < static_cast<ssize_t>(sizeof digits - 1) &&
               (got = ::read(fds[0], digits + read, sizeof digits - 1 - read)) > 0) {
            read += got;
            if (digits[read - 1] == '\n')
                break;
        }
        close(fds[0]);
        if (read > 1)
            m_display = ":" + std::string(digits, static_cast<size_t>(read - 1));
    }
    ~VirtualDisplay() {
        m_server.terminate();
        m_server.waitForFinished();
    }
    const std::string& Name() const { return m_display; }

private:
    QProcess m_server;
    std::string m_display;
};

} // namespace

TEST(LaunchedWindow, Scores) {
    EXPECT_EQ(ScoreLaunchedWindow(true, false, true), 4);
    EXPECT_EQ(ScoreLaunchedWindow(false, true, true), 2) << "a window with a parent and no child still counts";
    EXPECT_EQ(ScoreLaunchedWindow(true, false, false), 0) << "only visible windows take part";
}

TEST(LaunchedWindow, NoTriesNoWait) {
    QElapsedTimer timer;
    timer.start();
    CLaunchRecord record;
    record.m_window = 77;
    WaitForLaunchedWindow(getpid(), 0, 5, record, ":none");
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
    WaitForLaunchedWindow(static_cast<pid_t>(ended.processId() ? ended.processId() : 999999), 5, 0, record, ":none");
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
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TEST_WINDOW_PROGRAM));
    ASSERT_TRUE(program.waitForStarted());
    CLaunchRecord record;
    WaitForLaunchedWindow(static_cast<pid_t>(program.processId()), 20, 9, record, display.Name().c_str());
    EXPECT_NE(record.m_window, 0u) << "the window was not found";
    EXPECT_EQ(record.m_value, 9);
    program.kill();
    program.waitForFinished();
}
