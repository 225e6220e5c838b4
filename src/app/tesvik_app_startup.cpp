#include "app/after_first_paint.h"
#include "app/app_document_opener.h"
#include "app/app_palette.h"
#include "app/desktop_registration.h"
#include "app/main_frame.h"
#include "app/mdi_child_wnd.h"
#include "app/menu_keys.h"
#include "app/modal_focus_return.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/resource_library.h"
#include "app/single_instance.h"
#include "app/startup_window.h"
#include "app/temp_folder_choice.h"
#include "app/tesvik_app_catalog.h"
#include "app/tesvik_app_qt.h"
#include "compute/engines/computation_session.h"
#include "document/math/math_objects.h"
#include "document/objects/input_state.h"
#include "editing/editing_options.h"
#include "editing/key_translator.h"
#include "foundation/auto_subst_table.h"
#include "foundation/file_operations.h"
#include "foundation/format_string.h"
#include "foundation/keyword_catalog.h"
#include "foundation/line_break_chars.h"
#include "foundation/message_service.h"
#include "foundation/registry_store.h"
#include "foundation/resource_module.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "graphics/frames/frame_objects.h"
#include "graphics/pictures/graphics_manager.h"
#include "platform/clipboard/qt_clipboard.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/code_pages/input_locale.h"
#include "platform/embedded_file/file_icon.h"
#include "platform/fonts/char_map_tables.h"
#include "platform/fonts/font_cache.h"
#include "platform/picture_filters/clipboard_picture.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "platform/url_retrieval/inet_request_table.h"
#include "platform/url_retrieval/url_download.h"
#include "storage/doc_content.h"
#include "storage/record_file_library.h"
#include "storage/record_store.h"
#include "storage/tag_key_table.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The settings schema, the keyword catalogue and the id/name catalogues in the resource library.
enum : unsigned { RCDATA_SETTINGS_SCHEMA = 10003, CATALOG_KEYWORDS = 13000 };

CCharString WithSeparator(const CCharString& folder) {
    return folder.IsEmpty() || folder.Right(1) == "/" ? folder : folder + "/";
}

// A fresh work file: the first free name of the prefix and suffix in the folder, made by this call and by no one
// else (never through a link). An empty path when none can be made.
CPathName CreateWorkFile(const CCharString& folder, const char* prefix, const char* suffix) {
    const CPathName directory = CPathName::FromNative(folder);
    // Another process may take a free name between the look and the creation: then the next free name is tried.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const CPathName path = MakeUniqueName(directory, prefix, suffix, false);
        if (path.IsEmpty())
            break;
        const int file = open(path.GetOsText().GetString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file >= 0) {
            close(file);
            return path;
        }
        if (errno != EEXIST)
            break;
    }
    return CPathName();
}

// A record file of the application, made empty in the folder; null when it cannot be made (the store says why).
std::unique_ptr<CRecordStore> OpenWorkRecordFile(const CCharString& folder, const char* suffix) {
    const CPathName path = CreateWorkFile(folder, "zjdb", suffix);
    if (path.IsEmpty())
        return nullptr;
    auto store = std::make_unique<CRecordStore>(g_MessageService.get());
    if (!store->Open(path, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, false)) {
        DeletePathItem(path);
        return nullptr;
    }
    return store;
}

bool ReadSetting(int section, int key, int& value) {
    return g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
}

} // namespace

