/*
 * Lets the user search a bibliography database, page through the matches and take one entry's key.
 * Settings are read into the search held by m_state, Scan opens and searches the database, and
 * ShowPage puts one page of the result in the list. Each row carries its entry's position for the
 * entry viewer, and accept cuts the key out of the row's text. Changed options repeat the same
 * path from the settings onward.
 */
#include "dialogs/typeset/bib_key_browser_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/typeset/bib_browser_subdialogs.h"
#include "dialogs/typeset/bib_dialog_support.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The item data role that holds an entry's position in the database.
constexpr int kPositionRole = Qt::UserRole;

QString Formatted(unsigned format, const QString& text) {
    return FromAnsi(FormatResString(format, ToAnsi(text).GetString()));
}

} // namespace

CBibKeyBrowserDlg::CBibKeyBrowserDlg(const CCharString& name, QWidget* parent)
    : QDialog(parent), m_name(name), m_results(new QListWidget(this)),
      m_showEntry(new QPushButton(ResText(STRING_BIB_BROWSER_SHOW_ENTRY), this)),
      m_options(new QPushButton(ResText(STRING_BIB_BROWSER_OPTIONS), this)), m_page(new CSpinEdit(this)),
      m_pageLabel(new QLabel(ResText(STRING_BIB_BROWSER_PAGE_UNSORTED), this)), m_summary(new QLabel(this)),
      m_search(new QLabel(this)) {
    setWindowTitle(FromAnsi(FormatResString(STRING_BIB_BROWSER_TITLE, name.GetString())));
    m_results->setObjectName(QString::number(CONTROL_RESULTS));
    m_showEntry->setObjectName(QString::number(CONTROL_SHOW_ENTRY));
    m_options->setObjectName(QString::number(CONTROL_OPTIONS));
    m_page->setObjectName(QString::number(CONTROL_PAGE));
    m_page->GetButton().setObjectName(QString::number(CONTROL_PAGE_SPIN));
    m_pageLabel->setObjectName(QString::number(CONTROL_PAGE_LABEL));
    m_summary->setObjectName(QString::number(CONTROL_SUMMARY));
    m_search->setObjectName(QString::number(CONTROL_SEARCH));
    m_pageLabel->setBuddy(m_page);
    m_results->setMinimumWidth(480);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_search, 0, 0, 1, 4);
    grid->addWidget(m_summary, 1, 0, 1, 4);
    grid->addWidget(m_results, 2, 0, 1, 4);
    grid->addWidget(m_pageLabel, 3, 0);
    grid->addWidget(m_page, 3, 1);
    grid->addWidget(m_showEntry, 3, 2);
    grid->addWidget(m_options, 3, 3);
    grid->addWidget(buttons, 4, 0, 1, 4);

    // The folder and search settings must be read before the Scan at the end, which uses both.
    m_folder = CPathName::FromNative(BibSettingText(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_DATABASE_FOLDER));
    ReadSearchSettings();
    // The page field gets its first values before textChanged is connected, so this does not reach
    // OnPageEdited.
    m_page->SetValues(1, 1, 1, false, 0, UNIT_TWIPS);
    m_page->Show(false);
    m_pageLabel->hide();
    m_showEntry->setEnabled(false);
    DescribeSearch();
    QObject::connect(m_results, &QListWidget::currentRowChanged, this,
                     [this](int row) { m_showEntry->setEnabled(row >= 0); });
    OnListDoubleClickOK(*m_results, *this);
    QObject::connect(m_options, &QPushButton::clicked, this, [this] { OnOptions(); });
    QObject::connect(m_showEntry, &QPushButton::clicked, this, [this] { OnShowEntry(); });
    QObject::connect(m_page, &QLineEdit::textChanged, this, [this] { OnPageEdited(); });
    // Scanning is part of construction, so the results are ready when the dialog opens, and a
    // warning about the database can appear before the dialog itself.
    Scan();
}

void CBibKeyBrowserDlg::ReadSearchSettings() {
    BibSearch& search = m_state.Search();
    search.ReadTypes(BibSettingText(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_TYPES).GetString());
    search.ReadValue(BibSettingText(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_VALUE).GetString());
}

void CBibKeyBrowserDlg::DescribeSearch() {
    const BibSearch& search = m_state.Search();
    m_search->setText(FromAnsi(FormatResString(STRING_BIB_BROWSER_SEARCH, search.field.c_str(), search.text.c_str())));
}

