/*
 * Holds one computing engine and stands between it and the program. Start has the factory make the
 * engine, hands it this object to report to, starts it and opens its kernel; without an engine the
 * forwarding calls do nothing or answer false, 0 or -1. Option values are kept here, so they can
 * be set before there is an engine and reach it once its kernel opens. The report and log methods
 * work the other way, turning engine text into messages, status text and log records according to
 * those options. Function names bound to files or packages are also recorded here, then loaded
 * through the same forwarding calls.
 */
#include "compute/engines/engine_connection.h"

#include "compute/engines/stored_name_checks.h"
#include "compute/engines/traffic_log.h"
#include "foundation/app_services.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"

#include <algorithm>

namespace {

// The operation-name catalogues of the engines.
constexpr unsigned kMapleOperations = 13001;
constexpr unsigned kMupadOperations = 13004;
// The application's command that changes the engine; the engine id in its first argument.
constexpr int kSelectEngineCode = 146;
// The limit when there is no settings store; otherwise the value the settings lookup starts from.
constexpr int kDefaultTimeLimitSeconds = 60;

constexpr int kMapleEngine = 1;
constexpr int kMupadEngine = 4;

// The buffer's text without the NUL that ends it.
CCharString BufferText(const CByteBuffer& buffer) {
    // Only one closing NUL is dropped: the three bytes "a", ";", NUL give "a;". An empty buffer
    // gives an empty text, because the length is tested before the last byte is read.
    int length = static_cast<int>(buffer.GetLength());
    if (length > 0 && buffer.GetData()[length - 1] == 0)
        --length;
    return CCharString(reinterpret_cast<const char*>(buffer.GetData()), length);
}

} // namespace

CEngineConnection::CEngineConnection(int engineId, CTrafficLog& log, CSettingsStore* settings,
                                     CMessageService* messages, CAppServices* app, EngineFactory factory,
                                     CCommandStopLatch* commandStop)
    : m_engineId(engineId), m_log(log), m_settings(settings), m_messages(messages), m_app(app),
      m_factory(std::move(factory)), m_commandStop(commandStop) {
    // An engine id other than these two has no catalogue. Its name source stays unfilled, and
    // operation lookups for it depend on the IsLoaded tests below.
    const unsigned catalog = engineId == kMapleEngine   ? kMapleOperations
                             : engineId == kMupadEngine ? kMupadOperations
                                                        : 0;
    if (catalog != 0)
        m_operationSource.FromResource(catalog, ResourcesOf(app));
    // The catalogue object is made for every engine id, so the lookups ask IsLoaded and need no
    // null test.
    m_operationNames = std::make_unique<CResourceCatalog>(m_operationSource);
}

CEngineConnection::~CEngineConnection() {
    // The engine holds a reference to this object. Stopping it in the destructor's body means that
    // the log, settings and other members still exist if it reports while quitting.
    StopEngine();
}

// Runs in a fixed order: find the kernel path, make the engine, start it, open the kernel with its
// folders. False at any step ends the start, but an engine already made stays in m_engine until
// StopEngine or another Start.
bool CEngineConnection::Start() {
    CCharString enginePath;
    // Only Maple gets a kernel path; any other engine is started with an empty one.
    if (m_engineId == kMapleEngine) {
        CCharString file;
        LoadResString(ResourcesOf(m_app), file, IDS_ENGINE_KERNEL_FILE);
        // Without a kernel folder the kernel is the one beside the program. It is named by its path: a bare name
        // would be looked up from whichever library made the call, which need not be the program.
        CCharString folder = SettingText(SECTION_MAPLE, KEY_MAPLE_KERNEL_FOLDER);
        if (folder.IsEmpty())
            folder = AppFolder(m_app, CAppServices::FOLDER_PROGRAM);
        // The bare file name is left only when both the setting and the program folder are empty.
        enginePath = folder.IsEmpty() ? file : CPathName(CPathName(folder), CPathName(file)).GetOsText();
    }
    m_engine = m_factory ? m_factory(m_engineId, *this) : nullptr;
    if (!m_engine || !m_engine->Start(enginePath))
        return false;
    const CCharString library = SettingText(SECTION_MAPLE, KEY_MAPLE_LIBRARY_FOLDER);
    // An unset library folder is passed on as an empty text and is not put through CPathName.
    const CCharString libraryFolder = library.IsEmpty() ? CCharString() : CPathName(library).GetOsText();
    return OpenEngine(libraryFolder, AppFolder(m_app, CAppServices::FOLDER_PROGRAM));
}

// Quit comes before the release. A second call finds no engine and does nothing, so the destructor
// can follow an explicit stop.
void CEngineConnection::StopEngine() {
    if (!m_engine)
        return;
    m_engine->Quit();
    m_engine.reset();
}

