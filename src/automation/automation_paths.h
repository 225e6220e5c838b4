#pragma once

#include <QDBusObjectPath>
#include <QString>
#include <vector>

// Where the automation objects lie on the bus.
inline const QString APPLICATION_PATH = QStringLiteral("/Application");
inline const QString DOCUMENT_PATH = QStringLiteral("/Document");
inline const QString DOCUMENTS_PATH = QStringLiteral("/Documents");
inline const QString FACTORY_PATH = QStringLiteral("/Factory");
inline const QString ENUMERATOR_PATH = QStringLiteral("/Enumerator");
// The View objects and Views collections lie below their Document object: "/Document/<n>/View/<k>" and
// "/Document/<n>/Views/<m>".
inline const QString VIEW_NODE = QStringLiteral("View");
inline const QString VIEWS_NODE = QStringLiteral("Views");

// The path that stands for no object and for the empty VARIANT.
inline QDBusObjectPath NullObjectPath() {
    return QDBusObjectPath(QStringLiteral("/"));
}

// The number of an object below the base path ("/Document/3" below "/Document": 3); 0 when the path is none of
// them.
int ObjectNumber(const QString& path, const QString& base);
// The paths of a table of objects kept by their paths.
template <typename Table>
std::vector<QString> KeysOf(const Table& objects) {
    std::vector<QString> paths;
    for (const auto& entry : objects)
        paths.push_back(entry.first);
    return paths;
}
// The path of the object numbered below the base.
QString NumberedPath(const QString& base, int number);
// The path of a Document object's node ("View", "Views") object.
QString DocumentChildPath(int document, const QString& node, int number);
// The Document object's number of a path "/Document/<n>/<node>/<k>"; 0 when the path is none of them.
int ParentDocumentNumber(const QString& path, const QString& node);
