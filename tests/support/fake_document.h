#pragma once

#include "foundation/command_message.h"
#include "foundation/doc_services.h"

#include <vector>

// A document that keeps a copy of every edit message with its mode and answers m_result.
class CFakeDocument : public CDocServices {
public:
    struct Received {
        int mode;
        CCommandMessage message;
    };

    int HandleCommandMessage(int mode, CCommandMessage& message) override;
    CDocumentHost* GetDocumentHost() override { return m_host; }
    CStyleTable* GetStyleTable() override { return m_styles; }
    CPathName GetPathName() const override { return m_path; }
    bool IsReadOnly() const override { return m_readOnly; }
    unsigned GetFlags() const override { return m_flags; }
    uint32_t GetInfoFlags() const override { return m_infoFlags; }
    int ClassifyLinkTarget(const CCharString&) override { return m_linkTargetClass; }

    std::vector<Received> m_received;
    CDocumentHost* m_host = nullptr;
    CStyleTable* m_styles = nullptr;
    CPathName m_path;
    bool m_readOnly = false;
    unsigned m_flags = 0;
    uint32_t m_infoFlags = 0;
    int m_linkTargetClass = 1;
    int m_result = 1;
};
