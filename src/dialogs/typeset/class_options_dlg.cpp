/*
 * Edits a document class record through a property sheet with a page for the class options and,
 * for some documents, one for the packages. Edit runs the sheet on a copy of the record and
 * assigns it back on OK, so the pages can write each change at once and Cancel still discards them
 * all. The package page keeps no package list of its own: each operation takes the list as text
 * from the record, changes the text and stores it again. The list widget is then updated to match.
 */
#include "dialogs/typeset/class_options_dlg.h"

#include "app/program_resources.h"
#include "dialogs/typeset/option_chooser_dlg.h"
#include "foundation/string_ids.h"
#include "storage/doc_class_record.h"
#include "typeset/package_list_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <strings.h>

namespace {

// Takes the length from the string itself, so the copy does not depend on a terminating zero.
std::string FieldOf(const CDocClassRecord& record, int n) {
    const CCharString& text = record.Field(n);
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

QString NamedText(unsigned id, const std::string& name) {
    return ResText(id).replace("%s", QString::fromUtf8(name));
}

QPushButton* PageButton(QWidget& page, unsigned text, int id) {
    auto* button = new QPushButton(ResText(text), &page);
    button->setObjectName(QString::number(id));
    // In a dialog Qt makes push buttons auto-default, so Enter could press this one when it has
    // the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CLaTeXClassDialog::CLaTeXClassDialog(CDocClassRecord& record, QWidget* parent)
    : CZJPropertySheet(STRING_CLASS_OPTIONS_TITLE, parent, 0) {
    AddPage(new CClassOpts(record));
    // "\documentstyle" knows no packages.
    if (record.GetCommand() == CDocClassRecord::COMMAND_CLASS)
        AddPage(new CPkgOpts(record));
}

bool CLaTeXClassDialog::Edit(CDocClassRecord& record) {
    QWidget* owner = QApplication::activeWindow();
    // The pages keep references to this copy. Declared before the sheet, it is destroyed after it.
    CDocClassRecord copy = record;
    CLaTeXClassDialog sheet(copy, owner);
    const bool accepted = sheet.DoModal() == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    if (accepted)
        record = copy;
    return accepted;
}

CClassOpts::CClassOpts(CDocClassRecord& record) : CZJPropertyPage(TEMPLATE_ID, STRING_CLASS_PAGE), m_record(record) {}

void CClassOpts::OnInitDialog() {
    const std::string className = FieldOf(m_record, CDocClassRecord::FIELD_CLASS_NAME);
    // Without a class name the label stays empty, not a sentence with a gap where the name
    // belongs.
    auto* name = new QLabel(className.empty() ? QString() : NamedText(STRING_CLASS_OPTIONS_OF, className), this);
    name->setObjectName(QString::number(NAME_ID));
    m_options = new QLineEdit(QString::fromUtf8(FieldOf(m_record, CDocClassRecord::FIELD_OPTIONS)), this);
    m_options->setObjectName(QString::number(OPTIONS_ID));
    m_options->setReadOnly(true);
    QPushButton* choose = PageButton(*this, STRING_BUTTON_OPTIONS, CHOOSE_ID);
    QObject::connect(choose, &QPushButton::clicked, this, [this] { ChooseOptions(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(name, 0, 0, 1, 2);
    layout->addWidget(m_options, 1, 0);
    layout->addWidget(choose, 1, 1);
    layout->setRowStretch(2, 1);
    choose->setFocus();
}

// The edit is read-only, so its text matches the record's field and can serve as the starting
// choice. If the chooser returns false, both stay as they are.
void CClassOpts::ChooseOptions() {
    std::string options = m_options->text().toUtf8().toStdString();
    if (!COptionChooserDlg::Choose(COptionChooserDlg::MODE_CLASS, FieldOf(m_record, CDocClassRecord::FIELD_CLASS_NAME),
                                   options, this))
        return;
    m_options->setText(QString::fromUtf8(options));
    m_record.SetField(options.c_str(), CDocClassRecord::FIELD_OPTIONS);
}

CPkgOpts::CPkgOpts(CDocClassRecord& record) : CZJPropertyPage(TEMPLATE_ID, STRING_PACKAGES_PAGE), m_record(record) {}

void CPkgOpts::OnInitDialog() {
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(LIST_ID));
    m_options = new QLabel(this);
    m_options->setObjectName(QString::number(OPTIONS_ID));
    m_options->setFrameShape(QFrame::StyledPanel);
    m_description = new QLabel(this);
    m_description->setObjectName(QString::number(DESCRIPTION_ID));
    m_optionsButton = PageButton(*this, STRING_BUTTON_OPTIONS, OPTIONS_BUTTON_ID);
    QPushButton* text = PageButton(*this, STRING_BUTTON_EDIT_TEXT, TEXT_BUTTON_ID);
    QPushButton* add = PageButton(*this, STRING_BUTTON_ADD_PACKAGE, ADD_ID);
    m_removeButton = PageButton(*this, STRING_BUTTON_REMOVE_PACKAGE, REMOVE_ID);
    QObject::connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { ShowOptions(row); });
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ChooseOptions(); });
    QObject::connect(m_optionsButton, &QPushButton::clicked, this, [this] { ChooseOptions(); });
    QObject::connect(text, &QPushButton::clicked, this, [this] { EditAsText(); });
    QObject::connect(add, &QPushButton::clicked, this, [this] { AddPackage(); });
    QObject::connect(m_removeButton, &QPushButton::clicked, this, [this] { RemovePackage(); });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_optionsButton, text, add, m_removeButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(m_description, 1, 0, 1, 2);
    layout->addWidget(m_options, 2, 0, 1, 2);
    Fill();
}

// The list as the record has it now. Callers fetch it again for each change, because text kept
// from before a StoreList would bring back the old list.
std::string CPkgOpts::ListText() const {
    const CCharString text = m_record.WritePackageList("", "\r\n");
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

void CPkgOpts::StoreList(const std::string& text) {
    m_record.SetPackageList(text.c_str());
}

// Rebuilds the widget from the record and returns to the first package. Signals are blocked
// meanwhile, since clearing and adding rows can move the current row and call ShowOptions on a
// half-filled list.
void CPkgOpts::Fill() {
    m_list->blockSignals(true);
    m_list->clear();
    for (const std::string& name : PackageNames(ListText()))
        m_list->addItem(QString::fromUtf8(name));
    m_list->blockSignals(false);
    EnablePackageButtons(m_list->count() > 0);
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        ShowOptions(0);
    } else {
        m_options->clear();
        m_description->clear();
    }
}

// Covers the two buttons that need a package to work on. Adding a package and editing the text
// also make sense with an empty list, so those buttons are left alone.
void CPkgOpts::EnablePackageButtons(bool enable) {
    m_optionsButton->setEnabled(enable);
    m_removeButton->setEnabled(enable);
}

// Finds the options by package name, not by row number, so the text need not be indexed like the
// widget. The label filled here is also where ChooseOptions takes its starting options from, so it
// must be refreshed whenever the current package changes. Row -1, meaning no current row, ends
// after the clearing.
void CPkgOpts::ShowOptions(int row) {
    m_options->clear();
    if (row < 0 || row >= m_list->count())
        return;
    const std::string name = m_list->item(row)->text().toUtf8().toStdString();
    m_options->setText(QString::fromUtf8(PackageOptions(ListText(), name)));
    m_description->setText(NamedText(STRING_PACKAGE_OPTIONS_OF, name));
}

void CPkgOpts::ChooseOptions() {
    const QListWidgetItem* item = m_list->currentItem();
    // A call with no current package ends here, before the item is used.
    if (!item)
        return;
    const std::string name = item->text().toUtf8().toStdString();
    std::string options = m_options->text().toUtf8().toStdString();
    if (!COptionChooserDlg::Choose(COptionChooserDlg::MODE_PACKAGE, name, options, this))
        return;
    m_options->setText(QString::fromUtf8(options));
    StoreList(WithPackageOptions(ListText(), name, options));
}

// Adds a package or, if it is already listed, just selects it. Names are compared without case:
// with "amsmath" in row 0, choosing "AMSMATH" gives row 0 and the record is not touched.
void CPkgOpts::AddPackage() {
    std::string name;
    if (!CPackageChooserDlg::Choose(FieldOf(m_record, CDocClassRecord::FIELD_CLASS_NAME), name, this) || name.empty())
        return;
    int row = -1;
    for (int i = 0; i < m_list->count() && row < 0; ++i)
        if (strcasecmp(m_list->item(i)->text().toUtf8().constData(), name.c_str()) == 0)
            row = i;
    if (row < 0) {
        StoreList(WithPackageAdded(ListText(), name));
        m_list->blockSignals(true);
        m_list->addItem(QString::fromUtf8(name));
        m_list->blockSignals(false);
        row = m_list->count() - 1;
    }
    m_list->setCurrentRow(row);
    // Called directly because setCurrentRow sends no signal when the row is already current, as it
    // can be for a package that was listed before.
    ShowOptions(row);
    EnablePackageButtons(true);
}

void CPkgOpts::RemovePackage() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // The record is changed first, while the item that supplies the name still exists.
    StoreList(WithoutPackage(ListText(), m_list->item(row)->text().toUtf8().toStdString()));
    m_list->blockSignals(true);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(row);
    m_list->blockSignals(false);
    if (m_list->count() == 0) {
        EnablePackageButtons(false);
        m_description->clear();
        m_options->clear();
        return;
    }
    // After a removal Qt may already have moved the current row to 0 while signals were blocked.
    // setCurrentRow would then be silent, hence the direct ShowOptions call.
    m_list->setCurrentRow(0);
    ShowOptions(0);
}

// Lets the whole list be changed as text. An empty result is not stored, so the record keeps its
// list; Fill runs in either case and puts the selection back on the first package.
void CPkgOpts::EditAsText() {
    std::string text = ListText();
    if (!CFreeTextDlg::Edit(true, text, this))
        return;
    // The class line's own parts stay: the record keeps them apart from the packages.
    if (!text.empty())
        StoreList(text);
    Fill();
}
