#pragma once

#include "app/document_opener.h"

class CTesvikApp;

// The application's opening of documents that another start hands over.
class CAppDocumentOpener : public CDocumentOpener {
public:
    explicit CAppDocumentOpener(CTesvikApp& app) : m_app(app) {}

    bool OpenDocumentFile(const CCharString& path) override;
    void OpenLinkTarget(const CCharString& target) override;

private:
    CTesvikApp& m_app;
};
