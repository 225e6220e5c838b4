/*
 * Base for dialogs with a template id and appearance attributes made on demand. CreateFromTemplate
 * places the dialog under its parent and then calls the virtual OnInitDialog, where a derived
 * class builds its content.
 */
#include "dialogs/framework/zj_custom_dlg.h"

CZJCustomDlg::CZJCustomDlg(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {}

CZJCustomDlg::~CZJCustomDlg() = default;

bool CZJCustomDlg::SetLookValue(int code, int value, int control) {
    if (!m_look)
        m_look = std::make_unique<CDialogLook>();
    const bool set = m_look->SetValueAttribute(code, value, control);
    m_look->ApplyTo(*this);
    return set;
}

bool CZJCustomDlg::SetLookObject(int code, CDialogLook::Object object, int control) {
    if (!m_look)
        m_look = std::make_unique<CDialogLook>();
    const bool set = m_look->SetObjectAttribute(code, std::move(object), control);
    m_look->ApplyTo(*this);
    return set;
}

CZJCustomDlg::InitResult CZJCustomDlg::OnInitDialog() {
    return INIT_DEFAULT_FOCUS;
}

bool CZJCustomDlg::CreateFromTemplate(QWidget* parent) {
    // Qt::Widget makes the dialog an embedded child instead of a window. Changing the parent also
    // hides it, so it has to be shown afterwards.
    if (parent)
        setParent(parent, Qt::Widget);
    return OnInitDialog() != INIT_FAILED;
}
