#pragma once

#include "automation/automation_member.h"

#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <vector>

class CAutomationServer;
class QDBusMessage;

// One kind of automation object on the bus (the application, a document, a collection), answering every object of
// its kind from one member table: the interface's methods and properties, Invoke by dispatch id, Release, and the
// introspection data made from the table with the standard interfaces and the nodes below the object. Every call is
// refused unless the caller is of this user. A path that lies above objects (the base path, "/Document/1/View")
// answers only its introspection, listing the nodes below it; any other path that names no object answers
// UnknownObject. The work of a call shows no message: what a box would have said is the call's error.
class CAutomationKind : public QDBusVirtualObject {
public:
    // The kind's objects lie at the base path (a single object) or below it; the default member is the one that
    // dispatch id 0 reads.
    CAutomationKind(CAutomationServer& server, const QString& interfaceName, const QString& basePath,
                    const QString& defaultMember);
    const QString& GetBasePath() const { return m_basePath; }
    const QString& GetInterfaceName() const { return m_interfaceName; }
    // Whether the path names an object of this kind now.
    virtual bool Exists(const QString& path) const = 0;
    // The paths of the kind's objects now.
    virtual std::vector<QString> ObjectPaths() const = 0;
    // The last reference that clients held on the object of the path went.
    virtual void OnFinalRelease(const QString& path) = 0;
    // Whether the kind's objects include the path's: those at or below the base path, unless the kind says
    // otherwise.
    virtual bool Owns(const QString& path) const;
    // A kind whose objects lie below this kind's path and whose calls reach it through this kind's bus object.
    void AddGuest(CAutomationKind& guest);
    // Answers the call now: the reply goes back on the connection.
    void Serve(const QDBusMessage& message, const QDBusConnection& connection);
    // A property of the object of the call, read or set as a client would.
    CAutomationReply CallMember(const QString& name, const CAutomationCall& call, bool set) const;

    // QDBusVirtualObject.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

protected:
    CAutomationServer& GetServer() const { return m_server; }
    void SetMembers(CAutomationMemberTable members) { m_members = std::move(members); }

private:
    // This kind or the guest whose object the path names.
    CAutomationKind& KindOf(const QString& path);
    // The answer to the message; `wrapVariant` when a value that is no VARIANT yet goes back as one.
    CAutomationReply Answer(const QDBusMessage& message, bool& wrapVariant) const;
    CAutomationReply Invoke(const CAutomationCall& call, const QVariant& arguments) const;
    CAutomationReply GetProperty(const CAutomationCall& call, const QString& name) const;
    CAutomationReply SetProperty(const CAutomationMember& member, const CAutomationCall& call) const;
    // The names of the nodes just below the path that lead to objects of this kind or its guests, in order.
    QStringList ChildNodes(const QString& path) const;
    // Whether the path lies above objects of this kind or its guests, or is the base path.
    bool IsNode(const QString& path) const;
    // The whole introspection data of the path: the object's interfaces, when it is one, and the nodes below it.
    QString IntrospectionData(const QString& path) const;

    CAutomationServer& m_server;
    QString m_interfaceName;
    QString m_basePath;
    QString m_defaultMember;
    CAutomationMemberTable m_members;
    std::vector<CAutomationKind*> m_guests;
};
