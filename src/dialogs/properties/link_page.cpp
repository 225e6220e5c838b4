/*
 * Keeps the document's link relations as the text of a list and turns them back into markup at OK.
 * Opening the page copies the record's links into rows: a display name alone, or followed by a tab
 * and the reference. Set, Remove, a double click and the Delete key then change that text and
 * leave the record alone. The tab marks a row as holding a link, so the selection, the buttons and
 * OK look for it. OK builds LINK tags from the marked rows and stores them parsed in the
 * preamble's link slot, or clears the slot when no row is marked.
 */
#include "dialogs/properties/link_page.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/shell/app_file_dlg.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/preamble.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstring>

namespace {

// The relations in list order: the name written into the markup and its bit; the display name is the string
// STRING_LINK_RELATION_FIRST + the row.
constexpr struct {
    // Written as the REL value at OK. The row number ties this table to the display strings, so a
    // new relation needs its string at the same offset and the count of 16 in both loops raised.
    const char* name;
    int bit;
} kRelations[] = {
    {"end", CPreambleLinkList::REL_END},
    {"top", CPreambleLinkList::REL_TOP},
    {"next", CPreambleLinkList::REL_NEXT},
    {"first", CPreambleLinkList::REL_BEGIN},
    {"index", CPreambleLinkList::REL_INDEX},
    {"author", CPreambleLinkList::REL_AUTHOR},
    {"editor", CPreambleLinkList::REL_EDITOR},
    {"parent", CPreambleLinkList::REL_PARENT},
    {"contents", CPreambleLinkList::REL_CONTENTS},
    {"glossary", CPreambleLinkList::REL_GLOSSARY},
    {"previous", CPreambleLinkList::REL_PREVIOUS},
    {"copyright", CPreambleLinkList::REL_COPYRIGHT},
    {"publisher", CPreambleLinkList::REL_PUBLISHER},
    {"trademark", CPreambleLinkList::REL_TRADEMARK},
    {"disclaimer", CPreambleLinkList::REL_DISCLAIMER},
    {"bibliography", CPreambleLinkList::REL_BIBLIOGRAPHY},
};

// The characters a link's file name must not hold.
constexpr char kForbiddenFileCharacters[] = "|\"<>:*?";

// Cuts an entry at its first tab: "Next", tab, "ch2.tex" gives "Next", and an entry without a tab
// comes back whole.
QString DisplayPart(const QString& entry) {
    const int tab = entry.indexOf(QLatin1Char('\t'));
    return tab < 0 ? entry : entry.left(tab);
}

} // namespace

CLinkPage::CLinkPage(CTesvikDoc& document, CTesvikView* view)
    : CDocInfoPage(6452, STRING_DOC_INFO_LINK_PAGE, document, view) {}

// Judges only the part before the first "#": for "doc/ch2.tex#intro" the target is "doc/ch2.tex",
// trimmed of blanks, and "intro" is not looked at. The file tests come before the name test, so a
// target that fails both is reported as a bad file.
unsigned CLinkPage::CheckReference(const CCharString& reference) {
    CCharString target = reference;
    if (const char* hash = std::strchr(reference.GetString(), '#')) {
        const QString before = FromAnsi(reference.GetString(), static_cast<int>(hash - reference.GetString()));
        target = ToAnsi(before.trimmed());
    }
    const CPathName path = CPathName::FromNative(target);
    const CCharString file = path.GetFileName(false).GetText();
    // A target such as "doc/" is refused by its final slash, whatever file name the path yields.
    // The emptiness test in front of it keeps the index from becoming -1.
    if (file.IsEmpty() || std::strpbrk(file.GetString(), kForbiddenFileCharacters) != nullptr ||
        (!target.IsEmpty() && target[target.GetLength() - 1] == '/'))
        return MSG_BAD_LINK_FILE;
    if (!IsValidLinkName(target))
        return MSG_INVALID_KEY;
    return 0;
}

void CLinkPage::OnInitDialog() {
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(LIST_ID));
    m_edit = MakePageEdit(this, EDIT_ID);
    QPushButton* browse = MakePageButton(this, STRING_LINK_BROWSE, BROWSE_ID);
    m_set = MakePageButton(this, STRING_LINK_SET, SET_ID);
    m_remove = MakePageButton(this, STRING_LINK_REMOVE, REMOVE_ID);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 1, 4);
    layout->addWidget(m_edit, 1, 0);
    layout->addWidget(browse, 1, 1);
    layout->addWidget(m_set, 1, 2);
    layout->addWidget(m_remove, 1, 3);
    // The filter sees the list's key presses first, which is how Delete reaches OnRemove.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnBrowse(true); });
    // textEdited is sent for the user's typing but not for setText, so showing a selected row's
    // reference does not turn Set on.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { OnEditChanged(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(false); });
    connect(m_set, &QPushButton::clicked, this, [this] { OnSet(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });

    // Without a record no type bit is set, so the loop below lists bare names and does not touch
    // the null pointer.
    const int types = m_record ? m_record->GetLinkTypes() : 0;
    unsigned refusal = 0;
    m_filling = true;
    for (int row = 0; row < 16; ++row) {
        const QString display = ResText(STRING_LINK_RELATION_FIRST + static_cast<unsigned>(row));
        if (display.isEmpty())
            continue;
        const CCharString reference =
            (types & kRelations[row].bit) ? m_record->FindLinkByType(kRelations[row].bit) : CCharString();
        // A relation without a link still gets its row, so that one can be set on it later.
        if (reference.IsEmpty()) {
            m_list->addItem(display);
            continue;
        }
        // A stored link that fails the checks stays as it was: dropping it would lose it at OK. It is reported
        // once, whatever the count.
        const unsigned check = CheckReference(reference);
        if (check != 0 && refusal == 0)
            refusal = check;
        m_list->addItem(display + QLatin1Char('\t') + FromAnsi(reference));
    }
    m_filling = false;
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Called directly as well, because an empty list sends no row change and the field and buttons
    // still need their starting state.
    OnSelectionChanged();
    if (refusal != 0)
        ShowMessageFor(this, refusal == MSG_INVALID_KEY ? MSG_INFO : MSG_WARNING, refusal);
}

