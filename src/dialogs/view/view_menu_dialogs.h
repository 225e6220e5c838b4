#pragma once

class CDialogRegistry;

// Registers the View menu's dialogs, each under its command; false when one of them was registered already.
bool RegisterViewMenuDialogs(CDialogRegistry& dialogs);