bool CTesvikApp::InitInstance() {
    m_started = true;
    // The command line first: the "/I" folder also holds the user's choice of interface language.
    m_options = ReadStartupOptions(m_tokens);
    SetFolders(m_options.m_settingsFolder);

    m_instance = std::make_unique<CSingleInstance>();
    if (!CheckSingleInstance(*m_instance, m_tokens))
        return false;
    if (!LoadResources())
        return FailStartup();

    std::set_terminate(EmergencyShutdown);
    WatchSessionEnd();
    if (!g_MessageService)
        g_MessageService = std::make_unique<CMessageService>();
    g_MessageService->SetPresenter(&m_presenter);
    g_MessageService->SetResources(m_resources.get());
    // OLE, its control containment and the window class have no counterpart here.

    m_lineBreakChars = std::make_unique<CLineBreakChars>(*m_resources);
    CreateSettings();
    CreateHistoryCommands();
    if (!CreateMainFrame())
        return FailStartup();
    CStartupWnd startupWindow;
    if (m_options.m_showStartupWindow)
        startupWindow.Create();
    m_osCode = OS_CODE;
    InitDefaultSettings();
    ReloadEditingOptions(g_Settings.get());
    m_tempFolder = ChooseTempFolder(m_settingsFolder);

    const CPathName tempFolder = CPathName::FromNative(m_tempFolder);
    for (const char* prefix : {"zjt", "kzr", "zjdb"})
        CleanTexWorkFiles(tempFolder, prefix);
    // The record-file copies of print jobs ("kzr0000.dbf") are no TeX work files, but left behind they are litter
    // of a crashed run all the same.
    const QDir temp(FileNameString(m_tempFolder));
    for (const QString& name :
         temp.entryList({QStringLiteral("kzr[0-9][0-9][0-9][0-9].dbf")}, QDir::Files | QDir::System | QDir::Hidden))
        DeletePathItem(CPathName::FromNative(m_tempFolder + "/" + FileNameText(name)));
    CleanTexWorkFiles(CPathName::FromNative(m_settingsFolder), "zjdb");
    if (!CreateRecordFiles())
        return FailStartup();

    // Before the services: the graphics manager pastes and copies pictures through it.
    m_clipboard = std::make_unique<CQtClipboard>(this);
    CreateServices();
    ReadSettingsGlobals();
    // The bitmap library joins here once it exists; automation factories with automation.
    CreateDocTemplates();
    CreateRecentList();
    GetDocTemplate()->SetFrameFactory(MakeChildFrameFactory(*m_mainFrame));
    GetDocTemplate()->SetViewFactory(m_viewFactory);
    // The desktop entries and the MIME types (whose cache is rebuilt on a first start) wait for the first page.
    if (m_options.m_automation || m_options.m_registerOnly)
        RegisterDesktop();
    else
        new CAfterFirstPaint(*m_mainFrame, [this] { RegisterDesktop(); });
    // Another program taking the clipboard destroys what this one put there: the uses that pictures copied with it
    // kept end.
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [this, clipboard] {
        if (m_graphicsManager && !clipboard->ownsClipboard())
            m_graphicsManager->EndTemporaryUsage();
    });
    int engine = 0;
    if (g_Settings)
        g_Settings->GetInt(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE, engine, SETTINGS_LEVEL_USER_MACHINE);
    ChooseEngine(engine);
    StartIdleDriver();
    // An automation client drives the program itself: no document and no window.
    if (m_options.m_automation)
        return true;
    if (m_options.m_registerOnly)
        return false;
    // Pending installation documents and the workspace join here with their settings.
    OpenFirstDocuments();
    m_startupFinished = true;
    m_mainFrame->show();
    return true;
}

bool CTesvikApp::FailStartup() {
    m_exitCode = EXIT_FAILURE;
    return false;
}

bool CTesvikApp::CreateMainFrame() {
    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->OnCreate()) {
        m_mainFrame.reset();
        return false;
    }
    CMainFrame* frame = m_mainFrame.get();
    m_documentOpener = std::make_unique<CAppDocumentOpener>(*this);
    frame->SetDocumentOpener(m_documentOpener.get());
    m_instance->SetReceiver([frame](const CCharString& argument) { frame->OnFileHandOver(argument); });
    m_instance->SetQuery(
        [frame](const CCharString& question, CCharString& answer) { return frame->AnswerQuery(question, answer); });
    m_instance->SetActivation([frame] {
        frame->raise();
        frame->activateWindow();
    });
    new CModalFocusReturn(*frame);
    return true;
}

void CTesvikApp::RegisterDesktop() {
    CRegistration registration;
    registration.m_program = m_modulePath;
    registration.m_version = FormatString("%d.%d.%d", TESVIK_VERSION_MAJOR, TESVIK_VERSION_MINOR, TESVIK_VERSION_PATCH);
    registration.m_settingsFolder = m_options.m_settingsFolder;
    RegisterDesktopFiles(registration);
}

void CTesvikApp::SetFolders(const CCharString& settingsFolder) {
    m_modulePath = FileNameText(QCoreApplication::applicationFilePath());
    m_programFolder = WithSeparator(FileNameText(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath()));
    m_settingsFolder = WithSeparator(settingsFolder.IsEmpty() ? UserSettingsFolder() : settingsFolder);
}

bool CTesvikApp::LoadResources() {
    const CResourceLocations locations{m_programFolder, m_settingsFolder + "settings.conf",
                                       m_programFolder + "settings.conf"};
    CCharString chosen, fallback;
    FindResourceModule(locations, chosen, fallback);
    auto module = std::make_unique<CResourceModule>();
    if (!LoadResourceLibrary(locations, *module, &m_presenter))
        return false;
    m_resources = std::move(module);
    SetResourceModule(m_resources.get());
    // The styles and tables of the language lie in the library's own folder.
    m_resourceFolder = WithSeparator(chosen);
    return true;
}

void CTesvikApp::CreateSettings() {
    const CByteBuffer* schema = m_resources->FindData(CResourceModule::TYPE_RCDATA, RCDATA_SETTINGS_SCHEMA);
    if (schema != nullptr && schema->GetLength() >= 2) {
        const int length = schema->GetData()[0] | schema->GetData()[1] << 8;
        m_keyNameBuffer.Append(schema->GetData() + 2, std::min(length, static_cast<int>(schema->GetLength()) - 2));
    }
    CPathName installFile = CPathName::FromNative(m_modulePath);
    installFile.ChangeExtension(CCharString(".ins"));
    const SettingsHiveFiles hives{CPathName::FromNative(m_programFolder + "settings.conf"),
                                  CPathName::FromNative(m_settingsFolder), CPathName::FromNative(GetUserStateFile())};
    g_Settings =
        std::make_unique<CSettingsStore>(&m_keyNameBuffer, m_resources.get(), installFile, CPathName(),
                                         CRegistryStore::DEFAULT_ROOT, GetVersionText(), hives, g_MessageService.get());
}

