#include "platform/keyboard_locks/keyboard_locks.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

std::optional<CKeyboardLocks> ReadKeyboardLocks() {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr)
        return std::nullopt;
    // The pointer query carries the modifier state, locks included; Num Lock sits on the second modifier on every
    // common keyboard map.
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (reply == nullptr)
        return std::nullopt;
    const CKeyboardLocks locks{(reply->mask & XCB_MOD_MASK_LOCK) != 0, (reply->mask & XCB_MOD_MASK_2) != 0};
    std::free(reply);
    return locks;
#else
    return std::nullopt;
#endif
}
