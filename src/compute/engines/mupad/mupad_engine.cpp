/*
 * Drives a MuPAD server through a client that sends commands and an event sink that collects what
 * comes back. Start must succeed before a command can run; OpenKernel then sets the session's
 * options and Quit closes it. RunCommand takes the command text in a byte buffer, waits until the
 * sink sees the call end or the wait is cut short, and leaves the answer in the same buffer. The
 * other methods build command texts, partly from the operation-name table, and read the answers.
 * One sink serves successive calls, so its texts must be used before it is reset.
 */
#include "compute/engines/mupad/mupad_engine.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/mupad/embedded_object.h"
#include "foundation/app_services.h"
#include "foundation/file_system.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/resource_strings.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Operation-name entries of the engine's commands.
constexpr int kSessionSetupEntry = 11044;
// The session the engine opens: its numbers and the one-entry list the server expects.
constexpr int32_t kSessionNumbers[] = {2, 1, 4};
constexpr int32_t kSessionList[] = {5};
constexpr int32_t kUnlimited = 2147483647;

// The order of the array is the order of preference: the second id is tried only when the first is
// not registered.
const char* FirstRegistered(const std::array<const char*, 2>& ids, bool (*registered)(const std::string&)) {
    for (const char* id : ids)
        if (registered(id))
            return id;
    return nullptr;
}

// A failed question and an empty answer both count as false, so the first character is read only
// when there is one.
bool StartsWith(const std::optional<std::string>& answer, char c) {
    return answer && !answer->empty() && (*answer)[0] == c;
}

} // namespace

CMupadEngine::CMupadEngine(CEngineConnection& connection) : CCasEngine(connection) {}

// The client holds a plain pointer to the sink, so it is destroyed first; the explicit order does
// not depend on how the members are declared.
CMupadEngine::~CMupadEngine() {
    m_client.reset();
    m_sink.reset();
    m_plotView.reset();
}

// Both classes are looked up before anything is replaced, so a missing server or viewer leaves an
// earlier session as it was.
bool CMupadEngine::Start(const CCharString& /*enginePath*/) {
    const char* engineId = FirstRegistered(kEngineClassIds, &IsEngineClassRegistered);
    if (engineId == nullptr) {
        ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_MUPAD_NO_SERVER);
        return false;
    }
    const char* viewerId = FirstRegistered(kViewerClassIds, &IsEmbeddedClassRegistered);
    if (viewerId == nullptr) {
        ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_MUPAD_NO_VIEWER);
        return false;
    }
    // A second start replaces what the first made; the client goes first, as it reports to the sink.
    m_client.reset();
    m_plotView = std::make_unique<CMupadPlotView>(viewerId, GetConnection().GetAppServices());
    m_sink = std::make_unique<CMupadEventSink>(ResourcesOf(GetConnection().GetAppServices()));
    std::string error;
    bool started = false;
    if (ConnectEngineServer(engineId, m_sink.get(), m_client, 0, nullptr) == ENGINE_OK && m_client) {
        if (m_client->OpenSession(nullptr, nullptr, kSessionNumbers[0], kSessionNumbers[1], kSessionNumbers[2], 1,
                                  kSessionList)) {
            // With true the wait also ends at the first error, without waiting for the call to be
            // done.
            Wait(true);
            started = !m_sink->HasError();
            if (!started)
                error = m_sink->TakeError();
        }
        // The result code is only a fallback for when the sink gave no text. It is shown as
        // unsigned hexadecimal: -2147467259 becomes "error 0x80004005".
        if (!started && error.empty() && m_client->GetLastResult() != 0) {
            char code[32];
            std::snprintf(code, sizeof code, "error 0x%08X", static_cast<unsigned>(m_client->GetLastResult()));
            error = code;
        }
        m_sink->ResetCall();
    }
    if (!started) {
        ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_MUPAD_SESSION_FAILED, error.c_str());
        // OpenKernel and Quit test the client to see whether there is a session, so a failed start
        // must not leave one behind.
        m_client.reset();
    }
    return started;
}

bool CMupadEngine::OpenKernel(const CCharString& /*libraryFolder*/, const CCharString& /*programFolder*/) {
    if (!m_client)
        return false;
    // Both options are set before the first command goes out, so the setup operation already runs
    // under them.
    m_client->SetSessionOptionB(0);
    m_client->SetSessionOptionA(kUnlimited);
    return SendOperation(kSessionSetupEntry, "\"e\"", true);
}

void CMupadEngine::Quit() {
    if (!m_client)
        return;
    m_client->CloseSession();
    m_client.reset();
    // The library was read into the session that has just closed; a new session has to read it
    // again.
    m_libraryLoaded = false;
}

