// The fragment commands read and write ".frg" files of the fragments folder through the program's file dialog, which
// remembers its folder in the settings only after OK; Import Picture inserts the picture frame its dialog asks for.

#include "view/file_menu_commands.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/tesvik_doc.h"
#include "dialogs/shell/app_file_dlg.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "view/opener_settings.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"
#include "view/view_printing.h"

namespace {

constexpr char kFragmentExtension[] = "frg";

// The fragment dialog over the fragments folder.
CAppFileDlg FragmentDialog(bool open, QWidget* parent) {
    // Opening and saving share this setup, so both start from the same remembered folder and
    // filter.
    return CAppFileDlg(open, kFragmentExtension, RememberedText(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER),
                       ResString(STRING_FRAGMENT_FILTER) + "|", g_MessageService.get(), parent);
}

} // namespace

void CFileMenuCommands::InsertFile(unsigned) {
    m_view.OnInsertFile();
}

void CFileMenuCommands::InsertFragment(unsigned) {
    CAppFileDlg dialog = FragmentDialog(true, &m_view);
    dialog.SetTitle(STRING_INSERT_FRAGMENT_TITLE);
    // Leaving the dialog in any other way than OK sends no command, so the document stays as it
    // was.
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The fragment goes in through the ordinary paste command, with the chosen path as text 0 to
    // name the file.
    CCommandMessage message(CMD_PASTE, m_view.GetDocumentEngine());
    // Passes the masked flag bit itself, which is zero when the document does not have the flag
    // set.
    message.SetUnsigned(1, m_view.GetDocumentFlags() & CTesvikView::DOC_PASTE_KEEPS_PARAGRAPH);
    message.SetString(0, dialog.GetPathName());
    m_view.ExecuteRequest(message);
}

void CFileMenuCommands::SaveFragment(unsigned) {
    CAppFileDlg dialog = FragmentDialog(false, &m_view);
    // Set before DoModal, since the name is entered while the dialog runs.
    dialog.SetForbiddenCharacters(STRING_FRAGMENT_NAME_FORBIDDEN);
    dialog.SetTitle(STRING_SAVE_FRAGMENT_TITLE);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The counterpart of InsertFragment: the copy command with a path as text 0.
    CCommandMessage message(CMD_COPY, m_view.GetDocumentEngine());
    message.SetString(0, dialog.GetPathName());
    m_view.ExecuteRequest(message);
}

void CFileMenuCommands::ImportPicture(unsigned) {
    // Created before the dialog because ChooseImportedPicture receives it and the same message is
    // then executed; on false it is dropped unsent.
    CCommandMessage message(CMD_INSERT_OBJECT, m_view.GetDocumentEngine());
    if (!m_view.ChooseImportedPicture(message))
        return;
    m_view.GetPainter().UpdateViewWindow();
    m_view.ExecuteRequest(message);
}

void CFileMenuCommands::ExportPicture(unsigned) {
    m_view.OnExportPicture();
}

bool CFileMenuCommands::CanImportPicture(unsigned) const {
    return m_view.GetGraphicsManager() && HasObjectConstructor(FRAME);
}

bool CFileMenuCommands::CanExportPicture(unsigned) const {
    return m_view.GetGraphicsManager() != nullptr;
}

// Calls the dialog without testing that it is installed; CanSetUpPage makes that test and must
// hold first.
void CFileMenuCommands::PageSetup(unsigned) {
    InstalledDialog<PageSetupSheet>()(m_view);
}

void CFileMenuCommands::Print(unsigned) {
    m_view.GetPrinting().OnFilePrint(false);
}

void CFileMenuCommands::PrintDirect(unsigned) {
    // Differs from Print only in the flag handed to OnFilePrint.
    m_view.GetPrinting().OnFilePrint(true);
}

void CFileMenuCommands::PrintPreview(unsigned) {
    m_view.GetPrinting().OnFilePrintPreview();
}

void CFileMenuCommands::DocumentInfo(unsigned) {
    // The owner is dereferenced below without a test, so CanEditDocumentInfo must hold before this
    // runs.
    CTesvikDoc* owner = m_view.GetSource().owner;
    // Only a true result from the sheet marks the document, so closing it without a change leaves
    // the modified state alone.
    if (InstalledDialog<DocumentInfoSheet>()(*owner, m_view))
        owner->MarkContentModified();
}

bool CFileMenuCommands::CanSetUpPage(unsigned command) const {
    return Installed<PageSetupSheet>(command) && m_view.GetSource().owner;
}

// Needs both the installed sheet and an owner document, the two things DocumentInfo relies on.
bool CFileMenuCommands::CanEditDocumentInfo(unsigned command) const {
    return Installed<DocumentInfoSheet>(command) && m_view.GetSource().owner;
}
