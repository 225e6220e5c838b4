#pragma once

#include "automation/automation_kind.h"

#include <QDBusObjectPath>
#include <set>
#include <vector>

class CDispDoc;
class CDispEnumerator;
class CTesvikDoc;

// The Documents collections: a new one at "/Documents/<n>" for every read of an Application's `Documents`, living
// while clients hold it. Each counts, finds, opens, adds and closes the documents of the document template, never
// the sub-documents.
class CDispDocuments : public CAutomationKind {
public:
    CDispDocuments(CAutomationServer& server, CDispDoc& documents, CDispEnumerator& enumerators);

    // A new collection with the client's reference.
    QDBusObjectPath Make(const QString& client);

    bool Exists(const QString& path) const override;
    std::vector<QString> ObjectPaths() const override;
    void OnFinalRelease(const QString& path) override;

private:
    CAutomationMemberTable MakeMembers();

    CDispDoc& m_documents;
    CDispEnumerator& m_enumerators;
    std::set<int> m_collections;
    int m_lastNumber = 0;
};

// The documents that the collections hold: those of the document template, in the order they were made.
std::vector<CTesvikDoc*> OpenDocuments();
// Opens the file at the absolute path as the user's File Open does, into `document`; InvalidArgs for any other path,
// OpenFailed naming the file when no document resulted.
CAutomationReply OpenDocumentForClient(const QString& path, CTesvikDoc*& document);
