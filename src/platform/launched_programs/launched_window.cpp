/*
 * Polls the X server for a window of a started process, raises the best one and records it, and
 * separately hands documents and addresses to the desktop. Each try first checks that the process
 * is alive, sleeps, then walks the window tree from the root, matching process ids and keeping the
 * highest score. One connection serves all tries of a wait. The helpers that query the server
 * expect it to be open, which the waiting loop checks before it searches.
 */
#include "platform/launched_programs/launched_window.h"

#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/wait_cursor.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

const auto kTry = std::chrono::milliseconds(1000);
const auto kWithoutProcess = std::chrono::milliseconds(2000);
// How deep below the root the started program's windows are looked for: a window manager puts each top-level window
// into a frame of its own.
const int kSearchDepth = 3;

// Whether the process still runs (a child that ended but was not reaped counts as ended).
bool IsRunning(pid_t processId) {
    // Signal 0 delivers nothing and just tests for existence; EPERM means the process exists but
    // belongs to another user.
    if (kill(processId, 0) != 0 && errno != EPERM)
        return false;
    siginfo_t info{};
    // WNOHANG returns at once, leaving si_pid at 0 while the child runs. WNOWAIT leaves an ended
    // child to be reaped, so whoever owns it can still collect its exit status.
    if (waitid(P_PID, static_cast<id_t>(processId), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD; // not a child of ours: it exists
    return info.si_pid == 0;
}

// One connection to the X server, closed when it goes out of scope.
class CXConnection {
public:
    explicit CXConnection(const CCharString& display)
        : m_connection(xcb_connect(display.IsEmpty() ? nullptr : display.GetString(), &m_screen)) {}
    // xcb_connect returns an object even when it fails, and that too has to be released here.
    ~CXConnection() { xcb_disconnect(m_connection); }
    CXConnection(const CXConnection&) = delete;
    CXConnection& operator=(const CXConnection&) = delete;

    bool IsOpen() const { return !xcb_connection_has_error(m_connection); }
    xcb_connection_t* Get() const { return m_connection; }
    // Needs an open connection, as a failed one has no setup data. For display :0.1 m_screen is 1
    // and the loop steps once; a number past the last screen gives XCB_WINDOW_NONE.
    xcb_window_t Root() const {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screen && screens.rem; ++i)
            xcb_screen_next(&screens);
        return screens.rem ? screens.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    }
    xcb_atom_t Atom(const char* name) const {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

private:
    // Must stay declared before m_connection: members are initialised in this order, and the 0
    // would otherwise overwrite the screen number xcb_connect stores here.
    int m_screen = 0;
    xcb_connection_t* m_connection;
};

template <typename T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

std::vector<xcb_window_t> Children(xcb_connection_t* connection, xcb_window_t window) {
    XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
                                        &std::free);
    // A window can vanish between being listed and being queried; it then counts as having no
    // children.
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Copied out because the list lies inside the reply, which is freed on return.
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

// The 32-bit value of a window's property, when it has one.
bool CardinalProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                      uint32_t& value) {
    XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1), nullptr),
        &std::free);
    // A property of another type comes back with an empty value, so the length test rejects it as
    // well. On failure value stays untouched.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return true;
}

struct CWindowSearch {
    xcb_window_t best = XCB_WINDOW_NONE;
    // Starting at 0 with a strict comparison means a hidden window, which scores 0, is never
    // chosen.
    int bestScore = 0;
};

