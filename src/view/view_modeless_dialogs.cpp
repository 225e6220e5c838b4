// The view's modeless dialogs: each opens in a frame of its own attached to the view's host frame.

#include "view/view_modeless_dialogs.h"

#include "app/dialog_registry.h"
#include "foundation/doc_services.h"
#include "view/modeless_dialog.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

#include <QObject>
#include <QPointer>
#include <utility>
#include <vector>

bool CViewDialogs::ShowModelessDialog(CModelessDialog& dialog, int showFlag, bool force) {
    if (m_view.IsParentMinimized())
        return false;
    if (!force && m_view.GetDocument() && m_view.GetDocument()->IsReadOnly())
        return false;
    return dialog.CreateFramed(showFlag, nullptr);
}

void CViewDialogs::AdoptDialog(CModelessDialog& dialog, QObject& lifetime) {
    std::erase_if(m_dialogs, [](const auto& entry) { return entry.first.isNull(); });
    m_dialogs.emplace_back(&lifetime, &dialog);
}

void CViewDialogs::CloseAll() {
    // Newest first: a later dialog may hang on an earlier one's work.
    std::vector<std::pair<QPointer<QObject>, CModelessDialog*>> dialogs;
    dialogs.swap(m_dialogs);
    for (auto entry = dialogs.rbegin(); entry != dialogs.rend(); ++entry)
        if (entry->first)
            entry->second->CloseWithOwner();
}

bool CViewDialogs::OnEditFind() {
    const auto& find = InstalledDialog<FindDialog>();
    return find && find(m_view);
}

bool CViewDialogs::OnAutoSubst() {
    const auto& show = InstalledDialog<AutoSubstitutionDialog>();
    return show && show(m_view);
}