// Runs the current search again from the start and brings the summary, page controls and list into
// line with it. It ends early when the database cannot be opened or a search text has no match;
// both exits hide the page controls and leave the list empty.
void CBibKeyBrowserDlg::Scan() {
    const BibSearch& search = m_state.Search();
    const QString text = FromAnsi(search.text.c_str(), static_cast<int>(search.text.size()));
    m_summary->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        m_summary->setText(Formatted(STRING_BIB_BROWSER_SEARCHING, text));
    m_results->clear();
    if (!m_state.Open(m_folder, m_name.GetString())) {
        m_page->Show(false);
        m_pageLabel->hide();
        ShowMessageFor(this, MSG_WARNING, MSG_BIB_NOT_OPENED, m_state.GetPath().GetOsText().GetString());
        return;
    }
    m_state.Scan();
    // A problem in the database is reported with its line and entry, but does not end the scan:
    // whatever was matched is still counted and shown.
    if (const CBibProblem& problem = m_state.GetProblem(); problem.kind != CBibProblem::NONE)
        ShowMessageFor(this, MSG_WARNING,
                       problem.kind == CBibProblem::NOT_CLOSED ? MSG_BIB_NOT_CLOSED : MSG_BIB_MALFORMED,
                       m_name.GetString(), problem.line, problem.entry.c_str());
    const int matches = m_state.GetMatchCount();
    const int pages = m_state.GetPageCount();
    // Only a search with a text gets the not-found message. Without one, zero matches go on to the
    // ordinary summary.
    if (!text.isEmpty() && matches == 0) {
        m_page->Show(false);
        m_pageLabel->hide();
        // The text shown closes its quote, or breaks off with ".." and the quote.
        const QString shown = text.size() > SHOWN_SEARCH_CHARS ? text.left(SHOWN_SEARCH_CHARS) + "..\"" : text + "\"";
        m_summary->setText(Formatted(STRING_BIB_BROWSER_NOT_FOUND, shown));
        m_summary->show();
        return;
    }
    m_summary->setText(FromAnsi(FormatResString(STRING_BIB_BROWSER_SUMMARY, matches, pages)));
    m_summary->show();
    if (matches > BibBrowseState::LINES_PER_PAGE) {
        // SetValues can change the field's text and so fire textChanged. The flag makes
        // OnPageEdited ignore that, leaving the first page to the ShowPage call below.
        m_settingPage = true;
        m_page->SetValues(1, pages, 1, false, 0, UNIT_TWIPS);
        m_settingPage = false;
        m_pageLabel->setText(
            ResText(m_state.IsSorted() ? STRING_BIB_BROWSER_PAGE_SORTED : STRING_BIB_BROWSER_PAGE_UNSORTED));
        m_page->Show(true);
        m_pageLabel->show();
    } else {
        m_page->Show(false);
        m_pageLabel->hide();
    }
    // Pages count from 0 here and from 1 in the page field.
    ShowPage(0);
}

void CBibKeyBrowserDlg::ShowPage(int page) {
    const BibBrowseState::Page& shown = m_state.ShowPage(page);
    // Painting is held back while the rows are replaced, to avoid flicker; signals still go out.
    m_results->setUpdatesEnabled(false);
    m_results->clear();
    for (const BibBrowseState::Line& line : shown.lines) {
        // Empty lines are left out, so a row number need not equal the line's index in the page.
        // The position is therefore stored with the item.
        if (line.text.empty())
            continue;
        auto* item = new QListWidgetItem(FromAnsi(line.text.c_str(), static_cast<int>(line.text.size())));
        item->setData(kPositionRole, QVariant::fromValue<qlonglong>(line.position));
        m_results->addItem(item);
    }
    m_results->setUpdatesEnabled(true);
    // New rows come without a current item, so there is no entry to show until the user picks one.
    m_showEntry->setEnabled(false);
}

void CBibKeyBrowserDlg::OnPageEdited() {
    int32_t page = 0;
    // Changes made by Scan, a hidden field and text that does not read as a number are all
    // ignored, which leaves the present page in place while the user is still typing.
    if (m_settingPage || m_page->isHidden() || !m_page->ReadText() || !m_page->GetValue(page))
        return;
    // The field is 1-based: with 5 pages, typing 3 shows page index 2, while 0 or 6 does nothing.
    if (page >= 1 && page <= m_state.GetPageCount())
        ShowPage(page - 1);
}

void CBibKeyBrowserDlg::OnOptions() {
    CBibSearchOptionsDlg options(this);
    // Accepting the options without a change skips the rescan, so the present page and selection
    // stay.
    if (RunModalOver(options, this) != QDialog::Accepted || !options.IsChanged())
        return;
    m_summary->hide();
    // The settings must be read again before Scan, which takes its search from m_state and not
    // from the store.
    ReadSearchSettings();
    Scan();
    DescribeSearch();
}

void CBibKeyBrowserDlg::OnShowEntry() {
    const QListWidgetItem* item = m_results->currentItem();
    std::vector<std::string> lines;
    // Nothing opens when no row is current or the entry's lines cannot be read.
    if (!item || !m_state.ReadEntryLines(item->data(kPositionRole).toLongLong(), lines))
        return;
    CBibEntryDlg viewer(lines, this);
    RunModalOver(viewer, this);
}

void CBibKeyBrowserDlg::accept() {
    const QListWidgetItem* item = m_results->currentItem();
    // OK without a chosen row counts as Cancel, so an accepted dialog has taken its key from a
    // row.
    if (!item) {
        reject();
        return;
    }
    const QString line = item->text();
    // The key is the text before the first tab: "smith99\tGraphs" gives "smith99". Without a tab
    // indexOf returns -1, and left then returns the whole line.
    m_key = ToAnsi(line.left(line.indexOf('\t')));
    QDialog::accept();
}

// The caller's key is written only after an accepted run; on Cancel it keeps its old value.
bool CBibKeyBrowserDlg::Browse(const CCharString& name, CCharString& key, QWidget* parent) {
    CBibKeyBrowserDlg dialog(name, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    key = dialog.GetKey();
    return true;
}
