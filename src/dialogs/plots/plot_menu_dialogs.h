#pragma once

class CDialogRegistry;

// Registers the plot dialogs that the shell opens: the plot coordinates window's maker. False when any could not be.
bool RegisterPlotMenuDialogs(CDialogRegistry& dialogs);
