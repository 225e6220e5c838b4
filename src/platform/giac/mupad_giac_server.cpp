/*
 * Takes text commands from the engine's caller, has a Giac child evaluate them, and hands back
 * printed text, answers, errors and plot file paths as callback events. Send puts a Job in a queue
 * guarded by m_mutex; the worker in Work takes it out, and Run evaluates it and turns the outcome
 * into events through Post, the one way back to the session's thread. OpenSession comes first,
 * since it makes the callback, receiver, child and worker that the rest use. EndSession stops the
 * worker before it takes down anything the worker touches.
 */
#include "mupad_giac_server.h"

#include "engine_event_waiter.h"
#include "giac_child.h"
#include "mupad_plot_viewer.h"

#include "compute/engines/bridge/engine_callback.h"
#include "compute/engines/bridge/engine_server.h"
#include "compute/engines/mupad/embedded_object.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/mupad/mupad_plot_file.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kSessionId = 1;

struct Job {
    int32_t callId = 0;
    std::string command;
    bool show = false;
};

// The MuPAD engine's server: one session whose commands a worker thread evaluates in turn in a Giac child in MuPAD
// mode. Every event goes to the callback on the thread that opened the session, queued through its event loop; the
// queued events keep the callback alive by their own reference.
class CGiacMupadServer : public IEngineServer {
public:
    CGiacMupadServer(std::string childProgram, IEngineEventWaiter& waiter)
        : m_childProgram(std::move(childProgram)), m_waiter(waiter) {}
    // Also fits a server that was never opened: there is no thread to join and the resets meet
    // empty pointers.
    ~CGiacMupadServer() override { EndSession(); }

    IEngineEventWaiter* EventWaiter() override { return &m_waiter; }
    EngineResult SetOption(int32_t /*option*/) override { return ENGINE_OK; }
    EngineResult OpenSession(CEngineCallback* callback, const char16_t* /*clientName*/,
                             const char16_t* /*sessionName*/, int32_t /*a*/, int32_t /*b*/, int32_t /*c*/,
                             int32_t /*count*/, const int32_t* /*list*/, int32_t& sessionId,
                             int32_t& sessionValue) override;
    // The option and reply calls that return ENGINE_OK here do nothing, so a caller that makes
    // them goes on undisturbed; SendWithId is refused outright.
    EngineResult ReleaseSessionValue(int32_t /*sessionValue*/) override { return ENGINE_OK; }
    EngineResult ReplyValue(int32_t, int32_t, int32_t) override { return ENGINE_OK; }
    EngineResult Send(int32_t session, int32_t callId, EngineMessageRecord record, int32_t /*number*/,
                      const char16_t* /*text*/) override;
    EngineResult SetSessionValue(int32_t, int32_t) override { return ENGINE_OK; }
    EngineResult SendWithId(int32_t, int32_t, EngineMessageRecord) override { return ENGINE_E_FAIL; }
    EngineResult ReplyCode(int32_t, int32_t, const char16_t*, int32_t, const char16_t*) override { return ENGINE_OK; }
    EngineResult ReplyRecord(int32_t, int32_t, EngineMessageRecord) override { return ENGINE_OK; }
    EngineResult ReplyText(int32_t, int32_t, const char16_t*) override { return ENGINE_OK; }
    EngineResult ReplyTree(int32_t, int32_t, EngineMessageRecord) override { return ENGINE_OK; }
    EngineResult SetSessionOptionA(int32_t session, int32_t) override { return Known(session); }
    EngineResult SetSessionOptionB(int32_t session, int32_t) override { return Known(session); }
    EngineResult ReplyChoice(int32_t, int32_t, const char*) override { return ENGINE_OK; }
    EngineResult SignalSession(int32_t session) override { return Known(session); }
    EngineResult Interrupt(int32_t session) override;
    EngineResult CloseSession(int32_t session) override;

private:
    using CallbackRef = std::shared_ptr<CEngineCallback>;

    // Fails before OpenSession and after EndSession as well as for a wrong id, because m_open is
    // part of the test.
    EngineResult Known(int32_t session) const { return m_open && session == kSessionId ? ENGINE_OK : ENGINE_E_INVALIDARG; }
    void EndSession();
    void Work();
    void Run(const Job& job);
    // Queues a call of the callback on the session's thread.
    template <typename Call>
    void Post(Call call);
    void PostOutput(int32_t callId, const char* tag, std::string text);
    // A plot's file written from the child's geometry record and drawing options; its path goes to the caller as
    // plain text.
    void PostPlotFile(int32_t callId, const std::string& drawing, const std::string& record);

