/*
 * Drives a computation kernel in a library loaded at run time and turns its callbacks into
 * answers, warnings, status text and plots. Start has to bind the library before OpenKernel can
 * check the index and get a kernel handle; the program's own library is read after that, and Quit
 * disposes the plots before it ends the kernel and unbinds. Questions are built as command text,
 * and RunCommand hands a command to the kernel with this object as the user data. The static
 * callbacks leave the answer, the error flag and the stop outcome in members, which RunCommand
 * resets before the call and reads after it.
 */
#include "compute/engines/maple/maple_engine.h"

#include "compute/engines/engine_connection.h"
#include "foundation/app_services.h"
#include "foundation/cas_session.h"
#include "foundation/file_system.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Operation-name entries of the engine's commands.
constexpr int kPackageEntry = 11053;
// Package 32: a library named by a function-name definition.
constexpr int kNamedLibraryPackage = 32;
// The kind of definition for which DeleteOdeProc first removes a numbered procedure.
constexpr int kProcedureDefinition = 4;
// The index file's signature (bytes 1 to 3) and release (byte 4).
constexpr char kIndexSignature[] = "MVR";
constexpr char kIndexRelease = '5';
constexpr int kDefaultMemoryLimitMegabytes = 2048;
// How the kernel library learns the memory cap of its process.
const char* const kMemoryLimitVariable = "TESVIK_GIAC_MEMORY_LIMIT";

// Reads a yes from the first letter of the kernel's "true"; a failed question and an empty answer
// both count as no.
bool StartsWithT(const std::optional<std::string>& answer) {
    return answer && !answer->empty() && (*answer)[0] == 't';
}

} // namespace

// The kernel gets a pointer to this table with each evaluation, so the table is a member; its
// reserved entries stay null from the member's initializer.
CMapleEngine::CMapleEngine(CEngineConnection& connection) : CCasEngine(connection) {
    m_callbacks.text = &OnText;
    m_callbacks.error = &OnError;
    m_callbacks.status = &OnStatus;
    m_callbacks.newPlot = &OnNewPlot;
    m_callbacks.interruptQuery = &OnInterruptQuery;
}

CMapleEngine::~CMapleEngine() = default;

// Binding alone starts no kernel: m_kernel stays as it was until OpenKernel. The failure flag is
// cleared only after a successful bind, so a failed Start leaves an inert engine inert.
bool CMapleEngine::Start(const CCharString& enginePath) {
    switch (m_binding.Bind(enginePath.GetString())) {
    case CMapleKernelBinding::NOT_LOADED:
        ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_LIBRARY_NOT_LOADED, enginePath.GetString());
        return false;
    case CMapleKernelBinding::ENTRY_MISSING:
        ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_KERNEL_ENTRY_MISSING, enginePath.GetString());
        return false;
    case CMapleKernelBinding::BOUND:
        break;
    }
    m_kernelFailed = false;
    return true;
}

bool CMapleEngine::OpenKernel(const CCharString& libraryFolder, const CCharString& programFolder) {
    // Without a library folder of its own the engine's index lies in the program folder.
    const bool initialized = InitializeKernel(libraryFolder.IsEmpty() ? programFolder : libraryFolder);
    // A kernel that did not start leaves no bound entry points behind, so a later OpenKernel needs
    // a new Start.
    if (!initialized)
        UnbindKernel();
    // The file is only looked for here and is read by LoadProgramLibraryWith. The result is true
    // only when the kernel started and the file exists.
    CCharString file;
    LoadResString(ResourcesOf(GetConnection().GetAppServices()), file, IDS_MAPLE_LIBRARY_FILE);
    const CPathName library(CPathName::FromNative(programFolder), CPathName(file));
    if (!PathExists(library)) {
        ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_LIBRARY_NOT_LOADED,
                    library.GetOsText().GetString());
        return false;
    }
    return initialized;
}

