#pragma once

#include "foundation/message_service.h"

// Holds messages and view updates back while the lines are inconsistent; the levels are lowered on every way out.
class CBusyScope {
public:
    // Both levels unless told otherwise (CMessageService::BUSY_MESSAGES holds only messages back).
    explicit CBusyScope(int levels = CMessageService::BUSY_BOTH) : m_levels(levels) {
        if (g_MessageService)
            g_MessageService->BeginBusy(m_levels);
    }
    ~CBusyScope() {
        if (g_MessageService)
            g_MessageService->EndBusy(m_levels);
    }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    int m_levels;
};
