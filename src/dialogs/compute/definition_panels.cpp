/*
 * Opens the panel that lists a document's definitions and the panels that tie a function typed as
 * math to a function of the active engine. The two engine panels share one class and differ in
 * template and resource strings: the list of sources decides which radios appear and whether there
 * is a package choice. BuildMessage gathers the fields, checks the file and the name, and lets the
 * session make the definition; it fills in the message only after that has succeeded. The session
 * is looked up anew for each use and may be absent.
 */
#include "dialogs/compute/definition_panels.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_session.h"
#include "app/tesvik_app.h"
#include "compute/engines/computation_session.h"
#include "compute/engines/engine_connection.h"
#include "dialogs/compute/compute_dlg.h"
#include "dialogs/compute/definition_check.h"
#include "dialogs/framework/pane_set.h"
#include "dialogs/shell/app_file_dlg.h"
#include "document/objects/paragraph.h"
#include "editing/range_compute.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The package id by which the engine reads the library named like the function.
constexpr const char* kByNamePackage = "32";
constexpr int kMapleEngine = 1;
constexpr int kMupadEngine = 4;

CComputationSession* Session() {
    // Gives null both without a session and for a session of another class, so callers test the
    // result before using it.
    return dynamic_cast<CComputationSession*>(g_CasSession);
}

std::string PaneBody(CPaneSet& panes) {
    CParagraph* paragraph = panes.GetPaneContents(0);
    if (!paragraph)
        return std::string();
    CByteBuffer text;
    bool done = false;
    uint16_t length = 0;
    paragraph->WriteBody(done, text, 0, length);
    // Copied by the length WriteBody reports, so the text needs no zero at its end.
    return std::string(reinterpret_cast<const char*>(text.GetData()), length);
}

} // namespace

CDefinitionsViewDlg::CDefinitionsViewDlg(CTesvikView& owner)
    : CComputePanel(TEMPLATE_ID, STRING_DEFINITIONS_TITLE, owner) {}

CEngineFunctionDlg::CEngineFunctionDlg(int templateId, CTesvikView& owner, unsigned sourcesId, unsigned filterId,
                                       unsigned folderId)
    : CComputePanel(templateId, STRING_ENGINE_FUNCTION_TITLE, owner), m_sourcesId(sourcesId), m_filterId(filterId),
      m_folderId(folderId) {}

