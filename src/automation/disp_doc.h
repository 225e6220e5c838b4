#pragma once

#include "automation/automation_kind.h"

#include <QDBusObjectPath>
#include <QPointer>
#include <map>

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

    bool Exists(const QString& path) const override;
    void OnFinalRelease(const QString& path) override;

private:
    // The document of the object at the path; null when it is gone or there is no such object.
    CTesvikDoc* DocumentAt(const QString& path) const;
    void OnDocumentGone(const CTesvikDoc* document);
    CAutomationMemberTable MakeMembers();

    std::map<int, QPointer<CTesvikDoc>> m_objects;
    std::map<const CTesvikDoc*, int> m_numbers;
    int m_lastNumber = 0;
    // The placeholder stores, one for all Document objects.
    QString m_author;
    QString m_comments;
    QString m_keywords;
};

// Whether a window of the document shows: a document made hidden for a client has none.
bool IsDocumentVisible(const CTesvikDoc& document);
