/*
 * Asks which extra passes a compile should run and keeps the answers for the caller to read
 * afterwards. The constructor enables each check box from the bits and flags it is given, and
 * accept turns the boxes into two plain results. Both results start as false and change only in
 * accept, so after Cancel they still say no.
 */
#include "dialogs/typeset/compile_options_dlg.h"

#include "app/program_resources.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCompileOptionsDlg::CCompileOptionsDlg(const CCharString& path, unsigned documentBits, unsigned preambleFlags,
                                       QWidget* parent)
    : QDialog(parent), m_bibtex(new QCheckBox(ResText(STRING_COMPILE_BIBTEX), this)),
      m_makeIndex(new QCheckBox(ResText(STRING_COMPILE_MAKEINDEX), this)) {
    setObjectName(QStringLiteral("6344"));
    setWindowTitle(ResText(STRING_COMPILE_TITLE));
    auto* pathEdit = new QLineEdit(FileNameString(path), this);
    pathEdit->setObjectName(QString::number(PATH_ID));
    pathEdit->setReadOnly(true);
    pathEdit->setMinimumWidth(360);
    m_bibtex->setObjectName(QString::number(BIBTEX_ID));
    m_makeIndex->setObjectName(QString::number(MAKEINDEX_ID));
    // With document bits 0x40 and preamble flags 0x200, both boxes are enabled: BibTeX by the
    // document bit, and MakeIndex by the preamble flag although bit 0x80 is clear.
    m_bibtex->setEnabled((documentBits & BITS_BIBLIOGRAPHY) != 0);
    m_makeIndex->setEnabled((documentBits & BITS_INDEX) != 0 || (preambleFlags & FLAGS_INDEX) != 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ResText(STRING_COMPILE_DOCUMENT_LABEL), this));
    layout->addWidget(pathEdit);
    layout->addWidget(m_bibtex);
    layout->addWidget(m_makeIndex);
    layout->addWidget(buttons);
}

// Gives null for an id that belongs to neither check box, PATH_ID included, so callers must test
// the result.
QCheckBox* CCompileOptionsDlg::GetBox(int controlId) const {
    return controlId == BIBTEX_ID ? m_bibtex : controlId == MAKEINDEX_ID ? m_makeIndex : nullptr;
}

void CCompileOptionsDlg::accept() {
    // A disabled box cannot ask for its pass.
    m_runBibtex = m_bibtex->isEnabled() && m_bibtex->isChecked();
    // Tested like the box above, so a tick set from outside through GetBox on a disabled box has
    // no effect.
    m_runMakeIndex = m_makeIndex->isEnabled() && m_makeIndex->isChecked();
    QDialog::accept();
}
