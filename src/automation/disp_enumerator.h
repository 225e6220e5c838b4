#pragma once

#include "automation/automation_kind.h"

#include <QDBusObjectPath>
#include <map>
#include <vector>

class CDispDoc;
class CDispView;

// The enumerators of the Documents and Views collections, each at "/Enumerator/<n>" while clients hold it: Next
// hands out up to a count of the next objects (each with the client's reference) and whether it gave them all,
// Skip passes over some, Reset starts again, Clone makes another at the same place. An enumerator sees the list as
// it is when it steps.
class CDispEnumerator : public CAutomationKind {
public:
    CDispEnumerator(CAutomationServer& server, CDispDoc& documents, CDispView& views);

    // A new enumerator at the start of the documents (document 0), or of the views of the Document object of the
    // number; with the client's reference.
    QDBusObjectPath Make(int document, const QString& client);

    bool Exists(const QString& path) const override;
    std::vector<QString> ObjectPaths() const override;
    void OnFinalRelease(const QString& path) override;

private:
    struct CEnumeration {
        // The Document object whose views are walked; 0 for the documents.
        int document;
        // The place of the next element.
        int position;
    };
    QDBusObjectPath MakeAt(const CEnumeration& enumeration, const QString& client);
    // The number of elements in the list now.
    int CountOf(const CEnumeration& enumeration) const;
    // The element at the place with the client's reference.
    QDBusObjectPath HandOut(const CEnumeration& enumeration, int position, const QString& client);
    CAutomationMemberTable MakeMembers();

    CDispDoc& m_documents;
    CDispView& m_views;
    std::map<QString, CEnumeration> m_enumerations;
    int m_lastNumber = 0;
};
