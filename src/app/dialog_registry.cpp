/*
 * Looks up the application's dialog registry, giving null while no application exists.
 */
#include "app/dialog_registry.h"

#include "app/tesvik_app.h"

const CDialogRegistry* InstalledDialogs() {
    return g_App ? &g_App->GetDialogs() : nullptr;
}