bool CEngineConnection::OpenEngine(const CCharString& libraryFolder, const CCharString& programFolder) {
    if (!m_engine || !m_engine->OpenKernel(libraryFolder, programFolder))
        return false;
    // SetOption only stores a value while there is no engine, so the stored ones are handed over
    // here, after the kernel has opened. OptionA takes the series order and OptionB the digits,
    // the same pairing as in SetOption.
    m_engine->OptionA(m_seriesOrder);
    m_engine->OptionB(m_digits);
    return true;
}

// Digits and series order are stored and also passed to an engine that exists. The error reaction,
// command echo and log flags are used only by this object's own reporting. An unknown index
// changes nothing, and GetOption answers 0 for it.
void CEngineConnection::SetOption(int index, int value) {
    switch (index) {
    case OPTION_DIGITS:
        m_digits = value;
        if (m_engine)
            m_engine->OptionB(value);
        break;
    case OPTION_SERIES_ORDER:
        m_seriesOrder = value;
        if (m_engine)
            m_engine->OptionA(value);
        break;
    case OPTION_ERROR_REACTION:
        m_errorReaction = value;
        break;
    case OPTION_COMMAND_ECHO:
        m_commandEcho = value;
        break;
    case OPTION_LOG_FLAGS:
        m_logFlags = value;
        break;
    default:
        break;
    }
}

int CEngineConnection::GetOption(int index) const {
    switch (index) {
    case OPTION_DIGITS:
        return m_digits;
    case OPTION_SERIES_ORDER:
        return m_seriesOrder;
    case OPTION_ERROR_REACTION:
        return m_errorReaction;
    case OPTION_COMMAND_ECHO:
        return m_commandEcho;
    case OPTION_LOG_FLAGS:
        return m_logFlags;
    default:
        return 0;
    }
}

// When it returns false, name and value are left as the caller had them. The stored value is a
// single byte, so value lies between 0 and 255.
bool CEngineConnection::LookUpOperationName(int operation, CCharString& name, int& value) const {
    char text[256];
    unsigned char stored = 0;
    if (!m_operationNames->IsLoaded() ||
        m_operationNames->NameFromKeyBuf(static_cast<unsigned>(operation), text, sizeof text, &stored) <= 0)
        return false;
    name = text;
    value = stored;
    return true;
}

const CResourceCatalog* CEngineConnection::GetOperationCatalog() const {
    // Null stands for a catalogue that is not loaded, so a caller needs to test only the pointer.
    return m_operationNames->IsLoaded() ? m_operationNames.get() : nullptr;
}

bool CEngineConnection::Evaluate(CByteBuffer& command, bool showResult) {
    // No engine gives the same false as a failed evaluation, which is how LoadFunctionFiles comes
    // to skip the packages.
    return m_engine && m_engine->Evaluate(command, showResult);
}

bool CEngineConnection::EnsurePackage(int id, const char* name) {
    return m_engine && m_engine->EnsurePackage(id, name);
}

bool CEngineConnection::LoadProgramLibrary(CComputation& computation, const CCharString& programFolder) {
    return m_engine && m_engine->LoadProgramLibrary(computation, programFolder);
}

void CEngineConnection::LoadLibraryByName(const char* name) {
    if (m_engine)
        m_engine->LoadLibraryByName(name);
}

bool CEngineConnection::DeleteOdeProc(const char* name, int kind, int value) {
    // Kind 15 is a function-name definition, which the engine never saw.
    constexpr int kFunctionNameKind = 15;
    if (!m_engine)
        return false;
    // Kind 15 succeeds without a call to the engine, though the test above still requires that
    // there is one.
    return kind == kFunctionNameKind || m_engine->DeleteOdeProc(name, kind, value);
}

void CEngineConnection::DefineFunctionNames(const char* packageIds, const char* name) {
    if (m_engine)
        m_engine->DefineFunctionNames(packageIds, name);
}

bool CEngineConnection::IsScalar(CByteBuffer& expression) {
    return m_engine && m_engine->IsScalar(expression);
}

int CEngineConnection::IsMatrix(const CCharString& name) {
    return m_engine ? m_engine->IsMatrix(name) : 0;
}

bool CEngineConnection::LibraryNameById(uint16_t id, CCharString& name) {
    return m_engine && m_engine->LibraryNameById(id, name);
}

void CEngineConnection::SetBatchMode(bool on) {
    if (m_engine)
        m_engine->SetBatchMode(on);
}

void CEngineConnection::NewPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record,
                                const void* view, const CByteBuffer& items, uint16_t docId) {
    if (m_engine)
        m_engine->NewPlot(frame, request, record, view, items, docId);
}