void CEngineFunctionDlg::AddFields(QGridLayout& grid) {
    m_function = new QLineEdit(this);
    m_function->setObjectName(QString::number(FUNCTION_ID));
    AddLabel(grid, 6011, ResText(STRING_ENGINE_FUNCTION_LABEL), 0)->setBuddy(m_function);
    grid.addWidget(m_function, 0, 1, 1, 2);
    m_sources = new QButtonGroup(this);
    const QStringList sources = ResourceList(m_sourcesId);
    // Source i stands in row i + 1 and row ends one past the last. With four sources the radios
    // take rows 1 to 4, the file field shares row 4 and the pane's label goes to row 5.
    int row = 1;
    for (int i = 0; i < sources.size(); ++i, ++row) {
        auto* radio = new QRadioButton(sources[i], this);
        radio->setObjectName(QString::number(FIRST_SOURCE + i));
        // The button id is the position in the resource list; Source returns it, and PackageText
        // and IsFileSource give it its meaning, so reordering the list changes what the radios do.
        m_sources->addButton(radio, i);
        grid.addWidget(radio, row, 0);
    }
    // A list of more than two sources has the package choice as source 2; with a shorter one
    // m_packages stays null, which the other methods test for.
    const bool maple = sources.size() > 2;
    if (maple) {
        // The packages the active engine can name; an engine without any leaves the choice disabled.
        m_packages = new QComboBox(this);
        m_packages->setObjectName(QString::number(PACKAGE_ID));
        CComputationSession* session = Session();
        // Ids without a name are left out, so each item carries its id as data. If only 1 and 3
        // have names, the second item is at index 1 but stands for 3.
        if (CEngineConnection* connection = session ? session->FindConnection(session->GetActiveEngine()) : nullptr)
            for (int id = 1; id < CCasEngine::PACKAGE_COUNT; ++id)
                if (CCharString name; connection->LibraryNameById(static_cast<uint16_t>(id), name))
                    m_packages->addItem(FromAnsi(name), id);
        m_packages->setCurrentIndex(0);
        m_sources->button(2)->setEnabled(m_packages->count() > 0);
        // Row 3 is the row of source 2, next to its radio.
        grid.addWidget(m_packages, 3, 1, 1, 2);
    }
    m_file = new QLineEdit(this);
    m_file->setObjectName(QString::number(FILE_ID));
    grid.addWidget(m_file, row - 1, 1);
    m_browse = new QPushButton(ResText(STRING_FUNCTION_BROWSE), this);
    m_browse->setObjectName(QString::number(BROWSE_ID));
    grid.addWidget(m_browse, row - 1, 2);
    AddLabel(grid, 6012, ResText(STRING_FUNCTION_PANE_LABEL), row);
    // Checking a button from code does not emit idClicked, so OnSourceChosen is called directly to
    // set the first state. It uses m_file and m_browse untested, so both must exist by now.
    m_sources->button(0)->setChecked(true);
    OnSourceChosen();
    QObject::connect(m_sources, &QButtonGroup::idClicked, this, [this] { OnSourceChosen(); });
    QObject::connect(m_function, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    QObject::connect(m_file, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    QObject::connect(m_browse, &QPushButton::clicked, this, [this] { Browse(); });
}

int CEngineFunctionDlg::Source() const {
    // Counts as source 0 until AddFields has made the buttons.
    return m_sources ? m_sources->checkedId() : 0;
}

bool CEngineFunctionDlg::IsFileSource() const {
    // The file is the last source of either list, so its number depends on the length: 3 of four,
    // 1 of two.
    return m_sources && Source() == static_cast<int>(m_sources->buttons().size()) - 1;
}

void CEngineFunctionDlg::OnSourceChosen() {
    if (m_packages)
        m_packages->setEnabled(Source() == 2);
    m_file->setEnabled(IsFileSource());
    m_browse->setEnabled(IsFileSource());
    UpdateOk();
}

bool CEngineFunctionDlg::FieldsReady() const {
    // Asks only that a path has been entered; whether the file exists is left to BuildMessage, so
    // typing a path does not look at the disk.
    return m_function && !m_function->text().trimmed().isEmpty() && (!IsFileSource() || !m_file->text().isEmpty());
}

void CEngineFunctionDlg::SetLibraryFile(const QString& path) {
    m_file->setText(path);
}

void CEngineFunctionDlg::Browse() {
    const CCharString folder = AppFolder(g_App, CAppServices::FOLDER_PROGRAM);
    CAppFileDlg dialog(true, CCharString(), folder, ResString(m_filterId), g_MessageService.get(), this);
    // The text behind m_folderId is preselected as a file name; the starting folder is the
    // program's.
    dialog.selectFile(FromAnsi(ResString(m_folderId)));
    if (dialog.DoModal() == QDialog::Accepted)
        SetLibraryFile(FromAnsi(dialog.GetPathName()));
}

std::string CEngineFunctionDlg::PackageText() const {
    // The first source and a file give an empty text, source 1 gives "32", and source 2 gives the
    // id of the chosen package, so an item with the id 5 gives "5".
    if (!m_packages || IsFileSource())
        return std::string();
    if (Source() == 1)
        return kByNamePackage;
    if (Source() == 2 && m_packages->currentIndex() >= 0)
        return std::to_string(m_packages->currentData().toInt());
    return std::string();
}

bool CEngineFunctionDlg::BuildMessage(CCommandMessage& message) {
    CComputationSession* session = Session();
    CTesvikView* owner = GetOwnerView();
    // Without a session or an owning view there is nothing to define in, and the build fails with
    // no message shown.
    if (!session || !owner)
        return false;
    CDocumentHost* document = owner->GetDocumentEngine();
    // Stays empty unless the file source is chosen, and is passed on like that.
    std::string file;
    if (IsFileSource()) {
        const QString path = m_file->text();
        // False for a folder as well as for a missing path, so both end here with the path as
        // typed in the message.
        if (!QFileInfo(path).isFile()) {
            ShowMessageFor(this, MSG_INFO, MSG_LIBRARY_NOT_LOADED, ToAnsi(path).GetString());
            return false;
        }
        // Made absolute, since a relative path would depend on the current directory. The
        // session's permission check and the definition itself get this same text.
        file = ToAnsi(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath())).GetString();
        // Refused now, as the document's stored definition would be when it opens again.
        if (!session->MayReadFunctionFile(document, file)) {
            ShowMessageFor(this, MSG_WARNING, MSG_ENGINE_FILE_REFUSED, file.c_str());
            m_file->setFocus();
            return false;
        }
    }
    const std::string latex = PaneBody(Panes());
    const std::string engineText = ToAnsi(m_function->text().trimmed()).GetString();
    // Compares the pane's name and arguments with the engine's text before the session is asked;
    // on failure the focus goes to the pane so that the math can be corrected.
    const DefinitionCheck check = CheckDefinition(latex, engineText);
    if (check.message != 0) {
        ShowMessageFor(this, MSG_WARNING, check.message, check.name.c_str());
        if (CTesvikView* pane = Panes().GetPaneView(0))
            pane->setFocus();
        return false;
    }
    // The session names what it refuses.
    if (!session->DefineFunctionNameFor(document, latex, engineText, PackageText(), file))
        return false;
    // Set only once the definition exists; each failure above returns with the message untouched.
    message.SetCode(CODE_DEFINITIONS_CHANGED);
    message.SetUnsigned(4, 20084);
    return true;
}

CMapleFunctionDlg::CMapleFunctionDlg(CTesvikView& owner)
    : CEngineFunctionDlg(TEMPLATE_ID, owner, STRING_MAPLE_FUNCTION_SOURCES, IDS_MAPLE_LIBRARY_FILTER,
                         IDS_MAPLE_LIBRARY_FILE) {}

CMupadFunctionDlg::CMupadFunctionDlg(CTesvikView& owner)
    : CEngineFunctionDlg(TEMPLATE_ID, owner, STRING_MUPAD_FUNCTION_SOURCES, IDS_MUPAD_LIBRARY_FILTER,
                         IDS_MUPAD_LIBRARY_FILE) {}

bool OpenDefinitionsView(CTesvikView& view) {
    CComputationSession* session = Session();
    CByteBuffer listing;
    // Without a session the listing stays empty and the panel still opens.
    if (session)
        session->ListDefinitions(listing, static_cast<uint16_t>(session->GetDocumentId(view.GetDocumentEngine())));
    const CCharString content(reinterpret_cast<const char*>(listing.GetData()), static_cast<int>(listing.GetLength()));
    // An empty listing is passed as null instead of an empty text.
    return CComputePanel::Open(std::make_unique<CDefinitionsViewDlg>(view), view,
                               listing.GetLength() ? &content : nullptr, CDefinitionsViewDlg::PANE_KIND);
}

bool OpenEngineFunctionPanel(CTesvikView& view) {
    // No session gives 0, which like an engine other than these two leads to false, with no panel
    // opened.
    switch (g_CasSession ? g_CasSession->GetActiveEngine() : 0) {
    case kMapleEngine:
        return CComputePanel::Open(std::make_unique<CMapleFunctionDlg>(view), view);
    case kMupadEngine:
        return CComputePanel::Open(std::make_unique<CMupadFunctionDlg>(view), view);
    default:
        return false;
    }
}
