#pragma once

#include "document/objects/paragraph.h"

#include <utility>
#include <vector>

// An owner that records the notices of its paragraphs (channel, kind) and answers for a read-only document with the
// settings store, message service and application services it is given.
class CRecordingOwner : public CParagraphOwner {
public:
    int OnParagraphNotice(CParagraph&, int type, int code, const COwnerNotice&) override {
        m_notices.emplace_back(type, code);
        return 0;
    }
    int GetListLabel(CParagraph&, CCharString&, int, CDocObject*) override { return 0; }
    CDocumentHost* GetDocumentHost() override { return nullptr; }
    bool IsReadOnly() override { return true; }
    CSettingsStore* GetSettings() const override { return m_settings; }
    CMessageService* GetMessageService() const override { return m_messages; }
    CAppServices* GetAppServices() const override { return m_app; }

    std::vector<std::pair<int, int>> m_notices;
    CSettingsStore* m_settings = nullptr;
    CMessageService* m_messages = nullptr;
    CAppServices* m_app = nullptr;
};
