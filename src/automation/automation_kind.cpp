/*
 * Turns D-Bus calls into calls on a table of members, for one kind of automation object and the
 * guest kinds that live below its paths. handleMessage picks the kind for the path and either
 * holds the call or passes it to Serve, which checks the caller and the object, lets Answer do the
 * work and sends the reply. Answer deals with the standard interfaces, Release and Invoke before
 * it looks up an ordinary method. Failures travel as CAutomationReply errors until Serve turns
 * them into D-Bus errors.
 */
#include "automation/automation_kind.h"

#include "app/program_resources.h"
#include "automation/automation_server.h"
#include "automation/unshown_messages.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <set>

namespace {

const QString PROPERTIES_INTERFACE = QStringLiteral("org.freedesktop.DBus.Properties");
const QString INTROSPECTABLE_INTERFACE = QStringLiteral("org.freedesktop.DBus.Introspectable");

// The standard interfaces that every object answers, as generic clients read them (Set takes "ssv").
const QString INTROSPECTABLE_XML = QStringLiteral("  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
                                                  "    <method name=\"Introspect\">\n"
                                                  "      <arg name=\"xml_data\" type=\"s\" direction=\"out\"/>\n"
                                                  "    </method>\n"
                                                  "  </interface>\n");
// The argument types listed here must stay in step with the signatures Answer tests: "ss" for Get,
// "ssv" for Set and "s" for GetAll.
const QString PROPERTIES_XML = QStringLiteral("  <interface name=\"org.freedesktop.DBus.Properties\">\n"
                                              "    <method name=\"Get\">\n"
                                              "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
                                              "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
                                              "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
                                              "    </method>\n"
                                              "    <method name=\"Set\">\n"
                                              "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
                                              "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
                                              "      <arg name=\"value\" type=\"v\" direction=\"in\"/>\n"
                                              "    </method>\n"
                                              "    <method name=\"GetAll\">\n"
                                              "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
                                              "      <arg name=\"properties\" type=\"a{sv}\" direction=\"out\"/>\n"
                                              "    </method>\n"
                                              "  </interface>\n");

bool IsIntrospection(const QDBusMessage& message) {
    // An Introspect call with arguments does not count, and goes on to Answer, which refuses it
    // with InvalidArgs.
    return message.interface() == INTROSPECTABLE_INTERFACE && message.member() == QLatin1String("Introspect") &&
           message.signature().isEmpty();
}

CAutomationReply InvalidArguments(const QString& member) {
    return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                   QStringLiteral("Wrong arguments for %1").arg(member));
}

// A VARIANT argument hands over the value it holds.
QVariantList Unwrapped(const QVariantList& arguments) {
    // Only one layer is removed: a variant inside a variant stays wrapped, and other values pass
    // through unchanged.
    QVariantList values;
    for (const QVariant& argument : arguments)
        values.append(argument.metaType() == QMetaType::fromType<QDBusVariant>()
                          ? argument.value<QDBusVariant>().variant()
                          : argument);
    return values;
}

} // namespace

// The default member is the one Invoke uses for dispid 0.
CAutomationKind::CAutomationKind(CAutomationServer& server, const QString& interfaceName, const QString& basePath,
                                 const QString& defaultMember)
    : m_server(server), m_interfaceName(interfaceName), m_basePath(basePath), m_defaultMember(defaultMember) {}

bool CAutomationKind::Owns(const QString& path) const {
    // The added slash keeps longer names apart: a base of "/A" owns "/A/1" but not "/AB".
    return path == m_basePath || path.startsWith(m_basePath + QLatin1Char('/'));
}

void CAutomationKind::AddGuest(CAutomationKind& guest) {
    // Only the address is kept, so the guest must live as long as this kind receives calls.
    m_guests.push_back(&guest);
}

CAutomationKind& CAutomationKind::KindOf(const QString& path) {
    // Guests are asked in the order they were added and the first owner wins; a path that none of
    // them owns stays with this kind.
    for (CAutomationKind* guest : m_guests)
        if (guest->Owns(path))
            return *guest;
    return *this;
}

// Reads or sets a property by name without a D-Bus message. With set, the new value is expected in
// the call's arguments and passes the same checks as a client's Set; otherwise the arguments go to
// the getter as they are.
CAutomationReply CAutomationKind::CallMember(const QString& name, const CAutomationCall& call, bool set) const {
    const CAutomationMember* property = FindMember(m_members, name, CAutomationMember::PROPERTY);
    if (!property)
        return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), name);
    return set ? SetProperty(*property, call) : property->m_get(call);
}

bool CAutomationKind::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Returning false tells Qt that the message was not handled here.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // The kind is settled before the hold, so a held call is stored together with the kind that
    // will serve it.
    CAutomationKind& kind = KindOf(message.path());
    // A call that comes while the program waits (for the engine, or inside another call) waits its turn as the
    // user's key presses do; it is answered once the wait is over.
    if (m_server.IsHolding()) {
        m_server.Hold(kind, message, connection);
        return true;
    }
    kind.Serve(message, connection);
    return true;
}

