/*
 * Runs small shell scripts as child processes to check how a typesetting program is started,
 * watched and stopped, so no TeX is needed. The callbacks write to locals of the test, and they
 * are set before Start so that no line or exit goes unseen. They are delivered while the test
 * turns the Qt event loop, which is why each test that waits polls that loop instead of sleeping.
 * Search paths are checked on the built environment alone, without a process.
 */
#include "platform/typeset_processes/typeset_process.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

class TypesetProcessTest : public TempFolderTest {
protected:
    // A script of the test's folder, executable.
    std::string Script(const std::string& name, const std::string& text) {
        WriteFile(name, "#!/bin/sh\n" + text);
        // The kernel runs a script directly only with execute permission, and the file must exist
        // before its permissions can be set.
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
        while (!ended && timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The callback alone is not enough: the process object must also have stopped counting
        // itself as running.
        return ended && !process.IsRunning();
    }
    // The state letter follows the last ")" and a blank: in "123 (sleep) S 1" the ")" is at 10 and
    // the "S" at 12. The search runs from the end because a program's name may itself hold a ")".
    // A zombie ("Z") counts as dead, and so does a missing entry, which reads as empty text.
    static bool Alive(int pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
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
    // "a b" arrives as one argument, and the last line is reported although no newline ends it.
    EXPECT_EQ(lines, (std::vector<std::string>{m_root.string(), "a b", "no line end"}));
}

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

// Ignored signals are inherited, so the script starts its long sleep before the trap; the printed
// process id lets the test follow that child.
TEST_F(TypesetProcessTest, StoppingEndsTheProgramAndWhatItStarted) {
    // The program starts a child, then ignores SIGTERM; the child does not.
    const std::string script = Script("slow", "sleep 60 &\necho $!\ntrap '' TERM\nwhile :; do sleep 1; done\n");
    CTypesetProcess process;
    int child = 0;
    // Starts as true, so only the callback can make the later check pass.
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
    while (child == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(child, 0);
    process.Stop();
    // The limit of 3 s leaves a second beyond the 2 s wait before the kill.
    ASSERT_TRUE(WaitForEnd(process, ended, 3000)) << "killed 2 s after SIGTERM";
    EXPECT_FALSE(normal);
    // A signalled process takes a moment to die on a loaded machine.
    for (timer.restart(); Alive(child) && timer.elapsed() < 1000;)
        QThread::msleep(10);
    EXPECT_FALSE(Alive(child));
}

TEST_F(TypesetProcessTest, TheDocumentFolderComesFirstOnTheSearchPaths) {
    qputenv("TEXINPUTS", "/mine:");
    qunsetenv("BIBINPUTS");
    const QProcessEnvironment environment =
        TypesetEnvironment(CPathName("/docs/paper"), CCharString("/bib"), CCharString());
    // The folder goes before the inherited value, whose closing colon stays: in TeX's search paths
    // an empty element means the default directories.
    EXPECT_EQ(environment.value("TEXINPUTS").toStdString(), "/docs/paper:/mine:");
    EXPECT_EQ(environment.value("BIBINPUTS").toStdString(), "/docs/paper:/bib:");
    EXPECT_EQ(environment.value("BSTINPUTS").toStdString(), "/docs/paper:");
    qunsetenv("TEXINPUTS");
}

} // namespace
