/*
 * Builds the rows of a kind's member table, finds rows in it, and works with their D-Bus
 * signatures. The row builders share one struct, where a property keeps its type in the field that
 * holds a method's argument types. MatchesSignature and the introspection XML both cut signatures
 * with SplitSignature, so a call's arguments can be checked against the same types that clients
 * are told. Nothing here keeps state: the functions work only on what they are given.
 */
#include "automation/automation_member.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <algorithm>

CAutomationMember ReadOnlyProperty(int dispid, const QString& name, const QString& type,
                                   CAutomationMember::Handler get) {
    return {dispid, name, CAutomationMember::PROPERTY, type, QString(), std::move(get), nullptr};
}

CAutomationMember Property(int dispid, const QString& name, const QString& type, CAutomationMember::Handler get,
                           CAutomationMember::Handler set) {
    return {dispid, name, CAutomationMember::PROPERTY, type, QString(), std::move(get), std::move(set)};
}

CAutomationMember Method(int dispid, const QString& name, const QString& arguments, const QString& result,
                         CAutomationMember::Handler call) {
    return {dispid, name, CAutomationMember::METHOD, arguments, result, std::move(call), nullptr};
}

// Both handlers are set, so IntrospectInterface lists the property as "readwrite" and a client's
// set gets a reply without error, while the get keeps answering the value captured here.
CAutomationMember FixedProperty(int dispid, const QString& name, const QString& type, const QVariant& value) {
    return Property(
        dispid, name, type, [value](const CAutomationCall&) { return CAutomationReply::Of(value); },
        [](const CAutomationCall&) { return CAutomationReply(); });
}

CAutomationMember IdleMethod(int dispid, const QString& name, const QString& arguments) {
    return Method(dispid, name, arguments, QString(), [](const CAutomationCall&) { return CAutomationReply(); });
}

// The first matching row wins when a table repeats a name within one kind. The pointer leads into
// the caller's table, so it must not outlive the table or a change to its rows.
const CAutomationMember* FindMember(const CAutomationMemberTable& table, const QString& name,
                                    CAutomationMember::Kind kind) {
    const auto found = std::find_if(table.begin(), table.end(), [&name, kind](const CAutomationMember& row) {
        return row.m_name == name && row.m_kind == kind;
    });
    return found == table.end() ? nullptr : &*found;
}

const CAutomationMember* FindMember(const CAutomationMemberTable& table, int dispid) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [dispid](const CAutomationMember& row) { return row.m_dispid == dispid; });
    return found == table.end() ? nullptr : &*found;
}

QString TypeOfValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return QStringLiteral("v");
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return QStringLiteral("o");
    // A type unknown to Qt D-Bus gives a null signature, which becomes an empty string.
    // SplitSignature never yields an empty type, so such a value passes MatchesSignature only
    // where "v" is expected.
    const char* signature = QDBusMetaType::typeToSignature(value.metaType());
    return signature ? QString::fromLatin1(signature) : QString();
}

QStringList SplitSignature(const QString& signature) {
    QStringList types;
    qsizetype start = 0;
    for (qsizetype i = 0; i < signature.size(); ++i) {
        // An 'a' is only a prefix, so the type stays open until the next other letter closes it.
        // For "avb", the 'v' at 1 closes "av" and moves start to 2, then 'b' closes "b". An array
        // of arrays such as "aas" stays whole. Brackets would be cut off as types of their own, so
        // structs and dictionaries can't be used in the tables.
        if (signature[i] == QLatin1Char('a'))
            continue;
        types.append(signature.mid(start, i - start + 1));
        start = i + 1;
    }
    return types;
}

bool MatchesSignature(const QVariantList& values, const QString& signature) {
    const QStringList types = SplitSignature(signature);
    // Equal counts make types[i] valid in the loop below. An empty signature accepts only an empty
    // list.
    if (values.size() != types.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // A VARIANT argument takes a value of any type.
        if (types[i] != QLatin1String("v") && TypeOfValue(values[i]) != types[i])
            return false;
    }
    return true;
}

namespace {

// Numbers the arguments from a1 in each direction: "sav" as "in" gives a1 of type "s" and a2 of
// type "av". An empty signature gives no lines, so a method without result gets no "out" argument.
QString ArgumentsXml(const QString& signature, const QString& direction) {
    QString xml;
    const QStringList types = SplitSignature(signature);
    for (qsizetype i = 0; i < types.size(); ++i)
        xml += QStringLiteral("      <arg name=\"a%1\" type=\"%2\" direction=\"%3\"/>\n")
                   .arg(i + 1)
                   .arg(types[i])
                   .arg(direction);
    return xml;
}

QString MethodXml(const QString& name, const QString& arguments, const QString& result) {
    return QStringLiteral("    <method name=\"%1\">\n").arg(name) + ArgumentsXml(arguments, QStringLiteral("in")) +
           ArgumentsXml(result, QStringLiteral("out")) + QStringLiteral("    </method>\n");
}

} // namespace

// Returns a single interface element, not a whole document: the caller has to put it inside a node
// element. Members appear in the order of the table's rows, and a property's access follows from
// whether its row has a setter.
QString IntrospectInterface(const QString& interfaceName, const CAutomationMemberTable& table) {
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(interfaceName);
    for (const CAutomationMember& row : table) {
        if (row.m_kind == CAutomationMember::METHOD)
            xml += MethodXml(row.m_name, row.m_signature, row.m_result);
        else
            xml +=
                QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
                    .arg(row.m_name, row.m_signature, row.m_set ? QStringLiteral("readwrite") : QStringLiteral("read"));
    }
    xml += MethodXml(QStringLiteral("Release"), QString(), QString());
    // Late-bound callers: the member of the dispatch id with its arguments in order.
    xml += QStringLiteral("    <method name=\"Invoke\">\n"
                          "      <arg name=\"dispid\" type=\"i\" direction=\"in\"/>\n"
                          "      <arg name=\"arguments\" type=\"av\" direction=\"in\"/>\n"
                          "      <arg name=\"result\" type=\"v\" direction=\"out\"/>\n"
                          "    </method>\n");
    return xml + QStringLiteral("  </interface>\n");
}
