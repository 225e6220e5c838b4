#pragma once

#include "document/objects/paragraph.h"

#include <utility>
#include <vector>

// An owner that records the notices of its paragraphs (channel, kind) and answers for a document, read-only unless
// told, with the host, settings store, message service and application services it is given.
class CRecordingOwner : public CParagraphOwner {
public:
    int OnParagraphNotice(CParagraph&, int type, int code, const COwnerNotice&) override {
        m_notices.emplace_back(type, code);
        return 0;
    }
    int GetListLabel(CParagraph&, CCharString&, int, CDocObject*) override { return 0; }
    CDocumentHost* GetDocumentHost() override { return m_host; }
    bool IsReadOnly() override { return m_readOnly; }
    CSettingsStore* GetSettings() const override { return m_settings; }
    CMessageService* GetMessageService() const override { return m_messages; }
    CAppServices* GetAppServices() const override { return m_app; }

    std::vector<std::pair<int, int>> m_notices;
    CDocumentHost* m_host = nullptr;
    CSettingsStore* m_settings = nullptr;
    CMessageService* m_messages = nullptr;
    CAppServices* m_app = nullptr;
    bool m_readOnly = true;
};