void ScoreWindows(const CXConnection& x, xcb_window_t parent, uint32_t processId, xcb_atom_t pidAtom,
                  xcb_atom_t transientAtom, int depth, CWindowSearch& search) {
    for (const xcb_window_t window : Children(x.Get(), parent)) {
        uint32_t owner = 0;
        if (CardinalProperty(x.Get(), window, pidAtom, XCB_ATOM_CARDINAL, owner) && owner == processId) {
            XReply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(x.Get(), xcb_get_window_attributes(x.Get(), window), nullptr),
                &std::free);
            uint32_t transientFor = 0;
            const bool visible = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            const int score = ScoreLaunchedWindow(
                !Children(x.Get(), window).empty(),
                CardinalProperty(x.Get(), window, transientAtom, XCB_ATOM_WINDOW, transientFor) && transientFor,
                visible);
            // The first of equal scores wins.
            if (score > search.bestScore) {
                search.best = window;
                search.bestScore = score;
            }
        } else if (depth > 1) {
            // Windows of other owners, such as frames, are searched further down, while a match is
            // not entered, so its own children do not compete with it. From a depth of 3 the
            // search covers the root's children and two levels below them.
            ScoreWindows(x, window, processId, pidAtom, transientAtom, depth - 1, search);
        }
    }
}

// Asks the window manager to activate the window, and raises it for a server without one.
void Raise(const CXConnection& x, xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = x.Atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // the request comes from a program acting for the user
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root with both substructure masks, which is how a window manager receives such
    // requests.
    xcb_send_event(x.Get(), 0, x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x.Get(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // xcb buffers requests, so without the flush the window could stay where it is until something
    // else sends them.
    xcb_flush(x.Get());
}

// The started program's best window, or none.
xcb_window_t FindLaunchedWindow(const CXConnection& x, pid_t processId) {
    CWindowSearch search;
    ScoreWindows(x, x.Root(), static_cast<uint32_t>(processId), x.Atom("_NET_WM_PID"), x.Atom("WM_TRANSIENT_FOR"),
                 kSearchDepth, search);
    return search.best;
}

} // namespace

int ScoreLaunchedWindow(bool hasChild, bool hasParent, bool visible) {
    if (!visible)
        return 0;
    // The result runs from 2 to 4: a visible dialog without children that is transient for another
    // window gets 2, a visible main window with children gets 4.
    return 2 + (hasChild ? 1 : 0) + (hasParent ? 0 : 1);
}

void WaitForLaunchedWindow(CAppServices* app, pid_t processId, int tries, int value, CLaunchRecord& record,
                           const CCharString& display) {
    const CWaitCursor wait(app);
    // Filled in before any return, so the caller finds 0 and its own value even when the wait ends
    // early.
    record.m_window = 0;
    record.m_value = value;
    if (processId <= 0) {
        std::this_thread::sleep_for(kWithoutProcess);
        return;
    }
    const CXConnection x(display);
    for (int attempt = 0; attempt < tries && !record.m_window; ++attempt) {
        // Tested before the sleep, so a program that has already ended costs no further second.
        if (!IsRunning(processId))
            return;
        std::this_thread::sleep_for(kTry);
        // A failed connection does not recover; the remaining tries then serve purely as a delay
        // while the program runs.
        if (!x.IsOpen())
            continue;
        if (const xcb_window_t window = FindLaunchedWindow(x, processId)) {
            Raise(x, window);
            record.m_window = window;
        }
    }
}

void WaitForLaunchedWindow(CAppServices* app, CSettingsStore* settings, pid_t processId, int value,
                           CLaunchRecord& record) {
    int tries = 0;
    // Without settings or a stored number, tries is 0, and a valid process id then returns without
    // waiting or searching.
    if (!settings ||
        !settings->GetInt(SECTION_PROGRAMS, KEY_PROGRAMS_LAUNCH_WAIT_TRIES, tries, SETTINGS_LEVEL_USER_MACHINE))
        tries = 0;
    WaitForLaunchedWindow(app, processId, tries, value, record);
}

bool ShellOpenPath(const CCharString& path, const CCharString& fragment) {
    const QString text = FileNameString(path);
    // fromLocalFile keeps special characters as part of the name: parsed as an address,
    // notes#2.pdf would lose 2.pdf to the fragment.
    QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
    // A given fragment replaces one already in the address; an empty one leaves it alone.
    if (!fragment.IsEmpty())
        url.setFragment(QString::fromUtf8(fragment.GetString()));
    return url.isValid() && QDesktopServices::openUrl(url);
}
