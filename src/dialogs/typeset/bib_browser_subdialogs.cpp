/*
 * Provides the two dialogs opened from the database browser: one edits the search options, the
 * other lists an entry's lines. The options dialog loads its choices from comma-separated settings
 * and writes back only the settings that differ. Its change flag, set during accept, tells the
 * browser whether a new scan is needed.
 */
#include "dialogs/typeset/bib_browser_subdialogs.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/typeset/bib_dialog_support.h"
#include "foundation/char_string.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/resources/control_label.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The empty case is handled apart because splitting an empty string gives one empty item, which
// would appear as a blank row in the lists.
QStringList CommaItems(const CCharString& text) {
    return text.IsEmpty() ? QStringList() : FromAnsi(text).split(',');
}

QDialogButtonBox* OkCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // accept is virtual, so OK reaches the override of the dialog passed in.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void AddLabelled(QVBoxLayout& layout, unsigned text, QWidget* field, QWidget* parent) {
    layout.addWidget(ControlLabel(ResText(text), field, parent));
    layout.addWidget(field);
}

} // namespace

// Builds the controls first and then fills them in two steps: the available names come from the
// bibliography settings, and the stored search picks among them. Stored names that are no longer
// available match no row and are dropped.
CBibSearchOptionsDlg::CBibSearchOptionsDlg(QWidget* parent)
    : QDialog(parent), m_types(new QListWidget(this)), m_fields(new QListWidget(this)), m_text(new QLineEdit(this)),
      m_case(new QCheckBox(ResText(STRING_BIB_OPTIONS_CASE), this)) {
    setWindowTitle(ResText(STRING_BIB_OPTIONS_TITLE));
    m_types->setObjectName(QString::number(CONTROL_TYPES));
    m_fields->setObjectName(QString::number(CONTROL_FIELDS));
    m_text->setObjectName(QString::number(CONTROL_TEXT));
    m_case->setObjectName(QString::number(CONTROL_CASE));
    m_types->setSelectionMode(QAbstractItemView::MultiSelection);
    m_text->setMaxLength(TEXT_CHARS);
    auto* layout = new QVBoxLayout(this);
    AddLabelled(*layout, STRING_BIB_OPTIONS_TYPES, m_types, this);
    AddLabelled(*layout, STRING_BIB_OPTIONS_FIELD, m_fields, this);
    AddLabelled(*layout, STRING_BIB_OPTIONS_TEXT, m_text, this);
    layout->addWidget(m_case);
    layout->addWidget(OkCancel(*this));

    m_types->addItems(CommaItems(BibSettingText(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_ENTRY_TYPES)));
    // MatchFixedString compares whole names without regard to case, so a stored "book" selects a
    // row named "Book" but not "Booklet".
    for (const QString& chosen : CommaItems(BibSettingText(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_TYPES)))
        for (QListWidgetItem* item : m_types->findItems(chosen, Qt::MatchFixedString))
            item->setSelected(true);
    m_fields->addItems(CommaItems(BibSettingText(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_FIELD_NAMES)));
    // The search value has three parts: field, text and case flag. For example, "title,graph,1"
    // selects the title row, puts graph in the text field and checks the case box. Missing parts
    // leave the text empty and the box clear.
    const QStringList value = CommaItems(BibSettingText(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_VALUE));
    if (!value.isEmpty()) {
        const QList<QListWidgetItem*> field = m_fields->findItems(value[0], Qt::MatchFixedString);
        if (!field.isEmpty())
            m_fields->setCurrentItem(field.front());
    }
    m_text->setText(value.size() > 1 ? value[1] : QString());
    m_case->setChecked(value.size() > 2 && value[2].startsWith('1'));
}

void CBibSearchOptionsDlg::accept() {
    m_changed = false;
    const QStringList stored = CommaItems(BibSettingText(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_VALUE));
    // Reads a part of the stored value, or an empty string past its end, so a short or unset value
    // can be compared like a full one.
    const auto item = [&](int n) { return n < stored.size() ? stored[n] : QString(); };
    // Without a current row the first field stands in, so the stored value names a field whenever
    // the list has one.
    QString field = m_fields->currentItem() ? m_fields->currentItem()->text()
                    : m_fields->count() > 0 ? m_fields->item(0)->text()
                                            : QString();
    const QString flag = m_case->isChecked() ? "1" : "0";
    // An absent flag counts as "0", the same reading the constructor uses, so an unset flag and a
    // clear box are not a difference.
    if (field.compare(item(0), Qt::CaseInsensitive) != 0 || m_text->text().compare(item(1), Qt::CaseInsensitive) != 0 ||
        flag != (item(2).startsWith('1') ? "1" : "0")) {
        m_changed = true;
        if (g_Settings)
            g_Settings->SetString(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_VALUE,
                                  ToAnsi(field + "," + m_text->text() + "," + flag), SETTINGS_LEVEL_USER);
    }
    // Types are collected in row order, not in the order they were clicked. If the stored text
    // lists the same types in another order, it counts as a change and is rewritten. No selection
    // gives an empty text.
    QStringList chosen;
    for (int row = 0; row < m_types->count(); ++row)
        if (m_types->item(row)->isSelected())
            chosen.push_back(m_types->item(row)->text());
    const QString types = chosen.join(',');
    if (types != FromAnsi(BibSettingText(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_TYPES))) {
        // The flag is set even without a settings store, so it means that the choices differ, not
        // that they were saved.
        m_changed = true;
        if (g_Settings)
            g_Settings->SetString(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_TYPES, ToAnsi(types), SETTINGS_LEVEL_USER);
    }
    QDialog::accept();
}

CBibEntryDlg::CBibEntryDlg(const std::vector<std::string>& lines, QWidget* parent) : QDialog(parent) {
    setWindowTitle(ResText(STRING_BIB_ENTRY_TITLE));
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(CONTROL_LINES));
    // The length is passed explicitly, so it comes from the string and not from a search for a
    // terminating zero.
    for (const std::string& line : lines)
        list->addItem(FromAnsi(line.c_str(), static_cast<int>(line.size())));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role in Qt, so this one connection is enough to end the
    // dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
