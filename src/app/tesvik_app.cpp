#include "app/tesvik_app.h"

#include "app/document_opener.h"
#include "app/main_frame.h"
#include "app/open_document.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/recent_doc_list.h"
#include "app/single_instance.h"
#include "app/tesvik_app_catalog.h"
#include "app/tesvik_app_qt.h"
#include "app/tesvik_doc.h"
#include "app/user_stop.h"
#include "app/vmr_multi_doc_template.h"
#include "document/objects/input_state.h"
#include "document/objects/style_table.h"
#include "editing/key_translator.h"
#include "editing/spell_checker.h"
#include "foundation/auto_subst_table.h"
#include "foundation/cas_session.h"
#include "foundation/file_type_list.h"
#include "foundation/format_string.h"
#include "foundation/keyword_catalog.h"
#include "foundation/line_break_chars.h"
#include "foundation/message_service.h"
#include "foundation/resource_catalog.h"
#include "foundation/resource_module.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/view_services.h"
#include "graphics/pictures/graphics_manager.h"
#include "platform/clipboard/qt_clipboard.h"
#include "platform/url_retrieval/inet_request_table.h"
#include "storage/record_store.h"
#include "storage/tag_key_table.h"

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

CTesvikApp* g_App = nullptr;
CCasSession* g_CasSession = nullptr;

const UrlFileHook* AppUrlFileHook() {
    return g_App ? g_App->GetUrlFileHook() : nullptr;
}

CTesvikApp::CTesvikApp(int& argc, char** argv) : m_application(std::make_unique<CQtApplication>(*this, argc, argv)) {
    // Qt has taken its own options out of the arguments.
    for (int i = 1; i < argc; ++i)
        m_tokens.emplace_back(argv[i]);
    m_route.SetTarget(CCommandRoute::STOP_APPLICATION, &m_commands);
    m_userStop = std::make_unique<CUserStop>();
    g_App = this;
}

CTesvikApp::~CTesvikApp() {
    // A caller that ends the program without the exit work (a start-up it cut short) still gets the documents and
    // work files closed, and the services let go while the libraries and the Qt application they use stand.
    if (m_started && !m_exited)
        ExitInstance();
    DestroyDocTemplates();
    if (g_CasSession == m_casSession.get())
        g_CasSession = nullptr;
    if (g_MessageService && g_MessageService->GetPresenter() == &m_presenter)
        g_MessageService->SetPresenter(nullptr);
    if (g_MessageService && g_MessageService->GetResources() == m_resources.get())
        g_MessageService->SetResources(nullptr);
    if (GetResourceModule() == m_resources.get())
        SetResourceModule(nullptr);
    WithdrawFromViews();
    g_App = nullptr;
}

CViewFrame* CTesvikApp::GetViewFrame() {
    return m_mainFrame.get();
}

CSpellChecker& CTesvikApp::GetSpellChecker() {
    if (!m_spellChecker)
        m_spellChecker = std::make_unique<CSpellChecker>(g_Settings.get(), g_MessageService.get(), this);
    return *m_spellChecker;
}

void CTesvikApp::AddDocument(COpenDocument* document) {
    m_documents.push_back(document);
}

void CTesvikApp::RemoveDocument(COpenDocument* document) {
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
}

bool CTesvikApp::SaveAllModified() {
    // A document may close while it saves: the walk goes over a copy of the list.
    const std::vector<COpenDocument*> documents = m_documents;
    for (COpenDocument* document : documents) {
        if (!document->SaveModified())
            return false;
    }
    return SaveModifiedDocuments();
}

void CTesvikApp::SetActiveViewAndDocument(CViewServices* view, CDocServices* document, CCommandTarget* viewCommands) {
    // Looked up by address among the documents (sub-documents have a template of their own): the view may name a
    // document that is not one of them.
    CTesvikDoc* next = nullptr;
    if (document != nullptr && GetDocTemplate() != nullptr)
        for (CTesvikDoc* open : GetDocTemplate()->GetDocuments())
            if (static_cast<CDocServices*>(open) == document)
                next = open;
    if (next != nullptr && next != m_lastFocusDocument) {
        RecordWindowSwitch(m_lastFocusDocument.data(), next);
        m_lastFocusDocument = next;
    }
    m_activeView = view;
    m_activeDocument = document;
    m_route.SetTarget(CCommandRoute::STOP_VIEW, view != nullptr ? viewCommands : nullptr);
}

CCharString CTesvikApp::GetVersionText(int major, int minor, int letter, int build) {
    // 0 (and every multiple of 27) has no letter.
    const int code = letter % 27;
    const char shown = code == 0 ? ' ' : static_cast<char>('a' + code - 1);
    return FormatResString(IDS_VERSION_FORMAT, major, minor, shown, build);
}

CCharString CTesvikApp::GetVersionText() {
    return GetVersionText(TESVIK_VERSION_MAJOR, TESVIK_VERSION_MINOR, TESVIK_VERSION_PATCH, TESVIK_VERSION_TWEAK);
}

