#pragma once

class CDialogRegistry;

// Registers the typesetting commands and the dialogs of the document's typesetting: its class, preamble, sub-documents
// and bibliography, each under its command or request; false when one of them was registered already.
bool RegisterTypesetMenuDialogs(CDialogRegistry& dialogs);
