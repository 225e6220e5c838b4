#pragma once

class CDialogRegistry;

// Registers the View menu's dialogs, each under its command.
void RegisterViewMenuDialogs(CDialogRegistry& dialogs);
