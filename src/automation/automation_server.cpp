#include "automation/automation_server.h"

#include "app/desktop_registration.h"
#include "automation/automation_kind.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <unistd.h>

CAutomationServer::CAutomationServer(const QDBusConnection& connection)
    : m_connection(connection), m_clients(QString(), connection, QDBusServiceWatcher::WatchForUnregistration) {
    QObject::connect(&m_clients, &QDBusServiceWatcher::serviceUnregistered,
                     [this](const QString& client) { DropClient(client); });
}

CAutomationServer::~CAutomationServer() {
    if (m_connection.isConnected()) {
        m_connection.unregisterService(QString::fromLatin1(AUTOMATION_SERVICE_NAME));
        for (const auto& kind : m_kinds)
            m_connection.unregisterObject(kind->GetBasePath());
    }
}

bool CAutomationServer::AddKind(std::unique_ptr<CAutomationKind> kind, bool subtree) {
    if (!m_connection.registerVirtualObject(kind->GetBasePath(), kind.get(),
                                            subtree ? QDBusConnection::SubPath : QDBusConnection::SingleNode))
        return false;
    m_kinds.push_back(std::move(kind));
    return true;
}

bool CAutomationServer::TakeServiceName() {
    return m_connection.isConnected() && m_connection.registerService(QString::fromLatin1(AUTOMATION_SERVICE_NAME));
}

bool CAutomationServer::IsCallerAllowed(const QString& client) {
    const auto known = m_callers.find(client);
    if (known != m_callers.end())
        return known->second;
    const QDBusReply<uint> uid = m_connection.interface()->serviceUid(client);
    const bool allowed = uid.isValid() && uid.value() == getuid();
    m_callers.emplace(client, allowed);
    // Unique names are never given again: the answer is forgotten when the caller leaves.
    m_clients.addWatchedService(client);
    return allowed;
}

void CAutomationServer::AddReference(const QString& path, const QString& client) {
    ++m_references[path][client];
    m_clients.addWatchedService(client);
}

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
    if (!released.empty() && m_references.empty() && m_onLastRelease)
        m_onLastRelease();
}

void CAutomationServer::FinalRelease(const QString& path) {
    for (const auto& kind : m_kinds) {
        const QString& base = kind->GetBasePath();
        if (path == base || path.startsWith(base + QLatin1Char('/'))) {
            kind->OnFinalRelease(path);
            return;
        }
    }
}
