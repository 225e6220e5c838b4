/*
 * Runs the editor as a child process on a private D-Bus session bus and calls it from the test
 * process. Start writes the bus configuration, launches dbus-daemon, reads the address it prints,
 * launches the program with an environment that points into the folder, and polls until the
 * service name is registered. The calls depend on that order: they need the connection that Start
 * stores in m_client. Get, Set and the member Call end in the static Call, while ReadAtOnce opens
 * further connections to the same address.
 */
#include "automation/editor_on_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

const QString SERVICE = QStringLiteral("org.tesvik.Editor");

} // namespace

// QDBusConnection has no default constructor. A name under which nothing is registered gives an
// unconnected object, so the destructor can tell whether Start got as far as connecting.
CEditorOnBus::CEditorOnBus(std::string folder) : m_folder(std::move(folder)), m_client(QStringLiteral("unconnected")) {}

CEditorOnBus::~CEditorOnBus() {
    if (m_client.isConnected())
        QDBusConnection::disconnectFromBus(m_client.name());
    // The program is ended before the bus it talks to. Waiting after kill reaps each process
    // before its QProcess member is destroyed.
    for (QProcess* process : {&m_program, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

// Each failed step returns false at once and may leave the daemon or the program running; the
// destructor ends them.
bool CEditorOnBus::Start(const QStringList& arguments) {
    for (const char* sub : {"home", "tmp", "config/tesvik", "data", "runtime"})
        std::filesystem::create_directories(m_folder + "/" + sub);
    chmod(m_folder.c_str(), 0755);
    chmod((m_folder + "/runtime").c_str(), 0700);
    const std::string socket = m_folder + "/bus";
    {
        // The inner block closes the stream, so the whole configuration is on disk before the
        // daemon reads it.
        std::ofstream config(m_folder + "/bus.conf");
        config << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig><type>session</type><listen>unix:path="
               << socket
               << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                  "<allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    }
    // With --nofork the daemon stays the direct child that the destructor can kill. The printed
    // address also tells that the daemon is listening.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                 QStringLiteral("--config-file=") + QFile::decodeName((m_folder + "/bus.conf").c_str())});
    if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000))
        return false;
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    // The socket exists once the address is printed. Connecting to a Unix socket needs write
    // permission on it, which other users get here.
    chmod(socket.c_str(), 0777);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto set = [this, &environment](const char* name, const char* sub) {
        environment.insert(QString::fromLatin1(name), QFile::decodeName((m_folder + "/" + sub).c_str()));
    };
    set("HOME", "home");
    set("TMPDIR", "tmp");
    // An inherited TMP would still name a temporary folder outside m_folder.
    environment.remove(QStringLiteral("TMP"));
    set("XDG_CONFIG_HOME", "config");
    set("XDG_DATA_HOME", "data");
    set("XDG_RUNTIME_DIR", "runtime");
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_program.setProcessEnvironment(environment);
    m_program.setWorkingDirectory(QFile::decodeName((m_folder + "/home").c_str()));
    m_program.start(QStringLiteral(TESVIK_PROGRAM), arguments);
    if (!m_program.waitForStarted())
        return false;

    // Connection names are process-wide, and a name in use gives back the existing connection. The
    // destructor's disconnect therefore has to come before another object can connect to its own
    // bus.
    m_client = QDBusConnection::connectToBus(m_address, QStringLiteral("automation-test-client"));
    const QDeadlineTimer deadline(30000);
    // A started process has not yet registered its name, so the bus is asked every 20 ms for up to
    // 30 seconds.
    while (m_client.isConnected() && !m_client.interface()->isServiceRegistered(SERVICE) &&
           m_program.state() == QProcess::Running && !deadline.hasExpired())
        QThread::msleep(20);
    return m_client.isConnected() && m_client.interface()->isServiceRegistered(SERVICE);
}

QDBusMessage CEditorOnBus::Call(QDBusConnection& client, const QString& path, const QString& interfaceName,
                                const QString& member, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, path, interfaceName, member);
    call.setArguments(arguments);
    // Blocks the calling thread without running its event loop. A timeout arrives as an error
    // message, so callers check the reply's type.
    return client.call(call, QDBus::Block, 30000);
}

QDBusMessage CEditorOnBus::Call(const QString& path, const QString& interfaceName, const QString& member,
                                const QVariantList& arguments) {
    return Call(m_client, path, interfaceName, member, arguments);
}

int CEditorOnBus::ReadAtOnce(const QString& address, int clients, int reads, const QString& path,
                             const QString& interfaceName, const QString& name) {
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client)
        threads.emplace_back([&, client] {
            // The index is captured by value because the loop variable changes while the threads
            // run; it gives each connection a distinct name.
            const QString connectionName = QStringLiteral("reading-client-%1").arg(client);
            {
                // The block drops this handle before disconnectFromBus, since a connection closes
                // only when its last handle is gone.
                QDBusConnection connection = QDBusConnection::connectToBus(address, connectionName);
                for (int read = 0; read < reads; ++read) {
                    const QDBusMessage reply = Call(connection, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"), {interfaceName, name});
                    if (reply.type() == QDBusMessage::ReplyMessage &&
                        !reply.arguments().value(0).value<QDBusVariant>().variant().toString().isEmpty())
                        ++answered;
                }
            }
            QDBusConnection::disconnectFromBus(connectionName);
        });
    for (std::thread& thread : threads)
        thread.join();
    return answered.load();
}

// An error gives an invalid QVariant, which converts to 0, false or an empty string; a caller that
// must tell these apart uses Call.
QVariant CEditorOnBus::Get(const QString& path, const QString& interfaceName, const QString& name) {
    const QDBusMessage reply =
        Call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interfaceName, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

QDBusMessage CEditorOnBus::Set(const QString& path, const QString& interfaceName, const QString& name,
                               const QVariant& value) {
    return Call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {interfaceName, name, QVariant::fromValue(QDBusVariant(value))});
}