void CTesvikApp::InitDefaultSettings() {
    const int copies[][3] = {{SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS_INITIAL, KEY_GRAPHICS_FRAME_DEFAULTS},
                             {SECTION_INPUT, KEY_INPUT_VERTICAL_SPACE_DEFAULT, KEY_INPUT_VERTICAL_SPACE}};
    for (const auto& copy : copies) {
        CCharString value, initial;
        if (g_Settings->GetString(copy[0], copy[2], value, SETTINGS_LEVEL_USER_MACHINE) && !value.IsEmpty())
            continue;
        if (g_Settings->GetString(copy[0], copy[1], initial, SETTINGS_LEVEL_USER_MACHINE))
            g_Settings->SetString(copy[0], copy[2], initial, SETTINGS_LEVEL_USER);
    }
}

bool CTesvikApp::CreateRecordFiles() {
    m_tempRecordFile = OpenWorkRecordFile(m_tempFolder, ".tmp");
    m_userRecordFile = OpenWorkRecordFile(m_settingsFolder, ".usr");
    return m_tempRecordFile && m_userRecordFile;
}

void CTesvikApp::CreateServices() {
    // The reader and factory make math structures from here on; without their constructors every structure would
    // stay markup, saved back intact but never laid out or drawn.
    RegisterMathObjects();
    // Frames are read as frames: laid out, drawn and saved as the frame command they were read from.
    RegisterFrameObjects();
    m_keyMap = std::make_unique<CKeyTranslator>(m_resources.get());
    m_route.SetKeyNames([this](unsigned command) { return MenuKeyName(m_keyMap->GetKeyMap(), command); });
    CreateFontCache(this, g_MessageService.get());
    FollowInputLocale(m_keyboard, m_application.get());
    CreateCharMapTables(this, m_keyboard.IsDoubleByteSystem(), g_Settings.get(), g_MessageService.get());
    // The symbol painter and the substitution table join here; then the graphics manager, and the image cache.
    m_autoSubst = std::make_unique<CAutoSubstTable>(g_Settings.get());
    CGraphicsPlatform graphics;
    graphics.makeFilter = MakeImagePictureFilter;
    graphics.download = DownloadUrlToFile;
    graphics.makeFilePicture = MakeFileIconPicture;
    graphics.makePictureForms = MakePictureForms;
    graphics.offerPictureForms = OfferPictureForms;
    graphics.clipboard = m_clipboard.get();
    graphics.watchFile = m_pictureFileWatch;
    m_graphicsManager = std::make_unique<CGraphicsManager>(CPathName::FromNative(GetFolder(FOLDER_PROGRAM)),
                                                           GetFolder(FOLDER_TEMP).GetString(), graphics,
                                                           g_Settings.get(), g_MessageService.get());
    m_inputState = std::make_unique<CInputState>();
    m_keywordCatalog = std::make_unique<CCatalog>(CATALOG_KEYWORDS, m_resources.get());
    m_operationCatalog = std::make_unique<CCatalog>(CATALOG_OPERATIONS, m_resources.get());
    m_unitCatalog = std::make_unique<CCatalog>(CATALOG_UNITS, m_resources.get());
    CreatePalette();
    // The URL retrieval, behind the file layer's hook. The program launcher and the style-entry table join here;
    // the file-type lists come with the document templates.
    m_inetRequests = std::make_unique<CInetRequestTable>(InetStatusCallback, InetAbortCheck,
                                                         CInetRequestTable::DefaultCacheFolder(), m_resources.get());
    g_InetRequests = m_inetRequests.get();
    InstallUrlHook(m_urlHook);
    // The function keys bound to tags for every style; each style table reads them from the settings.
    m_styleEntryTable = std::make_unique<CTagKeyTable>();
    m_casSession = MakeProgramSession(g_Settings.get(), g_MessageService.get(), this);
    g_CasSession = m_casSession.get();
}

void CTesvikApp::ReadSettingsGlobals() {
    int value = 0;
    m_doubleClickProperties =
        ReadSetting(SECTION_EDIT_OPTIONS, KEY_EDIT_OPTIONS_DOUBLE_CLICK_PROPERTIES, value) ? value != 0 : true;
    m_saveOption = ReadSetting(SECTION_PROGRAMS, KEY_PROGRAMS_BACKUP_COPY, value) && value != 0;
    g_Option850 = ReadSetting(SECTION_MATH, KEY_MATH_EDITING, value) && value != 0;
    // The editing options of section 672 and the matrix limits join with the editor controller; the computation
    // session with the engines.
    m_autoSubst->SetOff(ReadSetting(SECTION_AUTO_SUBSTITUTION, KEY_AUTO_SUBSTITUTION_OFF, value) && value != 0);
}