    std::string m_childProgram;
    IEngineEventWaiter& m_waiter;
    bool m_open = false;
    CallbackRef m_callback;
    // Belongs to the thread that ran OpenSession, so Qt delivers the calls queued to it there and
    // not on the worker.
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<GiacChild> m_child;
    std::thread m_worker;
    // Guards m_jobs and m_ending, the two things the worker's wait looks at.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_ending = false;
    // Atomic because the worker reads it in the middle of an evaluation, when it does not hold
    // m_mutex.
    std::atomic<bool> m_interrupt{false};
    // What loaded files into the engine: sent again to a child started after a failure.
    std::vector<std::string> m_loads;
};

EngineResult CGiacMupadServer::OpenSession(CEngineCallback* callback, const char16_t*, const char16_t*, int32_t,
                                           int32_t, int32_t, int32_t, const int32_t*, int32_t& sessionId,
                                           int32_t& sessionValue) {
    if (callback == nullptr)
        return ENGINE_E_INVALIDARG;
    if (m_open)
        return ENGINE_E_FAIL;
    // One reference is taken for the whole group of shared pointers; the deleter gives it back
    // when the last copy goes, be it m_callback or one held by a queued event.
    callback->AddRef();
    m_callback = CallbackRef(callback, [](CEngineCallback* kept) { kept->Release(); });
    m_receiver = std::make_unique<QObject>();
    m_child = std::make_unique<GiacChild>(m_childProgram, GiacChild::kDefaultMemoryCap, std::vector<std::string>(),
                                          GiacDialect::Mupad);
    m_open = true;
    m_ending = false;
    // Started after the fields it reads are set. It sleeps until a job arrives, so it does not
    // touch m_child while EnsureStarted runs below.
    m_worker = std::thread(&CGiacMupadServer::Work, this);
    sessionId = kSessionId;
    sessionValue = kSessionId;
    // A child that cannot start is the session's error, reported under the first call id.
    std::string reason;
    if (m_child->EnsureStarted(reason))
        Post([](CEngineCallback& target) { target.OnFinished(); });
    else
        PostOutput(0, "_err", reason);
    return ENGINE_OK;
}

EngineResult CGiacMupadServer::Send(int32_t session, int32_t callId, EngineMessageRecord record, int32_t,
                                    const char16_t*) {
    // The one message taken is a text record tagged "_lan"; anything else is turned away before
    // its bytes are read.
    if (Known(session) != ENGINE_OK || record.tag == nullptr || std::strcmp(record.tag, "_lan") != 0 ||
        record.kindCode != KindCode(DATA_TEXT) || record.data == nullptr || record.length < 0)
        return ENGINE_E_INVALIDARG;
    const char* bytes = reinterpret_cast<const char*>(record.data);
    Job job;
    job.callId = callId;
    // The copy ends at the first zero byte or at record.length, whichever comes first, so the text
    // need not be terminated.
    job.command.assign(bytes, ::strnlen(bytes, static_cast<size_t>(record.length)));
    // ';' shows the answer, ':' computes quietly; Giac reads neither at the end.
    if (!job.command.empty() && (job.command.back() == ';' || job.command.back() == ':')) {
        // One closing mark is taken off: "det(A);" becomes "det(A)" with show set, "x:=2:" becomes
        // "x:=2" without it. A command with neither mark keeps show false, so its answer is not
        // sent.
        job.show = job.command.back() == ';';
        job.command.pop_back();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return ENGINE_OK;
}

EngineResult CGiacMupadServer::Interrupt(int32_t session) {
    if (Known(session) != ENGINE_OK)
        return ENGINE_E_INVALIDARG;
    // A call that has just ended has its events on the way: the interrupt then changes nothing.
    m_interrupt = true;
    return ENGINE_OK;
}

EngineResult CGiacMupadServer::CloseSession(int32_t session) {
    // Asked before EndSession clears m_open, after which even the right id would be refused. The
    // session ends whatever id was given.
    const EngineResult known = Known(session);
    EndSession();
    return known;
}

void CGiacMupadServer::EndSession() {
    {
        // m_ending changes under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
        m_jobs.clear();
    }
    m_interrupt = true;
    m_wake.notify_one();
    // The join comes before the resets because Run uses m_child, and Post uses m_receiver and
    // m_callback, without a lock.
    if (m_worker.joinable())
        m_worker.join();
    m_child.reset();
    // Events still queued die with their receiver.
    m_receiver.reset();
    m_callback.reset();
    m_open = false;
}

void CGiacMupadServer::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_ending || !m_jobs.empty(); });
            // Tested before the queue is read: the wait also ends with an empty queue when the
            // session closes.
            if (m_ending)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The lock is released by now, so Send can queue more commands during a long evaluation.
        Run(job);
    }
}

