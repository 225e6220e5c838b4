/*
 * Checks that a second start of the program passes its documents to the running one over a local
 * socket and then ends. A message is a four-byte big-endian length followed by that many bytes;
 * the instance passes accepted arguments to its receiver, which collects them in m_received. The
 * instance lives in the test's own thread and reads only while events are processed, so the tests
 * process events wherever they wait. A query function may instead answer a text on its own
 * connection. Further tests cover socket permissions, leftover sockets, malformed messages and
 * other users.
 */
#include "app/command_line.h"
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A runtime folder of the test's own, for this process and the programs it starts.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        // ServerPath follows this variable, so the socket lands in the temporary folder and cannot
        // meet an instance the user is running. Started processes inherit the value and look in
        // the same place.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        m_instance.SetReceiver([this](const CCharString& argument) { m_received.emplace_back(argument.GetString()); });
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_previous); }

    // Lets the listening instance run until it has received `count` arguments or the time has passed.
    void ReceiveUntil(size_t count, int milliseconds = 1000) {
        // The deadline ends the wait without a failure, so callers must check m_received
        // themselves. Asking for more than is expected waits out the full time and so catches
        // surplus arguments.
        const QDeadlineTimer deadline(milliseconds);
        while (m_received.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Sends raw bytes as another program would, then lets the instance read them.
    void SendRaw(const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(CSingleInstance::ServerPath());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.flush();
        // The socket writes its buffered bytes as events are processed, and the same calls let the
        // instance read them.
        while (socket.bytesToWrite() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // For a message that must be dropped this waits the full 300 ms, giving a wrong delivery
        // time to show. It needs m_received to be empty beforehand, or it returns at once.
        ReceiveUntil(1, 300);
        socket.disconnectFromServer();
    }

    // The length is given apart from the bytes so that a frame can lie: Frame(10, "a.tex")
    // announces ten bytes and brings five.
    static QByteArray Frame(quint32 length, const QByteArray& bytes) {
        char header[4];
        qToBigEndian(length, header);
        return QByteArray(header, 4) + bytes;
    }

    // Declared before m_instance, and members are destroyed in reverse order, so the folder
    // outlives the instance whose socket lies in it.
    QTemporaryDir m_runtime;
    QByteArray m_previous;
    CSingleInstance m_instance;
    std::vector<std::string> m_received;
};

} // namespace

TEST_F(SingleInstanceTest, TheSocketIsTheUsersInTheRuntimeFolder) {
    const QString path = CSingleInstance::ServerPath();
    EXPECT_EQ(path.toStdString(), m_runtime.path().toStdString() + "/tesvik350-" + std::to_string(getuid()));
    ASSERT_TRUE(m_instance.Listen(path));
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & (S_IRWXG | S_IRWXO), 0u) << "only the user may connect";

    // A runtime folder that others can enter is not used: the socket goes to a private folder of the user.
    ASSERT_EQ(chmod(QFile::encodeName(m_runtime.path()).constData(), 0777), 0);
    const QString elsewhere = CSingleInstance::ServerPath();
    EXPECT_FALSE(elsewhere.startsWith(m_runtime.path()));
    struct stat folder {};
    // Dropping the last path component leaves the folder of the socket. lstat does not follow a
    // symbolic link, so a link put in place of the folder would be judged by itself and not by its
    // target.
    ASSERT_EQ(lstat(QFile::encodeName(elsewhere.section(QLatin1Char('/'), 0, -2)).constData(), &folder), 0);
    EXPECT_EQ(folder.st_uid, getuid());
    EXPECT_EQ(folder.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST_F(SingleInstanceTest, ASecondStartHandsItsDocumentsOverInOrderAndEnds) {
    std::vector<CCharString> firstTokens;
    // Nobody listens in the fresh runtime folder, so this call makes m_instance the running one
    // that the process below will find.
    ASSERT_TRUE(CheckSingleInstance(m_instance, firstTokens)) << "the first start runs";
    int activations = 0;
    m_instance.SetActivation([&activations] { ++activations; });

    QProcess second;
    // The second start runs in a folder of its own, which shows that its relative paths are
    // resolved there and not in this process's folder.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    second.setWorkingDirectory(elsewhere.path());
    const QString tooLong(300, QLatin1Char('x'));
    second.start(QStringLiteral(TESVIK_PROGRAM),
                 {QStringLiteral("a.tex"), QStringLiteral("-q"), QStringLiteral("b.tex#intro"), tooLong});
    ASSERT_TRUE(second.waitForStarted());
    const QDeadlineTimer deadline(10000);
    // Events are processed while waiting, because a blocking wait would keep the instance in this
    // thread from serving the second start.
    while (second.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "the second start did not go on";
    // Only two arguments are expected. Asking for three waits out the full second, so a switch or
    // the overlong argument arriving late would still be seen.
    ReceiveUntil(3);
    const std::string folder = QFile::encodeName(elsewhere.path()).toStdString();
    EXPECT_EQ(m_received, (std::vector<std::string>{folder + "/a.tex", folder + "/b.tex#intro"}))
        << "switches and arguments of 255 bytes or more stay behind; relative paths go with the start's folder";
    // One hand-over activates the window once, however many documents it carries.
    EXPECT_EQ(activations, 1);
}

TEST_F(SingleInstanceTest, ArgumentsJustUnderTheLimitGoOver) {
    ASSERT_TRUE(m_instance.Listen(CSingleInstance::ServerPath()));
    // Absolute paths are documents when they exist: 254 and 255 bytes long.
    const std::string longest = "/tmp/" + std::string(249, 'y'), tooLong = "/tmp/" + std::string(250, 'z');
    for (const std::string& path : {longest, tooLong})
        QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly);
    // The hand-over reports success although one argument is too long to be sent; the arguments
    // around it still go over.
    ASSERT_TRUE(
        CSingleInstance::HandOver(CSingleInstance::ServerPath(),
                                  {CCharString(longest.c_str()), CCharString(tooLong.c_str()), "https://x.org/a.tex"}));
    ReceiveUntil(2);
    EXPECT_EQ(m_received, (std::vector<std::string>{longest, "https://x.org/a.tex"}));
    for (const std::string& path : {longest, tooLong})
        QFile::remove(QString::fromStdString(path));
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledInstanceBlocksNoStart) {
    const QByteArray path = QFile::encodeName(CSingleInstance::ServerPath());
    {
        // Bound and never listened to or removed, as a killed instance leaves it.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
        // bind creates the socket file, and close leaves it on disk. The next start finds a file
        // at the path that refuses connections.
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    std::vector<CCharString> tokens{"https://x.org/a.tex"};
    EXPECT_TRUE(CheckSingleInstance(m_instance, tokens)) << "nobody answers: this start is the first";
    // Being told to run is not enough: the hand-over succeeds only if the leftover file was
    // replaced by a socket that is listened to.
    ASSERT_TRUE(CSingleInstance::HandOver(QFile::decodeName(path), tokens)) << "and it listens";
    ReceiveUntil(1);
    EXPECT_EQ(m_received, std::vector<std::string>{"https://x.org/a.tex"});
}

TEST_F(SingleInstanceTest, AReceiverWaitingOnTheUserOutlastsTheConnection) {
    // Opening a handed-over document may show a message box: its event loop runs on while the second start has
    // already gone, and the rest of what it sent still arrives, in order, as does the next start's.
    const QString path = CSingleInstance::ServerPath();
    ASSERT_TRUE(m_instance.Listen(path));
    // Each argument keeps the receiver in a nested event loop for 300 ms, and further data can
    // arrive during that time. The argument is recorded before the loop starts, so m_received
    // shows the order of the receiver calls.
    m_instance.SetReceiver([this](const CCharString& argument) {
        m_received.emplace_back(argument.GetString());
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
    });
    const std::vector<std::string> sent{"http://127.0.0.1:9/a.tex", "http://127.0.0.1:9/b.tex",
                                        "http://127.0.0.1:9/c.tex"};
    ASSERT_TRUE(CSingleInstance::HandOver(path, {CCharString(sent[0].c_str()), CCharString(sent[1].c_str())}));
    ASSERT_TRUE(CSingleInstance::HandOver(path, {CCharString(sent[2].c_str())}));
    // The program's own loop, under the boxes' loops.
    QEventLoop program;
    // Three boxes of 300 ms need about a second at most, so five seconds is reached only when an
    // argument is lost.
    QTimer::singleShot(5000, &program, &QEventLoop::quit);
    QTimer poll;
    // The last argument is recorded before its box closes, so this can run inside the box's loop.
    // The program loop then ends once that box has returned.
    QObject::connect(&poll, &QTimer::timeout, &program, [&] {
        if (m_received.size() == sent.size())
            program.quit();
    });
    poll.start(20);
    program.exec();
    EXPECT_EQ(m_received, sent);
}

TEST_F(SingleInstanceTest, OversizedOrBadlyFramedMessagesAreDropped) {
    ASSERT_TRUE(m_instance.Listen(CSingleInstance::ServerPath()));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // No row may deliver anything. After a bad length even a well-formed frame on the same
    // connection is lost, as with b.tex and c.tex, because nothing tells where the next frame
    // starts.
    const Case cases[] = {
        {"a length of 255 or more", Frame(300, QByteArray(300, 'x'))},
        {"a length of 0", Frame(0, QByteArray()) + Frame(5, "b.tex")},
        {"a message cut short", Frame(10, "a.tex")},
        {"a length cut short", QByteArray("\0\0", 2)},
        {"a NUL inside", Frame(5, QByteArray("a\0tex", 5))},
        {"anything after a bad message", Frame(1000, "x") + Frame(5, "c.tex")},
    };
    for (const Case& c : cases) {
        SendRaw(c.bytes);
        EXPECT_TRUE(m_received.empty()) << c.what;
        // Clearing keeps one failed case from failing the next, whose wait would also end early.
        m_received.clear();
    }
    // This goes over a new connection, so a bad message costs its own connection and not the
    // instance.
    SendRaw(Frame(5, "d.tex"));
    EXPECT_EQ(m_received, std::vector<std::string>{"d.tex"}) << "the instance still listens";
}

TEST_F(SingleInstanceTest, AnotherUsersHandOverIsRefused) {
    // Only root can switch a child process to another user id.
    if (getuid() != 0)
        GTEST_SKIP() << "needs to run a process as another user";
    const QString path = CSingleInstance::ServerPath();
    ASSERT_TRUE(m_instance.Listen(path));
    // Even with the folder and the socket opened to everybody, the instance admits its own user alone.
    ASSERT_EQ(chmod(QFile::encodeName(m_runtime.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0777), 0);
    // The path and the message are prepared before the fork, so the child has little to do beyond
    // plain system calls.
    const QByteArray socketPath = QFile::encodeName(path);
    const QByteArray message = Frame(5, "e.tex");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        // The group has to change first, since after setuid the process no longer has the right to
        // change it.
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.constData());
            // The status becomes 0 only when the connection was made and the whole message was
            // written. The parent requires that, so an empty m_received means a refusal and not a
            // failed attempt.
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                write(fd, message.constData(), static_cast<size_t>(message.size())) == message.size())
                status = 0;
            // The child stays connected for a while, so the instance can look at the connection
            // while its other end still exists.
            usleep(300000);
            close(fd);
        }
        // _exit skips destructors and exit handlers. A normal exit could run cleanup in the child
        // on state that it shares with the parent, such as files on disk.
        _exit(status);
    }
    int status = 0;
    // WNOHANG keeps the wait from blocking, so the instance can take the connection while the
    // child runs.
    while (waitpid(child, &status, WNOHANG) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user reached the socket";
    ReceiveUntil(1);
    EXPECT_TRUE(m_received.empty());
}

TEST_F(SingleInstanceTest, QuestionsAreAnsweredOnTheirConnectionAndAnythingElseIsHandedOver) {
    const QString path = CSingleInstance::ServerPath();
    ASSERT_TRUE(m_instance.Listen(path));
    // Returning false marks the text as no question, and the instance then treats it as a
    // handed-over document.
    m_instance.SetQuery([](const CCharString& question, CCharString& answer) {
        if (question != "caret")
            return false;
        answer = "40 120 40 104";
        return true;
    });
    // The asker waits for its answer, so it runs beside the instance's event loop.
    const auto ask = [&path](const char* question) {
        // The path is copied into the task, so the thread does not depend on the enclosing
        // lambda's reference. The question is a string literal and lives as long as the program.
        return std::async(std::launch::async, [path, question] {
            CCharString answer;
            return CSingleInstance::Ask(path, question, answer) ? std::string(answer.GetString()) : "<none>";
        });
    };
    const auto Wait = [](std::future<std::string>& asked) {
        // A zero wait only looks whether the answer is there; events are processed in between,
        // because the instance that must answer is in this thread.
        while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return asked.get();
    };
    std::future<std::string> caret = ask("caret");
    EXPECT_EQ(Wait(caret), "40 120 40 104");
    EXPECT_TRUE(m_received.empty()) << "a question is no hand-over";

    // A text that is no question goes over as a document and gets no answer.
    std::future<std::string> other = ask("/home/a.tex");
    EXPECT_EQ(Wait(other), "<none>");
    EXPECT_EQ(m_received, (std::vector<std::string>{"/home/a.tex"}));

    // A document called like a question still goes over: a second start hands over an absolute path.
    ASSERT_TRUE(CSingleInstance::HandOver(path, {CCharString("caret")}));
    ReceiveUntil(2);
    ASSERT_EQ(m_received.size(), 2u);
    // HandOver makes the relative name absolute, so "caret" arrives as a path in the current
    // folder and no longer equals the question.
    EXPECT_EQ(m_received[1], QDir::currentPath().toStdString() + "/caret");
}
