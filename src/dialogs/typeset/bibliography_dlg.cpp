/*
 * Builds and edits the comma-separated text of a bibliography field from two file lists. The
 * constructor fills the lists from the folders named in the settings and selects the rows that the
 * given text names; accept goes the other way and joins the selected rows into a new text. Edit
 * copies that text to the caller only after OK, so a cancelled dialog changes nothing.
 */
#include "dialogs/typeset/bibliography_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/typeset/bib_dialog_support.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kBibliographyCaptionLength = 49;
// A file name shown without its extension loses this many characters.
constexpr int kExtensionChars = 4;

// Cuts a fixed four characters without looking for a dot: "refs.bib" gives "refs". A name of four
// characters or fewer comes back whole.
QString WithoutExtension(const QString& name) {
    return name.size() > kExtensionChars ? name.left(name.size() - kExtensionChars) : name;
}

} // namespace

CBibliographyDlg::CBibliographyDlg(const CCharString& text, bool editing, QWidget* parent)
    : QDialog(parent), m_databases(new QListWidget(this)), m_styles(new QListWidget(this)) {
    setWindowTitle(CaptionVariant(STRING_BIBLIOGRAPHY_TITLE, editing, kBibliographyCaptionLength));
    m_databases->setObjectName(QString::number(CONTROL_DATABASES));
    m_styles->setObjectName(QString::number(CONTROL_STYLES));
    m_databases->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* layout = new QVBoxLayout(this);
    for (const auto& [label, list] :
         {std::pair{STRING_BIBLIOGRAPHY_STYLES, m_styles}, std::pair{STRING_BIBLIOGRAPHY_DATABASES, m_databases}}) {
        auto* caption = new QLabel(ResText(label), this);
        caption->setBuddy(list);
        layout->addWidget(caption);
        layout->addWidget(list);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    FillListWithFiles(BibSettingText(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_DATABASE_FOLDER), STRING_BIB_DATABASE_EXT,
                      *m_databases);
    FillListWithFiles(BibSettingText(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_STYLE_FOLDER), STRING_BIB_STYLE_EXT,
                      *m_styles);
    // Styles lose their extension once, here, so the matching below and accept use the row text as
    // it stands. Databases keep theirs in the list and are stripped at each use.
    for (int row = 0; row < m_styles->count(); ++row)
        m_styles->item(row)->setText(WithoutExtension(m_styles->item(row)->text()));
    // A new field starts with the first style and the first database selected, if the folders have
    // them, which are the two choices accept asks for.
    if (text.IsEmpty()) {
        if (m_styles->count() > 0)
            m_styles->setCurrentRow(0);
        if (m_databases->count() > 0)
            m_databases->item(0)->setSelected(true);
        return;
    }
    // The field names its databases without their extensions; the list shows them with.
    const QStringList items = FromAnsi(text).split(',');
    // With "plain,refs,more", item 0 picks the style and items 1 and 2 select databases. A name
    // with no matching row selects nothing, and accept, which reads only the rows, then leaves it
    // out of the new text.
    for (int row = 0; row < m_styles->count(); ++row)
        if (m_styles->item(row)->text().compare(items[0], Qt::CaseInsensitive) == 0)
            m_styles->setCurrentRow(row);
    for (int n = 1; n < items.size(); ++n)
        for (int row = 0; row < m_databases->count(); ++row)
            if (WithoutExtension(m_databases->item(row)->text()).compare(items[n], Qt::CaseInsensitive) == 0)
                m_databases->item(row)->setSelected(true);
}

void CBibliographyDlg::accept() {
    const QListWidgetItem* style = m_styles->currentItem();
    const QList<QListWidgetItem*> chosen = m_databases->selectedItems();
    // A list can have a current row that is not selected, so the style is tested for both.
    if (!style || !style->isSelected() || chosen.isEmpty())
        return;
    QString text = style->text();
    // Walking the rows, not the selection, puts the names in list order whatever order they were
    // clicked in.
    for (int row = 0; row < m_databases->count(); ++row)
        if (m_databases->item(row)->isSelected())
            text += "," + WithoutExtension(m_databases->item(row)->text());
    // The limit is checked on the converted bytes, the form that is kept, not on the QString's
    // characters.
    const CCharString bytes = ToAnsi(text);
    // Nothing is cut: a text too long for the field is refused and the choice stays to be changed.
    if (bytes.GetLength() > TEXT_CHARS) {
        ShowMessageFor(this, MSG_WARNING, MSG_BIBLIOGRAPHY_TOO_LONG, bytes.GetLength());
        return;
    }
    m_text = bytes;
    QDialog::accept();
}

bool CBibliographyDlg::Edit(CCharString& text, bool editing) {
    QWidget* owner = QApplication::activeWindow();
    CBibliographyDlg dialog(text, editing, owner);
    if (RunModalOver(dialog, owner) != QDialog::Accepted)
        return false;
    text = dialog.GetText();
    return true;
}