void CEngineConnection::UpdatePlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record,
                                   const void* view, const CByteBuffer& items, uint16_t docId) {
    if (m_engine)
        m_engine->UpdatePlot(frame, request, record, view, items, docId);
}

void CEngineConnection::DrawPlot(const CPlotDrawRecord& request, CPlotRecord& record, CDocObject* frame,
                                 const void* view) {
    if (m_engine)
        m_engine->DrawPlot(request, record, frame, view);
}

int CEngineConnection::PlotPointQuery(CPlotRecord& record, int x, int y, int width, int height, CCharString* out,
                                      int flag) {
    // Without an engine the answer is -1, as in PlotViewRanges, while PlotViewItem answers 0.
    return m_engine ? m_engine->PlotPointQuery(record, x, y, width, height, out, flag) : -1;
}

int CEngineConnection::PlotViewItem(int handle) {
    return m_engine ? m_engine->PlotViewItem(handle) : 0;
}

void CEngineConnection::DisposePlot(int handle) {
    if (m_engine)
        m_engine->DisposePlot(handle);
}

void CEngineConnection::CollectGarbage() {
    if (m_engine)
        m_engine->CollectGarbage();
}

int CEngineConnection::PlotViewRanges(CPlotRecord& record, CCharString& ranges) {
    return m_engine ? m_engine->PlotViewRanges(record, ranges) : -1;
}

bool CEngineConnection::PreparePlotData(CPlotRecord& record, int n, CByteBuffer& out, CByteBuffer& text, int count,
                                        const CCharString& prefix) {
    return m_engine && m_engine->PreparePlotData(record, n, out, text, count, prefix);
}

bool CEngineConnection::DefineFunctionName(const CFunctionNameEntry& entry, std::string_view texKey, bool fromDocument,
                                           const std::string& documentFolder) {
    // The entry is recorded first, and a refused one loads nothing. False therefore has two
    // meanings: the entry was refused, or it was recorded and its file or packages did not load.
    if (!m_functionNames.Define(entry, texKey, fromDocument))
        return false;
    return LoadFunctionFiles(entry.file, entry.packages, entry.engineName, documentFolder);
}

// Reads the file, if one is named, and then ensures the packages in list order. The first failure
// ends the work, so packages that depend on the file are not tried after a failed read.
bool CEngineConnection::LoadFunctionFiles(const std::string& file, const std::string& packages,
                                          const std::string& engineName, const std::string& documentFolder) {
    bool ok = true;
    if (!file.empty()) {
        const std::string path =
            ResolveEngineFile(file, documentFolder, SettingText(SECTION_MAPLE, KEY_MAPLE_LIBRARY_FOLDER).GetString());
        // An empty path means the file was refused. The message shows the name as it was given,
        // and the packages are skipped too.
        if (path.empty()) {
            ShowMessage(m_messages, MSG_WARNING, MSG_ENGINE_FILE_REFUSED, file.c_str());
            return false;
        }
        // The permit is given before the read command is sent, and for the same resolved path that
        // the command names.
        if (m_engine)
            m_engine->PermitFileRead(path);
        // MuPAD reads a file through a call with a quoted string, Maple through a statement with
        // the name in backquotes.
        CByteBuffer command(m_engineId == kMupadEngine ? ("read(\"" + path + "\")").c_str()
                                                       : ("read `" + path + "`").c_str());
        ok = Evaluate(command, true);
    }
    // Package ids in turn; a list that is not one (it was checked when defined) loads nothing.
    if (!IsPackageList(packages))
        return false;
    size_t start = 0;
    // For "3,17" the first comma is at 1, which gives id 3 and start 2. The next search finds
    // none, so the end is the size, 4, which gives id 17, and start 5 ends the loop. std::stoi
    // throws on text that is no number, hence the list check beforehand.
    while (ok && start < packages.size()) {
        const size_t comma = std::min(packages.find(',', start), packages.size());
        ok = EnsurePackage(std::stoi(packages.substr(start, comma - start)), engineName.c_str());
        start = comma + 1;
    }
    return ok;
}

// The results are not looked at, so an entry that fails to load does not keep the document's later
// entries from loading.
void CEngineConnection::LoadDocumentFunctionFiles(uint16_t docId, const std::string& documentFolder) {
    for (const CFunctionNameEntry* entry : m_functionNames.EntriesOf(docId))
        LoadFunctionFiles(entry->file, entry->packages, entry->engineName, documentFolder);
}

void CEngineConnection::ReportEngineError(const CCharString& text) {
    Report(text, MSG_ENGINE_ERROR);
}

void CEngineConnection::ReportEngineWarning(const CCharString& text) {
    Report(text, MSG_ENGINE_WARNING);
}

