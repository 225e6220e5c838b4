/*
 * Checks how outside programs are started, watched and stopped. Launch commands are built from a
 * program and an argument text and started without a shell, and WaitForLaunchedWindow then looks
 * for the window of a process id. Typeset processes report lines and their end through callbacks,
 * which arrive only while the event loop runs, so those tests pump events as they wait. Small
 * shell scripts written to a temporary folder play the programs.
 */
#include "platform/launched_programs/launched_window.h"
#include "platform/launched_programs/program_launcher.h"
#include "platform/typeset_processes/typeset_process.h"
#include "qt_support/virtual_display.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using ProgramLauncherTest = TempFolderTest;

} // namespace

// The notice is looked up beside the program under the same base name: tools/both.exe leads to
// tools/both.lnc. A file with one line and a missing file both give false.
TEST_F(ProgramLauncherTest, TheNoticeNeedsItsSecondLine) {
    WriteFile("tools/both.lnc", "[LaunchInfo]\nMessageLine1=Starting the converter\nMessageLine2=Please wait\n");
    WriteFile("tools/one.lnc", "[LaunchInfo]\nMessageLine1=Starting the converter\n");
    CCharString line1, line2;
    ASSERT_TRUE(ReadLaunchNotice(PathName("tools/both.exe"), line1, line2));
    EXPECT_STREQ(line1.GetString(), "Starting the converter");
    EXPECT_STREQ(line2.GetString(), "Please wait");
    EXPECT_FALSE(ReadLaunchNotice(PathName("tools/one.exe"), line1, line2)) << "only MessageLine1: no notice";
    EXPECT_FALSE(ReadLaunchNotice(PathName("tools/none"), line1, line2));
}

// The argument text splits at blanks outside quotes, so "two words" stays one argument and the
// whole makes six. The semicolon and $HOME must arrive as plain text; a shell would have ended the
// command at the one and replaced the other.
TEST_F(ProgramLauncherTest, TheArgumentsReachTheProgramAsAListAndNoShell) {
    // A program whose path holds a blank, given in quotes; it writes its arguments one a line.
    WriteFile("my tools/echo args",
              "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/out.txt\"\n");
    // Without the execute permission the start would be refused, as the plain.txt row of the next
    // test shows.
    std::filesystem::permissions(Path("my tools/echo args"), std::filesystem::perms::owner_all);
    const CLaunchCommand command =
        MakeLaunchCommand(("\"" + Path("my tools/echo args") + "\"").c_str(), "one \"two words\" ; touch pwned $HOME");
    EXPECT_EQ(command.m_program.toStdString(), Path("my tools/echo args"));
    qint64 processId = 0;
    int error = 0;
    ASSERT_TRUE(StartLaunchCommand(command, processId, error)) << error;
    // The program runs on its own, so its output is polled for up to 100 times 50 ms. $HOME is the
    // last argument, so once it is in the file the lines before it are there too.
    for (int i = 0; i < 100 && ReadFile("my tools/out.txt").find("$HOME") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFile("my tools/out.txt"), "one\ntwo words\n;\ntouch\npwned\n$HOME\n");
    EXPECT_FALSE(std::filesystem::exists(Path("pwned")));
}