// Sets m_kernel to a handle of at least 1 on success. Plot entries left from an earlier kernel are
// dropped first, without calling into the kernel, since their pointers mean nothing to the new
// one.
bool CMapleEngine::InitializeKernel(const CCharString& libraryFolder) {
    ForgetPlots();
    if (!m_binding.IsBound())
        return false;
    const CPathName folder = CPathName::FromNative(libraryFolder);
    CPathName index(folder, CPathName("maple.ind"));
    if (!PathExists(index)) {
        // maple.ind is preferred and maple.lib is the fallback, so when both are missing the
        // message names maple.lib.
        index = CPathName(folder, CPathName("maple.lib"));
        if (!PathExists(index)) {
            ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_LIBRARY_NOT_LOADED,
                        index.GetOsText().GetString());
            return false;
        }
    }
    std::ifstream in(index.GetOsText().GetString(), std::ios::binary);
    char head[5] = {};
    // Byte 0 is not checked: bytes 1 to 3 must be "MVR" and byte 4 must be '5'. A file shorter
    // than five bytes fails the read and is refused too.
    if (!in.read(head, sizeof head) || std::string(head + 1, 3) != kIndexSignature || head[4] != kIndexRelease)
        return false;
    // The kernel library caps its Giac process at the megabytes of the setting.
    int megabytes = kDefaultMemoryLimitMegabytes;
    if (CSettingsStore* settings = GetConnection().GetSettings())
        settings->GetInt(SECTION_MAPLE, KEY_MAPLE_KERNEL_MEMORY_LIMIT, megabytes, SETTINGS_LEVEL_USER_MACHINE);
    ::setenv(kMemoryLimitVariable, std::to_string(static_cast<uint64_t>(megabytes) << 20).c_str(), 1);
    std::string folderText = libraryFolder.GetString();
    // The count passed below is 3, without the closing null. The folder text is a local copy
    // because the interface takes writable strings.
    char* arguments[] = {const_cast<char*>("maple"), const_cast<char*>("-b"), folderText.data(), nullptr};
    char error[MAPLE_KERNEL_ERROR_SIZE] = {};
    m_kernel = m_binding.initialize(3, arguments, error);
    if (m_kernel < 1) {
        GetConnection().ReportEngineError(error);
        return false;
    }
    return true;
}

// Package marks belong to one kernel, so they go with it; the handle of 0 makes CanEvaluate refuse
// further commands.
void CMapleEngine::UnbindKernel() {
    m_packageLoaded.fill(false);
    m_binding.Unbind();
    m_kernel = 0;
}

void CMapleEngine::Quit() {
    // Plots go first, while the kernel and the library's entry points still exist; Unbind sets
    // those pointers to null.
    DisposeAllPlots();
    if (m_binding.IsBound() && m_kernel >= 1)
        m_binding.quit(m_kernel);
    UnbindKernel();
    // The next kernel starts without the program's library, so clearing this makes
    // LoadProgramLibraryWith read it again.
    m_libraryLoaded = false;
}

// On success the command's bytes are replaced by the answer; on failure the buffer keeps the
// command. The kernel takes the command as C text, up to its first zero byte.
bool CMapleEngine::RunCommand(CByteBuffer& command) {
    m_answer.clear();
    m_evalError = false;
    m_stopOutcome = CEvaluationWatch::OUTCOME_WAIT;
    m_watch.emplace(GetConnection().WatchEvaluation());
    const int failed =
        m_binding.evaluate(m_kernel, reinterpret_cast<const char*>(command.GetData()), &m_callbacks, this);
    // The watch is copied because ReportStopped still needs it after the member is emptied; an
    // empty m_watch tells OnInterruptQuery that no evaluation is running.
    const CEvaluationWatch watch = *m_watch;
    m_watch.reset();
    // The order of these checks matters: a lost kernel outranks a stop, and a stop outranks an
    // error, since an interrupt may itself arrive as an error text.
    if (failed != 0) {
        HandleKernelFailure();
        return false;
    }
    if (m_stopOutcome != CEvaluationWatch::OUTCOME_WAIT) {
        GetConnection().ReportStopped(watch, m_stopOutcome);
        return false;
    }
    if (m_evalError)
        return false;
    command.Put(m_answer.data(), static_cast<int>(m_answer.size()), CByteBuffer::PUT_REPLACE);
    return true;
}

void CMapleEngine::HandleKernelFailure() {
    // The flag is set before the message and the restart request, so CanEvaluate already refuses
    // commands while those run.
    m_kernelFailed = true;
    ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_KERNEL_FAILED);
    GetConnection().RequestRestart();
}

// An answer may come in several pieces, which are joined in order of arrival. Tag 5 goes out as a
// warning and stays out of the answer; other tags are dropped.
void CMapleEngine::OnText(void* user, int tag, const char* text) {
    auto* engine = static_cast<CMapleEngine*>(user);
    if (tag == 2 || tag == 3)
        engine->m_answer += text;
    else if (tag == 5)
        engine->GetConnection().ReportEngineWarning(text);
}

void CMapleEngine::OnError(void* user, int /*code*/, const char* text) {
    auto* engine = static_cast<CMapleEngine*>(user);
    engine->m_evalError = true;
    // A stopped evaluation is reported as such once the call returns, not by the kernel's text of the interrupt.
    if (engine->m_stopOutcome == CEvaluationWatch::OUTCOME_WAIT)
        engine->GetConnection().ReportEngineError(text);
}

