#include "dialogs/edit/paste_special_dlg.h"

#include "app/program_resources.h"
#include "dialogs/framework/chooser_run.h"
#include "foundation/clipboard.h"
#include "foundation/string_ids.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The kinds in the order listed, with the clipboard formats that stand for each and the text that names it.
const struct {
    int kind;
    uint32_t formats;
    unsigned label;
} kPasteFormats[] = {
    {CClipboard::KIND_OWN, CClipboard::MASK_OWN, STRING_PASTE_FORMAT_OWN},
    {CClipboard::KIND_TEXT, CClipboard::MASK_TEXT | CClipboard::MASK_OEM_TEXT | CClipboard::MASK_UNICODE,
     STRING_PASTE_FORMAT_TEXT},
    {CClipboard::KIND_PICTURE, CClipboard::MASK_PICTURES, STRING_PASTE_FORMAT_PICTURE},
};

} // namespace

CPasteSpecialDlg::CPasteSpecialDlg(uint32_t formats, QWidget* parent)
    : QDialog(parent), m_formats(new QListWidget(this)),
      m_asText(new QRadioButton(ResText(STRING_PASTE_AS_TEXT), this)),
      m_asMarkup(new QRadioButton(ResText(STRING_PASTE_AS_MARKUP), this)) {
    setWindowTitle(ResText(STRING_PASTE_SPECIAL_TITLE));
    m_formats->setObjectName(QString::number(FORMAT_LIST_ID));
    m_asText->setObjectName(QString::number(AS_TEXT_ID));
    m_asMarkup->setObjectName(QString::number(AS_MARKUP_ID));
    m_asText->setChecked(true);
    auto* label = new QLabel(ResText(STRING_PASTE_FORMATS_LABEL), this);
    label->setBuddy(m_formats);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_formats);
    layout->addWidget(m_asText);
    layout->addWidget(m_asMarkup);
    layout->addWidget(buttons);
    for (const auto& format : kPasteFormats)
        if ((formats & format.formats) != 0) {
            auto* item = new QListWidgetItem(ResText(format.label), m_formats);
            item->setData(Qt::UserRole, format.kind);
        }
    QObject::connect(m_formats, &QListWidget::currentRowChanged, this, [this](int row) { FormatChosen(row); });
    QObject::connect(m_formats, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    m_formats->setCurrentRow(0);
    // Shown here as well: the list may have made the row current already, without a signal.
    FormatChosen(m_formats->currentRow());
}

int CPasteSpecialDlg::KindOfRow(int row) const {
    const QListWidgetItem* item = m_formats->item(row);
    return item ? item->data(Qt::UserRole).toInt() : CClipboard::KIND_NOTHING;
}

void CPasteSpecialDlg::FormatChosen(int row) {
    const bool text = KindOfRow(row) == CClipboard::KIND_TEXT;
    m_asText->setEnabled(text);
    m_asMarkup->setEnabled(text);
    m_ok->setEnabled(row >= 0);
}

void CPasteSpecialDlg::accept() {
    const int kind = KindOfRow(m_formats->currentRow());
    if (kind == CClipboard::KIND_NOTHING)
        return;
    m_kind = kind == CClipboard::KIND_TEXT && m_asMarkup->isChecked() ? CClipboard::KIND_OWN : kind;
    QDialog::accept();
}

int CPasteSpecialDlg::Choose(CClipboard* clipboard) {
    if (!clipboard)
        return CClipboard::KIND_NOTHING;
    const bool opened = !clipboard->IsOpen() && clipboard->Open();
    const uint32_t formats = clipboard->IsOpen() ? clipboard->AvailableFormats() : 0;
    if (opened)
        clipboard->Close();
    QWidget* owner = QApplication::activeWindow();
    CPasteSpecialDlg dialog(formats, owner);
    return RunChooser(dialog, owner) ? dialog.GetKind() : CClipboard::KIND_NOTHING;
}
