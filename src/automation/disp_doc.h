#pragma once

#include "automation/automation_kind.h"

#include <QDBusObjectPath>
#include <QPointer>
#include <map>
#include <vector>

class CDispViews;
class CTesvikDoc;

// The Document objects: one at "/Document/<n>" for each document handed to a client (n counts the objects made in
// this run). An object stays while its document is open and visible, or while clients hold it; once its document
// is gone it answers as a deleted document. The last reference to the object of a hidden document (made for a
// client) closes that document.
class CDispDoc : public CAutomationKind {
public:
    explicit CDispDoc(CAutomationServer& server);

    // The path of the document's object (made when it has none) with a reference of the client added; the null
    // path for no document.
    QDBusObjectPath HandOut(CTesvikDoc* document, const QString& client);
    // The number of the document's object, made when it has none; the object lives while the document does.
    int NumberOf(CTesvikDoc& document);
    // The document of the object numbered so; null when it is gone or there is no such object.
    CTesvikDoc* DocumentOf(int number) const;
    // The Views collections that the objects' `Views` hand out.
    void SetViewsCollections(CDispViews& collections) { m_views = &collections; }

    bool Exists(const QString& path) const override;
    std::vector<QString> ObjectPaths() const override;
    void OnFinalRelease(const QString& path) override;

private:
    void OnDocumentGone(const CTesvikDoc* document);
    CAutomationMemberTable MakeMembers();

    std::map<int, QPointer<CTesvikDoc>> m_objects;
    std::map<const CTesvikDoc*, int> m_numbers;
    int m_lastNumber = 0;
    CDispViews* m_views = nullptr;
    // The texts clients set, one each for all Document objects: Author starts as the account's name, the others
    // empty.
    QString m_author;
    QString m_comments;
    QString m_keywords;
};
