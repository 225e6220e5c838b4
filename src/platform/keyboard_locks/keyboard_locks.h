#pragma once

#include <optional>

// Which lock keys of the keyboard are on.
struct CKeyboardLocks {
    bool m_capsLock = false;
    bool m_numLock = false;
};

// The lock state of the X keyboard under the application's pointer; none where the display is not an X server.
std::optional<CKeyboardLocks> ReadKeyboardLocks();
