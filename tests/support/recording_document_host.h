#pragma once

#include "storage/document_host.h"

#include <optional>
#include <vector>

// A document host with a fixed path, title, computation session, settings store, message service and application services that keeps every
// jump it is told of.
class CRecordingDocumentHost : public CDocumentHost {
public:
    struct Jump {
        std::optional<CLinkTarget> from;
        CLinkTarget to;
        int flags = 0;
    };

    CPathName GetPathName() const override { return m_path; }
    CCharString GetTitle() const override { return m_title; }
    CCasSession* GetCasSession() const override { return m_session; }
    CSettingsStore* GetSettings() const override { return m_settings; }
    CMessageService* GetMessageService() const override { return m_messages; }
    CAppServices* GetAppServices() const override { return m_app; }
    void NotifyLocationChange(const CLinkTarget* from, const CLinkTarget& to, int flags) override {
        m_jumps.push_back({from ? std::optional<CLinkTarget>(*from) : std::nullopt, to, flags});
    }

    CPathName m_path;
    CCharString m_title;
    CCasSession* m_session = nullptr;
    CSettingsStore* m_settings = nullptr;
    CMessageService* m_messages = nullptr;
    CAppServices* m_app = nullptr;
    std::vector<Jump> m_jumps;
};
