/*
 * Asks for a zoom in a modal dialog whose range depends on the kind of view. The text is checked
 * and converted only on acceptance, and Choose changes the caller's variable only then.
 */
#include "dialogs/view/zoom_dlg.h"

#include "platform/modal/modal_seam.h"

#include <QApplication>
#include <cstdlib>

CZoomDlg::CZoomDlg(bool subDocument, int zoom, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_subDocument(subDocument), m_zoom(zoom) {
    if (m_subDocument)
        GetEdit().SetValues(SUB_DOCUMENT_MIN_ZOOM, SUB_DOCUMENT_MAX_ZOOM, m_zoom, false, 0, UNIT_TWIPS);
    else
        GetEdit().SetValues(MIN_ZOOM, MAX_ZOOM, m_zoom, false, 0, UNIT_TWIPS);
    GetEdit().setFocus();
    GetEdit().selectAll();
}

void CZoomDlg::accept() {
    if (!GetEdit().Validate()) {
        GetEdit().ReportInvalid(this, LabelOf(CONTROL_EDIT));
        return;
    }
    // atoi cannot report bad text, so the check above has to come first.
    CCharString text;
    GetEdit().GetValueText(text, 0);
    m_zoom = std::atoi(text.GetString());
    CDescribedDlg::accept();
}

// The zoom passed in is the value first shown; after Cancel it is unchanged.
bool CZoomDlg::Choose(int& zoom, bool subDocument) {
    // Owned by the active window, which has the keyboard back when the dialog closes.
    QWidget* owner = QApplication::activeWindow();
    CZoomDlg dialog(subDocument, zoom, owner);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    if (!accepted)
        return false;
    zoom = dialog.GetZoom();
    return true;
}
