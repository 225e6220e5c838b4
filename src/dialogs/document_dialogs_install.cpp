/*
 * Fills a table of callbacks through which the document and view commands reach the dialogs.
 * Entries whose function already has the right signature are assigned directly; lambdas adapt the
 * others, mostly by casting the general CDocumentView to the CTesvikView that the dialogs work on.
 * Making the table opens no dialog: the lambdas run when a command calls them.
 */
#include "dialogs/document_dialogs_install.h"

#include "app/tesvik_doc.h"
#include "dialogs/compute/compute_menu.h"
#include "dialogs/compute/compute_settings_sheets.h"
#include "dialogs/compute/engine_settings_pages.h"
#include "dialogs/edit/paste_special_dlg.h"
#include "dialogs/file/open_from_list_dlg.h"
#include "dialogs/file/shell_chooser_dlg.h"
#include "dialogs/help/about_dlg.h"
#include "dialogs/help/index_dlg.h"
#include "dialogs/tools/auto_subst_dlg.h"
#include "dialogs/typeset/bib_dialogs_install.h"
#include "dialogs/typeset/class_options_dlg.h"
#include "dialogs/typeset/counter_dlg.h"
#include "dialogs/typeset/preamble_dlg.h"
#include "dialogs/typeset/subdocument_dlg.h"
#include "dialogs/typeset/typeset_commands.h"
#include "dialogs/view/list_choice_dlg.h"
#include "dialogs/view/zoom_dlg.h"
#include "view/tesvik_view.h"

#include <QApplication>

CDocumentDialogs MakeDocumentDialogs() {
    CDocumentDialogs dialogs;
    dialogs.servesCompute = ServesComputeCommand;
    dialogs.runComputeCommand = [](CDocumentView& view, unsigned command) {
        // A view of another class gives null, and the command is then ignored.
        if (auto* documentView = dynamic_cast<CTesvikView*>(&view))
            RunComputeCommand(*documentView, command);
    };
    dialogs.answerComputeRequest = [](CDocumentView& view, CCommandMessage& request) {
        auto* documentView = dynamic_cast<CTesvikView*>(&view);
        // False, the request not answered, when the view is of another class; the && keeps the
        // null pointer from being used.
        return documentView && AnswerComputeRequest(*documentView, request);
    };
    dialogs.chooseZoom = CZoomDlg::Choose;
    dialogs.choosePasteFormat = CPasteSpecialDlg::Choose;
    dialogs.chooseNewDocumentShell = CShellChooserDlg::Choose;
    dialogs.openFromList = COpenFromListDlg::Choose;
    dialogs.chooseFromList = CListChoiceDlg::Choose;
    dialogs.chooseIndexEntry = CIndexDlg::Choose;
    dialogs.showAbout = CAboutDlg::Show;
    dialogs.showAutoSubstitution = [](CDocumentView& view) {
        auto* documentView = dynamic_cast<CTesvikView*>(&view);
        return documentView && CAutoSubstDlg::Open(*documentView);
    };
    dialogs.editClassOptions = CLaTeXClassDialog::Edit;
    dialogs.editPreamble = CPreambleDlg::Edit;
    // The counters a run beside the document starts from, asked before its export.
    dialogs.confirmTypeset = [](CDocumentView& view) {
        auto* documentView = dynamic_cast<CTesvikView*>(&view);
        CTesvikDoc* owner = documentView ? documentView->GetSource().owner : nullptr;
        // The tests run from left to right, so the counter dialog opens only when the view has a
        // document with a preamble. A missing one gives the same false as an edit that was not
        // confirmed.
        if (!owner || !owner->GetPreamble() || !CCounterDlg::Edit(*owner->GetPreamble()))
            return false;
        // The dialog worked on the document's own preamble, so the document is marked modified
        // once the edit returns true.
        owner->MarkContentModified();
        return true;
    };
    dialogs.chooseSubdocument = [](CSubdocumentChoice& choice, CDocumentView&) {
        return CSubDocumentDlg::Choose(choice);
    };
    dialogs.typeset = RunTypesetCommand;
    dialogs.servesTypeset = ServesTypesetCommand;
    dialogs.editUserComputeSettings = [] { CUserCompSettingsDlg::Run(); };
    dialogs.editEngineSettings = [] {
        // A caption of 0 means there is no sheet to show, and the command does nothing.
        if (const unsigned caption = CMapleSetDlg::CaptionOfActiveEngine()) {
            QWidget* owner = QApplication::activeWindow();
            CMapleSetDlg sheet(caption, owner);
            RunSettingsSheet(sheet, owner);
        }
    };
    dialogs.editDocumentComputeSettings = [](CTesvikDoc& document) { CDocCompSettingsDlg::Edit(document); };
    // Works on the same table, so it must run before the table is returned.
    InstallBibliographyDialogs(dialogs);
    return dialogs;
}
