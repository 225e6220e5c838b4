#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariant>
#include <string>

// The real program on a session bus of its own: a private bus daemon that lets any user connect (so that a call of
// another user reaches the program, which must refuse it), the program started on the offscreen platform with a home,
// temporary and XDG folders in the given folder, and a client connection of this process to call it.
class CEditorOnBus {
public:
    // The folder holds the bus socket and the program's folders; it must be reachable by other users for their
    // calls.
    explicit CEditorOnBus(std::string folder);
    ~CEditorOnBus();
    CEditorOnBus(const CEditorOnBus&) = delete;
    CEditorOnBus& operator=(const CEditorOnBus&) = delete;

    // Starts the bus and the program with the arguments; true once the program owns its name on the bus.
    bool Start(const QStringList& arguments);
    const QString& GetAddress() const { return m_address; }
    QDBusConnection& Client() { return m_client; }
    bool IsProgramRunning() const { return m_program.state() == QProcess::Running; }
    // Whether the program ended within the time.
    bool WaitForProgramEnd(int milliseconds) { return m_program.waitForFinished(milliseconds); }

    // A call of the client; its reply (an error reply for an error).
    QDBusMessage Call(const QString& path, const QString& interfaceName, const QString& member,
                      const QVariantList& arguments = {});
    // The same over another client connection of the name.
    static QDBusMessage Call(QDBusConnection& client, const QString& path, const QString& interfaceName,
                             const QString& member, const QVariantList& arguments = {});
    // A property's value read or set by the client.
    QVariant Get(const QString& path, const QString& interfaceName, const QString& name);
    QDBusMessage Set(const QString& path, const QString& interfaceName, const QString& name, const QVariant& value);
    // A text property read `reads` times by each of `clients` clients at once, each on a connection of its own in a
    // thread of its own; how many reads answered a text that is not empty.
    static int ReadAtOnce(const QString& address, int clients, int reads, const QString& path,
                          const QString& interfaceName, const QString& name);

private:
    std::string m_folder;
    QProcess m_bus;
    QProcess m_program;
    QString m_address;
    QDBusConnection m_client;
};

// The interfaces of the automation objects.
inline const QString APPLICATION_INTERFACE = QStringLiteral("org.tesvik.Editor.Application");
inline const QString DOCUMENTS_INTERFACE = QStringLiteral("org.tesvik.Editor.Documents");
inline const QString DOCUMENT_INTERFACE = QStringLiteral("org.tesvik.Editor.Document");
inline const QString FACTORY_INTERFACE = QStringLiteral("org.tesvik.Editor.Factory");
inline const QString VIEW_INTERFACE = QStringLiteral("org.tesvik.Editor.View");
inline const QString VIEWS_INTERFACE = QStringLiteral("org.tesvik.Editor.Views");
inline const QString ENUMERATOR_INTERFACE = QStringLiteral("org.tesvik.Editor.Enumerator");
