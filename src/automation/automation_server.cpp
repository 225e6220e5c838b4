/*
 * Keeps the bus side of the automation objects: the registered kinds, the clients' references, the
 * cached caller checks and the queue of held calls. One watcher on the clients' bus names serves
 * both the references and the caller checks, and DropClient clears both when a name leaves.
 * Release and DropClient take the same way out: the object's entry goes, FinalRelease tells its
 * kind, and the last-release handler runs once no references are left. Kinds are to be added
 * before TakeServiceName, so that a client that finds the name also finds the objects.
 */
#include "automation/automation_server.h"

#include "app/desktop_registration.h"
#include "app/tesvik_app.h"
#include "app/user_stop.h"
#include "automation/automation_kind.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <unistd.h>

CAutomationServer::CAutomationServer(const QDBusConnection& connection)
    : m_connection(connection), m_clients(QString(), connection, QDBusServiceWatcher::WatchForUnregistration) {
    QObject::connect(&m_clients, &QDBusServiceWatcher::serviceUnregistered,
                     [this](const QString& client) { DropClient(client); });
    m_heldTimer.setInterval(2);
    QObject::connect(&m_heldTimer, &QTimer::timeout, [this] { ServeHeldCalls(); });
}

// The kinds are members and still live during this body, so the bus lets go of their paths before
// they are destroyed.
CAutomationServer::~CAutomationServer() {
    if (m_connection.isConnected()) {
        m_connection.unregisterService(QString::fromLatin1(AUTOMATION_SERVICE_NAME));
        for (const QString& path : m_busPaths)
            m_connection.unregisterObject(path);
    }
}

// When the path can't be registered, nothing is recorded and the kind is destroyed on return.
bool CAutomationServer::AddKind(std::unique_ptr<CAutomationKind> kind, bool subtree) {
    if (!m_connection.registerVirtualObject(kind->GetBasePath(), kind.get(),
                                            subtree ? QDBusConnection::SubPath : QDBusConnection::SingleNode))
        return false;
    m_busPaths.push_back(kind->GetBasePath());
    m_kinds.push_back(std::move(kind));
    return true;
}

void CAutomationServer::AddGuestKind(std::unique_ptr<CAutomationKind> kind, CAutomationKind& host) {
    // The host gets its reference while `kind` still owns the object; the move on the next line
    // leaves it null.
    host.AddGuest(*kind);
    m_kinds.insert(m_kinds.begin(), std::move(kind));
}

bool CAutomationServer::IsHolding() const {
    return m_callDepth > 0 || (g_App && g_App->GetUserStop().IsPolling());
}

void CAutomationServer::Hold(CAutomationKind& kind, const QDBusMessage& message, const QDBusConnection& connection) {
    m_held.push_back({&kind, message, connection});
    m_heldTimer.start();
}

void CAutomationServer::ServeHeldCalls() {
    // The wait is tested again before each call, as serving one may start another. Calls left over
    // stay queued, and the timer keeps running for them.
    while (!m_held.empty() && !IsHolding()) {
        // The call is copied and taken off the queue before it is served: Hold may add to m_held
        // meanwhile, which would invalidate a reference into it, and a nested run must not serve
        // the same call twice.
        const CHeldCall call = m_held.front();
        m_held.erase(m_held.begin());
        call.kind->Serve(call.message, call.connection);
    }
    if (m_held.empty())
        m_heldTimer.stop();
}

bool CAutomationServer::TakeServiceName() {
    return m_connection.isConnected() && m_connection.registerService(QString::fromLatin1(AUTOMATION_SERVICE_NAME));
}

bool CAutomationServer::IsCallerAllowed(const QString& client) {
    const auto known = m_callers.find(client);
    if (known != m_callers.end())
        return known->second;
    const QDBusReply<uint> uid = m_connection.interface()->serviceUid(client);
    // A failed lookup counts as a refusal, and it is cached like any other answer until the client
    // leaves the bus.
    const bool allowed = uid.isValid() && uid.value() == getuid();
    m_callers.emplace(client, allowed);
    // Unique names are never given again: the answer is forgotten when the caller leaves.
    m_clients.addWatchedService(client);
    return allowed;
}

void CAutomationServer::AddReference(const QString& path, const QString& client) {
    // A new entry starts at 0. A client that was given an object twice must release it twice, but
    // leaving the bus drops both references at once.
    ++m_references[path][client];
    m_clients.addWatchedService(client);
}

// A client can drop only its own references; a release without one is ignored, so no count falls
// below zero.
void CAutomationServer::Release(const QString& path, const QString& client) {
    const auto object = m_references.find(path);
    if (object == m_references.end())
        return;
    const auto held = object->second.find(client);
    if (held == object->second.end())
        return;
    if (--held->second == 0)
        object->second.erase(held);
    if (object->second.empty()) {
        // The entry goes before the kind is told, so GetReferenceCount already answers 0 for the
        // path then.
        m_references.erase(object);
        FinalRelease(path);
        if (m_references.empty() && m_onLastRelease)
            m_onLastRelease();
    }
}

int CAutomationServer::GetReferenceCount(const QString& path) const {
    const auto object = m_references.find(path);
    if (object == m_references.end())
        return 0;
    int count = 0;
    for (const auto& [client, held] : object->second)
        count += held;
    return count;
}

void CAutomationServer::DropClient(const QString& client) {
    m_callers.erase(client);
    m_clients.removeWatchedService(client);
    // The kinds are told only after the loop, since OnFinalRelease may change m_references and
    // upset the iteration.
    std::vector<QString> released;
    for (auto object = m_references.begin(); object != m_references.end();) {
        object->second.erase(client);
        if (object->second.empty()) {
            released.push_back(object->first);
            object = m_references.erase(object);
        } else {
            ++object;
        }
    }
    for (const QString& path : released)
        FinalRelease(path);
    // A client that held nothing must not set off the handler, even when no references exist.
    if (!released.empty() && m_references.empty() && m_onLastRelease)
        m_onLastRelease();
}

void CAutomationServer::FinalRelease(const QString& path) {
    // The first owner wins, so guests must come before their hosts, whose Owns by default covers
    // the guests' paths too.
    for (const auto& kind : m_kinds) {
        if (kind->Owns(path)) {
            kind->OnFinalRelease(path);
            return;
        }
    }
}
