#pragma once

class CDialogRegistry;

// Registers the compute menu's commands and the computation settings, each command and compute request under its own
// number; false when one of them was registered already.
bool RegisterComputeMenuDialogs(CDialogRegistry& dialogs);
