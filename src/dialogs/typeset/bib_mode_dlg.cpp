/*
 * Lets the user pick between two bibliography modes with radio buttons. The constructor presets a
 * button from the preamble slot, and accept is the one place that writes, so Cancel leaves both
 * the preamble and the settings as they were. The dialog holds a reference to the caller's
 * preamble, which must outlive it.
 */
#include "dialogs/typeset/bib_mode_dlg.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/typeset/bib_dialog_support.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

CBibModeDlg::CBibModeDlg(CPreamble& preamble, QWidget* parent)
    : QDialog(parent), m_preamble(preamble), m_manual(new QRadioButton(ResText(STRING_BIB_MODE_MANUAL), this)),
      m_bibtex(new QRadioButton(ResText(STRING_BIB_MODE_BIBTEX), this)) {
    setWindowTitle(ResText(STRING_BIB_MODE_TITLE));
    m_manual->setObjectName(QString::number(CONTROL_MANUAL));
    m_bibtex->setObjectName(QString::number(CONTROL_BIBTEX));
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    // An integer slot carries its number in the length, not behind the value pointer. A slot that
    // is absent, of another type or holding another number selects the manual button.
    const bool bibtex = preamble.GetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, value, length, type) &&
                        type == CPreamble::TYPE_INTEGER && length == CPreamble::BIBLIOGRAPHY_BIBTEX;
    (bibtex ? m_bibtex : m_manual)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_manual);
    layout->addWidget(m_bibtex);
    layout->addWidget(buttons);
}

void CBibModeDlg::accept() {
    const int mode = m_bibtex->isChecked() ? CPreamble::BIBLIOGRAPHY_BIBTEX : CPreamble::BIBLIOGRAPHY_MANUAL;
    // The mode travels as the length with a null data pointer, the same form the constructor reads
    // back.
    m_preamble.SetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, nullptr, mode, CPreamble::TYPE_INTEGER);
    // Without a settings store the preamble still gets the mode.
    if (g_Settings)
        g_Settings->SetInt(SECTION_CITATIONS, KEY_CITATIONS_MODE, mode, SETTINGS_LEVEL_USER);
    QDialog::accept();
}

bool CBibModeDlg::Edit(CPreamble& preamble) {
    QWidget* owner = QApplication::activeWindow();
    CBibModeDlg dialog(preamble, owner);
    return RunModalOver(dialog, owner) == QDialog::Accepted;
}
