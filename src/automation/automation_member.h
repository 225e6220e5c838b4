#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// One call of a member by a client: the object's path, the caller's unique bus name and the arguments in order (a
// VARIANT argument as the value it holds).
struct CAutomationCall {
    QString m_path;
    QString m_client;
    QVariantList m_arguments;
};

// A member's answer: a value (none for a method without result), or a D-Bus error name with its text.
struct CAutomationReply {
    QVariant m_value;
    QString m_error;
    QString m_text;
    // The values after the first of a method with several results.
    QVariantList m_more;

    static CAutomationReply Of(const QVariant& value) { return {value, {}, {}, {}}; }
    static CAutomationReply Error(const QString& name, const QString& text) { return {QVariant(), name, text, {}}; }
    bool IsError() const { return !m_error.isEmpty(); }
};

// The errors that the members answer besides D-Bus's own.
inline constexpr const char* ERROR_DOCUMENT_GONE = "org.tesvik.Editor.Error.DocumentGone";
inline constexpr const char* ERROR_OPEN_FAILED = "org.tesvik.Editor.Error.OpenFailed";
inline constexpr const char* ERROR_SAVE_FAILED = "org.tesvik.Editor.Error.SaveFailed";
inline constexpr const char* ERROR_CLOSE_FAILED = "org.tesvik.Editor.Error.CloseFailed";
// The call's work raised a message (or a question or dialog) that was not shown: the text says what it was.
inline constexpr const char* ERROR_COMMAND_FAILED = "org.tesvik.Editor.Error.CommandFailed";
inline constexpr const char* ERROR_VIEW_GONE = "org.tesvik.Editor.Error.ViewGone";
inline constexpr const char* ERROR_STOPPED = "org.tesvik.Editor.Error.Stopped";

// One row of an object kind's member table: its positional dispatch id, its name, and either a property of a D-Bus
// type (with a getter, and a setter unless it is read-only) or a method of D-Bus argument types and result type.
struct CAutomationMember {
    using Handler = std::function<CAutomationReply(const CAutomationCall&)>;
    enum Kind { PROPERTY, METHOD };

    int m_dispid = 0;
    QString m_name;
    Kind m_kind = PROPERTY;
    // A property's type, or a method's argument types (complete types, see SplitSignature).
    QString m_signature;
    // A method's result type; empty when it has none.
    QString m_result;
    // The property's get, or the method's call.
    Handler m_get;
    // The property's set; null for a read-only property.
    Handler m_set;
};

using CAutomationMemberTable = std::vector<CAutomationMember>;

// Rows of the tables.
CAutomationMember ReadOnlyProperty(int dispid, const QString& name, const QString& type,
                                   CAutomationMember::Handler get);
CAutomationMember Property(int dispid, const QString& name, const QString& type, CAutomationMember::Handler get,
                           CAutomationMember::Handler set);
CAutomationMember Method(int dispid, const QString& name, const QString& arguments, const QString& result,
                         CAutomationMember::Handler call);
// A property whose get answers a fixed value and whose set does nothing.
CAutomationMember FixedProperty(int dispid, const QString& name, const QString& type, const QVariant& value);
// A method that does nothing, of the argument types.
CAutomationMember IdleMethod(int dispid, const QString& name, const QString& arguments);

// The member of the name (of the kind: a property and a method may share a name), or of the dispatch id; null when
// the table has none.
const CAutomationMember* FindMember(const CAutomationMemberTable& table, const QString& name,
                                    CAutomationMember::Kind kind);
const CAutomationMember* FindMember(const CAutomationMemberTable& table, int dispid);

// The D-Bus type code of a value as the members hand it over ("" when it has none).
QString TypeOfValue(const QVariant& value);
// The complete types of a signature of basic types and arrays of them ("avb": "av", "b").
QStringList SplitSignature(const QString& signature);
// Whether the values' types are the signature's.
bool MatchesSignature(const QVariantList& values, const QString& signature);

// The introspection data of the interface: its members with the Release and Invoke methods every object has.
QString IntrospectInterface(const QString& interfaceName, const CAutomationMemberTable& table);