// A missing file gives ENOENT, while something that exists but cannot be run gives EACCES. The
// folder row matters because a folder normally carries execute bits too, so looking at the
// permission alone would let it pass.
TEST_F(ProgramLauncherTest, OnlyAnExistingExecutableFileStarts) {
    WriteFile("plain.txt", "not a program");
    std::filesystem::create_directories(Path("folder"));
    const struct {
        std::string path;
        int error;
    } cases[] = {{Path("missing"), ENOENT}, {Path("plain.txt"), EACCES}, {Path("folder"), EACCES}};
    for (const auto& c : cases) {
        qint64 processId = 0;
        int error = 0;
        EXPECT_FALSE(StartLaunchCommand(MakeLaunchCommand(c.path.c_str(), ""), processId, error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

TEST(LaunchedWindow, Scores) {
    EXPECT_EQ(ScoreLaunchedWindow(true, false, true), 4);
    EXPECT_EQ(ScoreLaunchedWindow(false, true, true), 2) << "a window with a parent and no child still counts";
    EXPECT_EQ(ScoreLaunchedWindow(true, false, false), 0) << "only visible windows take part";
}

TEST(LaunchedWindow, NoTriesNoWait) {
    QElapsedTimer timer;
    timer.start();
    CLaunchRecord record;
    // A window number left from before must be cleared even when no try is made, while the value
    // passed in, 5, is still stored.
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
    // QProcess reports 0 as the id once its program has ended, so the high number takes its place
    // as an id that is unlikely to be running. The wait must then stop early and not use up its
    // five tries.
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
    // The xcb platform makes the program open an X11 window on the virtual display, whatever
    // platform the surrounding session asks for.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TEST_WINDOW_PROGRAM));
    ASSERT_TRUE(program.waitForStarted());
    CLaunchRecord record;
    WaitForLaunchedWindow(nullptr, static_cast<pid_t>(program.processId()), 20, 9, record, display.Name().c_str());
    EXPECT_NE(record.m_window, 0u) << "the window was not found";
    EXPECT_EQ(record.m_value, 9);
    // The program does not end by itself here, and a QProcess should not be destroyed while its
    // program runs.
    program.kill();
    program.waitForFinished();
}

namespace {

// Gives the typeset tests executable scripts in the temporary folder and the means to wait for a
// process and to see whether a process id is still alive.
class TypesetProcessTest : public TempFolderTest {
protected:
    // A script of the test's folder, executable.
    std::string Script(const std::string& name, const std::string& text) {
        WriteFile(name, "#!/bin/sh\n" + text);
        std::filesystem::permissions(Path(name), std::filesystem::perms::owner_all);
        return Path(name);
    }
    static CTypesetCommand Command(std::initializer_list<const char*> arguments) {
        CTypesetCommand command;
        for (const char* argument : arguments)
            command.m_arguments.emplace_back(argument);
        return command;
    }
    // Runs the event loop until the process ends or the time is up; whether it ended.
    static bool WaitForEnd(CTypesetProcess& process, bool& ended, int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        // The callback that sets ended runs inside processEvents, so sleeping here instead would
        // never see the end. Each round handles events for at most about 20 ms.
        while (!ended && timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ended && !process.IsRunning();
    }
    static bool Alive(int pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The stat line reads like "123 (sleep) S 1", with the state letter two places after the
        // closing bracket. The search runs from the end because the program name may itself hold a
        // bracket. A process that is gone has no file, which leaves the text empty and gives
        // false; a zombie, state Z, counts as dead as well.
        const size_t close = all.rfind(')');
        return close != std::string::npos && close + 2 < all.size() && all[close + 2] != 'Z';
    }
};

TEST_F(TypesetProcessTest, APassRunsInItsFolderWithItsInputAtEndOfFileAndReportsItsExitAndLines) {
    // "cat" would wait forever on an open input.
    const std::string script = Script("pass", "cat\npwd\necho \"$1\"\nprintf 'no line end'\nexit 3\n");
    CTypesetProcess process;
    std::vector<std::string> lines;
    bool ended = false, normal = false;
    int code = -1;
    // The callbacks are set before Start, so no line and no end can be missed.
    process.onLine = [&](const QString& line) { lines.push_back(line.toStdString()); };
    process.onFinished = [&](bool normalExit, int exitCode) {
        ended = true;
        normal = normalExit;
        code = exitCode;
    };
    int error = 0;
    ASSERT_TRUE(process.Start(Command({script.c_str(), "a b"}), CPathName(m_root.c_str()),
                              QProcessEnvironment::systemEnvironment(), error))
        << error;
    ASSERT_TRUE(WaitForEnd(process, ended, 5000));
    EXPECT_TRUE(normal);
    EXPECT_EQ(code, 3);
    // The cat adds no line because its input is empty, pwd gives the working folder, "a b" arrives
    // as one argument, and the last line is delivered although no newline closes it.
    EXPECT_EQ(lines, (std::vector<std::string>{m_root.string(), "a b", "no line end"}));
}

// A bare name resolves through PATH, where sh is found. An unknown name resolves to nothing, and
// starting it, as a pass or as a viewer, fails with ENOENT.
TEST_F(TypesetProcessTest, BareNamesAreFoundOnThePathAndMissingProgramsAreNotStarted) {
    EXPECT_FALSE(ResolveTypesetProgram(CCharString("sh")).isEmpty());
    EXPECT_TRUE(ResolveTypesetProgram(CCharString("no-such-typesetter")).isEmpty());
    CTypesetProcess process;
    int error = 0;
    EXPECT_FALSE(process.Start(Command({"no-such-typesetter", "x.tex"}), CPathName(m_root.c_str()),
                               QProcessEnvironment::systemEnvironment(), error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(StartTypesetViewer(Command({Path("missing-viewer").c_str()}), CPathName(m_root.c_str()), error));
    EXPECT_EQ(error, ENOENT);
}

TEST_F(TypesetProcessTest, StoppingEndsTheProgramAndWhatItStarted) {
    // The program starts a child, then ignores SIGTERM; the child does not.
    const std::string script = Script("slow", "sleep 60 &\necho $!\ntrap '' TERM\nwhile :; do sleep 1; done\n");
    CTypesetProcess process;
    int child = 0;
    bool ended = false, normal = true;
    process.onLine = [&](const QString& line) { child = line.toInt(); };
    process.onFinished = [&](bool normalExit, int) {
        ended = true;
        normal = normalExit;
    };
    int error = 0;
    ASSERT_TRUE(process.Start(Command({script.c_str()}), CPathName(m_root.c_str()),
                              QProcessEnvironment::systemEnvironment(), error));
    QElapsedTimer timer;
    timer.start();
    // Stopping waits until the child's id has arrived; without it the test could not tell whether
    // the child died too.
    while (child == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(child, 0);
    process.Stop();
    ASSERT_TRUE(WaitForEnd(process, ended, 3000)) << "killed 2 s after SIGTERM";
    // It started as true, so the callback must have reported an end that was not normal.
    EXPECT_FALSE(normal);
    // A signalled process takes a moment to die on a loaded machine.
    for (timer.restart(); Alive(child) && timer.elapsed() < 1000;)
        QThread::msleep(10);
    EXPECT_FALSE(Alive(child));
}

// The document folder goes in front, then the given folder, then what the variable held. With
// "/mine:" set, TEXINPUTS becomes "/docs/paper:/mine:". The colon at the end matters, since TeX's
// path search puts its default folders in place of an empty entry.
TEST_F(TypesetProcessTest, TheDocumentFolderComesFirstOnTheSearchPaths) {
    qputenv("TEXINPUTS", "/mine:");
    qunsetenv("BIBINPUTS");
    const QProcessEnvironment environment =
        TypesetEnvironment(CPathName("/docs/paper"), CCharString("/bib"), CCharString());
    EXPECT_EQ(environment.value("TEXINPUTS").toStdString(), "/docs/paper:/mine:");
    EXPECT_EQ(environment.value("BIBINPUTS").toStdString(), "/docs/paper:/bib:");
    EXPECT_EQ(environment.value("BSTINPUTS").toStdString(), "/docs/paper:");
    // The variable belongs to the whole test process, so it is removed before other tests can
    // inherit it.
    qunsetenv("TEXINPUTS");
}

} // namespace
