#pragma once

class CDialogRegistry;

// Registers the object dialogs: spaces, rules, breaks, fractions, radicals, matrix alignment and math names.
bool RegisterObjectMenuDialogs(CDialogRegistry& dialogs);
