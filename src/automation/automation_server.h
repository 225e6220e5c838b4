#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CAutomationKind;

// The program's automation objects on the session bus: it registers each kind's objects under its path and owns the
// well-known name, checks that every caller is of this user, and keeps the references that clients hold, counted per
// object and per client (by the caller's unique bus name): Release drops one, a client leaving the bus drops all of
// its own, and the object's kind hears when the last one goes.
class CAutomationServer {
public:
    explicit CAutomationServer(const QDBusConnection& connection);
    ~CAutomationServer();
    CAutomationServer(const CAutomationServer&) = delete;
    CAutomationServer& operator=(const CAutomationServer&) = delete;

    // Registers the kind's objects at its base path (below it too, when `subtree`); false when the path is taken.
    bool AddKind(std::unique_ptr<CAutomationKind> kind, bool subtree);
    // A kind whose objects lie below the host's path: its calls come through the host's bus object.
    void AddGuestKind(std::unique_ptr<CAutomationKind> kind, CAutomationKind& host);
    // Takes the well-known name once the objects stand; false when the bus gave it to another program.
    bool TakeServiceName();

    // Whether the caller is a connection of this program's user (asked of the bus once per caller).
    bool IsCallerAllowed(const QString& client);
    // References of clients.
    void AddReference(const QString& path, const QString& client);
    void Release(const QString& path, const QString& client);
    int GetReferenceCount(const QString& path) const;
    // Whether the user controls the program: without, it ends when clients hold no object any more.
    bool IsUserControl() const { return m_userControl; }
    void SetUserControl(bool on) { m_userControl = on; }
    // Called when the last reference of all objects went.
    void SetLastReleaseHandler(std::function<void()> handler) { m_onLastRelease = std::move(handler); }

    // Calls are held while the program waits: while a call is answered (its action may wait for the engine; it
    // never waits for the user, as its work shows no dialog) or while the user's stop of a long wait is polled. The
    // held calls are answered in order once the wait is over.
    bool IsHolding() const;
    void Hold(CAutomationKind& kind, const QDBusMessage& message, const QDBusConnection& connection);
    // The span of answering one call.
    class CCallScope {
    public:
        explicit CCallScope(CAutomationServer& server) : m_server(server) { ++m_server.m_callDepth; }
        ~CCallScope() { --m_server.m_callDepth; }
        CCallScope(const CCallScope&) = delete;
        CCallScope& operator=(const CCallScope&) = delete;

    private:
        CAutomationServer& m_server;
    };

private:
    void DropClient(const QString& client);
    // The kind of the object at the path tells its last reference went.
    void FinalRelease(const QString& path);
    void ServeHeldCalls();

    struct CHeldCall {
        CAutomationKind* kind;
        QDBusMessage message;
        QDBusConnection connection;
    };

    QDBusConnection m_connection;
    // The guests first: their paths lie inside their hosts'.
    std::vector<std::unique_ptr<CAutomationKind>> m_kinds;
    std::vector<QString> m_busPaths;
    // Per object path: the references per client.
    std::map<QString, std::map<QString, int>> m_references;
    // Per caller: whether it is of this user.
    std::map<QString, bool> m_callers;
    QDBusServiceWatcher m_clients;
    std::function<void()> m_onLastRelease;
    bool m_userControl = false;
    int m_callDepth = 0;
    std::vector<CHeldCall> m_held;
    // Looks for the wait's end; a repeating timer, as the wait holds timers back.
    QTimer m_heldTimer;
};
