#pragma once

#include "dialog_tables/view/zoom_dlg.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/described_dlg.h"

// The view's zoom in per cent, typed or stepped: 50-400, or 80-200 for a sub-document's view. A value out of range
// or no number is reported and keeps the dialog open.
class CZoomDlg : public CDescribedDlg, public CZoomDlgTable {
public:
    enum : int { MIN_ZOOM = 50, MAX_ZOOM = 400, SUB_DOCUMENT_MIN_ZOOM = 80, SUB_DOCUMENT_MAX_ZOOM = 200 };

    CZoomDlg(bool subDocument, int zoom, QWidget* parent = nullptr);

    int GetZoom() const { return m_zoom; }
    CSpinEdit& GetEdit() const { return GetControl<CSpinEdit>(CONTROL_EDIT); }

    // Runs the dialog modally; the zoom chosen on OK.
    static bool Choose(int& zoom, bool subDocument);

    void accept() override;

private:
    bool m_subDocument;
    int m_zoom;
};