// Produces and sends the one answer to a call. The caller is checked first, so a caller that is
// refused gets the same error whether or not the object exists.
void CAutomationKind::Serve(const QDBusMessage& message, const QDBusConnection& connection) {
    bool wrapVariant = false;
    CAutomationReply reply;
    const QString path = message.path();
    if (!m_server.IsCallerAllowed(message.service())) {
        reply = CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                        QStringLiteral("Calls are taken from this user only"));
    } else if (IsIntrospection(message) && (Exists(path) || IsNode(path))) {
        // A path that has no object but lies above some can still be introspected, which lets a
        // client browse down to the objects.
        reply = CAutomationReply::Of(IntrospectionData(path));
    } else if (!Exists(path)) {
        reply = CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                        QStringLiteral("No object at %1").arg(path));
    } else {
        // Both scope objects last for this branch only, so they have ended by the time the reply
        // is sent below.
        const CAutomationServer::CCallScope scope(m_server);
        // Nobody at the screen waits for the client's work: its boxes are the client's answer.
        const CUnwatchedScope unwatched;
        const CAutomationReply answer = Answer(message, wrapVariant);
        reply = WithUnshownMessages(answer, unwatched.GetUnshown());
    }
    // A client may ask for no reply; the work is done all the same and its result, even an error,
    // is dropped.
    if (message.isReplyRequired()) {
        // The order of the cases matters: an error has no value to wrap, an invalid value becomes
        // a reply without arguments, and a value that is already a QDBusVariant is not wrapped
        // twice. In the last case m_more supplies any further out arguments.
        if (reply.IsError())
            connection.send(message.createErrorReply(reply.m_error, reply.m_text));
        else if (!reply.m_value.isValid())
            connection.send(message.createReply());
        else if (wrapVariant && reply.m_value.metaType() != QMetaType::fromType<QDBusVariant>())
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(reply.m_value))));
        else
            connection.send(message.createReply(QVariantList{reply.m_value} + reply.m_more));
    }
}

// Works out the reply to a call on an object that Serve found to exist. Since wrapVariant starts
// out false there, only the branches whose declared result is a VARIANT set it.
CAutomationReply CAutomationKind::Answer(const QDBusMessage& message, bool& wrapVariant) const {
    const QString interfaceName = message.interface();
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    CAutomationCall call{message.path(), message.service(), {}};
    // Introspect itself is answered before; what is left is a wrong call of the interface.
    if (interfaceName == INTROSPECTABLE_INTERFACE)
        return member == QLatin1String("Introspect")
                   ? InvalidArguments(member)
                   : CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
    if (interfaceName == PROPERTIES_INTERFACE) {
        // The signature is compared before any argument is indexed, which guarantees that
        // arguments[1] is there.
        if (member == QLatin1String("Get") && message.signature() == QLatin1String("ss")) {
            CAutomationReply reply = GetProperty(call, arguments[1].toString());
            // Get declares a VARIANT result, so the value is wrapped here and wrapVariant can stay
            // false.
            if (!reply.IsError())
                reply.m_value = QVariant::fromValue(QDBusVariant(reply.m_value));
            return reply;
        }
        if (member == QLatin1String("Set") && message.signature() == QLatin1String("ssv")) {
            const CAutomationMember* property =
                FindMember(m_members, arguments[1].toString(), CAutomationMember::PROPERTY);
            if (!property)
                return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                               arguments[1].toString());
            // The setter receives the plain value: a Set whose variant holds 5 arrives as 5.
            call.m_arguments = Unwrapped({arguments[2]});
            return SetProperty(*property, call);
        }
        if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
            QVariantMap values;
            for (const CAutomationMember& row : m_members) {
                if (row.m_kind != CAutomationMember::PROPERTY)
                    continue;
                const CAutomationReply value = row.m_get(call);
                // A property whose getter fails is left out of the map instead of failing the
                // whole GetAll.
                if (!value.IsError())
                    values.insert(row.m_name, value.m_value);
            }
            return CAutomationReply::Of(values);
        }
        return InvalidArguments(member);
    }
    // D-Bus lets a caller omit the interface of a method call, so an empty name is accepted and
    // the member alone decides.
    if (!interfaceName.isEmpty() && interfaceName != m_interfaceName)
        return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"), interfaceName);
    // Release and Invoke are matched before the member table, so a table method with the same name
    // and signature would never be reached.
    if (member == QLatin1String("Release") && message.signature().isEmpty()) {
        m_server.Release(call.m_path, call.m_client);
        return {};
    }
    if (member == QLatin1String("Invoke") && message.signature() == QLatin1String("iav")) {
        wrapVariant = true;
        // Only the dispid goes into the call; the array of variants is passed on separately,
        // because Invoke still has to unpack it.
        call.m_arguments = {arguments[0]};
        return Invoke(call, arguments[1]);
    }
    const CAutomationMember* method = FindMember(m_members, member, CAutomationMember::METHOD);
    if (!method)
        return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
    // The message's signature must equal the declared one exactly; no conversion between number
    // types is tried.
    if (message.signature() != method->m_signature)
        return InvalidArguments(member);
    call.m_arguments = Unwrapped(arguments);
    // A method declared with result "v" has its value wrapped by Serve, while other results go out
    // in their own type.
    wrapVariant = method->m_result == QLatin1String("v");
    return method->m_get(call);
}

