/*
 * Lets the user pick class or package options from a catalogue, edit them as free text, or pick a
 * package for a class. In COptionChooserDlg the catalogue holds which options are chosen, while
 * m_options and the text label hold the resulting string. A click in the list goes through
 * TakeSelection to the catalogue, which updates the string, and ShowGroup then refills the list
 * from the catalogue. CFreeTextDlg edits the string directly. The static Choose and Edit functions
 * run the dialogs and change the caller's string only after OK.
 */
#include "dialogs/typeset/option_chooser_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "foundation/app_services.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "storage/style_folder.h"
#include "typeset/option_file.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A missing settings store and a missing entry both give an empty string, so callers need no check
// of their own.
std::string FilesSetting(int key) {
    CCharString text;
    if (!g_Settings || !g_Settings->GetString(SECTION_FILES, key, text, SETTINGS_LEVEL_USER_MACHINE))
        return {};
    return text.GetString();
}

QString Formatted(unsigned id, const std::string& name) {
    return ResText(id).replace("%s", QString::fromUtf8(name));
}

} // namespace

// The setting names a list of files: index 1 is taken for classes and index 0 for any other mode.
std::string OptionCataloguePath(int mode) {
    return OptionFilePathOfList(GetStyleFolder(g_Settings.get(), g_App).GetString(),
                                FilesSetting(KEY_FILES_OPTION_FILES), mode == COptionChooserDlg::MODE_CLASS ? 1 : 0);
}

std::string PackageListPath() {
    return OptionFilePath(GetStyleFolder(g_Settings.get(), g_App).GetString(), FilesSetting(KEY_FILES_PACKAGE_LISTS));
}

COptionChooserDlg::COptionChooserDlg(int mode, const std::string& name, const std::string& options, QWidget* parent)
    : QDialog(parent), m_options(options), m_groups(new QListWidget(this)), m_list(new QListWidget(this)),
      m_text(new QLabel(this)), m_edit(new QPushButton(ResText(STRING_BUTTON_EDIT_TEXT), this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(Formatted(mode == MODE_CLASS ? STRING_CHOOSE_CLASS_OPTIONS : STRING_CHOOSE_PACKAGE_OPTIONS, name));
    m_groups->setObjectName(QString::number(GROUPS_ID));
    m_list->setObjectName(QString::number(OPTIONS_ID));
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_text->setObjectName(QString::number(TEXT_ID));
    m_text->setText(QString::fromUtf8(m_options));
    m_text->setFrameShape(QFrame::StyledPanel);
    m_edit->setObjectName(QString::number(EDIT_BUTTON_ID));
    m_edit->setAutoDefault(false);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_groups);
    lists->addWidget(m_list);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_text, 1);
    textRow->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(textRow);
    layout->addWidget(AddOkCancelButtons(*this));
    // Other modes leave m_catalog null, which ShowGroup and TakeSelection test for. Preselect runs
    // before a group is shown, because ShowGroup takes each row's selection from the catalogue's
    // chosen flags.
    if (mode == MODE_CLASS || mode == MODE_PACKAGE) {
        m_catalog = std::make_unique<COptionCatalog>(ReadOptionSection(OptionCataloguePath(mode), name, false));
        m_catalog->Preselect(m_options);
        for (const COptionCatalog::Group& group : m_catalog->GetGroups())
            m_groups->addItem(QString::fromUtf8(group.title));
    }
    // Connected after the groups are added and before the first row is set, so that
    // setCurrentRow(0) below fills the option list through ShowGroup.
    QObject::connect(m_groups, &QListWidget::currentRowChanged, this, [this](int row) { ShowGroup(row); });
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { TakeSelection(); });
    QObject::connect(m_edit, &QPushButton::clicked, this, [this] { EditText(); });
    if (!IsUncatalogued()) {
        m_groups->setCurrentRow(0);
        m_groups->setFocus();
    } else {
        m_groups->setEnabled(false);
        m_list->setEnabled(false);
        m_edit->setFocus();
    }
}

// An unknown mode is refused before a dialog is built. Both there and on Cancel the caller's
// options stay unchanged.
bool COptionChooserDlg::Choose(int mode, const std::string& name, std::string& options, QWidget* parent) {
    if (mode != MODE_CLASS && mode != MODE_PACKAGE)
        return false;
    COptionChooserDlg dialog(mode, name, options, parent);
    // Only the free text edit is left to the user.
    if (dialog.IsUncatalogued())
        ShowMessageFor(parent, MSG_INFO, STRING_NO_CATALOGUED_OPTIONS, name.c_str());
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    options = dialog.GetOptions();
    return true;
}

