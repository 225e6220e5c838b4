#include "foundation/app_services.h"

namespace {

CAppServices* g_appServices = nullptr;

} // namespace

CAppServices* GetAppServices() {
    return g_appServices;
}

void SetAppServices(CAppServices* app) {
    g_appServices = app;
}