CCharString CTesvikApp::GetFolder(int id) {
    switch (id) {
    case FOLDER_PROGRAM:
    case FOLDER_PROGRAM_TOO:
        return m_programFolder;
    case FOLDER_SETTINGS:
        return m_settingsFolder;
    case FOLDER_TEMP:
        return m_tempFolder;
    case FOLDER_RESOURCES:
        return m_resourceFolder;
    default:
        return CCharString();
    }
}

CClipboard* CTesvikApp::GetClipboard() {
    return m_clipboard.get();
}

CCharString CTesvikApp::GetUserStateFile() {
    CCharString format;
    if (!LoadResString(format, IDS_USER_STATE_FILE))
        return CCharString();
    CCharString user;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr)
        user = entry->pw_name;
    else
        LoadResString(user, IDS_UNKNOWN_USER);
    const CCharString name = FormatString(format.GetString(), user.GetString());
    return name.IsEmpty() ? CCharString() : m_programFolder + name;
}

int CTesvikApp::DocumentPathOp(const CCharString& /*path*/, int /*flag*/) {
    // The operations on a document's path join with the document class.
    return 0;
}

void CTesvikApp::ResolveMasterDocument(CCharString& /*path*/) {
    // Master documents join with the document class: until then every path is its own master.
}

namespace {

// Input-state values: the mode at the caret (math when non-zero), the caret's heading, and the flags of the headings
// with the bit set while the document has any.
constexpr int INPUT_MODE = 0;
constexpr int INPUT_HEADING = 5;
constexpr int INPUT_HEADINGS = 6;
constexpr int32_t HEADINGS_PRESENT = 0x4;

} // namespace

const CResourceCatalog* CTesvikApp::FindCatalog(unsigned catalog) const {
    const CCatalog* source = catalog == CATALOG_OPERATIONS ? m_operationCatalog.get()
                             : catalog == CATALOG_UNITS    ? m_unitCatalog.get()
                                                           : nullptr;
    return source ? source->Get() : nullptr;
}

int CTesvikApp::LookupNameId(unsigned catalog, const char* name, int length, int& value) {
    const CResourceCatalog* table = FindCatalog(catalog);
    unsigned char byte = 0;
    const unsigned id = table ? table->KeyFromName(name, length, &byte) : 0;
    if (id != 0)
        value = byte;
    return static_cast<int>(id);
}

const CResourceCatalog* CTesvikApp::GetKeywordCatalog() {
    return m_keywordCatalog ? m_keywordCatalog->Get() : nullptr;
}

bool CTesvikApp::LookupIdName(unsigned catalog, int id, CCharString& name, int& value) {
    const CResourceCatalog* table = FindCatalog(catalog);
    unsigned char byte = 0;
    if (table == nullptr || id <= 0 || table->NameFromKey(static_cast<unsigned>(id), name, &byte) == 0)
        return false;
    value = byte;
    return true;
}

void CTesvikApp::GetCharsetPair(int& systemCharset, int& inputCharset) {
    m_keyboard.GetCharsets(systemCharset, inputCharset);
}

void CTesvikApp::SetStatusText(int pane, const CCharString& text, bool clear) {
    const CCharString shown = clear ? CCharString() : text;
    // The editors compare their hints with the message pane's text before they show a new one.
    if (pane == CMainFrame::STATUS_MESSAGE && m_inputState)
        m_inputState->SetName(shown);
    if (m_mainFrame)
        m_mainFrame->SetStatusText(pane, shown);
}

void CTesvikApp::PublishInputState(const CInputState* state, bool compareNames) {
    // Only the active view's editor speaks for the program: a pane or a print job must not change what the menus
    // and bars offer.
    if (!m_inputState || !state || !m_activeView || state->GetEditor() != m_activeView->GetEditorKey())
        return;
    const bool textChanged = compareNames && state->GetName() != m_inputState->GetName();
    if (m_inputState->Differs(*state))
        m_inputState->Assign(*state);
    if (!m_mainFrame)
        return;
    if (m_inputState->GetValue(INPUT_MODE) != 0)
        m_mainFrame->SetModeButtonMath();
    else
        m_mainFrame->SetModeButtonText();
    if (m_activeDocument) {
        // The tag bar's lists show the caret's innermost environment, paragraph tag and text tag.
        const int kinds[] = {CMainFrame::STATUS_TEXT_TAG, CMainFrame::STATUS_SECTION_TAG, CMainFrame::STATUS_ITEM_TAG};
        CStyleTable* styles = m_activeDocument->GetStyleTable();
        for (int slot = 2; slot >= 0; --slot) {
            CCharString name;
            const int32_t tag = m_inputState->GetAltValue(slot);
            if (tag > 0 && styles)
                styles->GetTagName(static_cast<uint16_t>(tag), name, true);
            m_mainFrame->SetStatusText(kinds[2 - slot], name);
        }
        auto* document = dynamic_cast<CTesvikDoc*>(m_activeDocument);
        const bool heading = (m_inputState->GetValue(INPUT_HEADINGS) & HEADINGS_PRESENT) != 0;
        m_mainFrame->ShowOutlineEntry(
            heading && document ? document->GetListMarker(m_inputState->GetValue(INPUT_HEADING)) : CCharString());
    }
    if (textChanged)
        m_mainFrame->SetStatusText(CMainFrame::STATUS_MESSAGE, m_inputState->GetName());
}
