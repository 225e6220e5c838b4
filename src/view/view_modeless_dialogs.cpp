// The view's modeless dialogs: each opens in a frame of its own attached to the view's host frame.

#include "app/dialog_registry.h"
#include "app/tesvik_app.h"
#include "foundation/doc_services.h"
#include "view/modeless_dialog.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

bool CTesvikView::ShowModelessDialog(CModelessDialog& dialog, int showFlag, bool force) {
    if (IsParentMinimized())
        return false;
    if (!force && GetDocument() && GetDocument()->IsReadOnly())
        return false;
    return dialog.CreateFramed(showFlag, nullptr);
}

bool CTesvikView::OnEditFind() {
    const auto& find = InstalledDialog<FindDialog>();
    return find && find(*this);
}

bool CTesvikView::OnAutoSubst() {
    const auto& show = InstalledDialog<AutoSubstitutionDialog>();
    return show && show(*this);
}
