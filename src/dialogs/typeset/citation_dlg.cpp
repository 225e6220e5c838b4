/*
 * Edits a citation's key and remark in a record owned by the caller. The constructor loads the
 * record into the controls and reselects the database used last; OnBrowse can replace the key with
 * one picked from the current database. The enabled state of the controls follows the key text,
 * the check box and the database row through signals. The record is written only in accept, after
 * the key has passed its check, so until then the caller's data is untouched.
 */
#include "dialogs/typeset/citation_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/typeset/bib_dialog_support.h"
#include "dialogs/typeset/bib_key_browser_dlg.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/resources/control_label.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kCitationCaptionLength = 29;

} // namespace

CCitationDlg::CCitationDlg(KeyPairDialogData& data, QWidget* parent)
    : QDialog(parent), m_data(data), m_databases(new QListWidget(this)), m_key(new QLineEdit(this)),
      m_remark(new QLineEdit(this)), m_remarkLabel(ControlLabel(ResText(STRING_CITATION_REMARK), m_remark, this)),
      m_noRemark(new QCheckBox(ResText(STRING_CITATION_NO_REMARK), this)),
      m_browse(new QPushButton(ResText(STRING_CITATION_BROWSE), this)) {
    setWindowTitle(CaptionVariant(STRING_CITATION_TITLE, data.editing, kCitationCaptionLength));
    m_databases->setObjectName(QString::number(CONTROL_DATABASES));
    m_key->setObjectName(QString::number(CONTROL_KEY));
    m_remark->setObjectName(QString::number(CONTROL_REMARK));
    m_remarkLabel->setObjectName(QString::number(CONTROL_REMARK_LABEL));
    m_noRemark->setObjectName(QString::number(CONTROL_NO_REMARK));
    m_browse->setObjectName(QString::number(CONTROL_BROWSE));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QString::number(CONTROL_OK));
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(ControlLabel(ResText(STRING_CITATION_DATABASES), m_databases, this), 0, 0, 1, 2);
    grid->addWidget(m_databases, 1, 0, 1, 2);
    grid->addWidget(m_browse, 2, 1);
    grid->addWidget(ControlLabel(ResText(STRING_CITATION_KEY), m_key, this), 3, 0);
    grid->addWidget(m_key, 3, 1);
    grid->addWidget(m_remarkLabel, 4, 0);
    grid->addWidget(m_remark, 4, 1);
    grid->addWidget(m_noRemark, 5, 0, 1, 2);
    grid->addWidget(buttons, 6, 0, 1, 2);

    m_browse->setEnabled(false);
    const CCharString folder = BibSettingText(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_DATABASE_FOLDER);
    // A negative result skips the search for the remembered database, and the browse button stays
    // disabled.
    if (FillListWithFiles(folder, STRING_BIB_DATABASE_EXT, *m_databases) >= 0) {
        const QString last = FromAnsi(BibSettingText(SECTION_CITATION_DIALOG, KEY_CITATION_DIALOG_DATABASE));
        // An empty name is a prefix of any text, so without the isEmpty test the first row would
        // be selected when nothing is remembered. Otherwise the first row that starts with the
        // saved text wins, and case counts.
        for (int row = 0; !last.isEmpty() && row < m_databases->count(); ++row) {
            if (m_databases->item(row)->text().startsWith(last)) {
                m_databases->setCurrentRow(row);
                // The currentRowChanged connection is made further down, so this selection has to
                // enable the button itself.
                m_browse->setEnabled(true);
                break;
            }
        }
    }
    m_key->setText(FromAnsi(data.text));
    // The remark is loaded only for the form that has one.
    if (!data.secondMode)
        m_remark->setText(FromAnsi(data.secondText));
    m_noRemark->setChecked(data.secondMode);
    // The toggled and textChanged connections do not exist yet, so the remark controls and the OK
    // button are brought into line by hand here.
    FollowNoRemark();
    m_ok->setEnabled(!m_key->text().isEmpty());
    QObject::connect(m_key, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(!m_key->text().isEmpty()); });
    QObject::connect(m_noRemark, &QCheckBox::toggled, this, [this] { FollowNoRemark(); });
    QObject::connect(m_databases, &QListWidget::currentRowChanged, this,
                     [this](int row) { m_browse->setEnabled(row >= 0); });
    QObject::connect(m_databases, &QListWidget::itemDoubleClicked, this, [this] { OnBrowse(); });
    QObject::connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    m_key->setFocus();
}

void CCitationDlg::FollowNoRemark() {
    m_remark->setEnabled(!m_noRemark->isChecked());
    m_remarkLabel->setEnabled(!m_noRemark->isChecked());
}

// Replaces the key only when the browser returns true, so cancelling it keeps what was typed.
// Setting the text fires textChanged, which brings the OK button up to date. The null test covers
// a call with no database current.
void CCitationDlg::OnBrowse() {
    const QListWidgetItem* database = m_databases->currentItem();
    if (!database)
        return;
    CCharString key;
    if (CBibKeyBrowserDlg::Browse(ToAnsi(database->text()), key, this))
        m_key->setText(FromAnsi(key));
    // The dialog has the keyboard back, on the key.
    activateWindow();
    m_key->setFocus();
}

void CCitationDlg::accept() {
    // Saved before the key is checked, so the database is remembered even if the key is then
    // refused. With no current row the earlier setting stays.
    if (const QListWidgetItem* database = m_databases->currentItem(); database && g_Settings)
        g_Settings->SetString(SECTION_CITATION_DIALOG, KEY_CITATION_DIALOG_DATABASE, ToAnsi(database->text()),
                              SETTINGS_LEVEL_USER);
    const CCharString key = ToAnsi(m_key->text());
    // Returning without QDialog::accept keeps the dialog open with its contents, and nothing has
    // been written to the record yet.
    if (!IsValidKeyName(key)) {
        ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
        m_key->setFocus();
        return;
    }
    m_data.text = key;
    m_data.secondMode = m_noRemark->isChecked();
    // The disabled remark edit may still hold text; in the form without a remark it is dropped and
    // an empty one is stored.
    m_data.secondText = m_data.secondMode ? CCharString() : ToAnsi(m_remark->text());
    QDialog::accept();
}

// The dialog works directly on the caller's record, so nothing needs copying back after OK.
bool CCitationDlg::Edit(KeyPairDialogData& data) {
    QWidget* owner = QApplication::activeWindow();
    CCitationDlg dialog(data, owner);
    return RunModalOver(dialog, owner) == QDialog::Accepted;
}
