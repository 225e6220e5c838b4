#pragma once

class CDialogRegistry;

// Registers the dialogs of every folder; false when one of them was registered already.
bool RegisterDialogs(CDialogRegistry& dialogs);
