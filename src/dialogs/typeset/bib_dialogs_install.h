#pragma once

struct CDocumentDialogs;

// Installs the bibliography mode, citation, bibliography and lead-in key dialogs in the program's dialog table.
void InstallBibliographyDialogs(CDocumentDialogs& dialogs);
