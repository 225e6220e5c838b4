#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <functional>
#include <sys/types.h>

class CAppServices;
class CSettingsStore;

// After the program starts another one, it waits until that program shows a window and brings the window to the
// front, so that the user sees it even when it is slow to start. On X11 the started program's windows are those whose
// _NET_WM_PID is its process id; elsewhere no window can be found and each try only waits while the program runs.

// What the wait found: the window (0 when none) and the caller's value kept with it.
struct CLaunchRecord {
    uint32_t m_window = 0;
    int m_value = 0;
};

// A window's score as the started program's main window: 1, and 1 more each for having a child window, for having
// no parent (not transient for another window) and for being visible. Only visible windows take part.
int ScoreLaunchedWindow(bool hasChild, bool hasParent, bool visible);

// Waits up to `tries` seconds while the process runs, looking for its best window after each second and raising the
// first found, with the application's wait cursor shown. Without a process id it only waits two seconds. `display`
// names the X display (empty: $DISPLAY).
void WaitForLaunchedWindow(CAppServices* app, pid_t processId, int tries, int value, CLaunchRecord& record,
                           const CCharString& display = CCharString());
// The same with the number of tries from the settings ({626, 633}; none without them).
void WaitForLaunchedWindow(CAppServices* app, CSettingsStore* settings, pid_t processId, int value,
                           CLaunchRecord& record);

// Hands a document or a web address to the desktop's default program for it, at the place the fragment names (a
// page's anchor) when one is given; true when the desktop took it.
bool ShellOpenPath(const CCharString& path, const CCharString& fragment = CCharString());
