#include "app/single_instance.h"

#include "app/application_title.h"
#include "app/command_line.h"
#include "app/private_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QtEndian>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A message is a 4-byte big-endian length and that many bytes of the argument.
const int kLengthBytes = 4;
const int kConnectMilliseconds = 1000;
const int kWriteMilliseconds = 2000;
const int kAnswerMilliseconds = 2000;

// One message: its length, then its bytes.
QByteArray Framed(const QByteArray& text) {
    char length[kLengthBytes];
    qToBigEndian<quint32>(static_cast<quint32>(text.size()), length);
    return QByteArray(length, kLengthBytes) + text;
}

QString PrivateFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QString::fromLocal8Bit(runtime);
    return QFile::decodeName(PrivateSubfolder(QFile::encodeName(QDir::tempPath())));
}

// Whether the other end of a connection runs as this user.
bool IsSameUser(qintptr descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    return getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == getuid();
}

// A document named relative to this start's working folder is handed over with that folder: the running instance
// works in a folder of its own.
QByteArray HandedOverArgument(const CCharString& token) {
    const QByteArray argument(token.GetString(), token.GetLength());
    if (argument.startsWith('/') || argument.contains("://"))
        return argument;
    return QFile::encodeName(QDir::currentPath()) + '/' + argument;
}

// Reads the complete messages of a connection as they arrive; a message whose length is out of range drops the
// connection with whatever it would still send. Questions are answered at once; every other message goes to the
// delivery, which must not run an event loop: the connection could end and be destroyed in it.
class CHandOverReader {
public:
    CHandOverReader(QLocalSocket* socket, std::function<void(const CCharString&)> delivery,
                    CSingleInstance::Query query)
        : m_socket(socket), m_delivery(std::move(delivery)), m_query(std::move(query)) {}

    void Read() {
        m_pending += m_socket->readAll();
        while (m_pending.size() >= kLengthBytes) {
            const quint32 length = qFromBigEndian<quint32>(m_pending.constData());
            if (length == 0 || length >= static_cast<quint32>(CSingleInstance::MAX_ARGUMENT)) {
                Drop();
                return;
            }
            if (m_pending.size() < kLengthBytes + static_cast<qsizetype>(length))
                return;
            const QByteArray argument = m_pending.mid(kLengthBytes, length);
            m_pending.remove(0, kLengthBytes + length);
            if (argument.contains('\0')) {
                Drop();
                return;
            }
            const CCharString text(argument.constData(), static_cast<int>(argument.size()));
            CCharString answer;
            if (m_query && m_query(text, answer))
                m_socket->write(Framed(QByteArray(answer.GetString(), answer.GetLength())));
            else
                m_delivery(text);
        }
    }

private:
    void Drop() {
        m_pending.clear();
        m_socket->abort();
    }

    QLocalSocket* m_socket;
    std::function<void(const CCharString&)> m_delivery;
    CSingleInstance::Query m_query;
    QByteArray m_pending;
};

} // namespace

QString CSingleInstance::ServerPath() {
    const QString folder = PrivateFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QString::fromLatin1(APPLICATION_TITLE) + QStringLiteral("350-") +
           QString::number(getuid());
}

bool CSingleInstance::HandOver(const QString& path, const std::vector<CCharString>& tokens) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMilliseconds))
        return false;
    for (const CCharString& token : tokens) {
        if (ClassifyCommandLineToken(token) != TOKEN_PLAIN)
            continue;
        const QByteArray argument = HandedOverArgument(token);
        if (argument.size() >= MAX_ARGUMENT)
            continue;
        socket.write(Framed(argument));
    }
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kWriteMilliseconds)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteMilliseconds);
    return true;
}

bool CSingleInstance::Ask(const QString& path, const CCharString& question, CCharString& answer) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMilliseconds))
        return false;
    socket.write(Framed(QByteArray(question.GetString(), question.GetLength())));
    QByteArray received;
    while (socket.waitForReadyRead(kAnswerMilliseconds)) {
        received += socket.readAll();
        if (received.size() < kLengthBytes)
            continue;
        const quint32 length = qFromBigEndian<quint32>(received.constData());
        if (received.size() < kLengthBytes + static_cast<qsizetype>(length))
            continue;
        answer = CCharString(received.constData() + kLengthBytes, static_cast<int>(length));
        return true;
    }
    return false;
}

bool CSingleInstance::Listen(const QString& path) {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        // Nobody answered at the path (the caller asked first): what is there was left by a killed instance.
        if (m_server->serverError() != QAbstractSocket::AddressInUseError || !QLocalServer::removeServer(path) ||
            !m_server->listen(path)) {
            m_server.reset();
            return false;
        }
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, [this] { Accept(); });
    return true;
}

void CSingleInstance::Accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!IsSameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        if (m_activation)
            m_activation();
        auto reader = std::make_shared<CHandOverReader>(
            socket, [this](const CCharString& argument) { Deliver(argument); }, m_query);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [reader] { reader->Read(); });
        if (socket->bytesAvailable() > 0)
            reader->Read();
    }
}

void CSingleInstance::Deliver(const CCharString& argument) {
    // Opening a document may show a message box: its event loop must not run inside the connection's signal.
    QMetaObject::invokeMethod(
        m_server.get(),
        [this, argument] {
            if (m_receiver)
                m_receiver(argument);
        },
        Qt::QueuedConnection);
}

bool CheckSingleInstance(CSingleInstance& instance, const std::vector<CCharString>& tokens) {
    const QString path = CSingleInstance::ServerPath();
    if (path.isEmpty())
        return true;
    if (CSingleInstance::HandOver(path, tokens))
        return false;
    instance.Listen(path);
    return true;
}
