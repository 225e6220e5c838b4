#pragma once

class CDialogRegistry;

// Registers the Help menu's dialogs, each under its command; false when one of them was registered already.
bool RegisterHelpMenuDialogs(CDialogRegistry& dialogs);
