#pragma once

#include "automation/automation_kind.h"

#include <vector>

class CDispDoc;
class CDispDocuments;
class CDispView;

// The Application object at "/Application": the main window's geometry, caption and state, the documents' roads
// in, and the members declared for clients that answer fixed values or do nothing.
class CDispApp : public CAutomationKind {
public:
    CDispApp(CAutomationServer& server, CDispDoc& documents, CDispDocuments& collections);

    // The View objects that `ActiveView` hands out.
    void SetViews(CDispView& views) { m_views = &views; }

    bool Exists(const QString& path) const override;
    std::vector<QString> ObjectPaths() const override;
    // The application object lives as long as the program.
    void OnFinalRelease(const QString& /*path*/) override {}

private:
    CAutomationMemberTable MakeMembers();

    CDispDoc& m_documents;
    CDispDocuments& m_collections;
    // The default file path a client set, one for all clients; empty at first.
    QString m_defaultFilePath;
    CDispView* m_views = nullptr;
};