// Keeps the latest status only, for ReportError to show later; text beyond 255 characters is cut.
void CMapleEngine::OnStatus(void* user, int a, int b, int /*c*/, int /*d*/) {
    auto* engine = static_cast<CMapleEngine*>(user);
    CCharString format;
    LoadResString(ResourcesOf(engine->GetConnection().GetAppServices()), format, IDS_KERNEL_STATUS);
    char text[256];
    std::snprintf(text, sizeof text, format.GetString(), a, b);
    engine->m_statusText = text;
}

void CMapleEngine::OnNewPlot(void* user, void* plot) {
    static_cast<CMapleEngine*>(user)->KeepNewPlot(plot);
}

int CMapleEngine::OnInterruptQuery(void* user) {
    auto* engine = static_cast<CMapleEngine*>(user);
    if (!engine->m_watch)
        return 0;
    // The first outcome other than waiting is kept and polling ends, so repeated queries go on
    // asking for the stop and RunCommand reports that same outcome.
    if (engine->m_stopOutcome == CEvaluationWatch::OUTCOME_WAIT)
        engine->m_stopOutcome = engine->m_watch->Poll();
    return engine->m_stopOutcome != CEvaluationWatch::OUTCOME_WAIT ? 1 : 0;
}

bool CMapleEngine::OperationText(int entry, size_t limit, std::string& text) const {
    CCharString name;
    int value = 0;
    if (!GetConnection().LookUpOperationName(entry, name, value))
        return false;
    text = std::string(name.GetString()).substr(0, limit);
    return true;
}

// Nothing means the evaluation failed, while an empty string is a successful evaluation without
// answer text; callers that test has_value rely on the difference.
std::optional<std::string> CMapleEngine::Ask(const std::string& text) {
    CByteBuffer command(text.c_str());
    if (!EvaluateRaw(command, true))
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(command.GetData()), command.GetLength());
}

bool CMapleEngine::LibraryNameById(uint16_t /*id*/, CCharString& /*name*/) {
    // Giac has no packages to name: every operation it offers is loaded with it or defined by the program's library.
    return false;
}

bool CMapleEngine::EnsurePackage(int id, const char* name) {
    // Id 0 is refused here, so the 0 that LoadProgramLibraryWith passes for an empty list loads
    // nothing.
    if (id <= 0 || id >= PACKAGE_COUNT)
        return false;
    // This package stands for a different library with each name, so it is not marked as loaded
    // and is read again on each call.
    if (id == kNamedLibraryPackage) {
        if (name == nullptr || *name == 0)
            return false;
        LoadLibraryByName(name);
        return true;
    }
    if (m_packageLoaded[static_cast<size_t>(id)])
        return true;
    CCharString package;
    std::string templateText;
    if (!LibraryNameById(static_cast<uint16_t>(id), package) || !OperationText(kPackageEntry, 32, templateText))
        return false;
    char text[160];
    std::snprintf(text, sizeof text, templateText.c_str(), package.GetString());
    CByteBuffer command(text);
    // Only a success is remembered; a failed load is tried again at the next call.
    m_packageLoaded[static_cast<size_t>(id)] = EvaluateRaw(command, false);
    return m_packageLoaded[static_cast<size_t>(id)];
}

bool CMapleEngine::LoadProgramLibrary(CComputation& computation, const CCharString& programFolder) {
    std::vector<int> packageIds;
    for (int i = 0; i < computation.GetPackageCount(); ++i)
        packageIds.push_back(computation.GetPackage(static_cast<unsigned>(i)));
    return LoadProgramLibraryWith(packageIds, programFolder);
}

bool CMapleEngine::LoadProgramLibraryWith(const std::vector<int>& packageIds, const CCharString& programFolder) {
    // An empty list still makes one pass while the library is unread, so that it gets read; once
    // it is loaded, an empty list returns at once.
    const size_t count = packageIds.empty() && !m_libraryLoaded ? 1 : packageIds.size();
    if (count == 0)
        return true;
    if (!m_libraryLoaded) {
        CCharString file;
        LoadResString(ResourcesOf(GetConnection().GetAppServices()), file, IDS_MAPLE_LIBRARY_FILE);
        const CPathName library(CPathName::FromNative(programFolder), CPathName(file));
        if (PathExists(library)) {
            // Backquotes make the whole path a single name in Maple syntax, slashes and dots
            // included.
            CByteBuffer command(("read `" + std::string(library.GetOsText().GetString()) + "`").c_str());
            m_libraryLoaded = EvaluateRaw(command, false);
        } else {
            ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_LIBRARY_NOT_LOADED,
                        library.GetOsText().GetString());
        }
    }
    for (size_t i = 0; i < count; ++i)
        EnsurePackage(packageIds.empty() ? 0 : packageIds[i], nullptr);
    // The result speaks for the program's library alone; the outcomes of the packages are not part
    // of it.
    return m_libraryLoaded;
}

