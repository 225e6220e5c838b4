#pragma once

#include "automation/automation_kind.h"

class CDispDoc;
class CDispDocuments;

// The Application object at "/Application": the main window's geometry, caption and state, the documents' roads
// in, and the members declared for clients that answer fixed values or do nothing.
class CDispApp : public CAutomationKind {
public:
    CDispApp(CAutomationServer& server, CDispDoc& documents, CDispDocuments& collections, bool userControl);

    // Whether the user controls the program: without, it ends when clients hold no object any more.
    bool IsUserControl() const { return m_userControl; }

    bool Exists(const QString& path) const override;
    // The application object lives as long as the program.
    void OnFinalRelease(const QString& /*path*/) override {}

private:
    CAutomationMemberTable MakeMembers();

    CDispDoc& m_documents;
    CDispDocuments& m_collections;
    // The placeholder store, one for all clients.
    QString m_defaultFilePath;
    bool m_userControl;
};
