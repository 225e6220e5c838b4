/*
 * Forwards each query to the application object that GetAppServices() answers at that call, and
 * gives false or 0 while it is null; a null name also counts as absent.
 */
#include "foundation/app_accessors.h"

#include "foundation/app_services.h"

bool AppInputFlag() {
    CAppServices* app = GetAppServices();
    return app && app->IsDbcsInput();
}

int AppCatalogKeyFromName(const char* name, int length, int& value) {
    CAppServices* app = GetAppServices();
    return app && name ? app->LookupNameId(CAppServices::CATALOG_OPERATIONS, name, length, value) : 0;
}

bool AppCatalogNameFromKey(int key, CCharString& name, int& value) {
    CAppServices* app = GetAppServices();
    return app && app->LookupIdName(CAppServices::CATALOG_OPERATIONS, key, name, value);
}