void CEngineConnection::Report(const CCharString& text, unsigned messageId) {
    // A reaction other than beep or box shows nothing. The log record below does not depend on the
    // reaction, so a silent report can still be logged.
    if (m_errorReaction == REACT_BEEP)
        SoundBeep(m_messages);
    else if (m_errorReaction == REACT_BOX)
        ShowMessage(m_messages, MSG_WARNING, messageId, text.GetString());
    if (m_logOn && (m_logFlags & LOG_REPORTS) != 0) {
        CCharString record = text;
        record += '\n';
        m_log.Append(record);
    }
}

void CEngineConnection::LogCommand(const CByteBuffer& command) {
    // The status bar gets at most ECHO_LIMIT characters of this text; the box and the log get all
    // of it.
    const CCharString text = BufferText(command);
    // The command is an argument of the format, never the format: a '%' in it is shown as it stands.
    if (m_commandEcho == ECHO_STATUS_BAR)
        ShowStatusText(m_app, "%s", text.Left(ECHO_LIMIT).GetString());
    else if (m_commandEcho == ECHO_BOX)
        ShowMessage(m_messages, MSG_INFO, MSG_TEXT, text.GetString());
    if (!m_logOn || (m_logFlags & LOG_COMMANDS) == 0)
        return;
    CCharString record;
    // The length tested here counts a closing NUL. Only a buffer of length 0 gives an empty
    // record, without stamp or line end.
    if (command.GetLength() > 0) {
        if ((m_logFlags & LOG_STAMPS) != 0)
            record = CTrafficLog::StampNow();
        record += text;
        record += '\n';
    }
    m_log.Append(record);
}

// Writes each line of the answer as a log line of its own, "<<" marking the first and "&<" the
// rest, with a stamp on the first only. "4", CR LF, CR LF, "5" becomes "<<4", "&<" and "&<5": an
// empty line inside the answer is kept.
void CEngineConnection::LogResult(const CByteBuffer& answer) {
    if (!m_logOn || (m_logFlags & LOG_ANSWERS) == 0)
        return;
    const char* bytes = reinterpret_cast<const char*>(answer.GetData());
    const int length = static_cast<int>(answer.GetLength());
    CCharString record;
    int start = 0;
    bool first = true;
    while (start < length) {
        int end = start;
        while (end < length && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (first) {
            record += "<<";
            if ((m_logFlags & LOG_STAMPS) != 0)
                record += CTrafficLog::StampNow();
            first = false;
        } else {
            record += "&<";
        }
        record += CCharString(bytes + start, end - start);
        record += '\n';
        // CR LF ends one line.
        if (end < length && bytes[end] == '\r' && end + 1 < length && bytes[end + 1] == '\n')
            ++end;
        // Steps over the line break. A break at the very end brings start to length, so no empty
        // line is added after it.
        start = end + 1;
    }
    m_log.Append(record);
}

// Without a settings store the text is empty, which Start treats like a folder that was never set.
CCharString CEngineConnection::SettingText(int section, int key) const {
    CCharString text;
    if (m_settings)
        m_settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
    return text;
}

// The limit is read for each new watch, so a changed setting applies from the next one made.
CEvaluationWatch CEngineConnection::WatchEvaluation() const {
    int seconds = kDefaultTimeLimitSeconds;
    if (m_settings)
        m_settings->GetInt(SECTION_COMPUTATION, KEY_COMPUTATION_EVALUATION_TIME_LIMIT, seconds,
                           SETTINGS_LEVEL_USER_MACHINE);
    return CEvaluationWatch(std::chrono::seconds(seconds), m_app);
}

void CEngineConnection::ReportStopped(const CEvaluationWatch& watch, CEvaluationWatch::Outcome outcome) {
    // The latch is set for every outcome and before any message is shown; only a time limit or a
    // user's stop also gets a message.
    if (m_commandStop)
        m_commandStop->Latch();
    if (outcome == CEvaluationWatch::OUTCOME_TIME_LIMIT)
        ShowMessage(m_messages, MSG_WARNING, MSG_COMPUTATION_TIMED_OUT,
                    static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(watch.GetLimit()).count()));
    else if (outcome == CEvaluationWatch::OUTCOME_USER_STOP)
        ShowMessage(m_messages, MSG_INFO, MSG_COMPUTATION_STOPPED);
}

// Restarts nothing itself: it posts the engine-selecting command with this connection's own engine
// id. Without the application object there is nowhere to post, and the answer is false.
bool CEngineConnection::RequestRestart() {
    CCommandMessage message(kSelectEngineCode, nullptr);
    message.SetUnsigned(0, static_cast<unsigned>(m_engineId));
    return m_app && m_app->PostCommand(message);
}