// Qt reports row -1 when no group is current, so the index is checked at both ends.
void COptionChooserDlg::ShowGroup(int g) {
    if (!m_catalog || g < 0 || g >= static_cast<int>(m_catalog->GetGroups().size()))
        return;
    // Clearing and selecting rows emits itemSelectionChanged, and the flag keeps TakeSelection out
    // meanwhile. Without it, refilling a group with rows 1 and 3 chosen would report row 1 alone
    // first, and the catalogue would take row 3 as deselected.
    m_filling = true;
    m_list->clear();
    const COptionCatalog::Group& group = m_catalog->GetGroups()[static_cast<size_t>(g)];
    for (const COptionCatalog::Option& option : group.options) {
        m_list->addItem(QString::fromUtf8(option.description));
        m_list->item(m_list->count() - 1)->setSelected(option.chosen);
    }
    m_filling = false;
}

void COptionChooserDlg::TakeSelection() {
    if (m_filling || !m_catalog)
        return;
    std::vector<int> rows;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            rows.push_back(row);
    // Starting from the label's text means that options typed by hand are passed to the catalogue
    // too.
    std::string options = m_text->text().toUtf8().toStdString();
    const int g = m_groups->currentRow();
    if (!m_catalog->Select(g, rows, options))
        return;
    m_options = options;
    m_text->setText(QString::fromUtf8(m_options));
    // The list is filled again from the chosen flags, so it shows what the catalogue made of the
    // selection and not just the rows clicked.
    ShowGroup(g);
}

void COptionChooserDlg::EditText() {
    std::string text = m_text->text().toUtf8().toStdString();
    if (CFreeTextDlg::Edit(false, text, this)) {
        // Member and label are set together: Choose returns the options held by the dialog, while
        // the next selection or edit starts from the label.
        m_options = text;
        m_text->setText(QString::fromUtf8(m_options));
    }
}

// One dialog serves both texts; packageList selects only the ids and the title.
CFreeTextDlg::CFreeTextDlg(bool packageList, const std::string& text, QWidget* parent)
    : QDialog(parent), m_edit(new QPlainTextEdit(this)) {
    setObjectName(QString::number(packageList ? PACKAGES_TEMPLATE_ID : OPTIONS_TEMPLATE_ID));
    setWindowTitle(ResText(packageList ? STRING_PACKAGE_LIST_TEXT_TITLE : STRING_OPTIONS_TEXT_TITLE));
    m_edit->setObjectName(QString::number(packageList ? PACKAGES_EDIT_ID : OPTIONS_EDIT_ID));
    // Tab moves on to the buttons instead of putting a tab character into the text.
    m_edit->setTabChangesFocus(true);
    if (!text.empty())
        m_edit->setPlainText(QString::fromUtf8(text));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(AddOkCancelButtons(*this));
    m_edit->setFocus();
}

std::string CFreeTextDlg::GetText() const {
    // The list's lines are separated by CR LF as the page keeps them.
    std::string text = m_edit->toPlainText().toUtf8().toStdString();
    std::string lines;
    for (const char c : text) {
        // The edit control returns bare line feeds, so each one gets its carriage return here: a,
        // LF, b becomes a, CR, LF, b. This applies to option text as well as to package lists.
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    return lines;
}

bool CFreeTextDlg::Edit(bool packageList, std::string& text, QWidget* parent) {
    CFreeTextDlg dialog(packageList, text, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    text = dialog.GetText();
    return true;
}

CPackageChooserDlg::CPackageChooserDlg(const std::string& className, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(Formatted(STRING_ADD_PACKAGE_TITLE, className));
    auto* name = new QLabel(QString::fromUtf8(className), this);
    name->setObjectName(QString::number(CLASS_ID));
    m_list->setObjectName(QString::number(LIST_ID));
    for (const std::string& package : ReadOptionSection(PackageListPath(), className, true))
        m_list->addItem(QString::fromUtf8(package));
    auto* buttons = AddOkCancelButtons(*this);
    // A class without listed packages leaves only Cancel. Otherwise the first row is made current,
    // so OK has a name to return from the start.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_list->count() > 0);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // A double click on a package counts as selecting it and pressing OK.
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    m_list->setFocus();
}

// Without a current row the name is empty, which Choose treats like Cancel.
std::string CPackageChooserDlg::GetName() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->text().toUtf8().toStdString() : std::string();
}

bool CPackageChooserDlg::Choose(const std::string& className, std::string& name, QWidget* parent) {
    CPackageChooserDlg dialog(className, parent);
    if (RunModal(dialog) != QDialog::Accepted || dialog.GetName().empty())
        return false;
    name = dialog.GetName();
    return true;
}
