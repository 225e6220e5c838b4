#pragma once

#include "automation/automation_kind.h"

#include <vector>

class CDispDoc;

// The class factories at "/Factory": CreateApplication hands out the Application object, CreateDocument a new
// hidden document's object; the creating client holds the one reference.
class CAutomationFactory : public CAutomationKind {
public:
    CAutomationFactory(CAutomationServer& server, CDispDoc& documents);

    bool Exists(const QString& path) const override;
    std::vector<QString> ObjectPaths() const override;
    void OnFinalRelease(const QString& /*path*/) override {}

private:
    CDispDoc& m_documents;
};

// The automation objects on the session bus under the well-known name; null when the bus cannot be reached or the
// name is another program's. `userControl` says whether a user started the program; without it the program ends when
// clients hold no object any more.
std::unique_ptr<CAutomationServer> StartAutomationServer(bool userControl);
