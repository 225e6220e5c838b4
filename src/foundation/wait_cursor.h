#pragma once

#include "foundation/app_services.h"

// Shows the application's wait cursor while a long operation runs in its scope; scopes nest. Without an application
// there is no cursor to show.
class CWaitCursor {
public:
    explicit CWaitCursor(CAppServices* app) : m_app(app) {
        if (m_app)
            m_app->BeginWaitCursor();
    }
    ~CWaitCursor() {
        if (m_app)
            m_app->EndWaitCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    CAppServices* m_app;
};
