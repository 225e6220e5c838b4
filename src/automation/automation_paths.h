#pragma once

#include <QDBusObjectPath>
#include <QString>

// Where the automation objects lie on the bus.
inline const QString APPLICATION_PATH = QStringLiteral("/Application");
inline const QString DOCUMENT_PATH = QStringLiteral("/Document");
inline const QString DOCUMENTS_PATH = QStringLiteral("/Documents");
inline const QString FACTORY_PATH = QStringLiteral("/Factory");

// The path that stands for no object and for the empty VARIANT.
inline QDBusObjectPath NullObjectPath() {
    return QDBusObjectPath(QStringLiteral("/"));
}

// The number of an object below the base path ("/Document/3" below "/Document": 3); 0 when the path is none of
// them.
int ObjectNumber(const QString& path, const QString& base);
