#pragma once

#include "foundation/message_service.h"

// Holds messages and view updates back while the lines are inconsistent; the levels are lowered on every way out.
// Without a service there is nothing to hold back.
class CBusyScope {
public:
    // Both levels unless told otherwise (CMessageService::BUSY_MESSAGES holds only messages back).
    explicit CBusyScope(CMessageService* service, int levels = CMessageService::BUSY_BOTH)
        : m_service(service), m_levels(levels) {
        if (m_service)
            m_service->BeginBusy(m_levels);
    }
    ~CBusyScope() {
        if (m_service)
            m_service->EndBusy(m_levels);
    }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    CMessageService* m_service;
    int m_levels;
};