void CGiacMupadServer::Run(const Job& job) {
    // Drops a request raised before this call began; stopRequested then sees those raised while it
    // runs.
    m_interrupt = false;
    GiacChild::Hooks hooks;
    hooks.text = [this, &job](int /*tag*/, std::string_view printed) {
        PostOutput(job.callId, "_prt", std::string(printed));
    };
    hooks.stopRequested = [this] { return m_interrupt.load(); };
    std::string record;
    bool plotted = false;
    hooks.geometry = [&record, &plotted](std::string_view sent) {
        // A later record replaces an earlier one, so a command yields one plot file at most.
        record.assign(sent);
        plotted = true;
    };
    std::string answer;
    GiacChild::Result result = GiacChild::ANSWERED;
    // A child started anew after a failure loads again what its predecessor had loaded.
    if (!m_child->IsRunning())
        for (const std::string& load : m_loads) {
            std::string ignored;
            m_child->Evaluate(load, GiacChild::Hooks(), ignored);
        }
    result = m_child->Evaluate(job.command, hooks, answer);
    switch (result) {
    case GiacChild::ANSWERED:
        // Remembered after success and only when the command starts with "fread(", so a load that
        // failed is not repeated in a new child.
        if (job.command.rfind("fread(", 0) == 0)
            m_loads.push_back(job.command);
        // For a plot the answer holds the drawing options, not a value to show. The file is
        // therefore written even when the command ended with ':'.
        if (plotted)
            PostPlotFile(job.callId, answer, record);
        else if (job.show)
            PostOutput(job.callId, "_res", std::move(answer));
        break;
    case GiacChild::ENGINE_ERROR:
        PostOutput(job.callId, "_err", std::move(answer));
        break;
    case GiacChild::STOPPED:
        PostOutput(job.callId, "_err", "The computation was stopped.");
        break;
    case GiacChild::FAILED:
        PostOutput(job.callId, "_ERR", "The engine process failed and starts again: " + answer);
        break;
    }
    const int32_t callId = job.callId;
    // Posted after the outputs in every outcome; Qt delivers one receiver's queued calls in the
    // order posted, so the caller has the whole output when the call is reported done. The id is
    // copied because the job is gone by then.
    Post([callId](CEngineCallback& target) { target.OnCallDone(callId); });
}

template <typename Call>
void CGiacMupadServer::Post(Call call) {
    // Copied without a lock: m_callback is set before the worker starts and reset after it is
    // joined.
    CallbackRef callback = m_callback;
    QMetaObject::invokeMethod(
        m_receiver.get(), [callback, call] { call(*callback); }, Qt::QueuedConnection);
}

void CGiacMupadServer::PostOutput(int32_t callId, const char* tag, std::string text) {
    // The text moves into the event, but the tag stays a bare pointer, so it must be a string
    // literal or live as long.
    Post([callId, tag, text = std::move(text)](CEngineCallback& target) {
        // The length counts the closing zero: the text "12" is sent with length 3. The bytes
        // belong to the event and last as long as this call.
        target.OnOutput(callId, tag, tag, KindCode(DATA_TEXT), static_cast<int32_t>(text.size() + 1),
                        reinterpret_cast<const uint8_t*>(text.c_str()));
    });
}

void CGiacMupadServer::PostPlotFile(int32_t callId, const std::string& drawing, const std::string& record) {
    std::string path = WriteMupadPlotFile(EncodeMupadPlotFile(drawing, record));
    // An empty path is the sign that writing failed.
    if (path.empty()) {
        PostOutput(callId, "_err", "The plot file could not be written.");
        return;
    }
    Post([callId, path = std::move(path)](CEngineCallback& target) { target.OnText(callId, path.c_str()); });
}

} // namespace

void RegisterGiacMupadServer(const std::string& childProgram) {
    // One waiter for every server made here, as they all wait on the one event queue.
    static CEngineEventWaiter waiter;
    // The factory holds its own copy of the path, as it runs after this function has returned.
    RegisterEngineClass(CMupadEngine::kEngineClassIds[0],
                        [childProgram] { return std::make_unique<CGiacMupadServer>(childProgram, waiter); });
    RegisterEmbeddedClass(CMupadEngine::kViewerClassIds[0], [] { return std::make_unique<CGiacPlotViewer>(); });
}
