/*
 * Offers the kinds of content found on the clipboard and answers with the one to paste. Choose
 * reads the available formats as bits, the constructor turns them into rows that carry their kind,
 * and accept() works out the answer from the current row and the text options. KIND_NOTHING stands
 * for no choice throughout, from a missing row to Cancel.
 */
#include "dialogs/edit/paste_special_dlg.h"

#include "app/program_resources.h"
#include "dialogs/framework/chooser_run.h"
#include "foundation/clipboard.h"
#include "foundation/string_ids.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The kinds in the order listed, with the clipboard formats that stand for each and the text that names it.
const struct {
    int kind;
    // One matching bit is enough, so a clipboard with both OEM and Unicode text still gets a
    // single text row.
    uint32_t formats;
    unsigned label;
} kPasteFormats[] = {
    {CClipboard::KIND_OWN, CClipboard::MASK_OWN, STRING_PASTE_FORMAT_OWN},
    {CClipboard::KIND_TEXT, CClipboard::MASK_TEXT | CClipboard::MASK_OEM_TEXT | CClipboard::MASK_UNICODE,
     STRING_PASTE_FORMAT_TEXT},
    {CClipboard::KIND_PICTURE, CClipboard::MASK_PICTURES, STRING_PASTE_FORMAT_PICTURE},
};

} // namespace

CPasteSpecialDlg::CPasteSpecialDlg(uint32_t formats, QWidget* parent) : CDescribedDlg(DESCRIPTION, parent) {
    GetAsText().setChecked(true);
    for (const auto& format : kPasteFormats)
        if ((formats & format.formats) != 0) {
            auto* item = new QListWidgetItem(ResText(format.label), &GetFormats());
            // Rows vary with what is available, so the kind is stored with the item and not
            // derived from the row number.
            item->setData(Qt::UserRole, format.kind);
        }
    QObject::connect(&GetFormats(), &QListWidget::currentRowChanged, this, [this](int row) { FormatChosen(row); });
    QObject::connect(&GetFormats(), &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    GetFormats().setCurrentRow(0);
    // Shown here as well: the list may have made the row current already, without a signal.
    FormatChosen(GetFormats().currentRow());
}

// Row -1, when nothing is current, has no item and gives KIND_NOTHING.
int CPasteSpecialDlg::KindOfRow(int row) const {
    const QListWidgetItem* item = GetFormats().item(row);
    return item ? item->data(Qt::UserRole).toInt() : CClipboard::KIND_NOTHING;
}

void CPasteSpecialDlg::FormatChosen(int row) {
    const bool text = KindOfRow(row) == CClipboard::KIND_TEXT;
    GetAsText().setEnabled(text);
    GetAsMarkup().setEnabled(text);
    // An empty list has current row -1, which leaves OK disabled.
    GetOkButton().setEnabled(row >= 0);
}

void CPasteSpecialDlg::accept() {
    const int kind = KindOfRow(GetFormats().currentRow());
    // A double click also leads here, past the OK button, so the kind is checked again.
    if (kind == CClipboard::KIND_NOTHING)
        return;
    // Text to be read as markup is answered as KIND_OWN; the markup option counts only while plain
    // text is the chosen kind.
    m_kind = kind == CClipboard::KIND_TEXT && GetAsMarkup().isChecked() ? CClipboard::KIND_OWN : kind;
    CDescribedDlg::accept();
}

int CPasteSpecialDlg::Choose(CClipboard* clipboard) {
    if (!clipboard)
        return CClipboard::KIND_NOTHING;
    // The clipboard is closed again only if it was opened here; a caller that had it open keeps it
    // open. If opening fails, the formats are 0 and the list stays empty.
    const bool opened = !clipboard->IsOpen() && clipboard->Open();
    const uint32_t formats = clipboard->IsOpen() ? clipboard->AvailableFormats() : 0;
    if (opened)
        clipboard->Close();
    QWidget* owner = QApplication::activeWindow();
    CPasteSpecialDlg dialog(formats, owner);
    return RunChooser(dialog, owner) ? dialog.GetKind() : CClipboard::KIND_NOTHING;
}