bool CLinkPage::SelectedHasReference() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->text().contains(QLatin1Char('\t'));
}

// Brings the field and buttons in line with the selected row. Set goes off because the field now
// holds just what the row holds, and typing turns it on again.
void CLinkPage::OnSelectionChanged() {
    const QListWidgetItem* item = m_list->currentItem();
    const QString text = item ? item->text() : QString();
    const int tab = text.indexOf(QLatin1Char('\t'));
    m_edit->setText(tab < 0 ? QString() : text.mid(tab + 1));
    m_remove->setEnabled(tab >= 0);
    m_set->setEnabled(false);
}

void CLinkPage::OnEditChanged() {
    m_set->setEnabled(!m_edit->text().isEmpty() && m_list->currentItem() != nullptr);
}

// The check runs before the row is touched, so a refused reference leaves the entry as it was. The
// row is rebuilt from its display part, so a new reference replaces the old one and the row keeps
// a single tab.
bool CLinkPage::SetLinkEntry(const CCharString& reference, const QString* displayName) {
    QListWidgetItem* item = m_list->currentItem();
    if (!displayName && !item)
        return false;
    if (const unsigned check = CheckReference(reference)) {
        ShowMessageFor(this, check == MSG_INVALID_KEY ? MSG_INFO : MSG_WARNING, check);
        return false;
    }
    const QString entry =
        DisplayPart(displayName ? *displayName : item->text()) + QLatin1Char('\t') + FromAnsi(reference);
    if (m_filling)
        m_list->addItem(entry);
    else
        item->setText(entry);
    return true;
}

void CLinkPage::OnSet() {
    if (SetLinkEntry(ToAnsi(m_edit->text()), nullptr)) {
        m_list->setFocus();
        m_remove->setEnabled(true);
    } else {
        m_edit->clear();
    }
    m_set->setEnabled(false);
}

void CLinkPage::OnRemove() {
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    // On a row that has no reference this puts back the same text, so the Delete key does no harm
    // there.
    item->setText(DisplayPart(item->text()));
    m_edit->clear();
    m_set->setEnabled(false);
    m_remove->setEnabled(false);
    m_list->setFocus();
}

// The Browse button only puts the chosen path into the field, while a double click also sets it on
// the selected row at once.
void CLinkPage::OnBrowse(bool fromDoubleClick) {
    if (fromDoubleClick) {
        m_set->setEnabled(false);
        m_remove->setEnabled(false);
    }
    CCharString filter = ResString(STRING_LINK_FILTER);
    filter += "|";
    CAppFileDlg dialog(true, CCharString(), CCharString(), filter, g_MessageService.get(), this);
    dialog.SetTitle(STRING_LINK_BROWSE_TITLE);
    dialog.SelectFilter(m_filterIndex);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // Remembered for the page's lifetime, so the next browse starts with the same filter.
    m_filterIndex = static_cast<int16_t>(dialog.GetFilterIndex());
    const CCharString path = dialog.GetPathName();
    if (path.IsEmpty())
        return;
    if (fromDoubleClick) {
        SetLinkEntry(path, nullptr);
        // Asked of the row itself, since a refused path may have left an earlier reference there
        // or none.
        m_remove->setEnabled(SelectedHasReference());
    }
    m_edit->setText(FromAnsi(path));
}

bool CLinkPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnRemove();
        // Returning true consumes the key, so the list does not handle it too.
        return true;
    }
    return CDocInfoPage::eventFilter(watched, event);
}

void CLinkPage::OnOK() {
    if (!m_record)
        return;
    CCharString tags;
    for (int i = 0; i < m_list->count(); ++i) {
        const QString entry = m_list->item(i)->text();
        const int tab = entry.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        const QString display = entry.left(tab);
        // Rows carry no relation number, so the name is found by comparing display names with the
        // strings again: the text of string offset 2 gives "next".
        const char* relation = "";
        for (int row = 0; row < 16; ++row)
            if (ResText(STRING_LINK_RELATION_FIRST + static_cast<unsigned>(row)) == display)
                relation = kRelations[row].name;
        tags += "<LINK REL=\"";
        tags += relation;
        tags += "\" HREF=\"";
        tags += ToAnsi(entry.mid(tab + 1));
        tags += "\">";
    }
    // With no links left the slot is cleared, so links stored earlier do not outlive their
    // removal.
    if (tags.IsEmpty())
        m_record->SetSlot(CPreamble::SLOT_LINKS, nullptr, 0, CPreamble::TYPE_CLEAR);
    else
        m_record->SetSlot(CPreamble::SLOT_LINKS, CPreambleLinkList::Parse(tags.GetString(), tags.GetLength()));
}
