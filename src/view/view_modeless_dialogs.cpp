// The view's modeless dialogs: each opens in a frame of its own attached to the view's host frame.

#include "app/dialog_registry.h"
#include "foundation/doc_services.h"
#include "view/modeless_dialog.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

#include <QObject>
#include <QPointer>
#include <utility>
#include <vector>

bool CTesvikView::ShowModelessDialog(CModelessDialog& dialog, int showFlag, bool force) {
    if (IsParentMinimized())
        return false;
    if (!force && GetDocument() && GetDocument()->IsReadOnly())
        return false;
    return dialog.CreateFramed(showFlag, nullptr);
}

void CTesvikView::AdoptDialog(CModelessDialog& dialog, QObject& lifetime) {
    std::erase_if(m_dialogs, [](const auto& entry) { return entry.first.isNull(); });
    m_dialogs.emplace_back(&lifetime, &dialog);
}

void CTesvikView::CloseDialogs() {
    // Newest first: a later dialog may hang on an earlier one's work.
    std::vector<std::pair<QPointer<QObject>, CModelessDialog*>> dialogs;
    dialogs.swap(m_dialogs);
    for (auto entry = dialogs.rbegin(); entry != dialogs.rend(); ++entry)
        if (entry->first)
            entry->second->CloseWithOwner();
}

bool CTesvikView::OnEditFind() {
    const auto& find = InstalledDialog<FindDialog>();
    return find && find(*this);
}

bool CTesvikView::OnAutoSubst() {
    const auto& show = InstalledDialog<AutoSubstitutionDialog>();
    return show && show(*this);
}
