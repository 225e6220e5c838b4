#pragma once

class CDialogRegistry;

// Registers the File menu's dialogs, each under its command; false when one of them was registered already.
bool RegisterFileMenuDialogs(CDialogRegistry& dialogs);
