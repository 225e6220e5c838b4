#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QString>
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
    // Takes the well-known name once the objects stand; false when the bus gave it to another program.
    bool TakeServiceName();

    // Whether the caller is a connection of this program's user (asked of the bus once per caller).
    bool IsCallerAllowed(const QString& client);
    // References of clients.
    void AddReference(const QString& path, const QString& client);
    void Release(const QString& path, const QString& client);
    int GetReferenceCount(const QString& path) const;
    // Called when the last reference of all objects went.
    void SetLastReleaseHandler(std::function<void()> handler) { m_onLastRelease = std::move(handler); }

private:
    void DropClient(const QString& client);
    // The kind of the object at the path tells its last reference went.
    void FinalRelease(const QString& path);

    QDBusConnection m_connection;
    std::vector<std::unique_ptr<CAutomationKind>> m_kinds;
    // Per object path: the references per client.
    std::map<QString, std::map<QString, int>> m_references;
    // Per caller: whether it is of this user.
    std::map<QString, bool> m_callers;
    QDBusServiceWatcher m_clients;
    std::function<void()> m_onLastRelease;
};
