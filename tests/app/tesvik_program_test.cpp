#include "app/single_instance.h"
#include "support/temp_folder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The real program started on the offscreen platform with a home, a temporary folder and XDG folders of the test's
// own.
class TesvikProgramTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        for (const char* folder : {"home", "tmp", "config/tesvik", "data", "runtime"})
            std::filesystem::create_directories(Path(folder));
        chmod(Path("runtime").c_str(), 0700);
    }
    void TearDown() override {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
        TempFolderTest::TearDown();
    }

    std::string TempFolder() const { return "tmp/tesvik-" + std::to_string(getuid()); }

    // The program started in the test's folders with the arguments given.
    void Start(const QStringList& arguments = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const auto set = [&environment](const char* name, const std::string& value) {
            environment.insert(QString::fromLatin1(name), QFile::decodeName(value.c_str()));
        };
        set("HOME", Path("home"));
        set("TMPDIR", Path("tmp"));
        environment.remove(QStringLiteral("TMP"));
        set("XDG_CONFIG_HOME", Path("config"));
        set("XDG_DATA_HOME", Path("data"));
        set("XDG_RUNTIME_DIR", Path("runtime"));
        set("QT_QPA_PLATFORM", "offscreen");
        m_program.setProcessEnvironment(environment);
        m_program.setWorkingDirectory(QFile::decodeName(Path("home").c_str()));
        m_program.start(QStringLiteral(TESVIK_PROGRAM), arguments);
        ASSERT_TRUE(m_program.waitForStarted());
    }
    // Waits until the entry exists, or the program ended, or the time is up.
    bool WaitFor(const std::string& relative) {
        const QDeadlineTimer deadline(20000);
        while (!Exists(relative) && m_program.state() != QProcess::NotRunning && !deadline.hasExpired())
            QThread::msleep(20);
        return Exists(relative);
    }

    // Ends the session with the signal: the program ends normally and removes its temporary record file only.
    void EndSession(int signal) {
        ASSERT_EQ(kill(static_cast<pid_t>(m_program.processId()), signal), 0);
        ASSERT_TRUE(m_program.waitForFinished(20000));
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0);
        EXPECT_FALSE(Exists(TempFolder() + "/zjdb0000.tmp"));
        EXPECT_TRUE(Exists("config/tesvik/zjdb0000.usr"));
    }

    QProcess m_program;
};

} // namespace

TEST_F(TesvikProgramTest, StartUpClearsEarlierWorkFilesAndASessionEndLeavesOnlyTheUsersRecordFile) {
    ASSERT_EQ(mkdir(Path(TempFolder()).c_str(), 0700), 0);
    // Numbered past the first free names: the new document's own work file takes the first one once it is cleared.
    for (const std::string& leftover : {TempFolder() + "/zjt0041.aaa", TempFolder() + "/kzr0002.dbf",
                                        TempFolder() + "/zjdb0000.tmp", std::string("config/tesvik/zjdb0003.usr")})
        WriteFile(leftover, "left by a crashed run");
    WriteFile(TempFolder() + "/notes.txt", "not ours to delete");

    Start();
    ASSERT_TRUE(WaitFor("config/tesvik/zjdb0000.usr")) << m_program.readAllStandardError().toStdString();
    EXPECT_FALSE(Exists(TempFolder() + "/zjt0041.aaa"));
    EXPECT_FALSE(Exists(TempFolder() + "/kzr0002.dbf"));
    EXPECT_FALSE(Exists("config/tesvik/zjdb0003.usr"));
    EXPECT_TRUE(Exists(TempFolder() + "/notes.txt"));
    ASSERT_TRUE(Exists(TempFolder() + "/zjdb0000.tmp"));
    EXPECT_EQ(ReadFile(TempFolder() + "/zjdb0000.tmp").substr(0, 15), "SQLite format 3") << "a new record file";
    struct stat folder {};
    ASSERT_EQ(lstat(Path(TempFolder()).c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    EndSession(SIGTERM);
    EXPECT_NE(ReadFile("config/tesvik/settings.conf").find("TempFolder=" + Path("tmp")), std::string::npos)
        << "the accepted folder is stored";
}

TEST_F(TesvikProgramTest, AHangUpEndsTheSessionToo) {
    Start();
    ASSERT_TRUE(WaitFor("config/tesvik/zjdb0000.usr")) << m_program.readAllStandardError().toStdString();
    EndSession(SIGHUP);
}

TEST_F(TesvikProgramTest, ASessionEndWhileStartUpShowsAMessageEndsTheProgram) {
    // The stored folder is gone: start-up tells so in a box and waits for an answer that never comes.
    WriteFile("config/tesvik/settings.conf", "[tesvik/Files]\nTempFolder=" + Path("gone") + "\n");
    Start();
    ASSERT_TRUE(WaitFor(TempFolder())) << "the variable's folder was probed";
    QThread::msleep(300);
    EndSession(SIGTERM);
}

TEST_F(TesvikProgramTest, OutsideToolsAskTheRunningProgramWhereTheCaretAndThePointerAre) {
    // Without the new document of an ordinary start.
    Start({QStringLiteral("/N")});
    ASSERT_TRUE(WaitFor("config/tesvik/zjdb0000.usr")) << m_program.readAllStandardError().toStdString();
    const QString socket = QFile::decodeName(Path("runtime/tesvik350-" + std::to_string(getuid())).c_str());
    // Start-up listens before its main window exists: the question is asked until the window answers.
    CCharString caret, cursor;
    const QDeadlineTimer deadline(20000);
    while (!CSingleInstance::Ask(socket, "caret", caret) && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_STREQ(caret.GetString(), "0") << "no document is open";
    ASSERT_TRUE(CSingleInstance::Ask(socket, "cursor", cursor));
    int x = -1, y = -1;
    EXPECT_EQ(std::sscanf(cursor.GetString(), "%d %d", &x, &y), 2) << cursor.GetString();
    EndSession(SIGTERM);
}