CAutomationReply CAutomationKind::GetProperty(const CAutomationCall& call, const QString& name) const {
    const CAutomationMember* property = FindMember(m_members, name, CAutomationMember::PROPERTY);
    if (!property)
        return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), name);
    return property->m_get(call);
}

CAutomationReply CAutomationKind::SetProperty(const CAutomationMember& member, const CAutomationCall& call) const {
    // A property without a setter is read-only, and this is reported before the value is looked
    // at.
    if (!member.m_set)
        return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                       ResText(MSG_SET_NOT_SUPPORTED));
    // Values from Set and Invoke arrive inside variants, so the message's own signature does not
    // tell their types and they are checked here.
    if (!MatchesSignature(call.m_arguments, member.m_signature))
        return InvalidArguments(member.m_name);
    return member.m_set(call);
}

// Calls a member by number, as a method, a property read or a property write. The values in the
// array decide between the last two: an empty array reads the property, and one holding 5 sets it
// to 5.
CAutomationReply CAutomationKind::Invoke(const CAutomationCall& call, const QVariant& arguments) const {
    const int dispid = call.m_arguments.value(0).toInt();
    const CAutomationMember* member = FindMember(m_members, dispid);
    if (dispid == 0) {
        // Dispid 0 stands for the default member, which is looked up by name, first among the
        // properties and then among the methods; this replaces the result of the search by number.
        member = FindMember(m_members, m_defaultMember, CAutomationMember::PROPERTY);
        if (!member)
            member = FindMember(m_members, m_defaultMember, CAutomationMember::METHOD);
    }
    if (!member)
        return CAutomationReply::Error(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                       QStringLiteral("No member %1").arg(dispid));
    QList<QDBusVariant> items;
    // Qt hands over the "av" argument still marshalled, so it is streamed into a typed list before
    // the values can be taken out.
    arguments.value<QDBusArgument>() >> items;
    QVariantList values;
    for (const QDBusVariant& item : items)
        values.append(item.variant());
    // The member sees only the values from the array; the dispid is not among its arguments.
    CAutomationCall memberCall{call.m_path, call.m_client, values};
    CAutomationReply reply;
    if (member->m_kind == CAutomationMember::METHOD) {
        if (!MatchesSignature(values, member->m_signature))
            return InvalidArguments(member->m_name);
        reply = member->m_get(memberCall);
    } else if (values.isEmpty()) {
        reply = member->m_get(memberCall);
    } else {
        reply = SetProperty(*member, memberCall);
    }
    // A call without result answers the empty VARIANT.
    if (!reply.IsError() && !reply.m_value.isValid())
        reply.m_value = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    return reply;
}

// Lists the names one step below a path. With objects "/A/1" and "/A/1/B/2", the path "/A" yields
// "1" once, because the set drops the repeat; it also sorts the names.
QStringList CAutomationKind::ChildNodes(const QString& path) const {
    // The root path already ends in a slash, and a second one would match no object.
    const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    std::set<QString> names;
    const auto collect = [&prefix, &names](const CAutomationKind& kind) {
        for (const QString& object : kind.ObjectPaths())
            if (object.startsWith(prefix))
                names.insert(object.mid(prefix.size()).section(QLatin1Char('/'), 0, 0));
    };
    collect(*this);
    for (const CAutomationKind* guest : m_guests)
        collect(*guest);
    return QStringList(names.begin(), names.end());
}

bool CAutomationKind::IsNode(const QString& path) const {
    // The base path counts as a node even while no object exists below it.
    return path == m_basePath || !ChildNodes(path).isEmpty();
}

QString CAutomationKind::IntrospectionData(const QString& path) const {
    QString xml = QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                                 "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n");
    xml += INTROSPECTABLE_XML;
    // The properties and the kind's own interface are described only where an object exists; a
    // mere node lists just Introspectable and its children.
    if (Exists(path))
        xml += PROPERTIES_XML + introspect(path);
    for (const QString& child : ChildNodes(path))
        xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(child);
    return xml + QStringLiteral("</node>\n");
}

QString CAutomationKind::introspect(const QString& path) const {
    // A path that belongs to a guest is described by that guest, so the XML names the guest's
    // interface and members and not this kind's.
    for (const CAutomationKind* guest : m_guests)
        if (guest->Owns(path))
            return guest->introspect(path);
    return IntrospectInterface(m_interfaceName, m_members);
}
