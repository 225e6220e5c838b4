#pragma once

class CDialogRegistry;

// Registers the Edit menu's dialogs, each under its command; false when one of them was registered already.
bool RegisterEditMenuDialogs(CDialogRegistry& dialogs);