void CMapleEngine::OptionA(int seriesOrder) {
    std::string text;
    // A space is put before the number here, whereas OptionB joins its number directly to the
    // entry's text. Both do nothing when the table lacks the entry.
    if (OperationText(ENTRY_SERIES_ORDER, 48, text))
        Ask(text + " " + std::to_string(seriesOrder));
}

void CMapleEngine::OptionB(int digits) {
    std::string text;
    if (OperationText(ENTRY_DIGITS, 20, text))
        Ask(text + std::to_string(digits));
}

void CMapleEngine::LoadLibraryByName(const char* name) {
    Ask(std::string("readlib(") + name + ")");
}

void CMapleEngine::CollectGarbage() {
    Ask("gc()");
}

bool CMapleEngine::PreparePlotData(CPlotRecord& record, int n, CByteBuffer& out, CByteBuffer& text, int count,
                                   const CCharString& prefix) {
    // The buffer out serves twice: it carries the command in and the kernel's answer out, which
    // ProcessPlotData then receives along with the original text.
    out.Assign("vmrindets(");
    out.Append(text);
    out.Append(")");
    if (!EvaluateRaw(out, true)) {
        RefusePlot(record, 0);
        return false;
    }
    return ProcessPlotData(record, n, out, count, prefix, &text);
}

void CMapleEngine::ReportError(bool boxed) {
    // Collecting garbage is itself an evaluation, so a status the kernel sends during it replaces
    // m_statusText before the text is shown.
    CollectGarbage();
    if (boxed)
        ShowMessage(GetConnection().GetMessageService(), MSG_INFO, MSG_TEXT, m_statusText.GetString());
    else
        ShowStatusText(GetConnection().GetAppServices(), "%s", m_statusText.GetString());
}

// With name f, kind 4 and value 7 this asks vmrdelodeproc(7) and then the unassign text followed
// by ('f'). If the first step fails, the name stays assigned and the result is false.
bool CMapleEngine::DeleteOdeProc(const char* name, int kind, int value) {
    bool result = true;
    if (kind == kProcedureDefinition)
        result = Ask("vmrdelodeproc(" + std::to_string(value) + ")").has_value();
    std::string unassign;
    if (result && OperationText(ENTRY_UNASSIGN, 80, unassign))
        result = Ask(unassign + "('" + name + "')").has_value();
    return result;
}

void CMapleEngine::DefineFunctionNames(const char* packageIds, const char* name) {
    bool named = false;
    // Walks a comma-separated list: for "5,32", atoi stops at the comma and gives 5, then the item
    // after it gives 32. The name is loaded once, however often 32 occurs; a null or empty list
    // loads nothing.
    for (const char* item = packageIds; item != nullptr && *item != 0;) {
        named = named || std::atoi(item) == kNamedLibraryPackage;
        item = std::strchr(item, ',');
        if (item)
            ++item;
    }
    if (named)
        LoadLibraryByName(name);
}

bool CMapleEngine::IsScalar(CByteBuffer& expression) {
    // The question is built in a buffer of its own, so the caller's expression is not overwritten
    // by the answer.
    CByteBuffer command(("type(" +
                         std::string(reinterpret_cast<const char*>(expression.GetData()), expression.GetLength()) +
                         ", scalar)")
                            .c_str());
    return EvaluateRaw(command, true) && command.GetLength() > 0 && command.GetData()[0] == 't';
}

void CMapleEngine::PermitFileRead(const std::string& path) {
    // The entry is optional in the library, so it may be null even while a kernel is running.
    if (m_binding.permitRead && CanEvaluate())
        m_binding.permitRead(m_kernel, path.c_str());
}

int CMapleEngine::IsMatrix(const CCharString& name) {
    const std::string n = name.GetString();
    if (!StartsWithT(Ask("type(eval(" + n + "),matrix)")))
        return MATRIX_NONE;
    // One row or one column makes a vector: a 1 by 3 matrix gives MATRIX_VECTOR, a 2 by 3 one
    // MATRIX_FULL. If this second question fails, the result is MATRIX_NONE, not MATRIX_FULL.
    const std::optional<std::string> vector =
        Ask("testeq(rowdim(eval(" + n + "))=1) or testeq(coldim(eval(" + n + "))=1)");
    if (!vector || vector->empty())
        return MATRIX_NONE;
    return (*vector)[0] == 't' ? MATRIX_VECTOR : MATRIX_FULL;
}