// The buffer is both input and output: it holds the answer on success and is empty on failure.
// Start must have succeeded, since the client and the sink are used unchecked.
bool CMupadEngine::RunCommand(CByteBuffer& command) {
    // The NUL ends the text and travels with it.
    CEngineMemoryStream stream(command.GetData(), command.GetLength());
    const CEngineTaggedData data("_lan", DATA_TEXT, &stream);
    m_sink->ClearPlainText();
    if (!m_client->Send(m_sink->GetPendingCallId(), data, 0, nullptr)) {
        command.SetLength(0);
        return false;
    }
    // With false an error does not end the wait; the sink is examined only after the call is done,
    // stopped or abandoned.
    const WaitEnd end = Wait(false);
    command.SetLength(0);
    bool ok = false;
    if (end == WaitEnd::ABANDONED || end == WaitEnd::STOPPED) {
        // What arrived of a stopped call is no answer.
        ReportStop(end);
    } else if (m_sink->HasError()) {
        GetConnection().ReportEngineError(m_sink->ErrorText().c_str());
    } else {
        // Output beside the result is passed on as a warning and does not make the call fail.
        if (m_sink->HasOutput())
            GetConnection().ReportEngineWarning(m_sink->OutputText().c_str());
        std::string& result = m_sink->ResultText();
        // Cuts trailing white space: in "x+1 \n" the last other character is at 2, so the text is
        // erased from 3. For a text of nothing but white space npos + 1 wraps to 0 and all of it
        // goes.
        result.erase(result.find_last_not_of(" \t\n\v\f\r") + 1);
        const std::string& answer =
            IsPlotMode() && !m_sink->PlainText().empty() ? m_sink->PlainText() : m_sink->ResultText();
        command.Put(answer.data(), static_cast<int>(answer.size()), CByteBuffer::PUT_REPLACE);
        ok = true;
    }
    // The answer refers to text inside the sink, so the reset has to come after the copy into the
    // buffer.
    m_sink->ResetCall();
    return ok;
}

// Polls until the sink reports the end, the watch asks for a stop, or, with untilError, an error
// arrives. A stop is requested once; the server then has kStopGraceMs to finish before the call is
// abandoned.
CMupadEngine::WaitEnd CMupadEngine::Wait(bool untilError) {
    m_watch.emplace(GetConnection().WatchEvaluation());
    m_stopOutcome = CEvaluationWatch::OUTCOME_WAIT;
    CEvaluationWatch::Clock::time_point interruptedAt;
    IEngineEventWaiter* waiter = m_client->EventWaiter();
    if (waiter)
        waiter->Begin();
    WaitEnd end = WaitEnd::DONE;
    for (;;) {
        // Tested before the watch is polled, so a call that has already finished is not
        // interrupted. One that finishes after an interrupt counts as stopped, because its result
        // may be incomplete.
        if (m_sink->IsDone()) {
            end = m_stopOutcome != CEvaluationWatch::OUTCOME_WAIT ? WaitEnd::STOPPED : WaitEnd::DONE;
            break;
        }
        if (untilError && m_sink->HasError()) {
            end = WaitEnd::ERROR_SEEN;
            break;
        }
        int sleep = kPollMs;
        if (m_stopOutcome == CEvaluationWatch::OUTCOME_WAIT) {
            m_stopOutcome = m_watch->Poll();
            if (m_stopOutcome != CEvaluationWatch::OUTCOME_WAIT) {
                if (!m_client->Interrupt()) {
                    m_sink->AbandonCall();
                    end = WaitEnd::ABANDONED;
                    break;
                }
                interruptedAt = CEvaluationWatch::Clock::now();
            } else {
                // Sleeps no longer than the watch has left: with 3 remaining and a larger kPollMs
                // it sleeps 3 ms. Zero or less is raised to 1 ms below, so the loop does not spin.
                sleep = static_cast<int>(std::min<int64_t>(kPollMs, m_watch->Remaining().count()));
            }
        } else if (CEvaluationWatch::Clock::now() - interruptedAt >= std::chrono::milliseconds(kStopGraceMs)) {
            // The interrupt was accepted but the call did not end within the grace time, so the
            // wait gives up on it.
            m_sink->AbandonCall();
            end = WaitEnd::ABANDONED;
            break;
        }
        if (waiter)
            waiter->Wait(std::max(sleep, 1));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(sleep, 1)));
    }
    // The loop is left only by break, so the waiter's Begin is matched by this End on those paths.
    if (waiter)
        waiter->End();
    return end;
}

void CMupadEngine::ReportStop(WaitEnd end) {
    if (m_stopOutcome != CEvaluationWatch::OUTCOME_WAIT && m_watch)
        GetConnection().ReportStopped(*m_watch, m_stopOutcome);
    else if (end == WaitEnd::STOPPED && m_sink->HasError())
        GetConnection().ReportEngineError(m_sink->ErrorText().c_str());
    else
        GetConnection().ReportEngineError("The computation was stopped.");
    // An abandoned call gets a second report after the reason for the stop, as the server may
    // still be computing.
    if (end == WaitEnd::ABANDONED)
        GetConnection().ReportEngineError("The engine did not stop when asked; its computation was abandoned.");
}

bool CMupadEngine::OperationText(int entry, std::string& text) const {
    CCharString name;
    int value = 0;
    if (!GetConnection().LookUpOperationName(entry, name, value))
        return false;
    text = name.GetString();
    return true;
}

