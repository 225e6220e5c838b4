#pragma once

#include "automation/automation_kind.h"

#include <QDBusObjectPath>
#include <map>
#include <vector>

class CDispDoc;
class CDispEnumerator;
class CDispView;

// The Views collections: a new one at "/Document/<n>/Views/<m>" for every read of a Document's or View's `Views`,
// living while clients hold it. Each counts, finds and enumerates the document's views and opens new ones, hidden
// until their View's Show.
class CDispViews : public CAutomationKind {
public:
    CDispViews(CAutomationServer& server, CDispDoc& documents, CDispView& views, CDispEnumerator& enumerators);

    // A new collection on the Document object of the number, with the client's reference.
    QDBusObjectPath Make(int document, const QString& client);

    bool Owns(const QString& path) const override;
    bool Exists(const QString& path) const override;
    std::vector<QString> ObjectPaths() const override;
    void OnFinalRelease(const QString& path) override;

private:
    CAutomationMemberTable MakeMembers();

    CDispDoc& m_documents;
    CDispView& m_views;
    CDispEnumerator& m_enumerators;
    // Per collection: the number of its Document object.
    std::map<QString, int> m_collections;
    int m_lastNumber = 0;
};
