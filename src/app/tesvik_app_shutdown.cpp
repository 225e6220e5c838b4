#include "app/program_messages.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/tesvik_app_qt.h"
#include "foundation/cas_session.h"
#include "foundation/file_operations.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "graphics/pictures/graphics_manager.h"
#include "platform/fonts/char_map_tables.h"
#include "platform/fonts/font_cache.h"
#include "platform/url_retrieval/inet_request_table.h"
#include "storage/record_store.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// The self-pipe of the session-end signals: the handler only writes a byte, the event loop does the work.
int g_signalPipe[2] = {-1, -1};

extern "C" void OnSessionSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

bool CTesvikApp::CQtApplication::notify(QObject* receiver, QEvent* event) {
    try {
        if (event->spontaneous()) {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::InputMethod:
            case QEvent::TouchBegin:
            case QEvent::TouchEnd:
                m_app.RestartIdle();
                break;
            default:
                break;
            }
        }
        return QApplication::notify(receiver, event);
    } catch (...) {
        EmergencyShutdown();
    }
}

int CTesvikApp::Run() {
    // A session that ended while start-up still ran (a message box of its own loop was up) ends the program here.
    if (m_sessionEnded)
        return m_exitCode;
    try {
        m_exitCode = m_application->exec();
    } catch (...) {
        EmergencyShutdown();
    }
    return m_exitCode;
}

void CTesvikApp::EmergencyShutdown() {
    // A failure inside the recovery save must not start it again.
    static bool running = false;
    if (!running && g_App != nullptr) {
        running = true;
        g_App->EmergencySave();
    }
    std::abort();
}

void CTesvikApp::EmergencySave() {
    m_emergency = true;
    // The main frame's mark for outside watchers and the release of automation links join with their classes.
    m_saveAllMode = SAVE_ALL_EMERGENCY;
    SaveAllModified();
    // Shown at once, whatever the service holds back; the service is then retired, to be freed last.
    ShowMessageFor(nullptr, MSG_WARNING, MSG_EMERGENCY_SAVED);
    m_retiredMessages = std::move(g_MessageService);
}

void CTesvikApp::WatchSessionEnd() {
    if (g_signalPipe[0] < 0 && pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, m_application.get());
    QObject::connect(notifier, &QSocketNotifier::activated, m_application.get(), [this] { OnSessionEnd(); });
    struct sigaction action {};
    action.sa_handler = OnSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void CTesvikApp::OnSessionEnd() {
    char bytes[16];
    while (read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (m_sessionEnded)
        return;
    // The session ends: nobody is left to answer questions, so modified documents get their recovery copies as in
    // the recovery save, and the program ends normally. Every event loop, a dialog's too, is left.
    m_sessionEnded = true;
    m_emergency = true;
    m_saveAllMode = SAVE_ALL_EMERGENCY;
    SaveAllModified();
    m_application->exit(0);
}

int CTesvikApp::ExitInstance() {
    m_exited = true;
    // Documents still open go before the record files and settings they use.
    DestroyDocTemplates();
    WriteRecentList();
    if (m_tempRecordFile) {
        const CPathName path = m_tempRecordFile->GetPath();
        m_tempRecordFile->Close();
        DeletePathItem(path);
        m_tempRecordFile.reset();
    }
    // The user record file stays until the next start-up removes it.
    if (m_userRecordFile) {
        m_userRecordFile->Close();
        m_userRecordFile.reset();
    }
    // The fonts go while the Qt application that made them still stands.
    g_CharMapTables.reset();
    g_FontCache.reset();
    // The engines stop with the session.
    if (g_CasSession == m_casSession.get())
        g_CasSession = nullptr;
    m_casSession.reset();
    m_graphicsManager.reset();
    // The settings go after the session and the graphics manager that were given them.
    g_Settings.reset();
    // The image cache and the spell checker are freed here once they exist; then the URL
    // retrieval, and the bitmap library once it exists.
    g_InetRequests = nullptr;
    m_inetRequests.reset();
    return m_exitCode;
}
