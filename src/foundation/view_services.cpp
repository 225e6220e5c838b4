#include "foundation/view_services.h"

#include "foundation/message_service.h"

CViewServices::~CViewServices() {
    // Updates queued for this view would otherwise reach it after it is gone.
    if (m_updates)
        m_updates->DropUpdatesFor(this);
}
