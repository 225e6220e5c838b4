/*
 * Moves the preamble text between one slot of a CPreamble and a plain text editor. The dialog
 * loads the slot when it is constructed and writes it back only in accept, so Cancel leaves the
 * preamble as it was. The dialog keeps a reference, so the preamble must outlive it.
 */
#include "dialogs/typeset/preamble_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/special_edits.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "platform/resources/control_label.h"
#include "storage/preamble.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::string PreambleTextOf(const CPreamble& preamble) {
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    // A slot that is absent, of another type, null or without length reads as empty text. The
    // length bounds the copy, so the bytes need no terminating zero.
    if (!preamble.GetSlot(PREAMBLE_TEXT_SLOT, value, length, type) ||
        (type != CPreamble::TYPE_RAW && type != CPreamble::TYPE_TEXT) || !value || length <= 0)
        return {};
    return std::string(static_cast<const char*>(value), static_cast<size_t>(length));
}

void SetPreambleText(CPreamble& preamble, const std::string& text) {
    preamble.SetSlot(PREAMBLE_TEXT_SLOT, text.data(), static_cast<int>(text.size()), CPreamble::TYPE_RAW);
}

CPreambleDlg::CPreambleDlg(CPreamble& preamble, QWidget* parent)
    : QDialog(parent), m_preamble(preamble), m_edit(new CTabEdit(this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_PREAMBLE_TITLE));
    m_edit->setObjectName(QString::number(EDIT_ID));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setPlainText(QString::fromUtf8(PreambleTextOf(preamble)));
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ControlLabel(ResText(STRING_PREAMBLE_LABEL), m_edit, this));
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(560, 380);
    m_edit->setFocus();
}

void CPreambleDlg::accept() {
    // A last line keeps its own line: without a line end it would run into the "\begin{document}" line, and a
    // comment there would hide it.
    std::string text = m_edit->toPlainText().toUtf8().toStdString();
    // An empty text stays empty, so clearing the editor doesn't leave a blank line. "abc" is
    // stored as four bytes, with the line end added.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    SetPreambleText(m_preamble, text);
    QDialog::accept();
}

bool CPreambleDlg::Edit(CPreamble& preamble) {
    // The owner is taken before the dialog runs, because the dialog itself becomes the active
    // window.
    QWidget* owner = QApplication::activeWindow();
    CPreambleDlg dialog(preamble, owner);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    return accepted;
}
