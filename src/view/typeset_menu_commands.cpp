/*
 * Runs the two dialogs that work on the document's preamble in place, and marks the document
 * modified only when a dialog answers true. Without a preamble neither dialog opens.
 */
#include "view/typeset_menu_commands.h"

#include "app/tesvik_doc.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

void CTypesetMenuCommands::Preamble(unsigned) {
    CTesvikDoc* owner = m_view.GetSource().owner;
    if (owner->GetPreamble() && InstalledDialog<PreambleDialog>()(*owner->GetPreamble()))
        owner->MarkContentModified();
}

void CTypesetMenuCommands::BibliographyMode(unsigned) {
    CTesvikDoc* owner = m_view.GetSource().owner;
    if (owner->GetPreamble() && InstalledDialog<BibliographyModeDialog>()(*owner->GetPreamble()))
        owner->MarkContentModified();
}

// Preamble() relies on the owner tested here; whether that owner has a preamble is tested only
// when the command runs.
bool CTypesetMenuCommands::CanEditPreamble(unsigned command) const {
    return Installed<PreambleDialog>(command) && m_view.GetSource().owner;
}

bool CTypesetMenuCommands::CanChooseBibliographyMode(unsigned command) const {
    return Installed<BibliographyModeDialog>(command) && m_view.GetSource().owner;
}
