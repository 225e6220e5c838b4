#pragma once

class CDialogRegistry;

// Registers the Tools menu's dialogs, each under its command; false when one of them was registered already.
bool RegisterToolsMenuDialogs(CDialogRegistry& dialogs);
