/*
 * Runs a tabbed dialog whose pages build their controls when first shown. Pages are added and the
 * settings pair is set before Create picks the start page; after that OnTabChanged asks the shown
 * page whether it may be left before it activates the next. m_shownIndex holds the page last
 * accepted as shown, and m_switching marks tab changes made by the sheet itself, which must not be
 * handled as the user's. OK and Cancel reach the pages through ApplyAll and CancelAll.
 */
#include "dialogs/framework/property_sheet.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"

#include <QDialogButtonBox>
#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CZJPropertyPage::CZJPropertyPage(int templateId, unsigned captionId)
    : m_templateId(templateId), m_captionId(captionId) {
    setObjectName(QString::number(templateId));
}

QString CZJPropertyPage::GetCaption() const {
    return ResText(m_captionId);
}

void CZJPropertyPage::EnsureMade() {
    if (m_made)
        return;
    // Set before OnInitDialog runs, so a nested call does not build the controls twice; HasWindow
    // is already true during the build.
    m_made = true;
    OnInitDialog();
}

CZJPropertySheet::CZJPropertySheet(unsigned captionId, QWidget* parent, int startPage)
    : QDialog(parent), m_captionId(captionId), m_startPage(startPage), m_tabs(new QTabWidget(this)),
      m_buttons(new QDialogButtonBox(this)) {
    setWindowTitle(ResText(captionId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // OK and Cancel only: no Apply Now, no Help.
    m_buttons->addButton(ResText(STRING_OK), QDialogButtonBox::AcceptRole)->setDefault(true);
    m_buttons->addButton(ResText(STRING_CANCEL), QDialogButtonBox::RejectRole);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(m_buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
}

void CZJPropertySheet::AddPage(CZJPropertyPage* page) {
    m_pages.push_back(page);
    // The first tab added becomes current and signals it; without the flag that page would be made
    // and activated before Create has chosen one.
    m_switching = true;
    m_tabs->addTab(page, page->GetCaption());
    m_switching = false;
}

CZJPropertyPage* CZJPropertySheet::GetPage(int n) const {
    return n >= 0 && n < GetPageCount() ? m_pages[static_cast<size_t>(n)] : nullptr;
}

int CZJPropertySheet::GetActiveIndex() const {
    return m_tabs->currentIndex();
}

int CZJPropertySheet::ChooseStartPage() const {
    if (m_section == -1 || m_key == -1)
        return m_startPage;
    int stored = 0;
    if (!g_Settings || !g_Settings->GetInt(m_section, m_key, stored, SETTINGS_LEVEL_USER_MACHINE))
        return m_startPage;
    // With three pages, a stored 2 opens the last page, while a stored 3 opens page 0 and not
    // m_startPage.
    return stored >= 0 && stored < GetPageCount() ? stored : 0;
}

void CZJPropertySheet::Create() {
    const int start = ChooseStartPage();
    m_switching = true;
    m_tabs->setCurrentIndex(start >= 0 && start < GetPageCount() ? start : 0);
    m_switching = false;
    // Read back from the tabs: a sheet without pages gives -1, for which GetPage answers null.
    m_shownIndex = m_tabs->currentIndex();
    if (CZJPropertyPage* page = GetPage(m_shownIndex)) {
        page->EnsureMade();
        page->OnSetActive();
    }
}

int CZJPropertySheet::DoModal() {
    Create();
    return RunModal(*this);
}

void CZJPropertySheet::OnTabChanged(int index) {
    if (m_switching || index == m_shownIndex)
        return;
    // The page shown must agree to be left.
    if (CZJPropertyPage* shown = GetPage(m_shownIndex); shown && !shown->OnKillActive()) {
        // Going back signals a tab change as well; the flag keeps the refusing page from being
        // asked or activated again.
        m_switching = true;
        m_tabs->setCurrentIndex(m_shownIndex);
        m_switching = false;
        return;
    }
    m_shownIndex = index;
    if (CZJPropertyPage* page = GetPage(index)) {
        page->EnsureMade();
        page->OnSetActive();
    }
}

void CZJPropertySheet::SaveActivePage() const {
    if (m_section != -1 && m_key != -1 && g_Settings)
        g_Settings->SetInt(m_section, m_key, GetActiveIndex(), SETTINGS_LEVEL_USER);
}

void CZJPropertySheet::EndUnapplied() {
    if (m_section != -1 && m_key != -1 && g_Settings)
        g_Settings->SetInt(m_section, m_key, 0, SETTINGS_LEVEL_USER);
    // Queued, so it also works from a page's OnInitDialog, before the modal loop has started.
    // Calling QDialog::done directly passes by reject, which would tell the pages and overwrite
    // the stored 0.
    QMetaObject::invokeMethod(
        this, [this] { QDialog::done(QDialog::Rejected); }, Qt::QueuedConnection);
}

bool CZJPropertySheet::ApplyAll() {
    // Just the active page is asked, since the others agreed when they were left. A refusal comes
    // before anything is stored or any page hears OK.
    if (CZJPropertyPage* active = GetPage(GetActiveIndex()); active && !active->OnKillActive())
        return false;
    SaveActivePage();
    for (CZJPropertyPage* page : m_pages)
        if (page->HasWindow())
            page->OnOK();
    return true;
}

void CZJPropertySheet::CancelAll() {
    SaveActivePage();
    for (CZJPropertyPage* page : m_pages)
        if (page->HasWindow())
            page->OnCancel();
}

void CZJPropertySheet::accept() {
    if (ApplyAll())
        QDialog::accept();
}

void CZJPropertySheet::reject() {
    CancelAll();
    QDialog::reject();
}
