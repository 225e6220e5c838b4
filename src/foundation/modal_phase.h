#pragma once

#include "foundation/app_services.h"

// Keeps the application in its modal phase (with the busy cursor) while an engine works in its scope; scopes nest.
// Without an application there is no phase.
class CModalPhase {
public:
    explicit CModalPhase(CAppServices* app) : m_app(app) {
        if (m_app)
            m_app->SetModalPhase(true);
    }
    ~CModalPhase() {
        if (m_app)
            m_app->SetModalPhase(false);
    }
    CModalPhase(const CModalPhase&) = delete;
    CModalPhase& operator=(const CModalPhase&) = delete;

private:
    CAppServices* m_app;
};
