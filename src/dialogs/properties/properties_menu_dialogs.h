#pragma once

class CDialogRegistry;

// Registers the property sheets (document, page, program, table and tag properties) under the commands and requests
// that open them; false when one of them was registered already.
bool RegisterPropertiesMenuDialogs(CDialogRegistry& dialogs);
