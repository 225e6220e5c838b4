#include "foundation/app_services.h"

#include "foundation/doc_services.h"

namespace {

CAppServices* g_appServices = nullptr;

} // namespace

CAppServices* GetAppServices() {
    return g_appServices;
}

void SetAppServices(CAppServices* app) {
    g_appServices = app;
}

bool CAppServices::PostCommand(CCommandMessage& message) {
    return HandleCommandMessage(EDIT_MESSAGE_POSTED, message) != 0;
}
