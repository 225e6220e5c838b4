#pragma once

#include "foundation/message_service.h"

// Holds messages and view updates back while the lines are inconsistent; the levels are lowered on every way out.
class CBusyScope {
public:
    CBusyScope() {
        if (g_MessageService)
            g_MessageService->BeginBusy(CMessageService::BUSY_BOTH);
    }
    ~CBusyScope() {
        if (g_MessageService)
            g_MessageService->EndBusy(CMessageService::BUSY_BOTH);
    }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;
};
