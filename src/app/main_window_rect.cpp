#include "app/main_window_rect.h"

#include "app/program_settings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

namespace {

// An edge may lie this far off the screen's left or top before the window is centred, and must leave this much of
// the window on the screen's right or bottom.
const int kOffScreenSlack = 10;
const int kOnScreenMinimum = 20;

// The start and length on one axis of a screen `screen` pixels long: kept, or centred when the start lies off it.
void PlaceOnAxis(int screen, int& start, int length) {
    if (start < -kOffScreenSlack || start > screen - kOnScreenMinimum)
        start = screen / 2 - length / 2;
}

} // namespace

QRect RestoredWindowRect(QSize screen, const std::optional<CSavedWindowRect>& saved) {
    if (!saved)
        return QRect(kOffScreenSlack, kOffScreenSlack, screen.width() - kOnScreenMinimum - kOffScreenSlack,
                     screen.height() - kOnScreenMinimum - kOffScreenSlack);
    int left = saved->m_left;
    int top = saved->m_top;
    const int width = saved->m_right - saved->m_left;
    const int height = saved->m_bottom - saved->m_top;
    PlaceOnAxis(screen.width(), left, width);
    PlaceOnAxis(screen.height(), top, height);
    return QRect(left, top, width, height);
}

std::optional<CSavedWindowRect> ReadSavedWindowRect() {
    CSavedWindowRect saved;
    const auto read = [](int key, int& value) {
        return g_Settings && g_Settings->GetInt(SECTION_MAIN_WINDOW, key, value, SETTINGS_LEVEL_USER_MACHINE);
    };
    if (!read(KEY_MAIN_WINDOW_LEFT, saved.m_left) || !read(KEY_MAIN_WINDOW_RIGHT, saved.m_right) ||
        saved.m_right <= saved.m_left)
        return std::nullopt;
    // A window of no height is as unusable as one of no width.
    if (!read(KEY_MAIN_WINDOW_TOP, saved.m_top) || !read(KEY_MAIN_WINDOW_BOTTOM, saved.m_bottom) ||
        saved.m_bottom <= saved.m_top)
        return std::nullopt;
    return saved;
}

void SaveWindowRect(const QRect& rect, bool normal, bool maximized) {
    if (!g_Settings)
        return;
    if (normal) {
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_LEFT, rect.left(), SETTINGS_LEVEL_USER);
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_TOP, rect.top(), SETTINGS_LEVEL_USER);
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_RIGHT, rect.left() + rect.width(), SETTINGS_LEVEL_USER);
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_BOTTOM, rect.top() + rect.height(),
                           SETTINGS_LEVEL_USER);
    }
    g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MAXIMIZED, maximized ? 1 : 0, SETTINGS_LEVEL_USER);
}