bool CMupadEngine::SendOperation(int entry, const std::string& argument, bool raw) {
    std::string format;
    if (!OperationText(entry, format))
        return false;
    // The table's text is a format with one argument: the argument goes where its conversion stands.
    std::string text;
    // Replaces exactly two characters, the percent sign and the one after it: "f(%d);" with "10"
    // gives "f(" + "10" + ");". A longer conversion such as "%5d" would leave its tail in the
    // command. Without a conversion the argument is appended.
    const size_t conversion = format.find('%');
    if (conversion != std::string::npos && conversion + 1 < format.size())
        text = format.substr(0, conversion) + argument + format.substr(conversion + 2);
    else
        text = format + argument;
    CByteBuffer command(text.c_str());
    return raw ? EvaluateRaw(command, false) : Evaluate(command, false);
}

// An empty optional means the evaluation failed, which callers can tell from an empty answer. The
// length is taken from the buffer, not from a terminator.
std::optional<std::string> CMupadEngine::Ask(const std::string& text) {
    CByteBuffer command(text.c_str());
    if (!EvaluateRaw(command, true))
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(command.GetData()), command.GetLength());
}

bool CMupadEngine::LibraryNameById(uint16_t /*id*/, CCharString& /*name*/) {
    return false;
}

bool CMupadEngine::EnsurePackage(int /*id*/, const char* /*name*/) {
    // The server loads what an operation needs by itself.
    return true;
}

bool CMupadEngine::LoadProgramLibrary(CComputation& /*computation*/, const CCharString& programFolder) {
    return LoadProgramLibraryFrom(programFolder);
}

bool CMupadEngine::LoadProgramLibraryFrom(const CCharString& programFolder) {
    if (m_libraryLoaded)
        return true;
    CCharString file;
    LoadResString(ResourcesOf(GetConnection().GetAppServices()), file, IDS_MUPAD_LIBRARY_FILE);
    const CPathName library(CPathName::FromNative(programFolder), CPathName(file));
    if (!PathExists(library)) {
        ShowMessage(GetConnection().GetMessageService(), MSG_WARNING, MSG_LIBRARY_NOT_LOADED,
                    library.GetOsText().GetString());
    } else {
        CByteBuffer command(("fread(\"" + std::string(library.GetOsText().GetString()) + "\")").c_str());
        // The flag is set only when the read succeeds, so a later call tries again after a missing
        // file or a failed read.
        m_libraryLoaded = Evaluate(command, false);
    }
    // Sent whether or not the library was read; its own outcome does not affect the return value.
    CByteBuffer plots("ZJincludePlotLib();");
    Evaluate(plots, false);
    return m_libraryLoaded;
}

void CMupadEngine::OptionA(int seriesOrder) {
    SendOperation(ENTRY_SERIES_ORDER, std::to_string(seriesOrder), false);
}

void CMupadEngine::OptionB(int digits) {
    SendOperation(ENTRY_DIGITS, std::to_string(digits), false);
}

void CMupadEngine::LoadLibraryByName(const char* /*name*/) {}

void CMupadEngine::ReportError(bool boxed) {
    // Without a sink the text is empty. The conditional yields a temporary string, which the
    // reference keeps alive to the end of the method.
    const std::string& status = m_sink ? m_sink->StatusText() : std::string();
    if (boxed)
        ShowMessage(GetConnection().GetMessageService(), MSG_INFO, MSG_TEXT, status.c_str());
    else
        ShowStatusText(GetConnection().GetAppServices(), "%s", status.c_str());
}

bool CMupadEngine::DeleteOdeProc(const char* name, int /*kind*/, int /*value*/) {
    std::string unassign;
    if (!OperationText(ENTRY_UNASSIGN, unassign))
        return false;
    CByteBuffer command((unassign + " " + name).c_str());
    return EvaluateRaw(command, true);
}

void CMupadEngine::DefineFunctionNames(const char* /*packageIds*/, const char* /*name*/) {}

bool CMupadEngine::IsScalar(CByteBuffer& expression) {
    // The question gets its own buffer because the answer overwrites it; the caller's expression
    // stays unchanged.
    CByteBuffer command(("type(" +
                         std::string(reinterpret_cast<const char*>(expression.GetData()), expression.GetLength()) +
                         ", scalar)")
                            .c_str());
    return EvaluateRaw(command, true) && command.GetLength() > 0 && command.GetData()[0] == 't';
}

// Asks first whether the value is a matrix, then whether it has a single row or column: 1 by 3 is
// MATRIX_VECTOR, 2 by 3 MATRIX_FULL. If either question fails the result is MATRIX_NONE.
int CMupadEngine::IsMatrix(const CCharString& name) {
    const std::string n = name.GetString();
    if (!StartsWith(Ask("testtype(eval(" + n + "),Dom::Matrix)"), 'T'))
        return MATRIX_NONE;
    const std::optional<std::string> vector =
        Ask("bool(linalg::nrows(eval(" + n + "))=1) or bool(linalg::ncols(eval(" + n + "))=1)");
    if (!vector || vector->empty())
        return MATRIX_NONE;
    return (*vector)[0] == 'T' ? MATRIX_VECTOR : MATRIX_FULL;
}
